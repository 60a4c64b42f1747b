#include "coalescent/recombination.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <vector>

#include "coalescent/internal_modes.hpp"
#include "coalescent/uniform_random.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

struct Segment {
  std::int32_t start = 0;
  std::int32_t end = 0;
  std::int32_t node = 0;
};

struct Chromosome {
  std::vector<Segment> segments;
  [[nodiscard]] std::int64_t Links() const { return segments.back().end - segments.front().start; }
};

// One stretch's tree: the entries of the segment list, by number (1 = the stretch at site 1).
struct Entry {
  std::int32_t start = 0;
  std::int32_t last_node = 0;
  std::vector<CoalLinks> tree;
  std::vector<double> time;
  std::int64_t count = 0;    // mutations
  double weight = 0;
};

// The sites where a stretch starts, as one bit per site 1..L + 1 (L + 1, the end of the region,
// always set), so that the next start at or after a site costs a word scan, not a search.
class StretchStarts {
 public:
  void Size(std::int32_t sites) { bits_.assign(static_cast<std::size_t>(sites + 2) / 64 + 1, 0); }
  void Clear() { std::fill(bits_.begin(), bits_.end(), 0); }
  void Set(std::int32_t s) { bits_[static_cast<std::size_t>(s) / 64] |= std::uint64_t{1} << (s % 64); }
  [[nodiscard]] bool Has(std::int32_t s) const { return ((bits_[static_cast<std::size_t>(s) / 64] >> (s % 64)) & 1) != 0; }
  // The first start at or after s (s <= L + 1).
  [[nodiscard]] std::int32_t Next(std::int32_t s) const {
    std::size_t w = static_cast<std::size_t>(s) / 64;
    std::uint64_t word = bits_[w] & (~std::uint64_t{0} << (s % 64));
    while (word == 0) word = bits_[++w];
    return static_cast<std::int32_t>(w * 64) + std::countr_zero(word);
  }
  // The last start at or before s (s >= 1; site 1 always starts a stretch).
  [[nodiscard]] std::int32_t Previous(std::int32_t s) const {
    std::size_t w = static_cast<std::size_t>(s) / 64;
    std::uint64_t word = bits_[w] & (~std::uint64_t{0} >> (63 - s % 64));
    while (word == 0) word = bits_[--w];
    return static_cast<std::int32_t>(w * 64) + 63 - std::countl_zero(word);
  }

 private:
  std::vector<std::uint64_t> bits_;
};

// The simulator and its arrays. They are sized for a run's n and L once and reused by each
// replicate: the chromosomes, their segment lists and the stretch trees stay allocated from one
// replicate to the next (a replicate that needs more than any before it adds to them), and a
// replicate starts by rewriting everything it reads.
class Simulator {
 public:
  void Prepare(std::int32_t sites, double r, std::int32_t n) {
    const std::int32_t l = r == 0 ? 1000 : sites;
    if (n != n_) entries_.clear();  // their trees have 2n - 1 nodes
    if (n != n_ || l != sites_) {
      starts_.Size(l);
      entry_at_.assign(static_cast<std::size_t>(l) + 2, 0);
    }
    n_ = n;
    sites_ = l;
    r_ = r;
    if (chromosomes_.size() < static_cast<std::size_t>(n)) chromosomes_.resize(static_cast<std::size_t>(n));
    if (entries_.size() < 2) entries_.resize(2);  // numbers from 1
  }

  void Release() {
    *this = Simulator();
  }

  void Start(std::int32_t seed) {
    seed_ = seed;
    count_ = n_;
    for (std::int32_t i = 0; i < n_; ++i) {
      std::vector<Segment>& segments = chromosomes_[i].segments;
      segments.clear();
      segments.push_back({1, sites_, i});
    }
    entry_count_ = 1;
    Entry& first = entries_[1];
    first.start = 1;
    first.last_node = n_ - 1;
    first.tree.assign(static_cast<std::size_t>(2 * n_ - 1), CoalLinks{});
    first.time.assign(static_cast<std::size_t>(2 * n_ - 1), 0.0);
    starts_.Clear();
    starts_.Set(1);
    starts_.Set(sites_ + 1);
    entry_at_[1] = 1;
    links_ = static_cast<std::int64_t>(sites_ - 1) * n_;
    time_ = 0;
  }

  void Genealogy(RecombinationCounts* counts) {
    while (count_ > 1) {
      const double count = static_cast<double>(count_);
      const double rec = r_ / (sites_ - 1) * static_cast<double>(links_);
      const double coal = count * (count - 1);
      const double total = rec + coal;
      time_ = time_ + (-std::log(1 - DrawUniformRandom(seed_))) / total;
      if (rec / total > DrawUniformRandom(seed_)) {
        Recombine();
        if (counts) ++counts->recombinations;
      } else {
        Coalesce();
        if (counts) ++counts->coalescences;
      }
    }
  }

  void CompressTimes() {
    for (std::int32_t number = 1; number <= entry_count_; ++number) {
      for (double& t : entries_[number].time) {
        if (t > 0.05) t = 0.05 + (t - 0.05) * 0.01;
      }
    }
  }

  std::int32_t MutationsGivenTheta(double theta, CoalMatrix& matrix) {
    std::int64_t s = 0;
    for (std::int32_t start = 1; start <= sites_; start = starts_.Next(start + 1)) {
      Entry& e = EntryAt(start);
      const double m = Length(start) * theta / sites_;
      e.weight = TreeLength(e);
      e.count = CLng(DrawPoissonDeviate(e.weight * m, seed_));
      s += e.count;
    }
    const std::int32_t total = CheckInt32(s);
    matrix.Reset(total, n_);
    PlaceAll(matrix, false);
    return total;
  }

  std::int32_t FixedSites(std::int32_t s, CoalMatrix& matrix) {
    matrix.Reset(s, n_);
    double total = 0;
    for (std::int32_t start = 1; start <= sites_; start = starts_.Next(start + 1)) {
      Entry& e = EntryAt(start);
      e.count = 0;
      e.weight = TreeLength(e) * Length(start);
      total = total + e.weight;
    }
    for (std::int32_t m = 0; m < s; ++m) {
      const double x = total * DrawUniformRandom(seed_);
      double sum = 0;
      std::int32_t chosen = entry_count_;
      for (std::int32_t number = 1; number <= entry_count_; ++number) {
        sum = sum + entries_[number].weight;
        if (sum >= x) {
          chosen = number;
          break;
        }
      }
      ++entries_[chosen].count;
    }
    PlaceAll(matrix, true);
    return s;
  }

  void Report(RecombinationCounts& counts) const {
    counts.stretches = entry_count_;
    counts.stretch_starts.clear();
    for (std::int32_t start = 1; start <= sites_; start = starts_.Next(start + 1)) counts.stretch_starts.push_back(start);
  }

 private:
  [[nodiscard]] Entry& EntryAt(std::int32_t start) { return entries_[entry_at_[start]]; }
  // The last site of the stretch that starts at `start`.
  [[nodiscard]] std::int32_t End(std::int32_t start) const { return starts_.Next(start + 1) - 1; }
  [[nodiscard]] double Length(std::int32_t start) const { return End(start) - start + 1; }

  [[nodiscard]] double TreeLength(const Entry& e) const {
    double tl = 2 * e.time[2 * n_ - 2];
    for (std::int32_t i = n_; i <= 2 * n_ - 3; ++i) tl = tl + e.time[i];
    return tl;
  }

  void PlaceAll(CoalMatrix& matrix, bool per_site_weight) {
    std::int32_t s = 0;
    for (std::int32_t start = 1; start <= sites_; start = starts_.Next(start + 1)) {
      const Entry& e = EntryAt(start);
      const double total = per_site_weight ? e.weight / Length(start) : e.weight;
      for (std::int64_t m = 0; m < e.count; ++m) {
        ++s;
        const std::int32_t node = PickBranch(e, total);
        below_.clear();
        LeavesBelow(e, node, below_);
        std::uint8_t* cells = matrix.Site(s);
        for (std::int32_t leaf : below_) cells[leaf] = 1;
      }
    }
  }

  std::int32_t PickBranch(const Entry& e, double total) {
    const double target = total * DrawUniformRandom(seed_);
    double sum = 0;
    for (std::int32_t i = 0; i <= 2 * n_ - 3; ++i) {
      sum = sum + e.time[e.tree[i].parent] - e.time[i];
      if (sum >= target) return i;
    }
    return 0;
  }

  void LeavesBelow(const Entry& e, std::int32_t node, std::vector<std::int32_t>& out) {
    stack_.assign(1, node);
    while (!stack_.empty()) {
      const std::int32_t x = stack_.back();
      stack_.pop_back();
      if (x < n_) {
        out.push_back(x);
      } else {
        stack_.push_back(e.tree[x].second);
        stack_.push_back(e.tree[x].first);
      }
    }
  }

  // Adds a segment, joined to the last one when it continues it with the same node: a segment
  // always spans whole stretches, so every inner boundary is a stretch start and a cut there adds
  // no breakpoint either way.
  static void Append(Chromosome& c, const Segment& s) {
    if (!c.segments.empty() && c.segments.back().end + 1 == s.start && c.segments.back().node == s.node) {
      c.segments.back().end = s.end;
    } else {
      c.segments.push_back(s);
    }
  }

  // Slots a and b exchange their chromosomes: a slot past the live ones keeps the segment list of
  // the chromosome that left, for reuse.
  void Exchange(std::int32_t a, std::int32_t b) { std::swap(chromosomes_[a].segments, chromosomes_[b].segments); }

  void Coalesce() {
    const std::int32_t m = count_;
    std::int32_t r1 = static_cast<std::int32_t>(std::floor(DrawUniformRandom(seed_) * m));
    std::int32_t r2 = 0;
    do {
      r2 = static_cast<std::int32_t>(std::floor(DrawUniformRandom(seed_) * m));
    } while (r2 == r1);
    if (r2 < r1) std::swap(r1, r2);
    const Chromosome& a = chromosomes_[r1];
    const Chromosome& b = chromosomes_[r2];
    const std::int64_t links_a = a.Links();
    const std::int64_t links_b = b.Links();

    // The entries that either chromosome carries, in site order, with both segment lists walked in
    // step.
    Chromosome& merged = merged_;
    merged.segments.clear();
    std::size_t ia = 0, ib = 0;
    auto carries = [](const Chromosome& c, std::size_t& i, std::int32_t s) {
      while (i < c.segments.size() && c.segments[i].end < s) ++i;
      return i < c.segments.size() && c.segments[i].start <= s ? &c.segments[i] : nullptr;
    };
    std::int32_t from = std::min(a.segments.front().start, b.segments.front().start);
    const std::int32_t to = std::max(a.segments.back().end, b.segments.back().end);
    std::int32_t s = starts_.Next(from);
    while (s <= to) {
      const Segment* in_a = carries(a, ia, s);
      const Segment* in_b = carries(b, ib, s);
      if (in_a == nullptr && in_b == nullptr) {
        // Jump to the next segment start of either chromosome.
        std::int32_t next = to + 1;
        if (ia < a.segments.size()) next = std::min(next, a.segments[ia].start);
        if (ib < b.segments.size()) next = std::min(next, b.segments[ib].start);
        s = starts_.Next(next);
        continue;
      }
      if (in_a == nullptr || in_b == nullptr) {
        // The entries up to the end of this segment or the other chromosome's next segment are
        // carried by one chromosome alone: they keep its node, as one segment.
        const Segment* only = in_a != nullptr ? in_a : in_b;
        const Chromosome& other = in_a != nullptr ? b : a;
        const std::size_t io = in_a != nullptr ? ib : ia;
        std::int32_t stop = only->end;
        if (io < other.segments.size()) stop = std::min(stop, other.segments[io].start - 1);
        Append(merged, {s, stop, only->node});
        s = starts_.Next(stop + 1);
        continue;
      }
      const std::int32_t next = starts_.Next(s + 1);
      Entry& e = EntryAt(s);
      e.last_node += 1;
      const std::int32_t v = e.last_node;
      e.tree[in_a->node].parent = v;
      e.tree[v].first = in_a->node;
      e.tree[in_b->node].parent = v;
      e.tree[v].second = in_b->node;
      e.time[v] = time_;
      if (v < 2 * n_ - 2) Append(merged, {s, next - 1, v});
      s = next;
    }
    links_ = links_ - links_a - links_b;
    const std::int32_t last = count_ - 1;
    if (merged.segments.empty()) {
      // Slot r1 takes the last chromosome; then r1 (when r2 was the last) or r2 takes the one
      // before it.
      if (r2 == last) {
        if (r1 != last - 1) Exchange(r1, last - 1);
      } else {
        Exchange(r1, last);
        if (r2 != last - 1) Exchange(r2, last - 1);
      }
      count_ -= 2;
    } else {
      links_ += merged.Links();
      std::swap(chromosomes_[r1].segments, merged.segments);
      if (r2 != last) Exchange(r2, last);
      count_ -= 1;
    }
  }

  void Recombine() {
    std::int64_t spot = static_cast<std::int64_t>(std::floor(DrawUniformRandom(seed_) * static_cast<double>(links_))) + 1;
    std::int32_t c = 0;
    for (; c < count_; ++c) {
      const std::int64_t l = chromosomes_[c].Links();
      if (spot <= l) break;
      spot -= l;
    }
    if (c == count_) RaiseError(kErrSubscript);
    if (chromosomes_.size() == static_cast<std::size_t>(count_)) chromosomes_.emplace_back();
    Chromosome& old = chromosomes_[c];
    Chromosome& fresh = chromosomes_[count_];
    const auto b = static_cast<std::int32_t>(spot + old.segments.front().start - 1);
    std::size_t j = 0;
    while (old.segments[j].end <= b) ++j;
    const bool inside = b >= old.segments[j].start;
    fresh.segments.assign(old.segments.begin() + static_cast<std::ptrdiff_t>(j), old.segments.end());
    if (inside) {
      fresh.segments.front().start = b + 1;
      old.segments.resize(j + 1);
      old.segments.back().end = b;
    } else {
      old.segments.resize(j);
    }
    links_ += old.segments.back().end - fresh.segments.front().start;
    ++count_;
    if (inside) InsertBreakpoint(b);
  }

  void InsertBreakpoint(std::int32_t b) {
    const std::int32_t s = b + 1;
    if (starts_.Has(s)) return;
    const std::int32_t number = entry_count_ + 1;
    if (entries_.size() == static_cast<std::size_t>(number)) entries_.emplace_back();
    const Entry& from = EntryAt(starts_.Previous(s));
    Entry& e = entries_[number];
    e.start = s;
    e.last_node = from.last_node;
    e.tree = from.tree;
    e.time = from.time;
    entry_count_ = number;
    starts_.Set(s);
    entry_at_[s] = number;
  }

  std::int32_t n_ = 0;
  std::int32_t sites_ = 0;
  double r_ = 0;
  std::int32_t seed_ = 0;
  std::vector<Chromosome> chromosomes_;  // slots 0..count_ - 1 live
  std::int32_t count_ = 0;
  Chromosome merged_;
  std::vector<Entry> entries_;            // numbers 1..entry_count_ live
  std::int32_t entry_count_ = 0;
  StretchStarts starts_;
  std::vector<std::int32_t> entry_at_;    // start site -> entry number
  std::vector<std::int32_t> below_;
  std::vector<std::int32_t> stack_;
  std::int64_t links_ = 0;
  double time_ = 0;
};

Simulator& Workspace() {
  static Simulator simulator;
  return simulator;
}

}  // namespace

void PrepareRecombinationWorkspace(std::int32_t sites, double r, std::int32_t n) { Workspace().Prepare(sites, r, n); }

void ReleaseRecombinationWorkspace() { Workspace().Release(); }

std::int32_t RunRecombinationCoalescent(std::int32_t sites, double r, std::int32_t code, std::int32_t n,
                                        double theta_or_s, std::int32_t seed, CoalMatrix& matrix,
                                        RecombinationCounts* counts) {
  try {
    Simulator& sim = Workspace();
    sim.Prepare(sites, r, n);
    sim.Start(seed);
    sim.Genealogy(counts);
    if (InternalMode == 2) sim.CompressTimes();
    std::int32_t s = 0;
    if (code < kCoalFixedSOffset) {
      s = sim.MutationsGivenTheta(theta_or_s, matrix);
    } else {
      s = sim.FixedSites(CLng(theta_or_s), matrix);
    }
    if (counts) sim.Report(*counts);
    return s;
  } catch (const std::exception& e) {
    AnalysisFailed = 1;
    if (ErrorNumberOf(e) == kErrOutOfMemory) {
      MsgBox("             Out of memory !!!" + NewLine + NewLine +
                 "Try to reduce the number of programs running, or try to increase the RAM or virtual memory",
             MsgButtons::OK, MsgIcon::Critical);
    } else {
      MsgBox("Error in the Coalescent Module: ", MsgButtons::OK, MsgIcon::Exclamation);
    }
    // The replicate's failure ends the run: the state of the broken event is not carried on.
    throw CoalescentRunEnded{};
  }
}

}  // namespace velmo

static velmo::StateReset reset_recombination_workspace([] { velmo::ReleaseRecombinationWorkspace(); });
