#pragma once
// The HKA test of Hudson, Kreitman and Aguadé: at two loci, polymorphism inside one species (the
// intraspecific set) against divergence from a second species (the interspecific set). The state
// holds, per locus, the observed segregating sites or mutations S over L sites, the divergence D
// over M sites, the sample size n and the inheritance factor f; the solver estimates the
// divergence time T and theta per nucleotide of each locus and the X-square of each admissible
// solution; the report writes the text window and the table of observed and expected values.
//
// Two roads start a run. From data (code 1009, the two-set options dialog) the loci are site
// ranges of the open file and the counts come from the extracted sets; with typed values (code
// 10, the direct-mode dialog) the ten numbers and two factors come from HkaDirectValues.
#include <array>
#include <cstdint>
#include <string>

#include "platform/array.hpp"

namespace velmo {

// --- Per-locus state, indexed 1 to HkaLocusCount (element 0 unused) ---
extern std::int16_t HkaLocusCount;  // 2 whenever a run starts; 0 before the first run
extern Array1<std::int32_t> HkaLocusFirstSite;
extern Array1<std::int32_t> HkaLocusLastSite;
extern Array1<double> HkaSegregatingSites;       // S
extern Array1<double> HkaPolymorphismSiteCount;  // L
extern Array1<double> HkaDivergence;             // D
extern Array1<double> HkaDivergenceSiteCount;    // M
extern Array1<std::int16_t> HkaSampleSize;       // n
extern Array1<float> HkaInheritanceFactor;       // f: 1, 3/4 or 1/4
// Set once a run has sized the arrays above; the direct-mode dialog refills its boxes from them
// only then (a data run refused before sizing them leaves the dialog on its defaults).
extern bool HkaStateSized;

// --- Solutions ---
extern std::int16_t HkaSolutionCount;     // 0, 1 or 2
extern Array1<double> HkaDivergenceTime;  // by solution 1..2
extern SiteMatrix<double> HkaTheta;       // (solution 0..2, locus 0..HkaLocusCount)
extern Array1<double> HkaChiSquare;       // by solution 1..2
extern Array1<double> HkaHarmonicA;       // a(k), by locus 1..2
extern Array1<double> HkaHarmonicB;       // b(k), by locus 1..2
extern Array1<std::string> HkaPValueText;  // " P: " + P "0.0000", by solution 1..2
extern std::int16_t HkaPathNoteKind;        // ClassifyPathNotes over the loci span

// The typed values of a direct-mode run, as the dialog validated them ("," already read as "."),
// locus 1 at [0] and locus 2 at [1]. RunHKATest reads this record in the direct mode.
struct HkaTypedValues {
  std::array<double, 2> segregating_sites{};
  std::array<double, 2> polymorphism_sites{};
  std::array<double, 2> differences{};
  std::array<double, 2> divergence_sites{};
  std::array<std::int16_t, 2> sample_size{};
  std::array<float, 2> factor{1.0f, 1.0f};
};
extern HkaTypedValues HkaDirectValues;

// --- Counting (data mode) ---
// Fills S, L, D and M of every locus by AnalysisOptionA (0 all substitutions, 1 silent, 2
// synonymous), then sets AuxResultCount to 1 when a locus has no sites. A failure shows "Error
// computing (S and D) in HKA test." and sets AnalysisFailed.
void CountHKASegregatingAndDivergence();
void CountHKALocusDataSilentSites();
void CountHKALocusDataSynonymousSites();
// The counting of the silent (true) or synonymous option once the two-set preparation has run:
// S, L, D and M of every locus from the preparation's per-site arrays, and the path marks of the
// loci in CodonPathNotes (sized here to the analysed sites).
void CountHKALocusCodingClasses(bool silent);

// --- Equations ---
// The roots of a x^2 + b x + c: -1 for a negative discriminant; -c/b when a is 0; 0 when a and b
// are 0. b^2 and 4ac are each rounded to double before they are compared.
[[nodiscard]] double QuadraticRootPlus(double a, double b, double c);
[[nodiscard]] double QuadraticRootMinus(double a, double b, double c);
// The rounding tolerance of a reference value: 2 x 10^-(d-1) for the last significant decimal d
// of its general text, or 0 (no coefficient is zeroed) when that is not below 1.
[[nodiscard]] double HkaRoundingTolerance(double reference);
// Mode 1 solves (any other returns at once). A locus with S + D = 0 has no solution; a candidate
// is admissible when theta(1) > 0, theta(2) >= 0 and all four variances are positive. A failure
// shows "Error solving HKA equations." and sets AnalysisFailed.
void SolveHKAEquations(std::int16_t mode);
// Stores the harmonic sums, then returns the X-square of solution `solution`.
[[nodiscard]] double ComputeHKAChiSquare(double a1, double a2, double b1, double b2, std::int16_t solution);

// --- Report ---
// The text report and, unless a locus has no sites, the table. A failure shows "Error displaying
// HKA (DM) output" and sets AnalysisFailed.
void WriteHKAOutput(std::int16_t set1, std::int16_t set2);
// The row of the chromosomal location of a locus: by its factor in the direct mode, by the open
// file's location in data mode.
[[nodiscard]] std::string HkaLocationName(std::int16_t locus);

// --- Runs ---
// Sizes and fills the state, solves and writes the report. A failure of its own shows "Error in
// HKA module" and sets AnalysisFailed.
void RunHKATest(std::int16_t set1, std::int16_t set2);
// Extracts ChosenSet1 and ChosenSet2, refuses sets that cannot be tested, prepares the per-site
// summaries and runs the test on the two regions of the two-set dialog's record.
void StartHKATestFromData();
// The run procedure of code 1009 in the two-set dialog's table.
void HKANewOpt();

}  // namespace velmo
