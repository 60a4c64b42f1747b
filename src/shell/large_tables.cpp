/*
 * Handles result tables that are too long for the screen. The two questions clear
 * LargeOutputDeclined, build a prompt with the row count and an estimated file size, and set the
 * flag on No. The two openers share OpenHeadedFile, which asks for a path, opens the file and lets
 * a lambda write the heading of its table. Success hands the open file back through the `file`
 * argument.
 */
#include "shell/large_tables.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/output_file.hpp"
#include "shell/output_header.hpp"
#include "shell/output_hooks.hpp"
#include "shell/output_layout.hpp"
#include "shell/output_windows_view.hpp"
#include "shell/output_writers.hpp"
#include "shell/run_helpers.hpp"
#include "stats/region_scans.hpp"

namespace velmo {
namespace {

std::string LogFileName() { return GetFileNameFromPath(OutputLogPath); }

void AskAndRecord(const std::string& prompt) {
  if (MsgBox(prompt, MsgButtons::YesNo, MsgIcon::Question, "Velmo", 2) == MsgResult::No) LargeOutputDeclined = 1;
}

// The common road of both openers: the dialog, then the head written by `head`.
template <class Head>
void OpenHeadedFile(std::int16_t& file, const char* failure_text, Head head) {
  LargeOutputFileFailed = 0;
  const std::optional<std::string> path = AskSaveFile({"Save File As", kOutputFilesFilter, "*.out"});
  // A cancelled dialog returns before `file` is touched, so the caller must test
  // LargeOutputFileFailed and not the file number.
  if (!path) {
    LargeOutputFileFailed = 1;
    return;
  }
  DataFilePath = *path;
  RefreshOutputWindowsNow();
  // Zero marks that nothing is open yet, so the handler can tell a failed open from a failure
  // while writing the head, and abandons only a file that was opened.
  file = 0;
  try {
    // The table replaces the chosen file only once it is closed complete: a failed or abandoned
    // run leaves that file as it was.
    file = OpenOutputFile(*path, OutputFileKind::Replace);
    WriteOutputBanner(file);
    head(file);
  } catch (const std::exception&) {
    if (file != 0) AbandonOutputFile(file);
    file = 0;
    MsgBox(failure_text + *path, MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
    LargeOutputFileFailed = 1;
  }
}

}  // namespace

void AskSaveLargePairwiseOutput(std::int32_t rowCount) {
  LargeOutputDeclined = 0;
  std::string p = "Output too big to be displayed on the screen. There are " + CStr(static_cast<long long>(rowCount)) +
                  " rows !!!" + NewLine;
  std::string q = "Do you want to save the output on a file ?";
  if (OutputLogActive == 1) {
    p += NewLine + "The current output will not be saved on file: " + LogFileName();
    q = "Do you want to save the output on another output file ?";
  }
  p += NewLine + q + NewLine;
  // Computed in double because rowCount * 65 would overflow 32 bits above about 33 million rows;
  // 1234 rows give 80.21, shown as 80.
  p += "You will need about " + CStr(static_cast<long long>(Int(static_cast<double>(rowCount) * 65.0 / 1000.0))) +
       " kb. of disk space";
  AskAndRecord(p);
}

void AskSaveLargeLDOutput(float rowCount) {
  LargeOutputDeclined = 0;
  // Below 2.0e9 the count is printed as a whole number; from there on it stays a float, away from
  // the 32-bit limit of 2147483647.
  const std::string count = rowCount < 2.0e9f ? CStr(static_cast<long long>(CLng(rowCount)))
                                              : CStrSingle(static_cast<float>(Int(rowCount)));
  std::string p = "The number of pairwise comparisons is too big to be displayed on the screen. There are " + count +
                  " rows !!!" + NewLine;
  if (OutputLogActive == 1) {
    p += NewLine + "The current output will not be saved on file: " + LogFileName();
    p += NewLine + "Do you want to save this information on another output file ?" + NewLine;
  } else {
    p += NewLine + "Do you want to save this information on a file ?  ";
  }
  const float kb = static_cast<float>(Int(rowCount * 65.0f / 1000.0f));
  p += "You will need about " + CStrSingle(kb) + " kb. of disk space";
  AskAndRecord(p);
}

void OpenPairwiseSynonymousFile(std::int16_t& file) {
  OpenHeadedFile(file, "Can't save output on file: ", [](std::int16_t f) {
    // The remainder drops the thousands of the code, so 1005 would take title 5.
    for (const auto& l : TitleBlockLines(AnalysisTitles[AnalysisCode % 1000])) PrintLineToFile(f, l);
    PrintLineToFile(f, output_windows().Text());
    PrintLineToFile(f, SynonymousTableHeader(IncludeNoncodingRegions == 1));
    PrintLineToFile(f, "");
  });
}

void OpenLDPairwiseFile(std::int16_t& file) {
  OpenHeadedFile(file, "Can't save file: ", [](std::int16_t f) {
    PrintLineToFile(f, " Linkage Disequilibrium");
    PrintLineToFile(f, " ----------------------");
    std::string item = FormatOutputHeader(CountNetSitesAndDiversity(RegionStart, RegionEnd));
    item += AnalysisOptionB == 1 ? NewLine + " Only Informative Polymorphic sites were considered"
                                 : NewLine + " Non-informative Polymorphic sites were considered";
    if (LdMultiStateSitesSkipped == 1) item += NewLine + " Sites segregating for three or four nucleotides were not considered";
    item += NewLine + NewLine + " Number of polymorphic sites analyzed: " + CStr(static_cast<long long>(LdSitesAnalyzed));
    item += NewLine + " Number of pairwise comparisons: " + CStr(static_cast<long long>(PairwiseComparisonCount));
    PrintLineToFile(f, item);
    PrintLineToFile(f, " ");
    PrintLineToFile(f, LinkageTableHeader(AnalysisOptionA));
    PrintLineToFile(f, " ");
    // Switched on last, once the head is written, and still on when the opener returns; a failure
    // while writing the head comes before it.
    SetBusyIndicator(1);
    host().SetStatusText("Writing...");
  });
}

}  // namespace velmo
