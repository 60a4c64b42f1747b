#include "data/alignment_builder.hpp"

#include <algorithm>
#include <limits>

#include "data/data_model.hpp"
#include "platform/error.hpp"

namespace velmo {

void AlignmentBuilder::EndFirst(const FixedText20& name) {
  if (first_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) RaiseError(kErrOverflow);
  first_.shrink_to_fit();
  sites_ = static_cast<std::int32_t>(first_.size());
  count_ = 1;
  names_.assign(1, name);
  constexpr std::int64_t kChunkBytes = 4 << 20;
  rows_per_chunk_ = std::max<std::int64_t>(1, kChunkBytes / std::max<std::int64_t>(1, sites_));
}

void AlignmentBuilder::BeginSequence(const FixedText20& name) {
  if (count_ == std::numeric_limits<std::int32_t>::max()) RaiseError(kErrOverflow);
  const std::int64_t later = count_ - 1;  // rows of later sequences so far
  const std::int64_t in_chunk = later % rows_per_chunk_;
  if (in_chunk == 0) chunks_.push_back(std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(rows_per_chunk_ * sites_)));
  row_ = chunks_.back().get() + in_chunk * sites_;
  names_.push_back(name);
  ++count_;
}

void AlignmentBuilder::LayOut(SiteMatrix<char>& matrix, Array1<FixedText20>& names) {
  matrix.ReDim(sites_, count_);
  names.ReDim(count_);
  for (std::int32_t q = 1; q <= count_; ++q) names(q) = names_[static_cast<std::size_t>(q - 1)];
  names_.clear();
  names_.shrink_to_fit();
  if (sites_ == 0) return;
  const std::size_t stride = static_cast<std::size_t>(count_) + 1;
  char* base = matrix.Site(0);
  // Sequence 1.
  for (std::int32_t s = 1; s <= sites_; ++s) base[static_cast<std::size_t>(s) * stride + 1] = first_[static_cast<std::size_t>(s - 1)];
  first_.clear();
  first_.shrink_to_fit();
  // Later sequences, chunk by chunk, in tiles so that reads and writes both stay in cache.
  constexpr std::int32_t kTile = 64;
  for (std::size_t c = 0; c < chunks_.size(); ++c) {
    const std::int64_t first_row = static_cast<std::int64_t>(c) * rows_per_chunk_;  // index among later rows
    const std::int64_t rows = std::min<std::int64_t>(rows_per_chunk_, (count_ - 1) - first_row);
    const char* chunk = chunks_[c].get();
    for (std::int64_t r0 = 0; r0 < rows; r0 += kTile) {
      const std::int64_t r1 = std::min<std::int64_t>(rows, r0 + kTile);
      for (std::int32_t s0 = 1; s0 <= sites_; s0 += kTile) {
        const std::int32_t s1 = std::min<std::int32_t>(sites_, s0 + kTile - 1);
        for (std::int64_t r = r0; r < r1; ++r) {
          const char* row = chunk + r * sites_;
          const std::size_t seq = static_cast<std::size_t>(first_row + r + 2);
          for (std::int32_t s = s0; s <= s1; ++s) base[static_cast<std::size_t>(s) * stride + seq] = row[s - 1];
        }
      }
    }
    chunks_[c].reset();
  }
  chunks_.clear();
}

void StoreSequentialRead(AlignmentBuilder& rows) {
  if (rows.Sequences() > 0) rows.LayOut(FileSequenceMatrix, SequenceNames);
  NumSites = rows.Sites();
  NumSequences = rows.Sequences();
  FileInterleaved(1) = 0;
  FileBlockWidth(1) = 60;
}

}  // namespace velmo
