/*
 * Writes the open alignment as a complete NEXUS file: header, taxon labels, matrix, kept and
 * current blocks, then the codon and program blocks. WriteNexusFile sets the order and hands the
 * labels of NexusTaxonLabels to WriteNexusMatrix, which lays out the rows either sequentially or
 * in interleaved blocks. Blocks kept from a file read are sorted by KindOf into those rebuilt from
 * current data, those completed with current sets and those copied unchanged. The per-slot
 * settings and the sequence data are shared global state, which must stay unchanged while the file
 * is written.
 */
#include "export/nexus_writer.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "data/codon_usage_block.hpp"
#include "data/data_model.hpp"
#include "data/nexus_text.hpp"
#include "data/sequence_sets.hpp"
#include "export/kept_blocks.hpp"
#include "export/row_groups.hpp"
#include "shell/unique_labels.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "shell/output_header.hpp"

namespace velmo {
namespace {

// Sites on one line of a sequential row, the name column not counted: 150 sites give lines of 70,
// 70 and 10, the first with the name in front.
constexpr std::int32_t kSequentialLine = 70;

// What a kept entry is: the DATA/CHARACTERS or TAXA block the writer rebuilds, a SETS head, the
// CODONS block written anew, or a foreign block copied whole.
enum class Kept { Rebuilt, Sets, Codons, Foreign };
// The recorded block indexes decide first, then the name in the text. A kept block goes to the
// output unchanged only when neither finds a kind this writer handles itself.
Kept KindOf(std::int16_t slot, long k) {
  if (k == NexusDataBlockIndex[slot] || k == NexusTaxaBlockIndex[slot]) return Kept::Rebuilt;
  const std::string& text = NexusBlockText[slot][k];
  std::string name = KeptBlockName(text);
  if (name.empty()) {
    // A head the tokens do not read: its first characters decide, as the reader's do.
    const std::string start = UCase(text.substr(0, 16));
    // The 16 characters taken above are just enough for the longest of these, "BEGIN CHARACTERS".
    // Only the beginning is compared, so a head whose name is followed by a line break or comment
    // is still recognised.
    for (const char* n : {"DATA", "TAXA", "CHARACTERS", "SETS", "CODONS"})
      if (start.rfind(std::string("BEGIN ") + n, 0) == 0) name = n;
  }
  // A DATA, TAXA or CHARACTERS block counts as rebuilt even when it is not the one the indexes
  // point to, so it is not copied beside the new matrix.
  if (name == "DATA" || name == "TAXA" || name == "CHARACTERS") return Kept::Rebuilt;
  if (name == "SETS") return Kept::Sets;
  if (name == "CODONS") return Kept::Codons;
  return Kept::Foreign;
}

// Finishes a SETS block whose opening line the caller has already written; a kind of set with
// nothing to list leaves no line.
void PutSetLines(SafeFileWriter& file, const std::string& le) {
  const std::string taxsets = FormatNexusTaxSets(le);
  if (!taxsets.empty()) PutLineCopy(file, taxsets, le);
  const std::string charsets = FormatNexusCharSets(le);
  if (!charsets.empty()) PutLineCopy(file, charsets, le);
  PutLineCopy(file, "END;", le);
  PutLineCopy(file, "", le);
}

}  // namespace

std::vector<std::string> NexusTaxonLabels() {
  std::vector<std::string> labels;
  labels.reserve(static_cast<std::size_t>(NumSequences));
  for (std::int32_t i = 1; i <= NumSequences; ++i)
    labels.push_back(MakeExportSequenceName(2, RTrim(SequenceNames[i].str())));
  // Labels are made unique before the empty element 0 goes in front, so that filler takes no part
  // in the comparison and afterwards the index equals the row number.
  MakeLabelsUnique(labels, LabelForm::Nexus);
  labels.insert(labels.begin(), std::string());
  return labels;
}

// The sequential path lays out NumSequences rows of NumSites sites through ForEachLinedRow,
// whatever ntax and nchar say, so there the two must equal those counts. names is indexed from 1
// and needs ntax + 1 elements.
void WriteNexusMatrix(SafeFileWriter& file, std::int16_t slot, std::int32_t ntax, std::int32_t nchar,
                      const std::vector<std::string>& names, const std::string& lineEnd, std::size_t groupBytes) {
  // The name column is as wide as the longest label, with a minimum of 3; two blanks follow it. A
  // longest label of 8 characters puts the first site after 10 bytes.
  std::size_t b = 3;
  for (std::int32_t r = 1; r <= ntax; ++r) b = std::max(b, names[static_cast<std::size_t>(r)].size());
  // A block width that is zero or covers the whole alignment falls back to sequential rows, so the
  // division by w below has a positive divisor and there are at least two blocks.
  const bool interleaved = FileInterleaved[slot] == 1 && FileBlockWidth[slot] > 0 && FileBlockWidth[slot] < nchar;
  const std::int32_t w = interleaved ? FileBlockWidth[slot] : nchar;
  if (NexusDataBlockIndex[slot] >= 0 &&
      NexusDataBlockIndex[slot] <= std::min<long>(NexusLastBlockIndex[slot], NexusBlockText[slot].Upper())) {
    // MATRIX is written only in the other branch, so a kept head has to bring its own.
    RewriteNexusFormatCommand(file, slot, interleaved, lineEnd);
  } else {
    PutLineCopy(file, FormatNexusFormatCommand(slot, interleaved), lineEnd);
    PutLineCopy(file, "MATRIX", lineEnd);
  }
  const NexusCellSymbols symbols(slot);
  std::vector<std::int32_t> sites(static_cast<std::size_t>(std::max(nchar, 0)));
  std::iota(sites.begin(), sites.end(), 1);
  const std::size_t lead = b + 2;
  // Each row's name padded to the name column, made once: the interleaved blocks write it again
  // in every block.
  std::vector<std::string> paddedNames(static_cast<std::size_t>(std::max(ntax, 0)) + 1);
  for (std::int32_t r = 1; r <= ntax; ++r) {
    paddedNames[static_cast<std::size_t>(r)] = names[static_cast<std::size_t>(r)];
    paddedNames[static_cast<std::size_t>(r)].resize(lead, ' ');
  }
  const auto padded = [&](std::int32_t r) -> const std::string& { return paddedNames[static_cast<std::size_t>(r)]; };
  // How many rows of rowBytes each a group lays out across the site-major matrix.
  const auto groupRows = [&](std::size_t rowBytes) {
    const std::size_t fit = groupBytes / std::max<std::size_t>(rowBytes, 1);
    // At least one row is laid out even when a single row exceeds groupBytes. With groupBytes 1000
    // and rows of 72 bytes a group has 13 rows.
    return static_cast<std::int32_t>(std::clamp<std::size_t>(fit, 1, 1u << 20));
  };
  std::vector<char> rowsOf;
  std::string head;
  // These record which rows, and which row length, rowsOf currently holds; rows count from 1, so 0
  // means none yet.
  std::int32_t laidFrom = 0, laidTo = 0;
  std::size_t laidBytes = 0, headRoom = 0;
  if (!interleaved) {
    // Rows broken after every 70 sites, an empty line between two rows.
    RowLines lines;
    lines.lead = lead;
    lines.width = kSequentialLine;
    lines.lineEnd = lineEnd;
    lines.after = lineEnd;
    ForEachLinedRow(
        symbols, lines,
        [&](std::int32_t r, char* row, std::size_t size) {
          // The layout leaves the first lead bytes to this callback. Each padded name is exactly
          // that long, so the copy fills the column with its blanks.
          std::memcpy(row, padded(r).data(), lead);
          file.Write({row, size});
          (void)RaiseGauge(static_cast<int>(100.0 * r / ntax));
        },
        groupBytes);
  } else {
    // Rounds up: 130 sites in blocks of 60 give 3 blocks, sites 1-60, 61-120 and 121-130.
    const std::int32_t blocks = (nchar + w - 1) / w;
    for (std::int32_t a = 0; a < blocks; ++a) {
      const std::int32_t first = w * a + 1;
      const std::int32_t last = std::min(nchar, static_cast<std::int32_t>(std::min<std::int64_t>(
                                                    static_cast<std::int64_t>(w) * (a + 1), nchar)));
      const std::int32_t cells = last - first + 1;
      // The block's head: the empty line after the block before, and the rulers.
      auto [numbers, marks] = FormatNexusRulerLines(static_cast<long>(b), first, last);
      head.clear();
      if (a > 0) head += lineEnd;
      head.append(numbers).append(lineEnd).append(marks).append(lineEnd);
      // Each row of a group as the file has it: its padded name, the block's cells and the line
      // end, after room for the head. Names and line ends stay from one block to the next while
      // the rows and the width do, so a block costs only its cells and one write.
      const std::size_t rowBytes = lead + static_cast<std::size_t>(cells) + lineEnd.size();
      const std::int32_t group = groupRows(rowBytes);
      // The rows start headRoom bytes into the buffer so that the head can be placed right before
      // them. A larger head moves that start, so laidBytes is cleared to force names and line ends
      // to be laid out again; doubling the room makes this rare.
      if (head.size() > headRoom) {
        headRoom = 2 * head.size();
        laidBytes = 0;
      }
      for (std::int32_t r0 = 1; r0 <= ntax; r0 += group) {
        const std::int32_t r1 = std::min(ntax, r0 + group - 1);
        const std::size_t bytes = static_cast<std::size_t>(r1 - r0 + 1) * rowBytes;
        // When all rows fit in one group, this is normally true only for the first block and for a
        // shorter last one. With several groups the buffer changes rows each time and is laid out
        // anew.
        if (r0 != laidFrom || r1 != laidTo || rowBytes != laidBytes) {
          rowsOf.resize(headRoom + bytes);
          for (std::int32_t r = r0; r <= r1; ++r) {
            char* row = rowsOf.data() + headRoom + static_cast<std::size_t>(r - r0) * rowBytes;
            std::memcpy(row, padded(r).data(), lead);
            std::memcpy(row + rowBytes - lineEnd.size(), lineEnd.data(), lineEnd.size());
          }
          laidFrom = r0;
          laidTo = r1;
          laidBytes = rowBytes;
        }
        char* const rows = rowsOf.data() + headRoom;
        symbols.FillRows(SequenceMatrix, sites.data() + (first - 1), cells, r0, r1, rows + lead, rowBytes);
        // The head belongs to the block, not to the group, so only the group starting at row 1
        // carries it. It is copied to end exactly where the rows begin, and one write takes both.
        const std::size_t before = r0 == 1 ? head.size() : 0;
        std::memcpy(rows - before, head.data(), before);
        file.Write({rows - before, before + bytes});
      }
      (void)RaiseGauge(static_cast<int>(100.0 * last / nchar));
    }
  }
  PutLineCopy(file, ";", lineEnd);
  PutLineCopy(file, "END;", lineEnd);
  PutLineCopy(file, "", lineEnd);
}

void WriteNexusFile(SafeFileWriter& file, std::int16_t slot) {
  const std::string le = NexusLineEnd(slot);
  const auto put = [&](const std::string& text) { PutLineCopy(file, text, le); };
  const std::vector<std::string> names = NexusTaxonLabels();
  const std::int32_t ntax = NumSequences;
  const std::int32_t nchar = NumSites;
  // Bounded by both the recorded last index and the array's upper bound, so the loop over kept
  // blocks stays inside the array.
  const long last = std::min<long>(NexusLastBlockIndex[slot], NexusBlockText[slot].Upper());
  const bool keptData = NexusDataBlockIndex[slot] >= 0 && NexusDataBlockIndex[slot] <= last;
  const bool keptTaxa = NexusTaxaBlockIndex[slot] >= 0 && NexusTaxaBlockIndex[slot] <= last;

  put("#NEXUS");
  put("[File generated by Velmo " + std::string(kNexusProgramVersion) + ", from file: " +
      NexusCommentSafe(GetDataFileTitle(CurrentFileSlot)) + "     " + NexusDateText() + "]");
  put("");
  // Layout 1 puts everything in one DATA block; any other value writes a TAXA block with the
  // labels, followed by a CHARACTERS block.
  if (FileNexusLayout[slot] != 1) {
    put("BEGIN TAXA;");
    put("DIMENSIONS NTAX=" + std::to_string(ntax) + ";");
    if (keptTaxa) CopyBracketComments(file, NexusBlockText[slot][NexusTaxaBlockIndex[slot]], le);
    put("TAXLABELS");
    for (std::int32_t r = 1; r <= ntax; ++r) put(names[static_cast<std::size_t>(r)] + (r == ntax ? ";" : ""));
    put("END;");
    put("");
    // A kept data head contains its own BEGIN and DIMENSIONS, and WriteNexusMatrix writes it, so
    // opening a block here would give two.
    if (!keptData) {
      put("BEGIN CHARACTERS;");
      put("DIMENSIONS NCHAR=" + std::to_string(nchar) + ";");
    }
  } else if (!keptData) {
    put("BEGIN DATA;");
    put("DIMENSIONS NTAX=" + std::to_string(ntax) + " NCHAR=" + std::to_string(nchar) + ";");
  }
  WriteNexusMatrix(file, slot, ntax, nchar, names, le);

  for (long k = 0; k <= last; ++k) {
    switch (KindOf(slot, k)) {
      case Kept::Rebuilt: break;
      case Kept::Sets:
        // The head is kept text but the set lines come from the current sets, so changes made
        // since the file was read are written.
        CopyNexusSetsBlockHead(file, slot, k, le);
        PutSetLines(file, le);
        break;
      case Kept::Codons: ++k; break;  // its two entries; the block is written anew below
      case Kept::Foreign: CopyNexusBlock(file, slot, k, le); break;
    }
  }
  // A new SETS block is opened only when there are sets and the flag reports no such block;
  // otherwise the kept head in the loop above has already carried them.
  if ((DomainSets.Upper() >= 1 || SequenceSets.Upper() >= 1) && FileHasSetsBlock == 0) {
    put("BEGIN SETS;");
    PutSetLines(file, le);
  }

  put("BEGIN CODONS; ");
  const std::string positions = FormatCodonPositionSets(le, 1, nchar);
  // With no position sets to list, the whole CODONPOSSET command is left out, while the genetic
  // code line is still written.
  if (!positions.empty()) {
    put("   CODONPOSSET * UNTITLED = ");
    put(positions + ";");
  }
  put(FormatNexusCodesetLine(FileGeneticCode[slot]));
  put("END;");
  put("");
  WriteNexusCodonUsageBlock(file, le);
  for (const std::string& line : FormatNexusProgramBlock(slot)) put(line);
}

}  // namespace velmo
