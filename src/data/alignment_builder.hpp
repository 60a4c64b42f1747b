#pragma once
// Builds the (site, sequence) matrix of a file that is read one sequence after the other (FASTA,
// NBRF/PIR) in one pass over the file. Once the first sequence has fixed the number of sites, the
// matrix is sized for the most sequences the rest of the file can hold (each takes at least its
// sites and a header of two bytes) and is not cleared: every cell is written as the sequences
// come. Later sequences are collected a group at a time in a small reused buffer, and each full
// group is written into the matrix site by site; the first group also writes the first sequence
// and the unused sequence 0. Finish trims the matrix to the sequences read, in place. Memory is
// the matrix plus one group, a bounded part of it: no per-record regrowth of the matrix and no
// second copy of the alignment. The first group, written before the file's end, touches every
// page of the matrix while no byte is read; with the reader's progress given, the gauge moves
// with the sites it lays out (the matrix's cells join the progress's total).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/character_rules.hpp"
#include "data/read_progress.hpp"
#include "platform/array.hpp"
#include "platform/fixed_text.hpp"
#include "platform/large_block.hpp"
#include "platform/text_file.hpp"

namespace velmo {

class AlignmentBuilder {
 public:
  // `matrix` receives the alignment; `progress`, when given, is the reader's gauge.
  explicit AlignmentBuilder(SiteMatrix<char>& matrix, ReadProgress* progress = nullptr)
      : matrix_(matrix), progress_(progress) {}
  // A read that stopped before Finish (a refusal, an error) leaves the matrix erased: none of its
  // unwritten cells stays visible.
  ~AlignmentBuilder();
  AlignmentBuilder(const AlignmentBuilder&) = delete;
  AlignmentBuilder& operator=(const AlignmentBuilder&) = delete;

  // Ends the first sequence, which fixes the number of sites and sizes the matrix for the most
  // sequences `later_bytes` can hold: the bytes the file has left from the second sequence's
  // header on (LaterBytes). Raises error 6 beyond 32 bits.
  void EndFirst(const FixedText20& name, std::int64_t later_bytes);
  // Starts the next sequence (after EndFirst); its symbols take sites 1 to Sites().
  void BeginSequence(const FixedText20& name);

  // Why a scan of a line stopped, and at which byte of the line.
  enum class Stop { End, Star, DotInFirst, TooLong, Invalid };
  struct Scan {
    Stop stop;
    std::size_t at;
  };
  // Takes the symbols of one sequence line by the character rules (SequenceChars()) as the next
  // sites of the current sequence (the first while EndFirst has not run); `site` counts them. A
  // match copies the first sequence's symbol. Stops at the line's end or at the first byte that
  // is not a symbol, a blank or a tab.
  [[nodiscard]] Scan ScanLine(std::string_view line, std::int64_t& site);
  [[nodiscard]] bool InFirst() const noexcept { return count_ == 0; }
  [[nodiscard]] std::int32_t Sites() const noexcept { return sites_; }
  [[nodiscard]] std::int32_t Sequences() const noexcept { return count_; }

  // Writes the last group and gives the matrix exactly Sequences() sequences; fills `names`.
  void Finish(Array1<FixedText20>& names);

 private:
  // `progress`: the gauge that moves as the first group is laid out, or none.
  void FlushGroup(ReadProgress* progress);

  // A group holds at most 64 rows, no more than the sequences still to come, and about
  // kGroupBytes: at least 16 rows (one tile of the layout) whatever the length, so that a long
  // alignment of few sequences does not keep a buffer as large as its matrix.
  static constexpr std::int64_t kGroupMost = 64;
  static constexpr std::int64_t kGroupLeast = 16;
  static constexpr std::int64_t kGroupBytes = std::int64_t{16} << 20;
  // Sites laid out at a time: between two moves of the gauge in the first group.
  static constexpr long kGaugeSites = 4096;
  SiteMatrix<char>& matrix_;
  ReadProgress* progress_;
  std::int64_t most_ = 0;
  std::string first_;
  std::int32_t sites_ = 0;
  std::int32_t count_ = 0;
  std::vector<FixedText20> names_;
  std::vector<char, LargeBlockAllocator<char>> group_;  // group_capacity_ rows of Sites() symbols
  std::int64_t group_capacity_ = 0;
  bool first_laid_out_ = false;  // the first sequence and sequence 0 are in the matrix
  bool finished_ = false;
  std::int64_t group_first_ = 0;     // sequence number of the group's first row
  std::int64_t group_rows_ = 0;
  char* row_ = nullptr;
};

// The bytes a reader has left for the sequences after the first: those of the line just read
// (`line`, the second sequence's header, without its break) and those of the file not read yet;
// 0 when the file has ended there (no sequence follows).
[[nodiscard]] std::int64_t LaterBytes(const TextReader& in, std::string_view line, bool at_end);

// The refusal box of a scan that stopped before the end of its line (not for Stop::Star, which a
// reader handles itself): code 0 for a "." in the first sequence, unequal lengths, or code 1 with
// the byte upper-cased. Sets ReadErrorFlag.
void ReportScanStop(const AlignmentBuilder::Scan& scan, std::string_view line);

// The read alignment into FileSequenceMatrix, SequenceNames, NumSites and NumSequences, read as
// sequential: FileInterleaved(1) 0 and FileBlockWidth(1) 60.
void StoreSequentialRead(AlignmentBuilder& rows);

}  // namespace velmo
