/*
 * Turns sequences that arrive line by line into a matrix stored by site. The first sequence is
 * collected in a string of its own, and EndFirst takes the site count from it and sizes the matrix
 * and the group buffer. After that each BeginSequence claims a buffer row, ScanLine fills it, and
 * a full buffer is flushed when the next sequence begins. Finish writes what is left, trims the
 * matrix and releases the buffers; without it, the destructor erases the matrix.
 */
#include "data/alignment_builder.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "data/data_model.hpp"
#include "data/matrix_layout.hpp"
#include "data/reader_services.hpp"
#include "platform/error.hpp"

namespace velmo {

AlignmentBuilder::~AlignmentBuilder() {
  if (count_ > 0 && !finished_) matrix_.Erase();
}

void AlignmentBuilder::EndFirst(const FixedText20& name, std::int64_t later_bytes) {
  if (first_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) RaiseError(kErrOverflow);
  first_.shrink_to_fit();
  sites_ = static_cast<std::int32_t>(first_.size());
  count_ = 1;
  names_.assign(1, name);
  // Each later sequence takes its sites and at least ">" and one byte of name.
  most_ = 1 + std::max<std::int64_t>(later_bytes, 0) / (std::int64_t{sites_} + 2);
  // With 100 sites and 1020 later bytes, each sequence needs at least 102 bytes, so room is made
  // for 1 + 10 = 11 sequences.
  matrix_.ReDimForOverwrite(sites_, static_cast<long>(most_));
  // FlushGroup lays out sites from 1 on, so the unused site 0 has to be cleared here.
  std::fill_n(matrix_.Site(0), most_ + 1, '\0');
  const std::int64_t by_bytes = std::max(kGroupLeast, kGroupBytes / std::max<std::int64_t>(sites_, 1));
  // At 1000 sites the byte limit would allow 16777 rows and the cap of 64 applies; at 500000 sites
  // it allows 33. The lower bound of 1 keeps a row available when the remaining bytes leave no
  // room for another sequence.
  group_capacity_ = std::clamp<std::int64_t>(most_ - 1, 1, std::min(kGroupMost, by_bytes));
  group_.resize(static_cast<std::size_t>(group_capacity_) * static_cast<std::size_t>(sites_));
  group_first_ = 2;
}

void AlignmentBuilder::BeginSequence(const FixedText20& name) {
  if (count_ == std::numeric_limits<std::int32_t>::max()) RaiseError(kErrOverflow);
  // The flush waits until another row is needed, so the last group, even a full one, is left to
  // Finish. row_ points into the reused buffer and is good only until the next flush.
  if (group_rows_ == group_capacity_) FlushGroup(progress_);
  row_ = group_.data() + group_rows_ * sites_;
  ++group_rows_;
  names_.push_back(name);
  ++count_;
}

// Blanks are passed over without counting a site. Fewer sites than Sites() is not a reason to
// stop, so a caller learns of a short sequence only from `site`.
AlignmentBuilder::Scan AlignmentBuilder::ScanLine(std::string_view line, std::int64_t& site) {
  const SequenceCharTable& chars = SequenceChars();
  const std::size_t n = line.size();
  auto stopped = [&](std::size_t i) -> Scan {
    switch (chars.rule[static_cast<unsigned char>(line[i])]) {
      case CharRule::Star: return {Stop::Star, i};
      // In a later sequence a match or a storable byte ends the scan only when the row is full,
      // hence TooLong.
      case CharRule::Match: return {count_ == 0 ? Stop::DotInFirst : Stop::TooLong, i};
      case CharRule::Store: return {Stop::TooLong, i};
      default: return {Stop::Invalid, i};
    }
  };
  if (count_ == 0) {
    for (std::size_t i = 0; i < n; ++i) {
      if (std::uint64_t word; n - i >= 8 && PlainSymbolWord(line.data() + i, word)) {
        char symbols[8];
        std::memcpy(symbols, &word, 8);
        first_.append(symbols, 8);
        site += 8;
        // Seven, because the loop's own step adds the eighth.
        i += 7;
        continue;
      }
      const auto b = static_cast<unsigned char>(line[i]);
      if (const char v = chars.stored[b]) {
        first_.push_back(v);
        ++site;
      } else if (chars.rule[b] != CharRule::Skip) {
        return stopped(i);
      }
    }
    return {Stop::End, n};
  }
  const std::int64_t sites = sites_;
  const char* first = first_.data();
  char* row = row_;
  std::int64_t k = site;
  // The common start of a line: symbols stored as they come, while the row has room for them.
  const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(sites - k, 0));
  const std::size_t plain = std::min(n, room);
  std::size_t i = 0;
  for (char* out = row + k; i < plain;) {
    if (std::uint64_t word; plain - i >= 8 && PlainSymbolWord(line.data() + i, word)) {
      std::memcpy(out + i, &word, 8);
      i += 8;
      continue;
    }
    const char v = chars.stored[static_cast<unsigned char>(line[i])];
    // A blank, a match or a byte that is not a symbol ends this fast loop, and the general loop
    // below goes on from the same byte. Up to here no byte was skipped, so `i` is both the offset
    // in the line and the offset in the row.
    if (v == 0) break;
    out[i++] = v;
  }
  k += static_cast<std::int64_t>(i);
  for (; i < n; ++i) {
    const auto b = static_cast<unsigned char>(line[i]);
    const char v = chars.stored[b];
    const CharRule rule = chars.rule[b];
    if (v == 0 && rule != CharRule::Match) {
      if (rule == CharRule::Skip) continue;
      site = k;
      return stopped(i);
    }
    // Tested only for bytes that need a site: blanks after a full row are accepted, and an invalid
    // byte there is still reported as Invalid.
    if (k >= sites) {
      site = k;
      return {Stop::TooLong, i};
    }
    row[k] = v ? v : first[k];
    ++k;
  }
  site = k;
  return {Stop::End, n};
}

// Writes the group's rows into the matrix, in tiles so that reads and writes both stay in cache;
// the first time also sequence 0 (cleared) and the first sequence. kGaugeSites sites at a time,
// so that the gauge can move between them.
void AlignmentBuilder::FlushGroup(ReadProgress* progress) {
  // A file with a single sequence has no group rows but still passes here once, so that sequences
  // 0 and 1 get written.
  if (group_rows_ == 0 && first_laid_out_) return;
  const std::int64_t last = group_first_ + group_rows_ - 1;
  if (last > most_) {
    // More sequences than the bound (cannot happen: each takes at least its bytes): grow, keeping
    // the cells.
    most_ = std::max(last, most_ * 2);
    matrix_.ReDimPreserve(sites_, static_cast<long>(most_));
  }
  std::vector<const char*> rows;
  const std::vector<char> cleared(first_laid_out_ ? 0 : static_cast<std::size_t>(sites_));
  if (!first_laid_out_) {
    rows.push_back(cleared.data());
    rows.push_back(first_.data());
  }
  for (std::int64_t r = 0; r < group_rows_; ++r) rows.push_back(group_.data() + r * sites_);
  // The first flush starts at 2 - 2 = 0 because two rows were put in front; after a first group of
  // 64 the next one starts at 66.
  const long first_sequence = static_cast<long>(group_first_) - (first_laid_out_ ? 0 : 2);
  // Only the first group touches pages of the matrix for the first time.
  ReadProgress* gauge = first_laid_out_ ? nullptr : progress;
  const std::int64_t stride = most_ + 1;
  // The total counts every cell of the matrix, and each step advances by its sites times the same
  // stride, so the steps add up to it: 10000 sites go as 4096, 4096 and 1808.
  if (gauge) gauge->AddWork(std::int64_t{sites_} * stride);
  std::vector<const char*> from(rows.size());
  for (long s = 1; s <= sites_; s += kGaugeSites) {
    const long count = std::min<long>(kGaugeSites, sites_ - s + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) from[r] = rows[r] + (s - 1);
    LayOutSequenceRowsAt(from, s, count, matrix_, first_sequence);
    if (gauge) gauge->Advance(count * stride);
  }
  first_laid_out_ = true;
  group_first_ += group_rows_;
  group_rows_ = 0;
}

void AlignmentBuilder::Finish(Array1<FixedText20>& names) {
  if (count_ > 0) {
    FlushGroup(nullptr);
    if (matrix_.Sequences() != count_) matrix_.ReDimPreserve(sites_, count_);
  }
  // Set only once the matrix is complete, so an error raised while flushing or trimming still lets
  // the destructor erase it.
  finished_ = true;
  group_.clear();
  group_.shrink_to_fit();
  first_.clear();
  first_.shrink_to_fit();
  names.ReDim(count_);
  for (std::int32_t q = 1; q <= count_; ++q) names(q) = names_[static_cast<std::size_t>(q - 1)];
  names_.clear();
}

std::int64_t LaterBytes(const TextReader& in, std::string_view line, bool at_end) {
  return at_end ? 0 : in.Lof() - in.Loc() + static_cast<std::int64_t>(line.size());
}

// The default case reads the byte at scan.at, so it must not be called for Stop::End, where that
// position is the line's length.
void ReportScanStop(const AlignmentBuilder::Scan& scan, std::string_view line) {
  switch (scan.stop) {
    case AlignmentBuilder::Stop::DotInFirst: ReportMegaFileError(0, "."); return;
    case AlignmentBuilder::Stop::TooLong: ReportUnequalSequenceLengths(); return;
    default: {
      const char shown = SequenceChars().upper[static_cast<unsigned char>(line[scan.at])];
      ReportMegaFileError(1, std::string_view(&shown, 1));
    }
  }
}

void StoreSequentialRead(AlignmentBuilder& rows) {
  // The matrix is not passed here: the builder must have been constructed on FileSequenceMatrix
  // for the counts and names to belong to it.
  rows.Finish(SequenceNames);
  NumSites = rows.Sites();
  NumSequences = rows.Sequences();
  FileInterleaved(1) = 0;
  FileBlockWidth(1) = 60;
}

}  // namespace velmo
