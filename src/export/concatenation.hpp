#pragma once
// The concatenation of data files: the same sequences of several data files joined end to end
// into one NEXUS file, one character set per file, each file's region taken as it is ("Real
// Length") or cut or padded with "?" to a fixed length. The generators' dialog walks the steps:
// choose the output file (0), include the open file (2), drop it and open the next (1), finish.
//
// The output file is a replace-write opened when it is chosen and committed only at Finish, so a
// file chosen and never written stays as it was. A file is appended whole or not at all: its
// blocks are built first, and the totals, the character-set line and the rows change together.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmo {

class SafeFileWriter;

// What the steps show in the dialog.
class ConcatenationDialogView {
 public:
  virtual ~ConcatenationDialogView() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetOkCaption(const std::string& caption) = 0;
  virtual void SetLastIncludedFile(const std::string& text) = 0;  // Label2
  virtual void SetRegionBoxes(const std::string& from, const std::string& to) = 0;
  // The length frame, its two options and the fixed-length box disabled: the choice is made.
  virtual void LockLengthChoice() = 0;
  // The whole layout of the dialog again (a refusal at the first step).
  virtual void LayOutAgain() = 0;
  [[nodiscard]] virtual bool FixedLengthSelected() const = 0;
};

struct ConcatenationState {
  // 0 before the output file is chosen, 2 when the open file is to be appended, 1 when the next
  // file is to be opened.
  std::int16_t step = 0;
  std::unique_ptr<SafeFileWriter> output;  // the replace-write of ConcatenatedFilePath
  std::int32_t expected_count = 0;          // sequences of the first file appended
  std::string input_path;                   // the data file worked on now
  std::int32_t total_sites = 0;             // positions in every row (NCHAR)
  std::int32_t net_sites = 0;               // positions taken from the data files
  std::vector<std::string> charset_lines;   // one per appended file, without ";"
  std::vector<std::string> charset_names;   // their set names, unique in the file
  ConcatenationState();
  ~ConcatenationState();
};
[[nodiscard]] ConcatenationState& Concatenation();
// A fresh state (the dialog loads for the command).
void ResetConcatenation();

// Called once the storage of the appended file is reserved, before anything of the state changes,
// so that a test can make the append fail there; empty in the program.
extern std::function<void()> ConcatenationAppendProbe;

// OK of the dialog for code 32: the step's procedure.
void ConcatenaDataFilesOpt_inicio(ConcatenationDialogView& view, const std::string& from, const std::string& to,
                                  const std::string& fixed_length);
// Step 0: the fixed length (NetSites, 0 for Real Length), the extraction, the output file.
void ConcatenaDataFilesOpt(ConcatenationDialogView& view, const std::string& fixed_length);
// Asks for the output file and opens its replace-write; AnalysisFailed when cancelled or refused.
void SaveConcatenatedDataFile();
// Step 2: the region of the open file appended, when it has the first file's number of sequences.
void ConcatenaDataFilesOpt_3(ConcatenationDialogView& view, const std::string& from, const std::string& to);
// Appends the region of set 1 as file `index` (ConcatenatedFileCount after it). False (with its
// message and AnalysisFailed) when it failed; nothing changed then.
bool AppendDataFileToConcatenation(std::int32_t index);
// Step 1: the open file dropped, the next one opened (staying at this step when none opens).
void ConcatenaDataFilesOpt_2(ConcatenationDialogView& view);
void Concatena_CierraFile_Actual();
// Finish / Cancel: writes and reports what was appended; with nothing appended the output file
// is left as it was.
void FinishConcatenation(ConcatenationDialogView& view);

// The whole NEXUS file of the appended rows.
void WriteConcatenatedNexusFile(SafeFileWriter& file, std::int32_t count);
// The report appended to the text window (the fixed-length option read from the dialog).
void ReportConcatenatedFiles(std::int32_t count, bool fixed_length);

}  // namespace velmo
