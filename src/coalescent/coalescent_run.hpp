#pragma once
// The simulation driver: a number of neutral replicates of one statistic, its confidence limits
// from the two tails of the simulated values, the probability of a value not larger than the
// observed one, the averages and the report text (ReportText). Qt-free: the dialog hands in one
// request and shows the result.
#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

struct CoalescentRunRequest {
  std::int32_t haplotype_limit = 2;     // the hidden NH box
  std::int32_t recombination_mode = 0;  // 0 none, 1 free, 2 intermediate
  std::int32_t sites = 0;               // intermediate recombination only
  double r = 0;                         // intermediate recombination only
  std::int32_t statistic_code = 0;      // plus 1000 with S given
  std::int32_t n = 0;
  double theta = 0;                     // or S, with S given
  double observed = 0;
  double confidence_percent = 95;
  std::int32_t replicates = 0;
  std::int32_t seed = 0;                // 0 runs with 111295
  // The dialog's captions that the report reads.
  std::string statistic_name;           // the list entry
  std::string results_title;            // Label4
  std::string probability_label;        // Label1(12) as rewritten at Run
  std::string average_label;            // Label1(11)
  std::string pi_label = "Average value of Pi:";
  std::string effective_label = "Effective Number of Replicates:";
};

struct CoalescentRunResult {
  bool failed = false;
  double lower_limit = 0;
  double upper_limit = 0;
  double probability = 0;
  double average = 0;
  double average_pi = 0;
  std::int32_t effective_replicates = 0;
  bool show_effective = false;          // some replicates had no value
  std::int32_t seed = 0;                // the seed run (after the 0 to 111295 rule)
  std::string proposed_seed;            // the seed box afterwards
  // The result boxes (mask "0.00000") and the effective replicates as a whole number.
  std::string lower_box, upper_box, probability_box, average_box, pi_box, effective_box;
};

// The constants of the statistic, computed once per run.
struct CoalescentConstants {
  double a1 = 0, e1 = 0, e2 = 0, ud = 0, vd = 0, uf = 0, vf = 0;
  float a1_single = 0;
};

// The two tails of the recorded values: k = Int(q x replicates) values each (at least 1), with
// q = (100 - percent) / 200 in single precision.
class CoalescentTails {
 public:
  void Allocate(double confidence_percent, std::int32_t replicates);
  [[nodiscard]] std::int32_t Size() const { return k_; }
  // The position-th valid value (1, 2, ...).
  void Record(double x, std::int32_t position);
  // The limits from `valid` recorded values: e = max(1, Int(valid x q)); the e-th smallest and
  // the e-th largest value (0 and 0 without any value).
  void Limits(std::int32_t valid, double& lower, double& upper);

 private:
  std::int32_t k_ = 1;
  float q_ = 0;
  std::vector<double> lower_;  // 1..k ascending
  std::vector<double> upper_;  // 1..k descending
};

// Tail size k for the percentage and replicates (the memory guard of the dialog uses the same q).
[[nodiscard]] float CoalescentTailFraction(double confidence_percent);

// The run set-up of a request without the beep, status and busy state: the run parameters, the
// genealogy, the seed (0 becomes 111295; the run parameter holds its negative) and the constants.
void PrepareCoalescentRun(const CoalescentRunRequest& request, CoalescentConstants& constants);
// One replicate's sample in the run's recombination mode, then its statistic: false when the
// replicate has no value (it is then invalid).
void SimulateCoalescentReplicate();
[[nodiscard]] bool ComputeCoalescentReplicateStatistic(const CoalescentConstants& constants, double& x);
// The haplotype of each sequence of the replicate (the index of its group's first sequence).
[[nodiscard]] std::vector<std::int32_t> CoalescentReplicateHaplotypeLabels();
// The S the statistics read for the replicate.
[[nodiscard]] std::int32_t CoalescentReplicateSegregatingSites();

// The whole run, as the dialog's Run calls it: a failure (AnalysisFailed set by the run or by a
// routine of it) has shown its message and leaves result.failed; ReportText is then unchanged.
[[nodiscard]] CoalescentRunResult RunCoalescentSimulation(const CoalescentRunRequest& request);

// The report text of a completed run.
[[nodiscard]] std::string BuildCoalescentReport(const CoalescentRunRequest& request, const CoalescentRunResult& result);

}  // namespace velmo
