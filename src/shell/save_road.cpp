/*
 * Takes a save from the question about fewer sequences to the finished file and turns each way out
 * into a SaveOutcome. SaveFile settles the path, SaveToPath puts the busy state around the work,
 * and CompleteSave runs the writer and commits or abandons the result. Writer failures derived
 * from std::exception stop in CompleteSave, so EndSaving still runs after them.
 */
#include "shell/save_road.hpp"

#include <exception>

#include "data/data_model.hpp"
#include "data/run_support.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "shell/output_hooks.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

std::function<void()> SaveRoadProbe;

static StateReset reset_save_road([] { SaveRoadProbe = nullptr; });

bool ConfirmFewerSequences(std::int32_t count, const std::string& middle, const std::string& lead) {
  if (count == FileNumSequences) return true;
  const std::string n = std::to_string(count);
  return MsgBox(lead + "The active Data File contains only " + n + middle + n + " sequences.", MsgButtons::OKCancel,
                MsgIcon::Information) == MsgResult::OK;
}

std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) {
  std::optional<std::string> path = AskSaveFile(request);
  // A cancelled dialog leaves the earlier DataFilePath as it was.
  if (path) DataFilePath = *path;
  return path;
}

void ShowSaving() {
  SetBusyIndicator(1);
  host().SetStatusText("Saving...");
  RefreshOpenWindows();
}

void EndSaving() {
  SetBusyIndicator(0);
  ShowAnalysisNameInStatus();
}

SaveOutcome CompleteSave(SafeFileWriter& out, const SaveWriterFn& write) {
  try {
    write(out);
    if (SaveRoadProbe) SaveRoadProbe();
    // Commit stands inside the try, so a failure to replace the chosen file is handled like a
    // failed write.
    out.Commit();
    return SaveOutcome::Written;
  } catch (const std::exception& e) {
    out.Abandon();
    if (ErrorNumberOf(e) == kErrOutOfMemory) {
      MsgBox(OutOfMemoryText(), MsgButtons::OK, MsgIcon::Critical);
      return SaveOutcome::OutOfMemory;
    }
    MsgBox("Error in saving file", MsgButtons::OK, MsgIcon::Exclamation);
    return SaveOutcome::Failed;
  }
}

SaveOutcome SaveToPath(const std::string& path, const std::function<bool()>& may_write, const SaveWriterFn& write) {
  ShowSaving();
  SaveOutcome outcome = SaveOutcome::Cancelled;
  // An empty `may_write` counts as consent. A refusal keeps the outcome Cancelled and still passes
  // through EndSaving.
  if (!may_write || may_write()) {
    SafeFileWriter out;
    outcome = CompleteSave(out, [&](SafeFileWriter& file) {
      // Opened inside the callback, so that a path that cannot be opened reaches the same handler
      // and message as a failed write.
      file.Open(path);
      write(file);
      SetGaugePercent(100);
    });
  }
  EndSaving();
  return outcome;
}

SaveOutcome SaveFile(const SaveRequest& request, const SaveWriterFn& write) {
  std::optional<std::string> path;
  // The path stays empty after a refused question as well as after a cancelled dialog, so one test
  // below covers both.
  if (!request.sequences || ConfirmFewerSequences(*request.sequences, request.fewer_middle))
    path = ChooseSaveFile(request.dialog);
  if (!path) {
    EndSaving();
    return SaveOutcome::Cancelled;
  }
  return SaveToPath(*path, request.may_write, write);
}

}  // namespace velmo
