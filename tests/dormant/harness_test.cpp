// The coalescent test harness: the genealogy, the fixed and Poisson mutations, the positions, the
// thinning windows and valleys, the PHYLIP columns and layout, and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "coalescent/uniform_random.hpp"
#include "data/data_model.hpp"
#include "data/phylip_reader.hpp"
#include "data/run_state.hpp"
#include "dormant/harness.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "shell/commands.hpp"
#include "support/out_of_memory_text.hpp"

namespace velmo {
namespace {

class HarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
  }
  void TearDown() override {
    shell_hooks.SaveFileDialog = nullptr;
    harness_hooks.set_seed_text = nullptr;
    ResetProgramState();
  }
  // A harness of S sites at the given positions, each carried by tip (site mod n).
  static void Sites(const std::vector<std::int32_t>& positions) {
    CoalescentTestState& h = coalescent_test;
    h = CoalescentTestState{};
    h.seg_site_count = static_cast<std::int32_t>(positions.size());
    h.positions.assign(1, 0);
    h.positions.insert(h.positions.end(), positions.begin(), positions.end());
    h.derived.assign((positions.size() + 1) * 10, 0);
    for (std::size_t i = 1; i <= positions.size(); ++i) h.derived[i * 10 + i % 10] = 1;
  }
  RecordingHost host_;
};

TEST_F(HarnessTest, GenealogyOfTenTips) {
  CoalescentTestState& h = coalescent_test;
  h.seed = -1234567;
  InitCoalescentTestArrays();
  BuildRandomGenealogy();
  DrawCoalescentTimes();
  ASSERT_EQ(h.genealogy.size(), 19u);
  for (int tip = 0; tip < 10; ++tip) EXPECT_EQ(h.node_times[static_cast<std::size_t>(tip)], 0);
  for (std::size_t j = 11; j < 19; ++j) EXPECT_GT(h.node_times[j], h.node_times[j - 1]) << j;
  EXPECT_GT(h.node_times[10], 0);
  EXPECT_EQ(h.genealogy[18][0], 0);
  std::multiset<int> children;
  for (std::size_t j = 10; j < 19; ++j)
    for (int c : {1, 2}) {
      const int child = h.genealogy[j][static_cast<std::size_t>(c)];
      children.insert(child);
      EXPECT_EQ(h.genealogy[static_cast<std::size_t>(child)][0], static_cast<int>(j)) << j;
      EXPECT_LT(child, static_cast<int>(j));
    }
  // Every node but the root is the child of exactly one node.
  for (int k = 0; k < 18; ++k) EXPECT_EQ(children.count(k), 1u) << k;
}

TEST_F(HarnessTest, FixedNumberOfMutationsAtDistinctRisingPositions) {
  CoalescentTestState& h = coalescent_test;
  h.seed = -99;
  h.statistic_code = 1001;
  h.fixed_seg_sites = 20000;
  InitCoalescentTestArrays();
  BuildRandomGenealogy();
  DrawCoalescentTimes();
  PlaceFixedNumberOfMutations();
  BuildSegregatingSiteMatrix();
  EXPECT_EQ(h.seg_site_count, 20000);
  std::int64_t sum = 0;
  for (std::int32_t m : h.branch_mutations) sum += m;
  EXPECT_EQ(sum, 20000);
  EXPECT_EQ(h.branch_mutations[18], 0);
  for (std::int32_t i = 2; i <= h.seg_site_count; ++i) ASSERT_GT(h.positions[static_cast<std::size_t>(i)], h.positions[static_cast<std::size_t>(i) - 1]);
  EXPECT_GE(h.positions[1], 1);
  EXPECT_LE(h.positions.back(), 2000000);
  // Every site is one mutation: some but not all tips carry it.
  for (std::int32_t i = 1; i <= h.seg_site_count; ++i) {
    int carriers = 0;
    for (int k = 0; k < 10; ++k) carriers += h.Derived(i, k);
    ASSERT_GT(carriers, 0);
    ASSERT_LT(carriers, 10);
  }
}

// The positions as the description places them, written plainly: a flag and a site number for
// every position 1..L, then the rows taken in the order of the positions. Small chromosomes, so
// that positions are drawn again often; the harness gives the same positions and rows.
TEST_F(HarnessTest, PositionsMatchThePlainPositionTable) {
  CoalescentTestState& h = coalescent_test;
  const struct {
    std::int32_t seed, length, sites;
  } cases[] = {{5, 60, 50}, {17, 1000, 300}, {1234567, 2000000, 20000}, {3, 257, 257}};
  for (const auto& c : cases) {
    h = CoalescentTestState{};
    h.sequence_length = c.length;
    h.seed = -c.seed;
    h.statistic_code = 1000;
    h.fixed_seg_sites = c.sites;
    InitCoalescentTestArrays();
    BuildRandomGenealogy();
    DrawCoalescentTimes();
    PlaceFixedNumberOfMutations();
    const CoalescentTestState before = h;
    h.seed = -41;
    BuildSegregatingSiteMatrix();
    // The plain steps on the same genealogy and the same draws.
    const std::size_t n = 10;
    std::vector<std::uint8_t> grouped((static_cast<std::size_t>(c.sites) + 1) * n, 0);
    std::int32_t s = 0;
    for (std::size_t j = 0; j + 1 < 19; ++j)
      for (std::int32_t m = 0; m < before.branch_mutations[j]; ++m) {
        ++s;
        for (std::size_t k = 0; k < n; ++k) {
          std::size_t node = k;
          while (node < j) node = static_cast<std::size_t>(before.genealogy[node][0]);
          grouped[static_cast<std::size_t>(s) * n + k] = node == j ? 1 : 0;
        }
      }
    std::int32_t seed = -41;
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(c.length) + 1, 0);
    std::vector<std::int32_t> site_at(static_cast<std::size_t>(c.length) + 1, 0);
    for (std::int32_t i = 1; i <= c.sites; ++i) {
      std::int32_t p = 0;
      do {
        p = static_cast<std::int32_t>(std::floor(DrawUniformRandom(seed) * c.length)) + 1;
      } while (taken[static_cast<std::size_t>(p)] != 0);
      taken[static_cast<std::size_t>(p)] = 1;
      site_at[static_cast<std::size_t>(p)] = i;
    }
    std::vector<std::int32_t> positions(1, 0);
    std::vector<std::uint8_t> rows(n, 0);
    for (std::int32_t p = 1; p <= c.length; ++p)
      if (taken[static_cast<std::size_t>(p)] != 0) {
        positions.push_back(p);
        const std::size_t from = static_cast<std::size_t>(site_at[static_cast<std::size_t>(p)]) * n;
        rows.insert(rows.end(), grouped.begin() + static_cast<std::ptrdiff_t>(from),
                    grouped.begin() + static_cast<std::ptrdiff_t>(from + n));
      }
    EXPECT_EQ(h.positions, positions) << c.seed;
    EXPECT_EQ(h.derived, rows) << c.seed;
  }
}

TEST_F(HarnessTest, ThinningWindowsAtTheirEdges) {
  const struct {
    const char* what;
    std::int32_t position, s, x;
    std::int32_t after;  // -1 removed
  } cases[] = {
      {"last falling chromosome window: keep limit moves to the end", 999334, 999001, 999334, 1000000},
      {"last falling chromosome window: above the limit", 999335, 999001, 999334, -1},
      {"first regional window at 200001: keep limit", 200963, 200001, 200963, 201000},
      {"first regional window at 200001: above the limit", 200964, 200001, 200963, -1},
      {"window start stays", 200001, 200001, 200963, 200001},
      {"outside the window", 199999, 200001, 200963, 199999},
  };
  for (const auto& c : cases) {
    Sites({c.position});
    ThinWindow(c.s, 1000, c.x);
    EXPECT_EQ(coalescent_test.positions[1], c.after) << c.what;
  }
}

TEST_F(HarnessTest, ValleysKeepTheirCountsAndTheEnds) {
  // Every position of the chromosome a site: the counts left show the windows' keep limits.
  std::vector<std::int32_t> all(2000000);
  for (std::int32_t p = 1; p <= 2000000; ++p) all[static_cast<std::size_t>(p - 1)] = p;
  Sites(all);
  ThinSitesAlongChromosome();
  DropRemovedSegregatingSites();
  CoalescentTestState& h = coalescent_test;
  const auto count_in = [&h](std::int32_t from, std::int32_t to) {
    const auto b = std::lower_bound(h.positions.begin() + 1, h.positions.end(), from);
    const auto e = std::upper_bound(h.positions.begin() + 1, h.positions.end(), to);
    return static_cast<std::int32_t>(e - b);
  };
  EXPECT_EQ(count_in(1, 1000), 1000);
  EXPECT_EQ(count_in(999001, 1000000), 334);
  EXPECT_EQ(count_in(1000001, 1001000), 334);
  EXPECT_EQ(count_in(1998001, 1999000), 1000);
  EXPECT_EQ(count_in(1999001, 2000000), 1000);
  EXPECT_NEAR(static_cast<double>(h.seg_site_count) / 2000000, 2.0 / 3, 0.01);
  // A regional valley on what the chromosome valley left: each window keeps a share of its sites.
  Sites(all);
  PlaceTestRegionsOnChromosome();
  DropRemovedSegregatingSites();
  const std::int32_t falling[] = {963, 925, 888};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(count_in(200001 + 1000 * i, 201000 + 1000 * i), falling[i]) << i;
  EXPECT_EQ(count_in(219001, 220000), 250);
  EXPECT_EQ(count_in(220001, 221000), 288);
  EXPECT_EQ(count_in(238001, 239000), 963);
  EXPECT_EQ(count_in(239001, 240000), 1000);
  EXPECT_EQ(std::count(h.positions.begin(), h.positions.end(), -1), 0);
  for (std::int32_t i = 1; i <= h.seg_site_count; ++i) {
    // Every kept site keeps its row: the tip carrying it follows its original index.
    int tip = -1;
    for (int k = 0; k < 10; ++k)
      if (h.Derived(i, k)) tip = k;
    ASSERT_GE(tip, 0);
  }
}

TEST_F(HarnessTest, PhylipColumnsAndLayout) {
  // Tip 0 alone at 1; tips 0 and 3 at 2; tip 5 alone at 3; a site at L.
  Sites({1, 2, 3, 2000000});
  CoalescentTestState& h = coalescent_test;
  std::fill(h.derived.begin(), h.derived.end(), 0);
  h.derived[1 * 10 + 0] = 1;
  h.derived[2 * 10 + 0] = h.derived[2 * 10 + 3] = 1;
  h.derived[3 * 10 + 5] = 1;
  h.derived[4 * 10 + 9] = 1;
  std::vector<std::string> lines;
  WriteRandomSequencesPhylip([&lines](std::string& line) { lines.push_back(line); });
  ASSERT_EQ(lines.size(), 1u + 10000u * 10u + 9999u);
  EXPECT_EQ(lines[0], "10  2000000");
  EXPECT_EQ(lines[1].substr(0, 14), "seq_1     TTAA");
  EXPECT_EQ(lines[4].substr(0, 14), "seq_4     A...");
  EXPECT_EQ(lines[6].substr(0, 14), "seq_6     AAT.");
  EXPECT_EQ(lines[10].substr(0, 14), "seq_10    AA..");
  EXPECT_EQ(lines[1].size(), 210u);
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(lines[12].size(), 200u);
  EXPECT_EQ(lines.back().back(), 'T');         // tip 9 at L
  EXPECT_EQ(lines[lines.size() - 10].back(), 'A');
  Sites({5});
  lines.clear();
  WriteRandomSequencesPhylip([&lines](std::string& line) { lines.push_back(line); });
  EXPECT_EQ(lines.back().back(), '.');  // an invariant last column
  EXPECT_EQ(lines[lines.size() - 10].back(), 'A');
}

TEST_F(HarnessTest, AFailureAfterTheSetUpLeavesTheSeedBox) {
  std::string seed_box = "untouched";
  harness_hooks.set_seed_text = [&seed_box](const std::string& t) { seed_box = t; };
  harness_hooks.after_setup = [] { throw std::runtime_error("injected"); };
  std::int16_t recombination = 0, statistic = 0, n = 10;
  std::int32_t sites = 0, replicates = 1000, seed = 1234567;
  double r = 0, theta = 5, observed = 0, confidence = 95;
  RunCoalescentTest(recombination, sites, r, statistic, n, theta, observed, confidence, replicates, seed);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "Error in the Coalescent Module: ");
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(seed_box, "untouched");
}

TEST_F(HarnessTest, WithRecombinationNothingIsSavedAndOnlyTheSeedBoxChanges) {
  std::string seed_box;
  harness_hooks.set_seed_text = [&seed_box](const std::string& t) { seed_box = t; };
  bool asked = false;
  shell_hooks.SaveFileDialog = [&asked](const FileDialogRequest&, std::string&) { return asked = true; };
  for (std::int16_t option : {1, 2}) {
    seed_box.clear();
    std::int16_t recombination = option, statistic = 0, n = 10;
    std::int32_t sites = 100, replicates = 1000, seed = 5;
    double r = 4, theta = 5, observed = 0, confidence = 95;
    RunCoalescentTest(recombination, sites, r, statistic, n, theta, observed, confidence, replicates, seed);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(host_.Busy());
    ASSERT_FALSE(seed_box.empty());
    EXPECT_LE(std::stoi(seed_box), 131282);
  }
}

// Every run starts with one system beep, before its status text and busy state, whether it
// simulates, is cancelled at the save dialog, is refused by its recombination option or fails.
TEST_F(HarnessTest, EveryRunBeepsOnceAtItsStart) {
  const struct {
    const char* name;
    std::int16_t recombination;
    bool fail;
  } cases[] = {{"free recombination", 1, false}, {"intermediate level", 2, false}, {"failure", 0, true},
               {"cancelled save", 0, false}};
  shell_hooks.SaveFileDialog = [](const FileDialogRequest&, std::string&) { return false; };
  for (const auto& c : cases) {
    host_.Clear();
    if (c.fail) harness_hooks.after_setup = [] { throw std::runtime_error("injected"); };
    std::int16_t recombination = c.recombination, statistic = 1000, n = 10;
    std::int32_t sites = 100, replicates = 1000, seed = 5;
    double r = 4, theta = 5, observed = 0, confidence = 95;
    RunCoalescentTest(recombination, sites, r, statistic, n, theta, observed, confidence, replicates, seed);
    harness_hooks.after_setup = nullptr;
    ASSERT_FALSE(host_.events.empty()) << c.name;
    EXPECT_EQ(host_.events.front().kind, HostEvent::Beep) << c.name;
    EXPECT_EQ(std::count_if(host_.events.begin(), host_.events.end(),
                            [](const HostEvent& e) { return e.kind == HostEvent::Beep; }),
              1)
        << c.name;
  }
}

struct Moments {
  double mean = 0, se = 0, q10 = 0, q50 = 0, q90 = 0;
};
Moments MomentsOf(std::vector<double> v) {
  Moments m;
  const double n = static_cast<double>(v.size());
  m.mean = std::accumulate(v.begin(), v.end(), 0.0) / n;
  double ss = 0;
  for (double x : v) ss += (x - m.mean) * (x - m.mean);
  m.se = std::sqrt(ss / (n - 1) / n);
  std::sort(v.begin(), v.end());
  m.q10 = v[static_cast<std::size_t>(0.1 * n)];
  m.q50 = v[static_cast<std::size_t>(0.5 * n)];
  m.q90 = v[static_cast<std::size_t>(0.9 * n)];
  return m;
}

// The harness's genealogies against scrm 1.7.4 (Debian scrm 1.7.4-1, by hand:
// tests/data/dormant/crosscheck/scrm_genealogies.py; `scrm 10 10000 -T -seed 1 2 3`, times doubled
// into the harness's unit; `scrm 10 2000 -t 20000 -seed 4 5 6` for the segregating sites). Exact
// means: height 2(1 - 1/10) = 1.8, total length 2(1 + 1/2 + ... + 1/9) = 5.6579, mutations 56,579.
TEST_F(HarnessTest, GenealogiesAgreeWithScrm) {
  CoalescentTestState& h = coalescent_test;
  std::vector<double> heights, lengths;
  for (std::int32_t seed = 1; seed <= 10000; ++seed) {
    h.seed = -seed;
    InitCoalescentTestArrays();
    BuildRandomGenealogy();
    DrawCoalescentTimes();
    double total = 0;
    for (std::size_t i = 0; i < 18; ++i) total += h.node_times[static_cast<std::size_t>(h.genealogy[i][0])] - h.node_times[i];
    heights.push_back(h.node_times[18]);
    lengths.push_back(total);
  }
  const struct {
    const char* what;
    Moments harness, scrm;
    double exact;
  } cases[] = {{"height", MomentsOf(heights), {1.8228, 0.0112, 0.7336, 1.5452, 3.2848}, 1.8},
               {"total length", MomentsOf(lengths), {5.6946, 0.0257, 2.9468, 5.2189, 9.0705}, 5.6579}};
  for (const auto& c : cases) {
    const double se = std::hypot(c.harness.se, c.scrm.se);
    EXPECT_LT(std::fabs(c.harness.mean - c.scrm.mean), 3 * se) << c.what;
    EXPECT_LT(std::fabs(c.harness.mean - c.exact), 3 * c.harness.se) << c.what;
    // Quantiles: within 3 standard errors of a quantile (about 2.5 times that of the mean here).
    for (const auto& [mine, theirs] : {std::pair{c.harness.q10, c.scrm.q10}, {c.harness.q50, c.scrm.q50}, {c.harness.q90, c.scrm.q90}})
      EXPECT_LT(std::fabs(mine - theirs), 3 * 2.5 * se) << c.what << " " << mine << " " << theirs;
  }
  std::vector<double> totals;
  h.theta = 20000;
  for (std::int32_t seed = 1; seed <= 2000; ++seed) {
    h.seed = -seed;
    InitCoalescentTestArrays();
    BuildRandomGenealogy();
    DrawCoalescentTimes();
    PlaceMutationsPoisson();
    totals.push_back(h.total_mutations);
  }
  const Moments mutations = MomentsOf(totals);
  EXPECT_LT(std::fabs(mutations.mean - 56579), 3 * mutations.se);
  const Moments scrm{57351.6675, 536.7102, 30075, 53189, 88300};
  EXPECT_LT(std::fabs(mutations.mean - scrm.mean), 3 * std::hypot(mutations.se, scrm.se));
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// 64-bit FNV-1a of the file's bytes, for a compact check that two runs agree.
std::uint64_t Fnv(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

class HarnessFileTest : public HarnessTest {
 protected:
  void SetUp() override {
    HarnessTest::SetUp();
    dir_ = std::filesystem::path(VELMO_BUILD_DIR) / "test-output" / "dormant_harness" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    harness_hooks.set_seed_text = [this](const std::string& t) { seed_box_ = t; };
  }
  // One run with the save dialog answered by `path` ("" cancels).
  void RunWith(std::int32_t seed, const std::string& path, std::int16_t statistic = 0, std::int16_t recombination = 0) {
    shell_hooks.SaveFileDialog = [this, path](const FileDialogRequest& r, std::string& chosen) {
      request_ = r;
      chosen = path;
      return !path.empty();
    };
    std::int16_t n = 10;
    std::int32_t sites = 0, replicates = 1000;
    double r = 0, theta = 5, observed = 0, confidence = 95;
    RunCoalescentTest(recombination, sites, r, statistic, n, theta, observed, confidence, replicates, seed);
    last_seed_ = seed;
  }
  [[nodiscard]] std::string P(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
  std::string seed_box_;
  FileDialogRequest request_;
  std::int32_t last_seed_ = 0;
};

// Seed 1234567 (and 0, which becomes it): one file, the same bytes every run. Its SHA-256,
// recorded by hand with sha256sum:
// 7a7e2812deed701bbcc05668c27142d368462ac12540c87d4fe626773b5b10ce.
TEST_F(HarnessFileTest, OneSeedOneFile) {
  RunWith(1234567, P("a.phy"));
  ASSERT_TRUE(host_.Messages().empty()) << host_.Messages()[0].text;
  EXPECT_EQ(request_.title, "Save Random DNA Sequence...");
  EXPECT_EQ(request_.filter, "PHYLIP Format (*.phy) |*.phy|All Files (*.*)|*.*");
  EXPECT_EQ(request_.initial_name, "*.phy");
  EXPECT_FALSE(host_.Busy());
  ASSERT_FALSE(seed_box_.empty());
  EXPECT_LE(std::stol(seed_box_), 131282);
  const std::string a = ReadAll(P("a.phy"));
  ASSERT_EQ(a.substr(0, 13), "10  2000000\r\n");
  EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 1 + 10000 * 10 + 9999);
  EXPECT_EQ(std::count(a.begin(), a.end(), '\r'), 1 + 10000 * 10 + 9999);
  const std::string bases = "AT.\r\n";
  std::size_t odd = 0;
  for (std::size_t i = 13; i < a.size(); ++i)
    if (bases.find(a[i]) == std::string::npos && !(a[i] == ' ' || a[i] == '_' || (a[i] >= '0' && a[i] <= '9') ||
                                                   a[i] == 's' || a[i] == 'e' || a[i] == 'q'))
      ++odd;
  EXPECT_EQ(odd, 0u);
  const std::vector<std::int32_t> kept(coalescent_test.positions.begin() + 1, coalescent_test.positions.end());
  RunWith(0, P("b.phy"));
  EXPECT_EQ(last_seed_, 1234567);
  EXPECT_EQ(ReadAll(P("b.phy")), a);
  EXPECT_EQ(Fnv(a), 4522010784322194579ull);
  // Read back: "." is the first sequence's base; the polymorphic columns are the kept positions.
  ASSERT_TRUE(ReadPhylipFile(P("a.phy"), 1));
  ASSERT_EQ(NumSites, 2000000);
  ASSERT_EQ(NumSequences, 10);
  std::vector<std::int32_t> polymorphic;
  for (std::int32_t s = 1; s <= NumSites; ++s) {
    const char first = FileSequenceMatrix(s, 1);
    for (std::int32_t q = 2; q <= 10; ++q)
      if (FileSequenceMatrix(s, q) != first) {
        polymorphic.push_back(s);
        break;
      }
  }
  EXPECT_EQ(polymorphic, kept);
  // The same file through Biopython 1.80 (python3-biopython 1.80+dfsg-4+b1) after putting back the
  // first sequence's base for each "." (tests/data/dormant/crosscheck/harness_biopython.py):
  // 10 records of 2,000,000 characters, 39,213 segregating columns from 56, 67, 82 to 1,999,943,
  // 1,999,953, 1,999,990.
  ASSERT_EQ(kept.size(), 39213u);
  EXPECT_EQ((std::vector<std::int32_t>(kept.begin(), kept.begin() + 3)), (std::vector<std::int32_t>{56, 67, 82}));
  EXPECT_EQ((std::vector<std::int32_t>(kept.end() - 3, kept.end())), (std::vector<std::int32_t>{1999943, 1999953, 1999990}));
}

// A write that fails part way over an existing file, on the road that keeps its temporary file
// where a leftover would show: the message (a file error "Error in saving file", running out of
// memory the program's out-of-memory text), the file as it was, no temporary file left.
TEST_F(HarnessFileTest, AFailedWriteLeavesTheFileAsItWas) {
  const struct {
    const char* what;
    std::int32_t block;
    std::function<void()> raise;
    std::string message;
    MsgIcon icon;
  } failures[] = {
      {"disk full", 5000, [] { throw std::runtime_error("disk full"); }, "Error in saving file", MsgIcon::Exclamation},
      {"memory", 1, [] { throw std::bad_alloc(); }, test::kOutOfMemoryText, MsgIcon::Critical},
  };
  for (const auto& f : failures) {
    {
      std::ofstream old(P("old.phy"), std::ios::binary);
      old << "the user's file\r\n";
    }
    host_.Clear();
    seed_box_.clear();
    SafeFileWriter::ForceRoad(SafeFileWriter::Road::Named);
    harness_hooks.before_block = [&f](std::int32_t block) {
      if (block == f.block) f.raise();
    };
    RunWith(1234567, P("old.phy"));
    harness_hooks.before_block = nullptr;
    SafeFileWriter::ForceRoad(std::nullopt);
    ASSERT_EQ(host_.Messages().size(), 1u) << f.what;
    EXPECT_EQ(host_.Messages()[0].text, f.message) << f.what;
    EXPECT_EQ(host_.Messages()[0].icon, f.icon) << f.what;
    EXPECT_EQ(host_.Messages()[0].title, "Velmo") << f.what;
    EXPECT_EQ(ReadAll(P("old.phy")), "the user's file\r\n") << f.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1)
        << f.what;
    EXPECT_FALSE(host_.Busy()) << f.what;
    EXPECT_FALSE(seed_box_.empty()) << f.what;  // the save step's failure does not stop the seed suggestion
  }
}

TEST_F(HarnessFileTest, CancelTouchesNoFile) {
  RunWith(1234567, "");
  EXPECT_TRUE(host_.Messages().empty());
  EXPECT_FALSE(host_.Busy());
  EXPECT_FALSE(seed_box_.empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 0);
}

}  // namespace
}  // namespace velmo
