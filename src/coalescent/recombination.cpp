#include "coalescent/recombination.hpp"

#include <cmath>
#include <exception>
#include <map>
#include <vector>

#include "coalescent/internal_modes.hpp"
#include "coalescent/uniform_random.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"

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

class Simulator {
 public:
  Simulator(std::int32_t sites, double r, std::int32_t n, std::int32_t seed)
      : n_(n), sites_(r == 0 ? 1000 : sites), r_(r), seed_(seed) {}

  void Allocate() {
    chromosomes_.assign(static_cast<std::size_t>(n_), Chromosome{});
    for (std::int32_t i = 0; i < n_; ++i) chromosomes_[i].segments.push_back({1, sites_, i});
    entries_.clear();
    entries_.push_back(Entry{});  // numbers from 1
    Entry first;
    first.start = 1;
    first.last_node = n_ - 1;
    first.tree.assign(static_cast<std::size_t>(2 * n_ - 1), CoalLinks{});
    first.time.assign(static_cast<std::size_t>(2 * n_ - 1), 0.0);
    entries_.push_back(std::move(first));
    order_.clear();
    order_[1] = 1;
    links_ = static_cast<std::int64_t>(sites_ - 1) * n_;
    time_ = 0;
  }

  void Genealogy(RecombinationCounts* counts) {
    while (chromosomes_.size() > 1) {
      const double count = static_cast<double>(chromosomes_.size());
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
    for (auto& [start, number] : order_) {
      for (double& t : entries_[number].time) {
        if (t > 0.05) t = 0.05 + (t - 0.05) * 0.01;
      }
    }
  }

  std::int32_t MutationsGivenTheta(double theta, CoalMatrix& matrix) {
    std::int64_t s = 0;
    for (auto it = order_.begin(); it != order_.end(); ++it) {
      Entry& e = entries_[it->second];
      const double m = Length(it) * theta / sites_;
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
    for (auto it = order_.begin(); it != order_.end(); ++it) {
      Entry& e = entries_[it->second];
      e.count = 0;
      e.weight = TreeLength(e) * Length(it);
      total = total + e.weight;
    }
    for (std::int32_t m = 0; m < s; ++m) {
      const double x = total * DrawUniformRandom(seed_);
      double sum = 0;
      std::size_t chosen = entries_.size() - 1;
      for (std::size_t number = 1; number < entries_.size(); ++number) {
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
    counts.stretches = static_cast<std::int32_t>(order_.size());
    counts.stretch_starts.clear();
    for (const auto& [start, number] : order_) counts.stretch_starts.push_back(start);
  }

 private:
  using Order = std::map<std::int32_t, std::int32_t>;

  [[nodiscard]] std::int32_t End(Order::const_iterator it) const {
    const auto next = std::next(it);
    return next == order_.end() ? sites_ : next->first - 1;
  }
  [[nodiscard]] double Length(Order::const_iterator it) const { return End(it) - it->first + 1; }

  [[nodiscard]] double TreeLength(const Entry& e) const {
    double tl = 2 * e.time[2 * n_ - 2];
    for (std::int32_t i = n_; i <= 2 * n_ - 3; ++i) tl = tl + e.time[i];
    return tl;
  }

  void PlaceAll(CoalMatrix& matrix, bool per_site_weight) {
    std::int32_t s = 0;
    std::vector<std::int32_t> below;
    for (auto it = order_.begin(); it != order_.end(); ++it) {
      const Entry& e = entries_[it->second];
      const double total = per_site_weight ? e.weight / Length(it) : e.weight;
      for (std::int64_t m = 0; m < e.count; ++m) {
        ++s;
        const std::int32_t node = PickBranch(e, total);
        below.clear();
        LeavesBelow(e, node, below);
        std::uint8_t* cells = matrix.Site(s);
        for (std::int32_t leaf : below) cells[leaf] = 1;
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

  void LeavesBelow(const Entry& e, std::int32_t node, std::vector<std::int32_t>& out) const {
    std::vector<std::int32_t> stack{node};
    while (!stack.empty()) {
      const std::int32_t x = stack.back();
      stack.pop_back();
      if (x < n_) {
        out.push_back(x);
      } else {
        stack.push_back(e.tree[x].second);
        stack.push_back(e.tree[x].first);
      }
    }
  }

  void Coalesce() {
    const auto m = static_cast<std::int32_t>(chromosomes_.size());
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
    Chromosome merged;
    std::size_t ia = 0, ib = 0;
    auto carries = [](const Chromosome& c, std::size_t& i, std::int32_t s) {
      while (i < c.segments.size() && c.segments[i].end < s) ++i;
      return i < c.segments.size() && c.segments[i].start <= s ? &c.segments[i] : nullptr;
    };
    std::int32_t from = std::min(a.segments.front().start, b.segments.front().start);
    const std::int32_t to = std::max(a.segments.back().end, b.segments.back().end);
    auto it = order_.lower_bound(from);
    while (it != order_.end() && it->first <= to) {
      const std::int32_t s = it->first;
      const Segment* in_a = carries(a, ia, s);
      const Segment* in_b = carries(b, ib, s);
      if (in_a == nullptr && in_b == nullptr) {
        // Jump to the next segment start of either chromosome.
        std::int32_t next = to + 1;
        if (ia < a.segments.size()) next = std::min(next, a.segments[ia].start);
        if (ib < b.segments.size()) next = std::min(next, b.segments[ib].start);
        it = order_.lower_bound(next);
        continue;
      }
      const std::int32_t end = End(it);
      if (in_a != nullptr && in_b != nullptr) {
        Entry& e = entries_[it->second];
        e.last_node += 1;
        const std::int32_t v = e.last_node;
        e.tree[in_a->node].parent = v;
        e.tree[v].first = in_a->node;
        e.tree[in_b->node].parent = v;
        e.tree[v].second = in_b->node;
        e.time[v] = time_;
        if (v < 2 * n_ - 2) merged.segments.push_back({s, end, v});
      } else {
        merged.segments.push_back({s, end, (in_a != nullptr ? in_a : in_b)->node});
      }
      ++it;
    }
    links_ = links_ - links_a - links_b;
    const auto last = static_cast<std::int32_t>(chromosomes_.size()) - 1;
    if (merged.segments.empty()) {
      chromosomes_[r1] = chromosomes_[last];
      if (r2 == last) {
        chromosomes_[r1] = chromosomes_[last - 1];
      } else {
        chromosomes_[r2] = chromosomes_[last - 1];
      }
      chromosomes_.resize(chromosomes_.size() - 2);
    } else {
      links_ += merged.Links();
      chromosomes_[r1] = std::move(merged);
      chromosomes_[r2] = chromosomes_[last];
      chromosomes_.pop_back();
    }
  }

  void Recombine() {
    std::int64_t spot = static_cast<std::int64_t>(std::floor(DrawUniformRandom(seed_) * static_cast<double>(links_))) + 1;
    std::size_t c = 0;
    for (; c < chromosomes_.size(); ++c) {
      const std::int64_t l = chromosomes_[c].Links();
      if (spot <= l) break;
      spot -= l;
    }
    if (c == chromosomes_.size()) RaiseError(kErrSubscript);
    Chromosome& old = chromosomes_[c];
    const auto b = static_cast<std::int32_t>(spot + old.segments.front().start - 1);
    std::size_t j = 0;
    while (old.segments[j].end <= b) ++j;
    const bool inside = b >= old.segments[j].start;
    Chromosome fresh;
    fresh.segments.assign(old.segments.begin() + static_cast<std::ptrdiff_t>(j), old.segments.end());
    if (inside) {
      fresh.segments.front().start = b + 1;
      old.segments.resize(j + 1);
      old.segments.back().end = b;
    } else {
      old.segments.resize(j);
    }
    links_ += old.segments.back().end - fresh.segments.front().start;
    chromosomes_.push_back(std::move(fresh));
    if (inside) InsertBreakpoint(b);
  }

  void InsertBreakpoint(std::int32_t b) {
    const std::int32_t s = b + 1;
    if (order_.count(s) != 0) return;
    const auto containing = std::prev(order_.upper_bound(s));
    const Entry& from = entries_[containing->second];
    Entry e;
    e.start = s;
    e.last_node = from.last_node;
    e.tree = from.tree;
    e.time = from.time;
    entries_.push_back(std::move(e));
    order_[s] = static_cast<std::int32_t>(entries_.size()) - 1;
  }

  std::int32_t n_;
  std::int32_t sites_;
  double r_;
  std::int32_t seed_;
  std::vector<Chromosome> chromosomes_;
  std::vector<Entry> entries_;
  Order order_;  // start site -> entry number
  std::int64_t links_ = 0;
  double time_ = 0;
};

}  // namespace

std::int32_t RunRecombinationCoalescent(std::int32_t sites, double r, std::int32_t code, std::int32_t n,
                                        double theta_or_s, std::int32_t seed, CoalMatrix& matrix,
                                        RecombinationCounts* counts) {
  try {
    Simulator sim(sites, r, n, seed);
    sim.Allocate();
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
