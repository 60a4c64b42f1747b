#pragma once
// The save road (shell/save_road.hpp) as the derived data files take it, and the taxon labels
// their NEXUS files share.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/save_road.hpp"

namespace velmo {

// What a kind of file gives the road.
struct DerivedFileKind {
  std::string notice;     // between the two counts: " sequences. Velmo will generate a Data File with "
  std::string title;      // before the data file's name: "Save Polymorphic Sites from File:  "
  std::string file_name;  // "*.nex"
  std::string filter;     // "NEXUS Format (*.nex) |*.nex|All Files (*.*)|*.*"
};

// The road with `write` as the writer, asking about the analysed sample (AnalysisSampleSize) and
// titling the dialog after the data file. Running out of memory also sets AnalysisFailed: it ends
// the generator's run as anywhere else in it.
SaveOutcome SaveDerivedFile(const DerivedFileKind& kind, const SaveWriterFn& write);

// The names of set-1 rows 1..n as NEXUS taxon labels (without their trailing blanks; index 0
// unused).
[[nodiscard]] std::vector<std::string> Set1TaxonLabels(std::int32_t n);
// The same labels made unique in one file as the exported NEXUS file's are: equal names, and the
// "Seq_XXX" of empty ones, are told apart ("_2", "_3", ...).
[[nodiscard]] std::vector<std::string> UniqueSet1TaxonLabels(std::int32_t n);

}  // namespace velmo
