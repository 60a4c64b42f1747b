/*
 * Computes Tajima's D from the results the polymorphism summary left in shared state and appends
 * the test to the report. The constants and the formula for D are separate functions, so the
 * sliding windows can reuse them with their own k and S.
 */
#include "analyses/polymorphism/tajima_test.hpp"

#include <string>

#include "analyses/polymorphism/summary.hpp"
#include "analyses/polymorphism/tajima_critical.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "shell/result_output.hpp"
#include "stats/numeric.hpp"

namespace velmo {

// The harmonic call returns a1 and fills a2, so it precedes the rest. For n = 10, b1 = 11 / 27 =
// 0.4074 and b2 = 226 / 810 = 0.2790; with n = 1 both divisors would be 0.
TajimaConstants ComputeTajimaConstants(long n) {
  TajimaConstants c;
  c.a1 = ComputeHarmonicSumsFractional(static_cast<double>(n), c.a2);
  const double nd = static_cast<double>(n);
  const double b1 = Divide(nd + 1, 3 * nd - 3);
  const double b2 = Divide(2 * (nd * nd + nd + 3), 9 * nd * (nd - 1));
  const double c1 = b1 - Divide(1, c.a1);
  const double c2 = b2 - Divide(nd + 2, c.a1 * nd) + Divide(c.a2, c.a1 * c.a1);
  c.e1 = Divide(c1, c.a1);
  c.e2 = Divide(c2, c.a1 * c.a1 + c.a2);
  return c;
}

// Compares k with S / a1 and scales by the standard deviation. With a1 = 2.829, e1 = 0.01906, e2 =
// 0.00495, k = 3.889 and s = 16: (3.889 - 5.656) / 1.222 = -1.446.
double TajimaD(const TajimaConstants& c, double k, double s) {
  return Divide(k - Divide(s, c.a1), Sqr(c.e1 * s + c.e2 * s * (s - 1)));
}

void WriteTajimaTest(bool total_mutations) {
  try {
    if (total_mutations) RegionPolymorphicSites = CLng(MutationCountEta);
    const double s = RegionPolymorphicSites;
    // No variation is a normal outcome: the run gets a message, and AnalysisFailed stays as it
    // was.
    if (RegionPolymorphicSites == 0) {
      MsgBox("Input data file: " + DataFileShortName + kCr + kCr + "No polymorphisms in the data" + kCr +
                 "Can't compute Tajima's test",
             MsgButtons::OK, MsgIcon::Information);
      return;
    }
    const TajimaConstants c = ComputeTajimaConstants(Set1SequenceCount);
    // k is the plain diversity sum per sequence, not divided by the net sites.
    const double k = RegionDiversitySum;
    const double d = TajimaD(c, k, s);
    const std::string text = SignificanceCodeToText(TajimaDSignificanceMark(d));
    const double theta = Divide(s, c.a1);
    const double theta_site = NetSites < 1 ? 0.0 : Divide(theta, NetSites);
    const std::string& nl = NewLine;
    std::string t = nl + nl + " Average number of nucleotide differences, k: " + Format(k, "0.00000") + nl;
    t += "    Nucleotide diversity, Pi: " + Format(NucleotideDiversityPi, "0.00000") + nl;
    t += (total_mutations ? " Theta (per sequence) from Eta: " : " Theta (per sequence) from S, Theta-W: ") +
         Format(theta, "0.00000") + nl;
    t += (total_mutations ? "    Theta (per site) from Eta: " : "    Theta (per site) from S, Theta-W: ") +
         Format(theta_site, "0.00000") + nl;
    t += nl + " Tajima's D: " + Format(d, "0.00000") + "     Statistical significance: " + text;
    t += nl + nl +
         (total_mutations ? " Calculation using the total number of mutations"
                          : " Calculation using the total number of segregating sites");
    // Appended in one piece at the end, so an exception above leaves the report without a
    // half-written test.
    AppendOutputText(t);
  } catch (const std::exception&) {
    MsgBox("Error computing Tajima's Test : ", MsgButtons::OK, MsgIcon::Exclamation);
    AnalysisFailed = 1;
  }
}

}  // namespace velmo
