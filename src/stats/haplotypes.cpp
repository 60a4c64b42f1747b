#include "stats/haplotypes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <utility>

#include "data/analysed_sets.hpp"
#include "data/cell_lanes.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "stats/failure.hpp"

namespace velmo {
namespace {

// The partition of rows 1..n into groups, refined site by site. Group ids are numbered in the
// order of their first rows, and each refinement keeps that numbering rule, so the final ids list
// the groups in founder order. A site is first checked row by row against each row's group
// founder; only a site where some row differs from its founder is used to split groups.
//
// Sites of two characters can instead be gathered (Gather): each sets one bit of a per-row key,
// a whole column at a time, and up to eight of them split the groups in one renumbering pass
// (Settle) by (old group, key). The rows equal at every gathered site are those of equal keys, so
// the groups after Settle are those of refining by each site in turn, numbered the same way.
class Partition {
  // Row j joins the new group of the rows before it with the same key (old group and what the
  // split reads), or starts the next new group.
  void JoinGroup(std::size_t j, std::size_t key, std::int32_t& fresh_id) {
    const std::int32_t seen = ids_[key];
    const bool fresh = seen < 0;
    const std::int32_t id = fresh ? fresh_id : seen;
    ids_[key] = id;
    founders_[static_cast<std::size_t>(fresh_id)] = static_cast<long>(j);
    keys_[static_cast<std::size_t>(fresh_id)] = key;
    fresh_id += fresh ? 1 : 0;
    new_group_[j] = id;
  }

 public:
  Partition() { code_.fill(-1); }
  explicit Partition(long n) : Partition() { Reset(n); }

  // One group of rows 1..n; the working lists keep their storage (and ids_ its -1 entries).
  void Reset(long n) {
    n_ = n;
    group_.assign(static_cast<std::size_t>(n) + 1, 0);
    founder_.assign(1, 1);
    key_.assign(static_cast<std::size_t>(n) + 1, 0);
    pending_ = 0;
  }

  // The groups as of the last Refine or Settle (sites gathered since then not counted).
  [[nodiscard]] long Groups() const { return static_cast<long>(founder_.size()); }

  // Splits the groups by one site (after those gathered so far).
  void Refine(const char* column) {
    Settle();
    if (!Splits(column)) return;
    // New ids in order of first appearance by row of (old group, nucleotide).
    if (!RefineByTable(column)) RefineByLists(column);
  }

  // A site's split, gathered into the rows' keys when its column holds two characters (a column
  // of one character splits nothing); any other column is refined at once.
  void Gather(const char* column) {
    if (n_ < 2) return;
    const char first = column[1];
    long j = 2;
    while (j <= n_ && column[j] == first) ++j;
    if (j > n_) return;
    const char second = column[j];
    if (pending_ == 0) chunk_ = ChunkBits();
    const auto bit = static_cast<unsigned char>(1u << pending_);
    // Bit `bit` of a row's key: its character is not the first row's. `other` collects the rows
    // holding a third character.
    const CellVector first_lanes = SplatCell(first), second_lanes = SplatCell(second),
                     bit_lanes = SplatCell(static_cast<char>(bit));
    CellVector other{};
    unsigned char* key = key_.data();
    const auto block = [&](long q) {
      CellVector cells, keys;
      std::memcpy(&cells, column + q, sizeof cells);
      std::memcpy(&keys, key + q, sizeof keys);
      const CellVector is_first = cells == first_lanes;
      other |= ~(is_first | (cells == second_lanes));
      keys |= ~is_first & bit_lanes;
      std::memcpy(key + q, &keys, sizeof keys);
    };
    bool third = false;
    if (n_ >= kCellLanes) {
      long q = 1;
      for (; q + kCellLanes - 1 <= n_; q += kCellLanes) block(q);
      // The last rows in one block ending at row n: setting a bit twice leaves it set.
      if (q <= n_) block(n_ - kCellLanes + 1);
    } else {
      for (long q = 1; q <= n_; ++q) {
        const char c = column[q];
        third |= c != first && c != second;
        key[q] |= c != first ? bit : 0;
      }
    }
    std::uint64_t lanes[2];
    std::memcpy(lanes, &other, sizeof lanes);
    if (third || (lanes[0] | lanes[1]) != 0) {
      for (long r = 1; r <= n_; ++r) key[r] &= static_cast<unsigned char>(~bit);
      Refine(column);
      return;
    }
    if (++pending_ == chunk_) Settle();
  }

  // Splits the groups by the sites gathered since the last Settle.
  void Settle() {
    if (pending_ == 0) return;
    const std::size_t groups = founder_.size();
    const int bits = pending_;
    if (ids_.size() < (groups << bits)) ids_.resize(groups << bits, -1);
    const auto rows = static_cast<std::size_t>(n_);
    new_group_.resize(rows + 1);
    founders_.resize(rows);
    keys_.resize(rows);
    std::int32_t fresh_id = 0;
    for (std::size_t j = 1; j <= rows; ++j) {
      const std::size_t at = (static_cast<std::size_t>(group_[j]) << bits) | key_[j];
      key_[j] = 0;
      JoinGroup(j, at, fresh_id);
    }
    for (std::int32_t i = 0; i < fresh_id; ++i) ids_[keys_[static_cast<std::size_t>(i)]] = -1;
    founders_.resize(static_cast<std::size_t>(fresh_id));
    founder_.swap(founders_);
    group_.swap(new_group_);
    pending_ = 0;
  }

  [[nodiscard]] std::vector<std::vector<std::int32_t>> Members() const {
    std::vector<std::vector<std::int32_t>> members(founder_.size());
    for (long j = 1; j <= n_; ++j)
      members[static_cast<std::size_t>(group_[static_cast<std::size_t>(j)])].push_back(static_cast<std::int32_t>(j));
    return members;
  }

  [[nodiscard]] std::vector<std::int32_t> Sizes() const {
    std::vector<std::int32_t> sizes(founder_.size(), 0);
    for (long j = 1; j <= n_; ++j) ++sizes[static_cast<std::size_t>(group_[static_cast<std::size_t>(j)])];
    return sizes;
  }

 private:
  // Sites gathered per Settle: eight while the table of (group, key) stays within
  // max(65,536, 16 (n + 1)) entries, fewer once there are many groups (never below one).
  [[nodiscard]] int ChunkBits() const {
    const std::size_t limit = std::max<std::size_t>(std::size_t{1} << 16, 16 * (static_cast<std::size_t>(n_) + 1));
    int bits = 8;
    while (bits > 1 && (founder_.size() << bits) > limit) --bits;
    return bits;
  }

  // The pairs looked up in a table of old groups by the column's characters, numbered in order
  // of first appearance; false, having changed nothing, for a column of more than kKinds
  // characters. The table's entries are -1 between refinements: those used are reset.
  static constexpr std::size_t kKinds = 8;
  bool RefineByTable(const char* column) {
    const std::size_t groups = founder_.size();
    if (ids_.size() < groups * kKinds) ids_.resize(groups * kKinds, -1);
    const auto rows = static_cast<std::size_t>(n_);
    new_group_.resize(rows + 1);
    founders_.resize(rows);
    keys_.resize(rows);
    std::array<unsigned char, kKinds> kinds_met{};
    std::size_t kinds = 0;
    std::int32_t fresh_id = 0;
    bool fits = true;
    for (std::size_t j = 1; j <= rows; ++j) {
      const auto character = static_cast<unsigned char>(column[j]);
      std::int8_t kind = code_[character];
      if (kind < 0) {
        if (kinds == kKinds) {
          fits = false;
          break;
        }
        kind = code_[character] = static_cast<std::int8_t>(kinds);
        kinds_met[kinds++] = character;
      }
      const std::size_t key = static_cast<std::size_t>(group_[j]) * kKinds + static_cast<std::size_t>(kind);
      JoinGroup(j, key, fresh_id);
    }
    for (std::int32_t i = 0; i < fresh_id; ++i) ids_[keys_[static_cast<std::size_t>(i)]] = -1;
    for (std::size_t i = 0; i < kinds; ++i) code_[kinds_met[i]] = -1;
    if (!fits) return false;
    founders_.resize(static_cast<std::size_t>(fresh_id));
    founder_.swap(founders_);
    group_.swap(new_group_);
    return true;
  }

  // The same with, per old group, a short list of the nucleotides met so far with their new ids.
  void RefineByLists(const char* column) {
    std::vector<std::int32_t>& head = head_;
    std::vector<Branch>& branches = branches_;
    std::vector<long>& founders = founders_;
    head.assign(founder_.size(), -1);
    branches.clear();
    founders.clear();
    for (long j = 1; j <= n_; ++j) {
      const std::int32_t old = group_[static_cast<std::size_t>(j)];
      std::int32_t b = head[static_cast<std::size_t>(old)];
      while (b >= 0 && branches[static_cast<std::size_t>(b)].nucleotide != column[j])
        b = branches[static_cast<std::size_t>(b)].next;
      if (b < 0) {
        branches.push_back({column[j], static_cast<std::int32_t>(founders.size()), head[static_cast<std::size_t>(old)]});
        b = static_cast<std::int32_t>(branches.size()) - 1;
        head[static_cast<std::size_t>(old)] = b;
        founders.push_back(j);
      }
      group_[static_cast<std::size_t>(j)] = branches[static_cast<std::size_t>(b)].id;
    }
    founder_.swap(founders);
  }

  [[nodiscard]] bool Splits(const char* column) const {
    for (long j = 1; j <= n_; ++j)
      if (column[j] != column[founder_[static_cast<std::size_t>(group_[static_cast<std::size_t>(j)])]]) return true;
    return false;
  }

  struct Branch {
    char nucleotide;
    std::int32_t id;
    std::int32_t next;
  };

  long n_ = 0;
  std::vector<std::int32_t> group_;  // by row
  std::vector<long> founder_;        // by group id: its first row
  std::vector<unsigned char> key_;   // by row: the bits of the sites gathered, 0 once settled
  int pending_ = 0;                  // sites gathered since the last Settle
  int chunk_ = 8;                    // sites gathered per Settle, chosen at the first of them
  // Working lists of Refine, kept from site to site.
  std::array<std::int8_t, 256> code_;  // kind of each character in the column, -1 unmet
  std::vector<std::int32_t> ids_;      // new id by (old group, kind), -1 while unseen
  std::vector<std::size_t> keys_;      // the (old group, kind) of each new id
  std::vector<std::int32_t> new_group_;
  std::vector<std::int32_t> head_;     // per old group, its first branch
  std::vector<Branch> branches_;       // (nucleotide, new id) per old group, chained
  std::vector<long> founders_;         // the new groups' first rows
};

}  // namespace

namespace {

// The partition of set 1 over the region's sites that `considered` keeps.
template <class Considered>
Partition PartitionSet1(std::int32_t first, std::int32_t last, Considered considered,
                        const std::function<void(long)>& progress) {
  const long n = Set1SequenceCount;
  if (n < 0) RaiseError(kErrSubscript);
  if (first <= last && (first < 0 || last > SiteClassSet1.Upper())) RaiseError(kErrSubscript);
  const std::int16_t* cls = SiteClassSet1.data();
  long total = 0;
  for (long site = first; site <= last; ++site)
    if (considered(cls[site])) ++total;
  if (total > 0 && (last > Set1Matrix.Sites() || n > Set1Matrix.Sequences())) RaiseError(kErrSubscript);

  Partition partition(n);
  long done = 0, reported = 0;
  for (long site = first; site <= last && partition.Groups() < n; ++site) {
    if (!considered(cls[site])) continue;
    partition.Refine(std::as_const(Set1Matrix).Site(site));
    ++done;
    if (progress && n > 1) {
      const long i = static_cast<long>(static_cast<double>(done) / static_cast<double>(total) * (n - 1));
      if (i > reported) progress(reported = i);
    }
  }
  if (progress && n > 1 && reported < n - 1) progress(n - 1);
  return partition;
}

}  // namespace

std::vector<std::int32_t> GroupSet1Haplotypes(std::int32_t first, std::int32_t last,
                                              const std::function<void(long)>& progress) {
  const Partition partition =
      PartitionSet1(first, last, [](std::int16_t c) { return IsHaplotypeComparedSite(c, 1); }, progress);
  // With no row at all, the last row's rule still opens one group.
  if (Set1SequenceCount == 0) return {1};
  return partition.Sizes();
}

std::vector<std::int32_t> GroupSet1HaplotypesAtSites(const std::vector<std::int32_t>& sites) {
  const long n = Set1SequenceCount;
  if (n < 0) RaiseError(kErrSubscript);
  if (!sites.empty() && (sites.front() < 0 || sites.back() > Set1Matrix.Sites() || n > Set1Matrix.Sequences()))
    RaiseError(kErrSubscript);
  // Kept from call to call: the statistics of many small site sets (the domains of an overview)
  // then allocate no working lists of their own, and Settle's table keeps its cleared entries.
  thread_local Partition partition;
  partition.Reset(n);
  for (std::size_t i = 0; i < sites.size() && partition.Groups() < n; ++i)
    partition.Gather(std::as_const(Set1Matrix).Site(sites[i]));
  partition.Settle();
  if (n == 0) return {1};
  return partition.Sizes();
}

double HaplotypeDiversityOfGroups(const std::vector<std::int32_t>& sizes, std::int32_t n, std::int16_t& h,
                                  double& variance) {
  h = CheckInt16(static_cast<long long>(sizes.size()));
  double sum2 = 0, sum3 = 0;
  // Divide's checks once: n = 0 raises its error at the first group as before; a group size over
  // any other n is finite.
  if (!sizes.empty()) (void)Divide(sizes.front(), n);
  const double total = n;
  // Groups of one size share their share (most groups are of one sequence).
  std::int32_t last_size = -1;
  double p = 0;
  for (const std::int32_t size : sizes) {
    if (size != last_size) {
      p = size / total;
      last_size = size;
    }
    sum2 += p * p;
    sum3 += p * p * p;
  }
  const double pairs = CheckInt32(static_cast<long long>(n) * (n - 1));
  variance = Divide(2, pairs) * (2.0 * (n - 2) * (sum3 - sum2 * sum2) + sum2 - sum2 * sum2);
  return Divide((1 - sum2) * n, n - 1);
}

bool IsHaplotypeComparedSite(std::int16_t siteClass, std::int16_t gapOption) noexcept {
  switch (gapOption) {
    case 1: return siteClass >= 1 && siteClass <= 4;
    case 2: return siteClass != 0;
    case 3: return siteClass == 5;
    default: return false;
  }
}

std::vector<std::vector<std::int32_t>> GroupSet1HaplotypeMembers(std::int32_t first, std::int32_t last,
                                                                 std::int16_t gapOption,
                                                                 const std::function<void(long)>& progress) {
  return PartitionSet1(
             first, last, [gapOption](std::int16_t c) { return IsHaplotypeComparedSite(c, gapOption); }, progress)
      .Members();
}

double ComputeHaplotypeDiversity(std::int32_t first, std::int32_t last, std::int16_t& h, double& variance) {
  try {
    const std::int32_t n = Set1SequenceCount;
    int gauge = 0;
    const std::vector<std::int32_t> sizes = GroupSet1Haplotypes(first, last, [&](long i) {
      const int percent = static_cast<int>(Int(static_cast<double>(i) / (n - 1) * 100));
      if (percent > gauge) host().SetGauge(gauge = percent);
    });
    return HaplotypeDiversityOfGroups(sizes, n, h, variance);
  } catch (const std::exception&) {
    ReportStatisticsFailure("Error computing the Haplotype Diversity");
    return 0;
  }
}

}  // namespace velmo
