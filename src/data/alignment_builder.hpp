#pragma once
// Collects the sequences of a file that is read one sequence after the other (FASTA, NBRF/PIR)
// and lays them out once, at the end, as a (site, sequence) matrix. The first sequence fixes the
// number of sites; every later sequence is written into its own row of that length. Rows are kept
// in chunks that never move, so memory is the rows plus, while laying out, the matrix: no
// per-record regrowth of the matrix.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/character_rules.hpp"
#include "platform/array.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {

class AlignmentBuilder {
 public:
  // The first sequence symbol by symbol (the NEXUS and MEGA readers store them themselves).
  void StoreFirst(char symbol) { first_.push_back(symbol); }
  [[nodiscard]] std::int64_t FirstLength() const noexcept { return static_cast<std::int64_t>(first_.size()); }
  // Ends the first sequence, which fixes the number of sites; raises error 6 beyond 32 bits.
  void EndFirst(const FixedText20& name);
  // Starts the next sequence (after EndFirst); its symbols take sites 1 to Sites().
  void BeginSequence(const FixedText20& name);
  // A later sequence's cell at a site (1 to Sites()).
  void Store(std::int64_t site, char symbol) { row_[site - 1] = symbol; }
  // The first sequence's symbol at a site (1 to Sites()).
  [[nodiscard]] char First(std::int64_t site) const { return first_[static_cast<std::size_t>(site - 1)]; }

  [[nodiscard]] std::int32_t Sites() const noexcept { return sites_; }
  [[nodiscard]] std::int32_t Sequences() const noexcept { return count_; }

  // Writes the matrix (Sites() x Sequences()) and the names, releasing the rows as it goes.
  void LayOut(SiteMatrix<char>& matrix, Array1<FixedText20>& names);

  enum class Take { Stored, DotInFirst, TooLong };
  // Takes one Store or Match byte (of SequenceChars()) as the next site of the current sequence
  // (the first while EndFirst has not run): a match copies the first sequence's symbol.
  [[nodiscard]] Take Symbol(unsigned char byte, std::int64_t& site) {
    const SequenceCharTable& chars = SequenceChars();
    const bool match = chars.rule[byte] == CharRule::Match;
    if (count_ == 0) {
      if (match) return Take::DotInFirst;
      ++site;
      first_.push_back(chars.stored[byte]);
      return Take::Stored;
    }
    if (site >= sites_) return Take::TooLong;
    row_[site] = match ? first_[static_cast<std::size_t>(site)] : chars.stored[byte];
    ++site;
    return Take::Stored;
  }
  [[nodiscard]] bool InFirst() const noexcept { return count_ == 0; }

 private:
  std::string first_;
  std::int32_t sites_ = 0;
  std::int32_t count_ = 0;
  std::vector<FixedText20> names_;
  std::vector<std::unique_ptr<char[]>> chunks_;
  std::int64_t rows_per_chunk_ = 1;
  char* row_ = nullptr;
};

// The read alignment into FileSequenceMatrix, SequenceNames, NumSites and NumSequences, read as
// sequential: FileInterleaved(1) 0 and FileBlockWidth(1) 60.
void StoreSequentialRead(AlignmentBuilder& rows);

}  // namespace velmo
