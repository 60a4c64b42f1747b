#include "export/concatenation.hpp"

#include <algorithm>
#include <exception>
#include <numeric>
#include <optional>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/cell_symbols.hpp"
#include "data/derived_frame.hpp"
#include "data/nexus_matrix_writer.hpp"
#include "data/nexus_text.hpp"
#include "data/row_lines.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "data/sequence_sets.hpp"
#include "export/generator_state.hpp"
#include "shell/unique_labels.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/large_block.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "platform/windows.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/positions_filter.hpp"
#include "shell/commands.hpp"
#include "shell/data_file_commands.hpp"
#include "shell/derived_file_save.hpp"
#include "shell/enabling.hpp"
#include "shell/open_road.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/save_road.hpp"

namespace velmo {

ConcatenationState::ConcatenationState() = default;
ConcatenationState::~ConcatenationState() = default;

std::function<void()> ConcatenationAppendProbe;

namespace {

ConcatenationState g_state;
// The taxon labels of the last file appended.
std::vector<std::string> g_labels;

void InvalidSelection() { MsgBox(" Invalid Selection ", MsgButtons::OK, MsgIcon::Exclamation); }

// The line ending of the open file: 2 CR, 3 LF, anything else CR LF.
std::string OpenFileLineEnd() {
  const long slot = 1;
  const std::int16_t e = slot <= FileLineEnding.Upper() ? FileLineEnding(slot) : 0;
  return e == 2 ? std::string("\r") : e == 3 ? std::string("\n") : std::string("\r\n");
}

std::string NextFileCaption(bool after_refusal) {
  return std::string(after_refusal ? "Open Newly File #" : "Open File #") + CStr(ConcatenatedFileCount + 1);
}

}  // namespace

ConcatenationState& Concatenation() { return g_state; }

static StateReset reset_concatenation([] {
  ResetConcatenation();
  ConcatenationAppendProbe = nullptr;
});

void ResetConcatenation() {
  if (g_state.output) g_state.output->Abandon();
  g_state.output.reset();
  g_state.step = 0;
  g_state.expected_count = g_state.total_sites = g_state.net_sites = 0;
  g_state.input_path.clear();
  g_state.charset_lines.clear();
  g_state.charset_names.clear();
  g_labels.clear();
  ConcatenatedFileCount = 0;
  ConcatenatedFileNumber = 0;
  ConcatenatedSetsText.clear();
}

void ConcatenaDataFilesOpt_inicio(ConcatenationDialogView& view, const std::string& from, const std::string& to,
                                  const std::string& fixed_length) {
  switch (g_state.step) {
    case 0:
      AnalysisFailed = 0;
      SetBusyIndicator(0);
      ConcatenaDataFilesOpt(view, fixed_length);
      break;
    case 2: ConcatenaDataFilesOpt_3(view, from, to); break;
    case 1: ConcatenaDataFilesOpt_2(view); break;
    default: break;
  }
}

void ConcatenaDataFilesOpt(ConcatenationDialogView& view, const std::string& fixed_length) {
  // The box holds what its key filter lets through: digits; an empty box is refused too.
  bool digits = !fixed_length.empty();
  for (char ch : fixed_length) digits = digits && ch >= '0' && ch <= '9';
  try {
    if (!digits) RaiseError(kErrTypeMismatch);
    NetSites = CLngWholeText(fixed_length);
  } catch (const std::exception&) {
    InvalidSelection();
    view.LayOutAgain();
    return;
  }
  if (!view.FixedLengthSelected()) {
    NetSites = 0;
  } else if (NetSites == 0) {
    InvalidSelection();
    view.LayOutAgain();
    return;
  }
  ResetOutputForNewAnalysis();
  ChosenSet1 = 0;
  ExtractSequenceSetForAnalysis(ChosenSet1);
  host().SetStatusText("Concatenate DNA Files...");
  SetBusyIndicator(1);
  SaveConcatenatedDataFile();
  if (AnalysisFailed == 0) view.SetCaption("Concatenate Files on: " + GetFileNameFromPath(ConcatenatedFilePath));
  // The first file is the open data file (a save dialog has left the output's path in DataFilePath).
  g_state.input_path = OpenDataFilePath;
  SetBusyIndicator(0);
  if (AnalysisFailed != 0) return;
  view.SetOkCaption("Include data from file: " + GetDataFileTitle(CurrentFileSlot));
  g_state.step = 2;
  view.LockLengthChoice();
  view.SetRegionBoxes("1", CStr(NumSites));
}

void SaveConcatenatedDataFile() {
  const FileDialogRequest request{"Save Concatenate Output File...", "NEXUS Format (*.nex) |*.nex|All Files (*.*)|*.*",
                                  "*.nex"};
  const std::optional<std::string> chosen = ChooseSaveFile(request);
  if (!chosen) {
    AnalysisFailed = 1;
    return;
  }
  const std::string& path = *chosen;
  ConcatenatedFilePath = path;
  ShowSaving();
  windows().BringMainToFront();
  if (g_state.output) g_state.output->Abandon();
  g_state.output.reset();
  try {
    // Nothing is written to the chosen file until Finish: the replace-write holds the bytes.
    auto out = std::make_unique<SafeFileWriter>();
    out->Open(path);
    g_state.output = std::move(out);
    ConcatenatedFileNumber = 1;
    Generated.GeneratedRows.assign(static_cast<std::size_t>(AnalysisSampleSize) + 1, std::string());
    g_state.total_sites = g_state.net_sites = 0;
    g_state.charset_lines.clear();
    g_state.charset_names.clear();
    ConcatenatedFileCount = 0;
  } catch (const std::exception& e) {
    if (g_state.output) g_state.output->Abandon();
    g_state.output.reset();
    ConcatenatedFileNumber = 0;
    const int number = ErrorNumberOf(e);
    MsgBox("Can't save the output on the file: " + path + NewLine +
               (number == kErrPermissionDenied || number == kErrFileAlreadyOpen ? "File already used ?"
                                                                                 : "Is it a Read-Only File ?") +
               NewLine + NewLine + "Velmo will not generate the concatenate data file.",
           MsgButtons::OK, MsgIcon::Exclamation);
    AnalysisFailed = 1;
  }
}

void ConcatenaDataFilesOpt_3(ConcatenationDialogView& view, const std::string& from, const std::string& to) {
  const std::string le = OpenFileLineEnd();
  if (!AcceptGeneratorRegionAndSet(from, to, 0)) {
    // Only the region boxes are laid out again: the step, its caption and the length stay.
    InputRejected = 0;
    view.SetRegionBoxes("1", CStr(NumSites));
    return;
  }
  SetBusyIndicator(1);
  if (ConcatenatedFileCount == 0) {
    g_state.expected_count = AnalysisSampleSize;
    Array1<std::int32_t> positions(RegionEnd - RegionStart + 1);
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) positions(s - RegionStart + 1) = s;
    ConcatenatedSetsText.clear();
    if (SequenceSets.Upper() >= 1) ConcatenatedSetsText = FormatNexusTaxSetsForGenerated(le);
    if (DomainSets.Upper() >= 1) {
      if (!ConcatenatedSetsText.empty()) ConcatenatedSetsText += le;
      ConcatenatedSetsText += FormatNexusCharSetsForPositions(positions, le);
    }
  }
  if (AnalysisSampleSize == g_state.expected_count) {
    if (AppendDataFileToConcatenation(ConcatenatedFileCount + 1)) {
      ++ConcatenatedFileCount;
      view.SetOkCaption(NextFileCaption(false));
      view.SetLastIncludedFile("Last Included File: " + GetFileNameFromPath(g_state.input_path));
      view.SetRegionBoxes("", "");
    } else {
      view.SetOkCaption(NextFileCaption(true));
    }
  } else {
    MsgBox("Invalid Selection !" + NewLine + "All files should contain " + CStr(g_state.expected_count) + "sequences",
           MsgButtons::OK, MsgIcon::Exclamation);
    view.SetOkCaption(NextFileCaption(true));
  }
  g_state.step = 1;
  SetBusyIndicator(0);
}

bool AppendDataFileToConcatenation(std::int32_t index) {
  try {
    const std::int32_t n = AnalysisSampleSize;
    std::int32_t c = RegionEnd - RegionStart + 1;
    std::int32_t last = RegionEnd;
    if (NetSites != 0 && c > NetSites) {
      c = NetSites;
      last = RegionStart + NetSites - 1;
    }
    const std::int32_t d = g_state.total_sites;
    const std::int32_t width = NetSites != 0 ? NetSites : c;
    const std::int32_t total = CheckInt32(static_cast<long long>(d) + width);

    // Character-set names are NEXUS words; two files that give one name get "_2", "_3", ...
    std::vector<std::string> names = g_state.charset_names;
    names.push_back(MakeSafeFileName(g_state.input_path));
    MakeLabelsUnique(names, LabelForm::Plain);
    const std::string line = "   CharSet " + names.back() + " = " + CStr(d + 1) + "-" + CStr(d + c) + "   [PosTot = " +
                             CStr(d + 1) + "-" + CStr(total) + "]";

    // The file's cells are appended to the rows a group of rows at a time, laid out from the
    // site-major set-1 matrix; the positions past the file's sites keep the missing symbol.
    const auto w = static_cast<std::size_t>(width);
    std::vector<std::int32_t> sites(static_cast<std::size_t>(c));
    for (std::int32_t s = RegionStart; s <= last; ++s) sites[static_cast<std::size_t>(s - RegionStart)] = s;
    std::vector<std::string> labels = Set1TaxonLabels(n);

    // Every allocation before any change, so that the rows grow together or not at all.
    std::vector<std::string>& rows = Generated.GeneratedRows;
    if (rows.size() != static_cast<std::size_t>(n) + 1) rows.resize(static_cast<std::size_t>(n) + 1);
    // A row that grows takes room for the files to come (its capacity doubles). The heap may hand
    // that room out already touched, resident though unused; its far half, which the next files
    // are the least likely to fill, is given back, so that the rows hold about their length in
    // memory without the near pages, filled soon, costing a first touch again.
    for (std::int32_t j = 1; j <= n; ++j) {
      std::string& row = rows[static_cast<std::size_t>(j)];
      const std::size_t had = row.capacity();
      row.reserve(static_cast<std::size_t>(total));
      const std::size_t spare = row.capacity() - row.size();  // past the terminator, plus its own
      if (row.capacity() != had) ReleaseSparePages(row.data() + row.size() + 1 + spare / 2, spare - spare / 2);
    }
    g_state.charset_lines.reserve(g_state.charset_lines.size() + 1);
    g_state.charset_names.reserve(g_state.charset_names.size() + 1);
    std::string kept_name = names.back();
    if (ConcatenationAppendProbe) ConcatenationAppendProbe();
    try {
      std::vector<std::int32_t> rowList(static_cast<std::size_t>(std::max(n, 0)));
      std::iota(rowList.begin(), rowList.end(), 1);
      const CellRule stored = CellRule::Stored('?');
      const MatrixCells cells{&Set1Matrix, sites.data(), nullptr, 0, &stored};
      const std::size_t kept = static_cast<std::size_t>(std::max(c, 0));
      ForEachRowOfCells(cells, c, rowList.data(), n, [&](std::int32_t o, const char* symbols) {
        std::string& row = rows[static_cast<std::size_t>(o) + 1];
        row.append(symbols, kept);
        row.append(w - kept, '?');
      });
    } catch (...) {
      // The rows that have their block already give it back (shortening keeps their storage).
      const auto kept = static_cast<std::size_t>(d);
      for (std::int32_t j = 1; j <= n; ++j) {
        std::string& row = rows[static_cast<std::size_t>(j)];
        if (row.size() > kept) row.resize(kept);
      }
      throw;
    }
    g_state.charset_lines.push_back(line);
    g_state.charset_names.push_back(std::move(kept_name));
    g_state.net_sites += c;
    g_state.total_sites = total;
    g_labels = std::move(labels);
    (void)index;
    return true;
  } catch (const std::exception& e) {
    AnalysisFailed = 1;
    if (ErrorNumberOf(e) == kErrOutOfMemory)
      MsgBox("           Out of memory !!!" + NewLine + NewLine +
                 "I can't compute. Try to reduce the number of programs running, or try to increase the RAM or virtual memory.",
             MsgButtons::OK, MsgIcon::Critical);
    else
      MsgBox("Error appending the data of " + GetFileNameFromPath(g_state.input_path) + " to the concatenated file.",
             MsgButtons::OK, MsgIcon::Exclamation);
    return false;
  }
}

void Concatena_CierraFile_Actual() {
  const long slot = FileSlot();
  if (slot <= NexusLastBlockIndex.Upper()) NexusLastBlockIndex(slot) = 0;
  if (slot <= DataFileLoaded.Upper()) DataFileLoaded(slot) = 0;
  ClearRawSequenceArrays();
  ClearSequenceSets();
  ClearDomainSets();
  DataViewOpen = 0;
  RegionEnd = 0;
  OpenDataFileCount = 0;
  ShowAnalysisNameInStatus();
}

void ConcatenaDataFilesOpt_2(ConcatenationDialogView& view) {
  Concatena_CierraFile_Actual();
  if (!fbLeer1(0)) {
    // No file is open now: the next OK asks for one again, and nothing of the dropped file can be
    // appended a second time.
    AnalysisFailed = 1;
    view.SetOkCaption(NextFileCaption(false));
    return;
  }
  view.SetRegionBoxes("1", CStr(NumSites));
  AnalysisNumSites = NumSites;
  g_state.input_path = DataFilePath;
  view.SetOkCaption("Include data from file: " + GetDataFileTitle(CurrentFileSlot));
  g_state.step = 2;
}

void FinishConcatenation(ConcatenationDialogView& view) {
  const std::int32_t count = ConcatenatedFileCount;
  if (count >= 1 && g_state.output) {
    // The end of the save road, whose dialog and open came at the first step.
    if (CompleteSave(*g_state.output, [count](SafeFileWriter& file) { WriteConcatenatedNexusFile(file, count); }) ==
        SaveOutcome::Written) {
      ReportConcatenatedFiles(count, view.FixedLengthSelected());
      OutputKind = 32;
      SetToolbarState(53);
      // The file is written: an open that failed on the way does not keep its report from showing.
      AnalysisFailed = 0;
    } else {
      SetBusyIndicator(0);
      AnalysisFailed = 1;
    }
    g_state.step = 0;
  } else {
    // Nothing appended: the chosen file stays as it was.
    if (g_state.output) g_state.output->Abandon();
    AnalysisFailed = 1;
  }
  g_state.output.reset();
  ConcatenatedFileNumber = 0;
}

void WriteConcatenatedNexusFile(SafeFileWriter& file, std::int32_t count) {
  const std::int16_t slot = 1;
  const std::string le = NexusLineEnd(slot);
  SetBusyIndicator(1);
  const std::int32_t ntax = g_state.expected_count;
  const std::int32_t nchar = g_state.total_sites;
  WriteDerivedNexusHead(file, le,
                        {"[Concatenated Data File]",
                         "[Number of NET Sites in the complete Data File: " + std::to_string(g_state.net_sites) + "]",
                         "[Number of FILES included in the complete Data File: " + std::to_string(count) + "]"});
  WriteDerivedNexusTaxaHeader(file, slot, g_labels, ntax, nchar, le, true);
  NexusMatrixBlock matrix;
  matrix.rows = &Generated.GeneratedRows;
  matrix.rule = CellRule::Nexus(slot);
  WriteDerivedNexusMatrix(file, slot, ntax, nchar, g_labels, le, matrix);
  std::string charsets = ConcatenatedSetsText.empty() ? std::string() : ConcatenatedSetsText + le;
  for (std::size_t i = 0; i < g_state.charset_lines.size(); ++i)
    charsets += g_state.charset_lines[i] + ";" + (i + 1 < g_state.charset_lines.size() ? le : std::string());
  WriteDerivedNexusSets(file, le, std::nullopt, charsets);
  WriteDerivedNexusProgramBlock(file, slot, le);
  SetBusyIndicator(0);
}

void ReportConcatenatedFiles(std::int32_t count, bool fixed_length) {
  const std::string& nl = NewLine;
  std::string t;
  // A step that fails is left out; the report goes on.
  const auto step = [&t](const std::function<std::string()>& part) {
    try {
      t += part();
    } catch (const std::exception&) {
    }
  };
  step([&] { return nl + " Output Data File: " + ConcatenatedFilePath; });
  step([&] { return nl + "   Total number of included files: " + CStr(count); });
  step([&] { return nl + "   Number of sequences: " + CStr(g_state.expected_count); });
  step([&] { return nl + "   Total number of sites: " + CStr(g_state.total_sites); });
  step([&] { return nl + "   Total number of net sites: " + CStr(g_state.net_sites); });
  step([&] {
    return fixed_length ? nl + "   Individual Data Files: Fixed Length (" + CStr(NetSites) + " nts.)"
                        : nl + "   Individual Data Files: Real Length";
  });
  step([&] { return ChosenSet1 > 0 ? nl + "    From: " + SequenceSets(ChosenSet1).nombre() : std::string(); });
  if (count < 110) {
    step([&] {
      std::string list = nl + nl + " Individual Data Files:" + nl;
      for (std::int32_t i = 1; i <= count; ++i)
        list += "   File " + CStr(i) + ":" + g_state.charset_lines.at(static_cast<std::size_t>(i - 1)).substr(10) + nl;
      return list;
    });
  }
  AppendOutputText(t);
}

}  // namespace velmo
