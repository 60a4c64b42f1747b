#pragma once
// Population Size Changes of the analysed set 1 over the selected region: the mismatch
// distribution (pairwise differences) with its statistics, expected variances and moment
// estimates, or the segregating sites (the folded spectrum, or Sn(t) after a change of size);
// both end in a three-column table of observed and expected values with its graph data (kind 15).
// The model and the three parameters come from the options record (Form9Choice).
#include <cstdint>

#include "platform/array.hpp"

namespace velmo {

extern std::int16_t MismatchMaxDifference;
extern double ObservedVarianceOfK;
extern double SizeChangeThetaInitial;
extern double SizeChangeThetaFinal;
extern double SizeChangeTime;
extern double ExpansionThetaInitial;
extern double ExpansionTau;
extern Array1<double> SnTimePoints;

// The report of code 15 with "Pairwise No. of Differences". Failures: their messages and
// AnalysisFailed 1 (the no-polymorphism message publishes nothing).
void ReportMismatchDistribution();
// MismatchCounts, MismatchMaxDifference, ObservedVarianceOfK and PairwiseComparisonCount over the
// pairs of set 1 (AnalysisSampleSize and RegionDiversitySum set before). Errors reach the caller.
void ComputeObservedMismatchDistribution();
// theta^i / (1 + theta)^(i + 1); theta must be above 0.
[[nodiscard]] double ComputeConstantSizeMismatchProb(double theta, std::int32_t i);
// The frequency of i differences after a sudden change (ExpansionThetaInitial, SizeChangeThetaFinal,
// ExpansionTau), in single precision. An overflow: "Error in Expansion Module. Value too big !"
// (once per run), AnalysisFailed 1, and 0.
[[nodiscard]] float ComputeExpectedMismatchExpansion(std::int32_t i);
// The expected variances of k under no recombination (V, Vst, Vs); D = 11n^2 - 7n + 6 in 64 bits.
struct ExpectedKVariances {
  double total = 0, stochastic = 0, sampling = 0;
};
[[nodiscard]] ExpectedKVariances ComputeExpectedKVariancesNoRecombination(std::int64_t n, double k);

// The report of code 15 with "Segregating Sites".
void ReportSegregatingSitesAfterSizeChange();
// Sn(t) for n sequences after the change from SizeChangeThetaInitial to SizeChangeThetaFinal.
[[nodiscard]] double ComputeExpectedSegregatingSitesSn(double t, std::int32_t n);
// (1/(n - i) + 1/i) / a1, n = AnalysisSampleSize, in single precision.
[[nodiscard]] float ComputeExpectedFoldedFrequency(std::int32_t i, float a1);
// 1: MismatchCounts holds the twelve sample sizes of the text table; 2: SnTimePoints the nineteen
// time points of the grid.
void BuildSnTableAxes(std::int16_t mode);

// The table and graph data of the run, classes or rows up to L (AnalysisOptionB gives the mode).
void ShowMismatchTable(std::int32_t last);
// The cell mask of the value columns: as many decimals as keep the text 7 characters wide.
[[nodiscard]] std::string FormatTableValue(double value);

}  // namespace velmo
