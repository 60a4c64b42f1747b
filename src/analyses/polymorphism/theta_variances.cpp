/*
 * Derives theta, k and their variances from the values of the polymorphism summary and appends
 * them as one block. Every figure is computed before the text is built, and the text is appended
 * last. The summary must have run for the same region and sample.
 */
#include "analyses/polymorphism/theta_variances.hpp"

#include <string>

#include "analyses/polymorphism/summary.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "shell/result_output.hpp"
#include "shell/window_geometry.hpp"
#include "stats/numeric.hpp"

namespace velmo {

namespace {
std::string F5(double v) { return Format(v, "0.00000"); }
// Per-site variances are divided by the squared number of sites and need the extra decimals: 1.6 /
// 1000^2 prints as 0.0000016 here but as 0.00000 with F5.
std::string F7(double v) { return Format(v, "0.0000000"); }
std::string F3(double v) { return Format(v, "0.000"); }
}  // namespace

void WriteThetaAndKVariances(bool sliding_window) {
  try {
    // The sample size's coefficients are formed in double precision: 11n^2 - 7n + 6 passes the
    // 32-bit range long before the largest data set.
    const double n = Set1SequenceCount;
    const double l = NetSites;
    const double pi = NucleotideDiversityPi;
    const double s = SegregatingSiteCount;
    const double eta = MutationCountEta;
    double a2 = 0;
    const double a1 = ComputeHarmonicSumsFractional(Set1SequenceCount, a2);
    // Sum of 1 / (i j) over the pairs i < j: for n = 3, a1 = 1.5 and a2 = 1.25 give (2.25 - 1.25)
    // / 2 = 0.5.
    const double b = (a1 * a1 - a2) / 2;
    const double c_s = 4 * a1 / 3 - Divide(5 * b, 3 * a1);
    const double c_eta = 4 * a1 / 3 - Divide(7 * b, 3 * a1);
    // Turns the per-site Pi back into differences per sequence.
    const double k = l * pi;
    const double theta_w = Divide(s, a1);
    const double theta_s = Divide(theta_w, l);
    const float l_single = static_cast<float>(NetSites);
    // The square is rounded to single precision too: 5001 sites give 25010001, held as 25010000.
    // Floating point also keeps it clear of 32-bit integer overflow.
    const double l2 = static_cast<float>(l_single * l_single);
    const double vn = Divide(a1 * a1 * s + a2 * s * s, a1 * a1 * (a1 * a1 + a2));
    const double vf = Divide(s, a1 * a1);
    const double vn_site = Divide(vn, l2);
    const double vf_site = Divide(vf, l2);
    // Rescales theta from S to Eta: theta 0.02 with S = 10 and Eta = 12 becomes 0.024. Without
    // segregating sites the quotient is undefined, so 0 stands in.
    const double theta_eta = s >= 1 ? Divide(eta * theta_s, s) : 0.0;
    const double d = 11 * n * n - 7 * n + 6;
    // Stochastic and sampling variance must add up to the total v_n: the k terms give 3n^2 - 3n +
    // 2 + 6n - 2 = 3n(n + 1), the k^2 terms 2(n^2 + n + 3). A change to one formula has to keep
    // this sum.
    const double vst_n = Divide((3 * n * n - 3 * n + 2) * RegionDiversitySum + 2 * n * (n - 1) * k * k, d);
    const double vs_n = Divide((6 * n - 2) * k + 2 * (2 * n + 3) * k * k, d);
    const double v_n = Divide(3 * n * (n + 1) * k + 2 * (n * n + n + 3) * k * k, d);
    // The same rule holds under free recombination: for n = 10 and k = 3, 1 + 6 / 27 equals 33 /
    // 27 = 1.2222.
    const double vst_f = k / 3;
    const double vs_f = Divide(2 * k, 3 * (n - 1));
    const double v_f = Divide((n + 1) * k, 3 * (n - 1));
    // Corrects for repeated changes at a site, so the result exceeds Pi: 0.1 becomes 0.1 / 0.8667
    // = 0.1154. The divisor reaches 0 at Pi = 0.75.
    const double fs_pi = Divide(pi, 1 - 4 * pi / 3);
    const double fs_s = Divide(s / l, a1 - c_s * s / l);
    const double fs_eta = Divide(eta / l, a1 - c_eta * eta / l);

    const std::string& nl = NewLine;
    std::string t;
    t += nl + " Theta (per site) from Eta: " + F5(CheckFinite(theta_eta)) + nl;
    t += nl + " Theta (per site) from S, Theta-W: " + F5(theta_s) + nl;
    t += "    Variance of theta (no recombination): " + F7(vn_site) + nl;
    t += "       Standard deviation of theta (no recombination): " + F5(Sqr(vn_site)) + nl;
    t += "    Variance of theta (free recombination): " + F7(vf_site) + nl;
    t += "       Standard deviation of theta (free recombination): " + F5(Sqr(vf_site)) + nl;
    t += nl + " Finite Sites Model " + nl;
    t += "    Theta (per site) from Pi: " + F5(fs_pi) + nl;
    t += "    Theta (per site) from S: " + F5(fs_s) + nl;
    t += "    Theta (per site) from Eta: " + F5(fs_eta) + nl;
    t += nl + " Average number of nucleotide differences, k: " + F3(k) + nl;
    t += "    Stochastic variance of k (no recombination), Vst(k): " + F3(vst_n) + nl;
    t += "    Sampling variance of k (no recombination), Vs(k): " + F3(vs_n) + nl;
    t += "       Total variance of k (no recombination), V(k): " + F3(v_n) + nl;
    t += "    Stochastic variance of k (free recombination), Vst(k): " + F3(vst_f) + nl;
    t += "    Sampling variance of k (free recombination), Vs(k): " + F3(vs_f) + nl;
    t += "       Total variance of k (free recombination), V(k): " + F3(v_f) + nl;
    t += nl + " Theta (per sequence) from S, Theta-W: " + F3(theta_w) + nl;
    t += "    Variance of theta (no recombination): " + F3(vn) + nl;
    t += "    Variance of theta (free recombination): " + F3(vf) + nl;
    if (sliding_window) t += FormatSlidingWindowHeader();
    AppendOutputText(t);
  } catch (const std::exception&) {
    MsgBox("Error computing Tajima's Variances : ", MsgButtons::OK, MsgIcon::Exclamation);
    AnalysisFailed = 1;
  }
}

}  // namespace velmo
