/*
 * Asks for a file name, then writes the banner, the title and text and whichever grids are open,
 * in a fixed order, to one output file. The file number doubles as the failure state: nonzero
 * means an open file that must be abandoned, zero that nothing is left to undo. Success and
 * failure both end by clearing the busy indicator and restoring the status text.
 */
#include "shell/output_save.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/output_file.hpp"
#include "shell/output_hooks.hpp"
#include "shell/output_writers.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

void SaveCurrentOutput() {
  const bool vov = OutputKind == 18;
  const auto path = AskSaveFile({"Save Output on File", vov ? kVovAvezizFilter : kOutputFilesFilter, vov ? "*.dsf" : "*.out"});
  if (!path) return;
  DataFilePath = *path;
  RefreshOutputWindowsNow();
  BringMainWindowToFront();
  std::int16_t file = 0;
  try {
    file = OpenOutputFile(*path, OutputFileKind::Replace);
    if (vov) WriteDNASliderBlock(file, 0);
    WriteOutputBanner(file);
    WriteOutputTitleAndText(file);
    WriteOutputGrid(file);
    WritePolDivGrid(file);
    WritePermutationTestGrid(file);
    // The number is cleared before the close, so if CloseOutputFile throws, the handler does not
    // abandon a file whose closing was already attempted.
    const std::int16_t done = file;
    file = 0;
    CloseOutputFile(done);
    SetBusyIndicator(0);
    ShowOutputStatus();
  } catch (const std::exception& e) {
    // The chosen file keeps its old contents: the new one only replaces it when complete.
    if (file != 0) AbandonOutputFile(file);
    SetBusyIndicator(0);
    ShowOutputStatus();
    const int number = ErrorNumberOf(e);
    std::string text = "Can't save the output on the file: " + *path;
    if ((number == kErrFileAlreadyOpen || number == kErrPermissionDenied) && OutputLogActive == 1)
      text += NewLine + "Velmo is using this file to save all the output";
    MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  }
}

}  // namespace velmo
