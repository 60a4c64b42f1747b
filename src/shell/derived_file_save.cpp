#include "shell/derived_file_save.hpp"

#include <exception>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "shell/commands.hpp"
#include "shell/output_header.hpp"
#include "shell/run_helpers.hpp"
#include "shell/unique_labels.hpp"

namespace velmo {

std::function<void()> DerivedSaveProbe;

static StateReset reset_derived_save([] { DerivedSaveProbe = nullptr; });

std::vector<std::string> Set1TaxonLabels(std::int32_t n) {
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
  labels.erase(labels.begin());
  MakeLabelsUnique(labels, LabelForm::Nexus);
  labels.insert(labels.begin(), std::string());
  return labels;
}

DerivedSaveResult SaveDerivedFile(const DerivedFileKind& kind, const std::function<void(SafeFileWriter&)>& write) {
  const std::int32_t n = AnalysisSampleSize;
  DerivedSaveResult result = DerivedSaveResult::Cancelled;
  bool go = true;
  if (n != FileNumSequences) {
    const std::string count = std::to_string(n);
    go = MsgBox("The active Data File contains only " + count + kind.notice + count + " sequences.",
                MsgButtons::OKCancel, MsgIcon::Information) == MsgResult::OK;
  }
  std::string path;
  if (go) {
    const FileDialogRequest request{kind.title + GetDataFileTitle(CurrentFileSlot), kind.filter, kind.file_name, true};
    go = shell_hooks.SaveFileDialog && shell_hooks.SaveFileDialog(request, path);
  }
  if (go) {
    DataFilePath = path;
    SetBusyIndicator(1);
    host().SetStatusText("Saving...");
    RefreshOpenWindows();
    SafeFileWriter out;
    try {
      out.Open(path);
      write(out);
      if (DerivedSaveProbe) DerivedSaveProbe();
      SetGaugePercent(100);
      out.Commit();
      result = DerivedSaveResult::Written;
    } catch (const std::exception& e) {
      out.Abandon();
      if (ErrorNumberOf(e) == kErrOutOfMemory) {
        // Running out of memory is the generator's to report, as anywhere else in its run (its
        // out-of-memory text, AnalysisFailed, the output windows closed); the chosen file stays
        // as it was.
        SetBusyIndicator(0);
        ShowAnalysisNameInStatus();
        throw;
      }
      MsgBox("Error in saving file", MsgButtons::OK, MsgIcon::Exclamation);
      result = DerivedSaveResult::Failed;
    }
  }
  SetBusyIndicator(0);
  ShowAnalysisNameInStatus();
  return result;
}

}  // namespace velmo
