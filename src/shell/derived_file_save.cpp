/*
 * Saves a derived data file through the common save road and prepares the taxon labels for it. The
 * label lists are 1-based like the set-1 rows, with an empty entry at index 0.
 */
#include "shell/derived_file_save.hpp"

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "shell/output_header.hpp"
#include "shell/unique_labels.hpp"

namespace velmo {

std::vector<std::string> Set1TaxonLabels(std::int32_t n) {
  // A negative n counts as 0, which leaves just the unused entry.
  std::vector<std::string> names(static_cast<std::size_t>(n < 0 ? 0 : n) + 1);
  for (std::int32_t r = 1; r <= n; ++r) {
    std::string name = Set1Names[r].str();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    names[static_cast<std::size_t>(r)] = MakeExportSequenceName(2, name);
  }
  return names;
}

std::vector<std::string> UniqueSet1TaxonLabels(std::int32_t n) {
  std::vector<std::string> labels = Set1TaxonLabels(n);
  // The unused entry is taken out first, so that it is not treated as an empty label and numbered
  // with the real ones, then put back to keep row r at index r.
  labels.erase(labels.begin());
  MakeLabelsUnique(labels, LabelForm::Nexus);
  labels.insert(labels.begin(), std::string());
  return labels;
}

SaveOutcome SaveDerivedFile(const DerivedFileKind& kind, const SaveWriterFn& write) {
  SaveRequest request;
  request.dialog = {kind.title + GetDataFileTitle(CurrentFileSlot), kind.filter, kind.file_name};
  request.sequences = AnalysisSampleSize;
  request.fewer_middle = kind.notice;
  const SaveOutcome outcome = SaveFile(request, write);
  // Running out of memory ends the generator's run, as anywhere else in it.
  if (outcome == SaveOutcome::OutOfMemory) AnalysisFailed = 1;
  return outcome;
}

}  // namespace velmo
