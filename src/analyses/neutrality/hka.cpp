// The HKA state, the counting of the loci from the extracted sets and the solution of the HKA
// equations.
#include "analyses/neutrality/hka.hpp"

#include <cmath>
#include <exception>

#include "codon/codon_set_state.hpp"
#include "codon/path_notes.hpp"
#include "codon/range_sums.hpp"
#include "codon/set_classification.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "stats/numeric.hpp"

namespace velmo {

// The per-locus arrays start empty and are sized by a run. Their index begins at 1, so locus 1 is
// never at element 0.
std::int16_t HkaLocusCount = 0;
Array1<std::int32_t> HkaLocusFirstSite;
Array1<std::int32_t> HkaLocusLastSite;
Array1<double> HkaSegregatingSites;
Array1<double> HkaPolymorphismSiteCount;
Array1<double> HkaDivergence;
Array1<double> HkaDivergenceSiteCount;
Array1<std::int16_t> HkaSampleSize;
Array1<float> HkaInheritanceFactor;
bool HkaStateSized = false;
std::int16_t HkaSolutionCount = 0;
// The arrays by solution have a fixed upper bound of 2, because the quadratic in theta of locus 1
// has at most two roots.
Array1<double> HkaDivergenceTime(2);
SiteMatrix<double> HkaTheta;
Array1<double> HkaChiSquare(2);
Array1<double> HkaHarmonicA(2);
Array1<double> HkaHarmonicB(2);
Array1<std::string> HkaPValueText(2);
std::int16_t HkaPathNoteKind = 0;
HkaTypedValues HkaDirectValues;

namespace {

// Empties the per-locus arrays and clears HkaStateSized with them. Either the cleared flag or the
// zero locus count is enough to make HkaDirectBoxesToShow fall back on its defaults instead of
// indexing empty arrays.
const StateReset reset_hka([] {
  HkaLocusCount = 0;
  for (auto* a : {&HkaLocusFirstSite, &HkaLocusLastSite}) a->ReDim(-1);
  for (auto* a : {&HkaSegregatingSites, &HkaPolymorphismSiteCount, &HkaDivergence, &HkaDivergenceSiteCount})
    a->ReDim(-1);
  HkaSampleSize.ReDim(-1);
  HkaInheritanceFactor.ReDim(-1);
  HkaTheta.ReDim(-1, -1);
  HkaStateSized = false;
  HkaSolutionCount = 0;
  for (auto* a : {&HkaDivergenceTime, &HkaChiSquare, &HkaHarmonicA, &HkaHarmonicB}) a->ReDim(2);
  HkaPValueText.ReDim(2);
  HkaPathNoteKind = 0;
  HkaDirectValues = {};
});

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation); }

// The model of one locus: expected S and D and their variances for theta and T.
struct LocusModel {
  double es, ed, vs, vd;
};
// With f = 1, a = 2, b = 1.5, theta = 0.01, t = 3, l = 100 and m = 200: es = 2, ed = 4 x 0.01 x
// 200 = 8, vs = 2 + 1.5 = 3.5 and vd = 8 + 4 = 12. Theta 0 makes all four values 0, which the
// solver must keep away from the divisions by vs and vd.
LocusModel ModelOf(double f, double a, double b, double theta, double t, double l, double m) {
  LocusModel x;
  x.es = f * a * theta * l;
  x.ed = (f + t) * theta * m;
  x.vs = x.es + f * f * b * theta * theta * l * l;
  x.vd = x.ed + f * f * theta * theta * m * m;
  return x;
}

// All substitutions: one pass over each locus through the per-site summaries of the two sets.
// The gauge moves by whole percents, so the pass only stops at the sites where it grows.
void CountAllSubstitutions() {
  for (std::int16_t k = 1; k <= HkaLocusCount; ++k) {
    const std::int32_t a = HkaLocusFirstSite[k], b = HkaLocusLastSite[k];
    // The range is checked once here against all four arrays, because the loop below reads them
    // through raw pointers with no check per site.
    for (long upper : {SiteClassSet1.Upper(), SiteClassSet2.Upper(), SiteDiversitySet1.Upper(), SiteDivergence.Upper()})
      if (a < 0 || b > upper) RaiseError(kErrSubscript);
    const std::int16_t* class1 = SiteClassSet1.data();
    const std::int16_t* class2 = SiteClassSet2.data();
    const double* diversity1 = SiteDiversitySet1.data();
    const double* divergence = SiteDivergence.data();
    const long long span = static_cast<long long>(b) - a + 1;
    // The first locus moves the gauge from 0 to 50 and the second from 50 to 100.
    const int base = k == 1 ? 0 : 50;
    double s = 0, d = 0;
    long long sites = span;
    long long shown = -1, next = a;  // the gauge's value, and the first site that raises it
    for (std::int32_t i = a; i <= b; ++i) {
      // A site of class 5 in either set is dropped for both measures, so L and M of a locus stay
      // equal in this mode.
      if (class1[i] == 5 || class2[i] == 5) {
        --sites;
      } else {
        // A variable site adds 1 however many variants it has, while the divergence adds its
        // fractional value per site.
        if (diversity1[i] > 0) s += 1;
        d += divergence[i];
      }
      if (i >= next) {
        shown = 50LL * (static_cast<long long>(i) - a + 1) / span;
        RaiseGauge(base + static_cast<int>(shown));
        // The rounded-up division finds the first site at which the percentage grows. With a = 1
        // and span = 120, site 1 shows 0 and next becomes 169 / 50 = 3; site 3 shows 150 / 120 = 1
        // and next becomes 5.
        next = a - 1 + ((shown + 1) * span + 49) / 50;
      }
    }
    HkaSegregatingSites[k] = s;
    HkaPolymorphismSiteCount[k] = static_cast<double>(sites);
    HkaDivergence[k] = d;
    HkaDivergenceSiteCount[k] = static_cast<double>(sites);
  }
}

// Options 1 and 2: the two-set preparation, then the counting over its per-site arrays.
void CountCodingClasses(bool silent) {
  ClassifySegregatingSitesSynNonsyn(0);
  PreparePairwiseSynNonsynArraysTwoSets();
  if (AnalysisFailed == 1) return;  // the preparation showed its own message
  CountHKALocusCodingClasses(silent);
}

}  // namespace

// Silent: sites of column 2, changes of kinds 1 and 2, differences of kind 2; synonymous: column
// 0, kind 1, kind 0.
void CountHKALocusCodingClasses(bool silent) {
  // Sized once before the loop, so that the marks of both loci end up in the same array.
  CodonPathNotes.ReDim(AnalysisNumSites);
  for (std::int16_t k = 1; k <= HkaLocusCount; ++k) {
    const std::int32_t a = HkaLocusFirstSite[k], b = HkaLocusLastSite[k];
    float unused = 0, between = 0;
    const double sites = SumSynNonsynSitesOverRange(a, b, silent ? 2 : 0);
    double s = SumChangesByClassOverRange(a, b, 0, 1, unused);
    // Silent changes are the sum of kinds 1 and 2, so the second kind is added to the first rather
    // than replacing it.
    if (silent) s += SumChangesByClassOverRange(a, b, 0, 2, unused);
    (void)SumPairwiseDifferencesOverRange(a, b, 0, silent ? 2 : 0, between);
    HkaPolymorphismSiteCount[k] = sites;
    HkaDivergenceSiteCount[k] = sites;
    HkaSegregatingSites[k] = s;
    // The divergence is the value delivered through the last argument of
    // SumPairwiseDifferencesOverRange; its return value is dropped.
    HkaDivergence[k] = between;
    MarkComplexAndMultiplePathSites(a, b);
  }
}

void CountHKALocusDataSilentSites() { CountCodingClasses(true); }
void CountHKALocusDataSynonymousSites() { CountCodingClasses(false); }

void CountHKASegregatingAndDivergence() {
  try {
    switch (AnalysisOptionA) {
      case 1: CountHKALocusDataSilentSites(); break;
      case 2: CountHKALocusDataSynonymousSites(); break;
      default: CountAllSubstitutions(); break;
    }
    // Testing L alone is enough, since the counting functions store the same number of sites in L
    // and M.
    if (HkaPolymorphismSiteCount[1] == 0 || HkaPolymorphismSiteCount[2] == 0) AuxResultCount = 1;
  } catch (const std::exception&) {
    Warn("Error computing (S and D) in HKA test.");
    AnalysisFailed = 1;
  }
}

// The sign refers to the square root, not to the size of the result: for -2, 1, 3 the root of the
// discriminant is 5, this function gives (5 - 1) / -4 = -1 and QuadraticRootMinus gives 1.5. A
// returned -1 can thus be a real root or mean that there is none; SolveHKAEquations can ignore the
// difference because it takes only positive roots.
double QuadraticRootPlus(double a, double b, double c) {
  if (a != 0) {
    const double bb = b * b;
    const double ac4 = 4 * a * c;
    if (ac4 > bb) return -1;
    return (std::sqrt(bb - ac4) - b) / (2 * a);
  }
  if (b != 0) return -c / b;
  return 0;
}

double QuadraticRootMinus(double a, double b, double c) {
  if (a != 0) {
    const double bb = b * b;
    const double ac4 = 4 * a * c;
    if (ac4 > bb) return -1;
    return (-b - std::sqrt(bb - ac4)) / (2 * a);
  }
  // The linear case gives the same value as in QuadraticRootPlus, which lets the solver recognise
  // the pair as one candidate.
  if (b != 0) return -c / b;
  return 0;
}

// A last significant decimal at place 4 gives the text "2E-3", so 0.002. At place 1 or below the
// result is 0, which callers read as no zeroing.
double HkaRoundingTolerance(double reference) {
  const std::int16_t d = GetLastSignificantDecimal(CStr(reference));
  if (d <= 1) return 0;
  const double tolerance = Val("2E-" + CStr(static_cast<int>(d - 1)));
  return tolerance < 1 ? tolerance : 0;
}

// HkaTheta and HkaDivergenceTime must already hold this solution. Each locus adds two terms, the
// squared deviation of S and that of D, each over its variance; S = 5 against an expected 2 with
// variance 3.5 adds 9 / 3.5 = 2.57.
double ComputeHKAChiSquare(double a1, double a2, double b1, double b2, std::int16_t solution) {
  HkaHarmonicA[1] = a1;
  HkaHarmonicA[2] = a2;
  HkaHarmonicB[1] = b1;
  HkaHarmonicB[2] = b2;
  const double t = HkaDivergenceTime[solution];
  double x = 0;
  for (std::int16_t k = 1; k <= HkaLocusCount; ++k) {
    const LocusModel e = ModelOf(HkaInheritanceFactor[k], HkaHarmonicA[k], HkaHarmonicB[k], HkaTheta(solution, k), t,
                                 HkaPolymorphismSiteCount[k], HkaDivergenceSiteCount[k]);
    const double ds = HkaSegregatingSites[k] - e.es, dd = HkaDivergence[k] - e.ed;
    x += Divide(ds * ds, e.vs) + Divide(dd * dd, e.vd);
  }
  return x;
}

// Fits three totals: S over both loci, D over both loci, and S + D of locus 1. Eliminating theta 2
// and T leaves a quadratic in theta 1, whose positive roots are the candidates. With S = 2, D = 8,
// L = M = 100, f = 1 and n = 2 at both loci, the coefficients are 0, -20 and 0.4, so theta 1 =
// 0.02, theta 2 = 0.02 and T = 3.
void SolveHKAEquations(std::int16_t mode) {
  if (mode != 1) return;
  try {
    const double s1 = HkaSegregatingSites[1], s2 = HkaSegregatingSites[2];
    const double l1 = HkaPolymorphismSiteCount[1], l2 = HkaPolymorphismSiteCount[2];
    const double d1 = HkaDivergence[1], d2 = HkaDivergence[2];
    const double m1 = HkaDivergenceSiteCount[1], m2 = HkaDivergenceSiteCount[2];
    const double f1 = HkaInheritanceFactor[1], f2 = HkaInheritanceFactor[2];
    double b1 = 0, b2 = 0;
    const double a1 = ComputeHarmonicA1Double(HkaSampleSize[1]);
    const double a2 = ComputeHarmonicA1Double(HkaSampleSize[2]);
    (void)ComputeHarmonicSumsFractional(HkaSampleSize[1], b1);
    (void)ComputeHarmonicSumsFractional(HkaSampleSize[2], b2);

    // Cleared before the early returns below, so that a run without a solution does not keep the
    // count of the previous one.
    HkaSolutionCount = 0;
    // A conserved locus (no polymorphism and no divergence) has theta 0 there: its variances
    // vanish and the equations have no admissible solution.
    if (s1 + d1 == 0 || s2 + d2 == 0) return;

    // k1 and locus2 are the expected S of each locus per unit of theta.
    const double k1 = a1 * l1 * f1;
    const double locus2 = a2 * l2 * f2;
    // These four shorten the elimination: M2 x theta 2 = p - q x theta 1, and f2 + T = r / theta 1
    // + g. Their product is the expected divergence of locus 2.
    const double p = Divide((s1 + s2) * m2, locus2);
    const double q = Divide(k1 * m2, locus2);
    const double r = Divide(s1 + d1, m1);
    const double g = Divide((f2 - f1) * m1 - k1, m1);
    // The total of D, multiplied by theta 1 to clear the fraction, gives these coefficients; the
    // expected divergence of locus 1 enters as S1 + D1 - k1 x theta 1.
    double qa = -(g * q + k1);
    double qb = g * p - r * q - (d1 + d2) + (s1 + d1);
    const double qc = r * p;
    // Rounding noise: in data mode A is 0 in exact arithmetic.
    const double tol_a = HkaRoundingTolerance(k1);
    if (tol_a > 0 && std::fabs(qa) < tol_a) qa = 0;
    const double tol_b = HkaRoundingTolerance(g * p);
    if (tol_b > 0 && std::fabs(qb) < tol_b) qb = 0;

    const double r1 = QuadraticRootPlus(qa, qb, qc);
    const double r2 = QuadraticRootMinus(qa, qb, qc);
    // The negated form also refuses a root that is not a number, which a plain "<= 0" would let
    // through.
    if (!(r1 > 0) && !(r2 > 0)) return;

    const double candidates[2] = {r1, r2};
    for (int c = 0; c < 2; ++c) {
      // A double root or the linear case yields the same value twice and must count as one
      // solution.
      if (c == 1 && r2 == r1) break;
      const double theta1 = candidates[c];
      if (!(theta1 > 0)) continue;
      const double theta2 = Divide(s1 + s2 - k1 * theta1, locus2);
      if (!(theta2 >= 0)) continue;
      // T follows from S + D of locus 1; theta 1 is already known to be positive, so the divisor
      // vanishes only with M1.
      const double t = Divide(s1 + d1 - k1 * theta1, m1 * theta1) - f1;
      // Every variance of the model must be positive for the X-square.
      const double thetas[2] = {theta1, theta2};
      const double as[2] = {a1, a2}, bs[2] = {b1, b2}, fs[2] = {f1, f2}, ls[2] = {l1, l2}, ms[2] = {m1, m2};
      bool positive = true;
      for (int k = 0; k < 2; ++k) {
        const LocusModel e = ModelOf(fs[k], as[k], bs[k], thetas[k], t, ls[k], ms[k]);
        // A theta 2 of exactly 0 passes the test above but gives locus 2 zero variances, so the
        // candidate is dropped here.
        if (!(e.vs > 0) || !(e.vd > 0)) positive = false;
      }
      if (!positive) continue;
      // Solutions are packed from slot 1: when the first root is refused, the second becomes
      // solution 1.
      const std::int16_t slot = static_cast<std::int16_t>(HkaSolutionCount + 1);
      HkaTheta(slot, 1) = theta1;
      HkaTheta(slot, 2) = theta2;
      HkaDivergenceTime[slot] = t;
      HkaSolutionCount = slot;
    }
    // Runs after the thetas and times are stored, because ComputeHKAChiSquare reads them from the
    // shared state. The harmonic sums are stored by the same call, so without a solution this
    // function leaves them as they were.
    for (std::int16_t s = 1; s <= HkaSolutionCount; ++s) HkaChiSquare[s] = ComputeHKAChiSquare(a1, a2, b1, b2, s);
  } catch (const std::exception&) {
    Warn("Error solving HKA equations.");
    AnalysisFailed = 1;
  }
}

}  // namespace velmo
