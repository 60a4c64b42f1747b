#pragma once
// The save road of every command that writes a data file: the export and the NEXUS update, the
// derived data files, the concatenation and the coalescent harness's PHYLIP file. In order: the
// question when fewer sequences are written than the data file holds, the save dialog, the busy
// state with "Saving..." and a replace-write, so that the chosen file is either the complete new
// file or, after a failure, left as it was with no temporary file beside it. A failure shows
// "Error in saving file"; running out of memory shows the program's out-of-memory text instead.
// At the end the busy state is off and the status panel shows the analysis name.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/commands.hpp"

namespace velmo {

class SafeFileWriter;

// Writes the whole file into an open writer.
using SaveWriterFn = std::function<void(SafeFileWriter&)>;

enum class SaveOutcome {
  Cancelled,    // at the question or in the dialog, or refused by the request's check: nothing shown
  Written,      // the chosen file holds the new bytes
  Failed,       // "Error in saving file" shown; the chosen file as it was
  OutOfMemory,  // the out-of-memory text shown; the chosen file as it was
};

// Lead + "The active Data File contains only " + count + middle + count + " sequences."
// (information icon, OK and Cancel) when count differs from FileNumSequences. True to go on: no
// question, or OK.
[[nodiscard]] bool ConfirmFewerSequences(std::int32_t count, const std::string& middle, const std::string& lead = "");

// The save dialog; the chosen path goes to DataFilePath. Empty when cancelled.
[[nodiscard]] std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request);

// The busy state on, "Saving..." in the status panel and the open windows repainted.
void ShowSaving();
// The busy state off and the analysis name in the status panel.
void EndSaving();

// Runs `write` into `out` and puts the file in the target's place (SafeFileWriter::Commit). On
// any failure the temporary file is dropped and the failure shown; the busy state is left as it
// is.
SaveOutcome CompleteSave(SafeFileWriter& out, const SaveWriterFn& write);

// From a chosen path on: ShowSaving; `may_write` (when given) refuses with its own message by
// returning false, and nothing is written; else a replace-write of `path` through `write`, the
// gauge at 100 % before it is complete; then EndSaving.
SaveOutcome SaveToPath(const std::string& path, const std::function<bool()>& may_write, const SaveWriterFn& write);

struct SaveRequest {
  FileDialogRequest dialog;
  // The count ConfirmFewerSequences asks about first, with `fewer_middle`; none: no question.
  std::optional<std::int32_t> sequences;
  std::string fewer_middle;
  std::function<bool()> may_write;  // as for SaveToPath
};

// The whole road: the question, the dialog and SaveToPath; a cancel ends with EndSaving too.
SaveOutcome SaveFile(const SaveRequest& request, const SaveWriterFn& write);

// Called once the writer has written the whole file, before it replaces the chosen one, so that a
// test can make the writing fail there; empty in the program.
extern std::function<void()> SaveRoadProbe;

}  // namespace velmo
