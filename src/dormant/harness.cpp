#include "dormant/harness.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "coalescent/coalescent_test_harness.hpp"
#include "coalescent/uniform_random.hpp"
#include "data/data_model.hpp"
#include "data/nexus_text.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/random.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "shell/commands.hpp"
#include "shell/run_helpers.hpp"
#include "shell/save_road.hpp"

namespace velmo {

CoalescentTestState coalescent_test;
HarnessHooks harness_hooks;

// The seed box's writer is the windows' and stays; the tests' failures go.
static StateReset reset_harness([] {
  coalescent_test = CoalescentTestState{};
  harness_hooks.after_setup = nullptr;
  harness_hooks.before_block = nullptr;
});

namespace {

CoalescentTestState& H() { return coalescent_test; }
double U() { return DrawUniformRandom(H().seed); }
std::size_t Nodes() { return static_cast<std::size_t>(2 * H().sample_size - 1); }

}  // namespace

void InitCoalescentTestArrays() {
  CoalescentTestState& h = H();
  h.genealogy.assign(Nodes(), {0, 0, 0, 0});
  h.node_times.assign(Nodes(), 0);
  h.branch_mutations.assign(Nodes(), 0);
  h.total_mutations = 0;
}

void BuildRandomGenealogy() {
  CoalescentTestState& h = H();
  try {
    std::vector<std::int16_t> active(static_cast<std::size_t>(h.sample_size));
    for (std::int16_t i = 0; i < h.sample_size; ++i) active[static_cast<std::size_t>(i)] = i;
    std::int32_t k = h.sample_size;
    std::int16_t j = h.sample_size;
    while (k >= 2) {
      const auto c = static_cast<std::size_t>(Int(U() * k));
      h.genealogy.at(static_cast<std::size_t>(j))[1] = active.at(c);
      h.genealogy.at(static_cast<std::size_t>(active[c]))[0] = j;
      --k;
      active[c] = active[static_cast<std::size_t>(k)];
      const auto f = static_cast<std::size_t>(Int(U() * k));
      h.genealogy.at(static_cast<std::size_t>(j))[2] = active.at(f);
      h.genealogy.at(static_cast<std::size_t>(active[f]))[0] = j;
      active[f] = j;
      ++j;
    }
  } catch (const std::exception&) {
    // The run goes on with what was built.
  }
}

void DrawCoalescentTimes() {
  CoalescentTestState& h = H();
  double t = 0;
  std::size_t j = static_cast<std::size_t>(h.sample_size);
  for (std::int32_t k = h.sample_size; k >= 2; --k, ++j) {
    t = t - 2 * std::log(1 - U()) / (static_cast<double>(k) * (k - 1));
    h.node_times.at(j) = t;
  }
}

void PlaceMutationsPoisson() {
  CoalescentTestState& h = H();
  for (std::size_t i = 0; i + 1 < Nodes(); ++i) {
    const double length = h.node_times[static_cast<std::size_t>(h.genealogy[i][0])] - h.node_times[i];
    const std::int32_t count = CLng(DrawPoissonDeviate(h.theta * length / 2, h.seed));
    h.branch_mutations[i] = count;
    h.total_mutations = CheckInt32(static_cast<long long>(h.total_mutations) + count);
  }
}

void PlaceFixedNumberOfMutations() {
  CoalescentTestState& h = H();
  const std::size_t root = Nodes() - 1;
  double total = 2 * h.node_times[root];
  for (std::size_t i = static_cast<std::size_t>(h.sample_size); i < root; ++i) total += h.node_times[i];
  std::fill(h.branch_mutations.begin(), h.branch_mutations.end(), 0);
  for (std::int32_t m = 0; m < h.fixed_seg_sites; ++m) {
    const double u = U() * total;
    double sum = 0;
    std::size_t hit = 0;
    for (std::size_t i = 0; i < root; ++i) {
      sum += h.node_times[static_cast<std::size_t>(h.genealogy[i][0])] - h.node_times[i];
      if (sum >= u) {
        hit = i;
        break;
      }
    }
    ++h.branch_mutations[hit];
  }
}

namespace {

// Distinct uniform positions 1..L for sites 1..S, then the rows put in chromosome order. A bit
// per position marks the positions taken, and the sites sorted by their positions give the
// chromosome order: the same rows as a table from every position to its site, without touching
// megabytes of memory for a few tens of thousands of sites.
void PlaceSegregatingSitesRandomly() {
  CoalescentTestState& h = H();
  const std::int32_t s_count = h.seg_site_count, length = h.sequence_length;
  const std::size_t n = static_cast<std::size_t>(h.sample_size);
  h.positions.assign(static_cast<std::size_t>(s_count) + 1, 0);
  std::vector<std::uint64_t> taken(static_cast<std::size_t>(length) / 64 + 1, 0);
  std::vector<std::pair<std::int32_t, std::int32_t>> site_at;  // position, site
  site_at.reserve(static_cast<std::size_t>(s_count));
  for (std::int32_t i = 1; i <= s_count; ++i) {
    std::size_t p = 0;
    do {
      p = static_cast<std::size_t>(Int(U() * length)) + 1;
    } while ((taken[p / 64] >> (p % 64)) & 1);
    taken[p / 64] |= std::uint64_t{1} << (p % 64);
    site_at.emplace_back(static_cast<std::int32_t>(p), i);
  }
  // Chromosome order: the sites counted into buckets of 256 positions, each bucket's few sites
  // then sorted (positions are distinct: one order).
  const std::size_t buckets = static_cast<std::size_t>(length) / 256 + 2;
  std::vector<std::int32_t> start(buckets + 1, 0);
  for (const auto& e : site_at) ++start[static_cast<std::size_t>(e.first) / 256 + 1];
  for (std::size_t b = 1; b <= buckets; ++b) start[b] += start[b - 1];
  std::vector<std::pair<std::int32_t, std::int32_t>> sorted(site_at.size());
  {
    std::vector<std::int32_t> next(start.begin(), start.end() - 1);
    for (const auto& e : site_at) sorted[static_cast<std::size_t>(next[static_cast<std::size_t>(e.first) / 256]++)] = e;
  }
  for (std::size_t b = 0; b < buckets; ++b)
    std::sort(sorted.begin() + start[b], sorted.begin() + start[b + 1]);
  const std::vector<std::uint8_t> drawn = h.derived;
  std::int32_t row = 0;
  for (const auto& [p, site] : sorted) {
    ++row;
    h.positions[static_cast<std::size_t>(row)] = p;
    const std::size_t from = static_cast<std::size_t>(site) * n;
    std::copy(drawn.begin() + static_cast<std::ptrdiff_t>(from), drawn.begin() + static_cast<std::ptrdiff_t>(from + n),
              h.derived.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * n));
  }
}

}  // namespace

void BuildSegregatingSiteMatrix() {
  CoalescentTestState& h = H();
  const std::int32_t s_count = h.statistic_code >= 1000 ? h.fixed_seg_sites : h.total_mutations;
  h.seg_site_count = s_count;
  const std::size_t n = static_cast<std::size_t>(h.sample_size);
  h.derived.assign((static_cast<std::size_t>(s_count) + 1) * n, 0);
  h.positions.assign(static_cast<std::size_t>(s_count) + 1, 0);
  std::int32_t s = 0;
  for (std::size_t j = 0; j + 1 < Nodes(); ++j) {
    const std::int32_t m = h.branch_mutations[j];
    if (m <= 0) continue;
    std::vector<std::uint8_t> below(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t node = k;
      while (node < j) node = static_cast<std::size_t>(h.genealogy[node][0]);
      below[k] = node == j ? 1 : 0;
    }
    for (std::int32_t r = s + 1; r <= s + m; ++r)
      std::copy(below.begin(), below.end(), h.derived.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(r) * n));
    s += m;
  }
  // Positions are drawn for every segregating site (the forced values never give fewer than 2).
  if (s_count >= 1) PlaceSegregatingSitesRandomly();
}

namespace {

// The window rule from site `from` on (the sites before it lie before the window); returns the
// first site after the window.
std::int32_t ThinWindowFrom(std::int32_t from, std::int32_t s, std::int32_t width, std::int32_t x) {
  CoalescentTestState& h = H();
  const std::int32_t e = s + width - 1;
  std::int32_t k = from;
  for (; k <= h.seg_site_count; ++k) {
    std::int32_t& p = h.positions[static_cast<std::size_t>(k)];
    const std::int32_t m = p;
    if (m > e) break;
    if (m < s) continue;  // removed sites (-1) too
    if (m > x)
      p = -1;
    else  // the kept part spread over the window, the division exact before Int
      p = static_cast<std::int32_t>((static_cast<std::int64_t>(m - s + 1) * width) / (x - s + 1)) + s - 1;
  }
  return k;
}

// Applies one valley window by window; each window's visit starts where the previous one stopped.
void ApplyValley(std::int32_t origin, std::int32_t windows, std::int32_t width, float factor) {
  std::int32_t from = 1;
  const double f = static_cast<double>(factor);
  for (std::int32_t i = 1; i <= windows; ++i) {
    const std::int32_t s = origin + (i - 1) * width, e = s + width - 1;
    from = ThinWindowFrom(from, s, width, e - static_cast<std::int32_t>(Int(i * f)));
  }
  for (std::int32_t i = 1; i <= windows - 1; ++i) {
    const std::int32_t s = origin + (windows + i - 1) * width, e = s + width - 1;
    from = ThinWindowFrom(from, s, width, e - static_cast<std::int32_t>(Int((windows - i) * f)));
  }
}

// f = (1 - 1/D) W / N in single precision.
float StepFactor(double depth, std::int32_t width, std::int32_t windows) {
  return static_cast<float>((1 - 1 / depth) * width / windows);
}

}  // namespace

void ThinWindow(std::int32_t s, std::int32_t width, std::int32_t x) { (void)ThinWindowFrom(1, s, width, x); }

void ThinSitesAlongChromosome() { ApplyValley(1, 1000, 1000, StepFactor(3, 1000, 1000)); }

void PlaceTestRegionsOnChromosome() {
  static constexpr std::int32_t kOrigins[] = {200001, 300001, 600001, 680001, 880001, 1100001, 1300001, 1600001, 1700001, 1800001};
  for (std::int32_t origin : kOrigins) ApplyValley(origin, 20, 1000, StepFactor(4, 1000, 20));
}

void DropRemovedSegregatingSites() {
  CoalescentTestState& h = H();
  const std::size_t n = static_cast<std::size_t>(h.sample_size);
  std::int32_t kept = 0;
  for (std::int32_t k = 1; k <= h.seg_site_count; ++k) {
    const std::int32_t p = h.positions[static_cast<std::size_t>(k)];
    if (p == -1) continue;
    ++kept;
    h.positions[static_cast<std::size_t>(kept)] = p;
    std::copy_n(h.derived.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(k) * n), n,
                h.derived.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(kept) * n));
  }
  h.seg_site_count = kept;
  h.positions.resize(static_cast<std::size_t>(kept) + 1);
  h.derived.resize((static_cast<std::size_t>(kept) + 1) * n);
}

void ThinTestSegregatingSites() {
  ThinSitesAlongChromosome();
  DropRemovedSegregatingSites();
  PlaceTestRegionsOnChromosome();
  DropRemovedSegregatingSites();
}

void WriteRandomSequencesPhylip(const std::function<void(std::string& line)>& put) {
  const CoalescentTestState& h = H();
  const int n = h.sample_size;
  const std::int32_t length = h.sequence_length;
  std::string header = CStr(static_cast<long long>(n)) + "  " + CStr(static_cast<long long>(length));
  put(header);
  // One block of lines, reused; the first block's lines start with the names.
  std::vector<std::string> lines(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::string name = "seq_" + CStr(static_cast<long long>(i + 1));
    name.resize(std::max<std::size_t>(name.size(), 10), ' ');
    lines[static_cast<std::size_t>(i)] = name;
  }
  const std::int32_t blocks = (length + 199) / 200;
  std::int32_t next = 1;  // the next segregating site
  for (std::int32_t b = 0; b < blocks; ++b) {
    if (harness_hooks.before_block) harness_hooks.before_block(b);
    const std::int32_t last = std::min(length, 200 * (b + 1));
    for (std::int32_t p = 200 * b + 1; p <= last;) {
      // The invariant columns up to the next segregating site (or the block's end) at once: "A"
      // in the first sequence, "." in the others.
      std::int32_t site = next <= h.seg_site_count ? h.positions[static_cast<std::size_t>(next)] : length + 1;
      if (site < p) site = length + 1;  // a site behind the columns written is never reached
      const std::int32_t run = std::min(site, last + 1) - p;
      if (run > 0) {
        lines[0].append(static_cast<std::size_t>(run), 'A');
        for (int i = 1; i < n; ++i) lines[static_cast<std::size_t>(i)].append(static_cast<std::size_t>(run), '.');
        p += run;
        continue;
      }
      const std::uint8_t d0 = h.Derived(next, 0);
      lines[0] += d0 ? 'T' : 'A';
      for (int i = 1; i < n; ++i) {
        const std::uint8_t d = h.Derived(next, i);
        lines[static_cast<std::size_t>(i)] += d == d0 ? '.' : d ? 'T' : 'A';
      }
      ++next;
      ++p;
    }
    for (std::string& line : lines) {
      put(line);
      line.clear();
    }
    if (b + 1 < blocks) {
      std::string empty;
      put(empty);
    }
    RaiseGauge(static_cast<int>(Int(100 * (static_cast<double>(b + 1) / blocks))));
  }
}

void SaveRandomSequencesPhylip() {
  SaveRequest request;
  request.dialog = {"Save Random DNA Sequence...", "PHYLIP Format (*.phy) |*.phy|All Files (*.*)|*.*", "*.phy"};
  (void)SaveFile(request, [](SafeFileWriter& file) {
    WriteRandomSequencesPhylip([&file](std::string& line) { PutLine(file, line, "\r\n"); });
  });
}

void RunCoalescentTest(std::int16_t& recombination, std::int32_t& sites, double& r, std::int16_t& statistic,
                       std::int16_t& sample_size, double& theta, double& observed, double& confidence,
                       std::int32_t& replicates, std::int32_t& seed) {
  // Only the recombination option, the statistic code and the seed are read.
  (void)sites, (void)r, (void)sample_size, (void)theta, (void)observed, (void)confidence, (void)replicates;
  CoalescentTestState& h = H();
  host().Beep();
  h.fixed_seg_sites = 0;
  try {
    h.statistic_code = statistic;
    h.recombination_option = recombination;
    h.sample_size = 10;
    h.sequence_length = 2000000;
    h.theta = 20000;
    if (harness_hooks.after_setup) harness_hooks.after_setup();
    if (seed == 0) seed = 1234567;
    h.seed = -seed;  // a negative seed makes the generator start afresh from it
    if (h.statistic_code >= 1000) h.fixed_seg_sites = CLng(h.theta);
    InitCoalescentTestArrays();
    host().SetStatusText("Computing...");
    SetBusyIndicator(1);
    if (h.recombination_option == 0) {
      BuildRandomGenealogy();
      DrawCoalescentTimes();
      if (h.statistic_code >= 1000)
        PlaceFixedNumberOfMutations();
      else
        PlaceMutationsPoisson();
      BuildSegregatingSiteMatrix();
      ThinTestSegregatingSites();
      SaveRandomSequencesPhylip();
    } else {
      SetBusyIndicator(0);
      ShowAnalysisNameInStatus();
    }
  } catch (const std::exception& e) {
    AnalysisFailed = 1;
    if (ErrorNumberOf(e) == kErrOutOfMemory)
      MsgBox(Space(13) + "Out of memory !!!" + NewLine + NewLine +
                 "Try to reduce the number of programs running, or try to increase the RAM or virtual memory",
             MsgButtons::OK, MsgIcon::Critical, "Velmo");
    else
      MsgBox("Error in the Coalescent Module: ", MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
    // As a cancelled save does: the busy state off and the status text back.
    SetBusyIndicator(0);
    ShowAnalysisNameInStatus();
    return;
  }
  // The next run's seed, from the platform's own source.
  const std::string next = CStr(static_cast<long long>(Int(Rnd() * 131283)));
  if (harness_hooks.set_seed_text) harness_hooks.set_seed_text(next);
}

// The coalescent dialog's Run reaches the harness through its registration (it lies below).
static CoalescentHarnessRegistration register_harness([](CoalescentHarnessInputs& in) {
  RunCoalescentTest(in.recombination_mode, in.sites, in.recombination_r, in.statistic_code, in.sample_size, in.theta,
                    in.observed, in.confidence_percent, in.replicates, in.seed);
});

}  // namespace velmo
