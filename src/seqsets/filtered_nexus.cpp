#include "seqsets/filtered_nexus.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "data/sequence_sets.hpp"
#include "data/codon_usage_block.hpp"
#include "data/nexus_text.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/large_block.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "seqsets/positions_filter.hpp"
#include "shell/commands.hpp"
#include "shell/output_header.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {
namespace {

// Rows are cut across a site-major matrix: they are laid out many at a time, up to about
// groupBytes (and never fewer than 16 rows, a multiple of 16 when more), so that each kept site's
// column is read in long runs, not a cell at a time.
constexpr std::int32_t kGroupStep = 16;

std::int32_t RowsPerGroup(std::size_t groupBytes, std::size_t rowBytes) {
  const std::size_t fit = groupBytes / std::max<std::size_t>(rowBytes, 1);
  const std::size_t rows = std::max<std::size_t>(kGroupStep, fit - fit % kGroupStep);
  return static_cast<std::int32_t>(std::min<std::size_t>(rows, std::size_t{1} << 30));
}

std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void WriteRulers(SafeFileWriter& file, std::size_t width, std::int32_t first, std::int32_t last,
                 const std::string& lineEnd) {
  auto [numbers, marks] = FormatNexusRulerLines(static_cast<long>(width), first, last);
  PutLine(file, numbers, lineEnd);
  PutLine(file, marks, lineEnd);
}

}  // namespace

void WriteNexusMatrixBlock(SafeFileWriter& file, std::int16_t slot, std::int32_t ntax, std::int32_t nchar,
                           const std::vector<std::string>& names, const std::string& lineEnd,
                           std::size_t groupBytes) {
  std::size_t width = 3;
  for (std::int32_t r = 1; r <= ntax; ++r) width = std::max(width, names[static_cast<std::size_t>(r)].size());
  const bool interleaved = FileInterleaved[slot] == 1 && FileBlockWidth[slot] < nchar && FileBlockWidth[slot] > 0;
  const std::int32_t w = interleaved ? FileBlockWidth[slot] : nchar;
  PutLineCopy(file, FormatNexusFormatCommand(slot, interleaved), lineEnd);
  PutLineCopy(file, "MATRIX", lineEnd);
  if (nchar > FilterKeptSites.Upper()) RaiseError(kErrSubscript);
  const std::int32_t* kept = nchar > 0 ? &FilterKeptSites[1] : nullptr;
  const NexusCellSymbols symbols(slot);
  const SiteMatrix<char>& m = Set1Matrix;
  const std::size_t lead = width + 2;

  // Rows r0..r1 laid out in `rows` as the file holds them: each row's slot of slotLength bytes is
  // its padded name, `cells` symbols of the kept sites from place `from` (1-based) on, the line
  // end and `after` (the empty line between long rows). Written at once, without the last row's
  // `after` when it ends the matrix. The names and line ends stay in place from one call to the
  // next with the same rows and slots (the blocks of an interleaved matrix), so only the cells
  // are laid out again.
  // Large: a group of long rows is megabytes, and huge pages spare their first touch thousands of
  // page faults. Every byte written is laid out first, so the block is not cleared.
  struct Block {
    char* bytes = nullptr;
    std::size_t size = 0;
    ~Block() { FreeLargeBlock(bytes, size); }
    char* data() const noexcept { return bytes; }
  } rows;
  struct Layout {
    std::int32_t r0 = 0, r1 = -1;
    std::size_t slotLength = 0;
    bool operator==(const Layout&) const = default;
  } laidOut;
  const auto writeRows = [&](std::int32_t r0, std::int32_t r1, std::int32_t from, std::int32_t cells,
                             std::string_view after) {
    const std::size_t slotLength = lead + static_cast<std::size_t>(cells) + lineEnd.size() + after.size();
    const std::size_t used = slotLength * static_cast<std::size_t>(r1 - r0 + 1);
    if (rows.size < used) {
      FreeLargeBlock(std::exchange(rows.bytes, nullptr), std::exchange(rows.size, 0));
      laidOut = Layout{};
      rows.bytes = static_cast<char*>(AllocateLargeBlock(used));
      rows.size = used;
    }
    const Layout layout{r0, r1, slotLength};
    if (!(layout == laidOut))
      for (std::int32_t r = r0; r <= r1; ++r) {
        char* p = rows.data() + slotLength * static_cast<std::size_t>(r - r0);
        const std::string& name = names[static_cast<std::size_t>(r)];
        std::memset(p, ' ', lead);
        std::memcpy(p, name.data(), name.size());
        p += lead + static_cast<std::size_t>(cells);
        std::memcpy(p, lineEnd.data(), lineEnd.size());
        if (!after.empty()) std::memcpy(p + lineEnd.size(), after.data(), after.size());
      }
    laidOut = layout;
    if (cells > 0) symbols.FillRows(m, kept + (from - 1), cells, r0, r1, rows.data() + lead, slotLength);
    file.Write(std::string_view(rows.data(), r1 == ntax ? used - after.size() : used));
  };

  if (!interleaved) {
    if (nchar < 1000) WriteRulers(file, width, 1, nchar, lineEnd);
    const std::string_view after = nchar > 150 ? std::string_view(lineEnd) : std::string_view();
    const std::int32_t group = RowsPerGroup(groupBytes, lead + static_cast<std::size_t>(nchar) + 2 * lineEnd.size());
    for (std::int32_t r0 = 1; r0 <= ntax; r0 += group) {
      const std::int32_t r1 = r0 + std::min(ntax - r0, group - 1);
      writeRows(r0, r1, 1, nchar, after);
      for (std::int32_t r = r0; r <= r1; ++r) (void)RaiseGauge(static_cast<int>(100.0 * r / ntax));
    }
  } else {
    const std::int32_t blocks = (nchar + w - 1) / w;
    const std::int32_t group = RowsPerGroup(groupBytes, lead + static_cast<std::size_t>(w) + lineEnd.size());
    for (std::int32_t b = 0; b < blocks; ++b) {
      const std::int32_t first = w * b + 1;
      const std::int32_t last = std::min(nchar, w * (b + 1));
      WriteRulers(file, width, first, last, lineEnd);
      for (std::int32_t r0 = 1; r0 <= ntax; r0 += group)
        writeRows(r0, r0 + std::min(ntax - r0, group - 1), first, last - first + 1, {});
      if (b + 1 < blocks) PutLineCopy(file, "", lineEnd);
      (void)RaiseGauge(static_cast<int>(100.0 * last / nchar));
    }
  }
  PutLineCopy(file, ";", lineEnd);
  PutLineCopy(file, "END;", lineEnd);
  PutLineCopy(file, "", lineEnd);
}

void WriteFilteredNexusFile(SafeFileWriter& file, std::int16_t slot) {
  const std::string le = NexusLineEnd(slot);
  const auto put = [&](const std::string& text) { PutLineCopy(file, text, le); };
  const std::int32_t n = AnalysisSampleSize;
  std::vector<std::string> names(static_cast<std::size_t>(n) + 1);
  for (std::int32_t r = 1; r <= n; ++r)
    names[static_cast<std::size_t>(r)] = MakeExportSequenceName(2, RightTrimmed(Set1Names[r].str()));

  // Head comments.
  put("#NEXUS");
  put("[File generated by Velmo " + std::string(kNexusProgramVersion) + ";     " + NexusDateText() + "]");
  put("[Filter/Remove Positions from Data File: " + NexusCommentSafe(GetDataFileTitle(CurrentFileSlot)) + "]");
  put("[Number of Sites in the complete Data File: " + std::to_string(NumSites) + "]");
  put("[Selected Region:  " + std::to_string(RegionStart) + "-" + std::to_string(RegionEnd) + "]");
  put("[Sites with alignment gaps were " + std::string(FilterGapOptionText(AnalysisOptionA)) + "]");
  put("[Positions considered: " + std::string(FilterKindName(AnalysisOptionB)) + "]");
  put("");

  // Taxa and characters.
  if (FileNexusLayout[slot] == 1) {
    put("BEGIN DATA;");
    put("DIMENSIONS NTAX=" + std::to_string(n) + " NCHAR=" + std::to_string(FilterKeptCount) + ";");
  } else {
    put("BEGIN TAXA;");
    put("DIMENSIONS NTAX=" + std::to_string(n) + ";");
    put("TAXLABELS");
    for (std::int32_t r = 1; r <= n; ++r) put(names[static_cast<std::size_t>(r)] + (r == n ? ";" : ""));
    put("END;");
    put("");
    put("BEGIN CHARACTERS;");
    put("DIMENSIONS NCHAR=" + std::to_string(FilterKeptCount) + ";");
  }
  WriteNexusMatrixBlock(file, slot, n, FilterKeptCount, names, le);
  put("");

  // Codons.
  put("BEGIN CODONS; ");
  if (AnalysisOptionB == kFilterCoding) {
    put("   CODONPOSSET * UNTITLED = ");
    put("       1: 1-.\\3,");
    put("       2: 2-.\\3,");
    put("       3: 3-.\\3;");
  }
  put(FormatNexusCodesetLine(FileGeneticCode[slot]));
  put("END;");
  put("");

  WriteNexusCodonUsageBlock(file, le);

  // Sets.
  const bool taxsets = SequenceSets.Upper() >= 1;
  const bool charsets = DomainSets.Upper() >= 1;
  if (taxsets || charsets) {
    put("BEGIN SETS;");
    if (taxsets) put(FormatNexusTaxSetsForGenerated(le));
    if (charsets) {
      const std::string lines = FormatNexusCharSetsForPositions(FilterKeptSites, le);
      if (!lines.empty()) put(lines);
    }
    put("END;");
    put("");
  }

  for (const std::string& line : FormatNexusProgramBlock(slot)) put(line);
}

void SaveFilteredPositionsNexus() {
  const std::int32_t n = AnalysisSampleSize;
  bool go = true;
  if (n != FileNumSequences) {
    const std::string count = std::to_string(n);
    go = MsgBox("The active Data File contains only " + count + " sequences. Velmo will generate a Data File with " +
                    count + " sequences.",
                MsgButtons::OKCancel, MsgIcon::Information) == MsgResult::OK;
  }
  std::string path;
  if (go) {
    const FileDialogRequest request{"Save Filtered Positions from Data File:  " + GetDataFileTitle(CurrentFileSlot),
                                    "NEXUS Format (*.nex) |*.nex|All Files (*.*)|*.*", "*.nex", true};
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
      WriteFilteredNexusFile(out, static_cast<std::int16_t>(CurrentFileSlot + 1));
      SetGaugePercent(100);
      out.Commit();
    } catch (const std::exception&) {
      out.Abandon();
      MsgBox("Error in saving file", MsgButtons::OK, MsgIcon::Exclamation);
    }
  }
  SetBusyIndicator(0);
  ShowAnalysisNameInStatus();
}

}  // namespace velmo
