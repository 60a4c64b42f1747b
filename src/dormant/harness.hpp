#pragma once
// The coalescent test harness: one genealogy of 10 sequences with the mutations of theta 20000 on
// a chromosome of 2,000,000 sites, its segregating sites at random distinct positions, thinned
// along the chromosome (a broad valley and ten narrow ones) and saved as an interleaved PHYLIP
// file. It replaces the replicate simulation of the coalescent dialog in internal mode 5; its only
// products are the file and a new seed suggestion in the dialog's seed box.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmo {

// The harness state, re-created by every run.
struct CoalescentTestState {
  std::int16_t sample_size = 10;          // n
  std::int32_t sequence_length = 2000000;  // L
  double theta = 20000;
  std::int32_t fixed_seg_sites = 0;   // 20000 when the statistic code is 1000 or more
  std::int16_t statistic_code = 0;
  std::int16_t recombination_option = 0;
  std::int32_t seed = 0;  // the generator's seed variable
  // Nodes 0 to 2n - 2: parent, first child, second child (column 3 unused); tips 0 to n - 1.
  std::vector<std::array<std::int16_t, 4>> genealogy;
  std::vector<double> node_times;
  std::vector<std::int32_t> branch_mutations;  // on the branch above each node
  std::int32_t total_mutations = 0;
  std::int32_t seg_site_count = 0;  // S
  // Site i (1 to S), tip k: derived[i * n + k] is 1 for the derived allele; row 0 unused.
  std::vector<std::uint8_t> derived;
  std::vector<std::int32_t> positions;  // 0 to S; -1 marks a site removed until the compaction
  [[nodiscard]] std::uint8_t Derived(std::int32_t site, int tip) const {
    return derived[static_cast<std::size_t>(site) * static_cast<std::size_t>(sample_size) + static_cast<std::size_t>(tip)];
  }
};
extern CoalescentTestState coalescent_test;

// Where the run reaches the program: the dialog's seed box, and the tests' failures.
struct HarnessHooks {
  std::function<void(const std::string&)> set_seed_text;  // txtActualSeed of the coalescent dialog
  std::function<void()> after_setup;                      // tests: a failure inside the run
  std::function<void(std::int32_t block)> before_block;   // tests: a write that fails
};
extern HarnessHooks harness_hooks;

// The steps of a run, on coalescent_test.
void InitCoalescentTestArrays();
void BuildRandomGenealogy();
void DrawCoalescentTimes();
void PlaceMutationsPoisson();
void PlaceFixedNumberOfMutations();
void BuildSegregatingSiteMatrix();  // ends with the random positions when S > 0
void ThinTestSegregatingSites();
void ThinSitesAlongChromosome();
void PlaceTestRegionsOnChromosome();
void DropRemovedSegregatingSites();
// One valley window: sites at s..e above the keep limit x are removed, the others spread over s..e.
void ThinWindow(std::int32_t s, std::int32_t width, std::int32_t x);
// The whole PHYLIP text, CR LF line ends; `put` receives it a line at a time.
void WriteRandomSequencesPhylip(const std::function<void(std::string& line)>& put);
// The save dialog and the file, replaced only once it is complete.
void SaveRandomSequencesPhylip();

// The ten values of the coalescent dialog, by reference; the seed 0 becomes 1234567.
void RunCoalescentTest(std::int16_t& recombination, std::int32_t& sites, double& r, std::int16_t& statistic,
                       std::int16_t& sample_size, double& theta, double& observed, double& confidence,
                       std::int32_t& replicates, std::int32_t& seed);

}  // namespace velmo
