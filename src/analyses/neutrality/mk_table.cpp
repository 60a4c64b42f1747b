/*
 * Turns the four counts of a McDonald and Kreitman table into report text: the counts, the
 * neutrality index, Fisher's exact test and three G values. Zero counts decide how far the text
 * goes; the formatter returns early with a notice and keeps what it has written so far. The
 * reporting wrapper stores the finished text in MkTableText and turns an exception into the
 * failure flag and a message.
 */
#include "analyses/neutrality/mk_table.hpp"

#include <exception>

#include "analyses/neutrality/mk_state.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "data/data_model.hpp"
#include "stats/chi_square_tail.hpp"
#include "stats/fisher_exact.hpp"
#include "stats/log_factorial.hpp"
#include "stats/marks.hpp"
#include "stats/tables_2x2.hpp"

namespace velmo {
namespace {

std::string Count4(std::int32_t n) { return FormatText(CStr(static_cast<long long>(n)), "@@@@"); }

// One degree of freedom, as for a 2 x 2 table.
float UpperTail(float x) { return static_cast<float>(ComputeChiSquareUpperTail(static_cast<double>(x), 1)); }

std::string PValue(float p) { return Format(static_cast<double>(p), "0.00000") + FormatPValueStars(p); }

}  // namespace

std::string FormatMcDonaldKreitmanTable(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, bool silent) {
  using ll = long long;
  // Summed in 64 bits, since four 32-bit counts can exceed the 32-bit range; the factorial table
  // must reach this total for Fisher's test.
  const ll n = ll{a} + b + c + d;
  float pf = 0;
  if (n > 0) {
    BuildLogFactorialTable(static_cast<std::int32_t>(CheckInt32(n)));
    double one_tailed = 0;
    pf = ComputeFisherExactTest2x2(a, b, c, d, one_tailed);
    BuildLogFactorialTable(1);
  }
  (void)RaiseGauge(95);

  const std::string& nl = NewLine;
  std::string t;
  t.reserve(1024);
  t += nl + (silent ? " Silent Substitutions: " : " Synonymous Substitutions: ");
  t += nl + "     Fixed differences between species: " + Count4(c) + "   Polymorphic sites: " + Count4(d);
  t += nl + " Nonsynonymous Substitutions: ";
  t += nl + "     Fixed differences between species: " + Count4(a) + "   Polymorphic sites: " + Count4(b);
  // NI is (Pn/Ps)/(Dn/Ds), which is bc/ad. Dn 7, Pn 2, Ds 17 and Ps 42 give 34/294, shown as
  // 0.116. A zero Dn or Ps leaves the line out.
  const ll ad = ll{a} * d, bc = ll{b} * c;
  if (ad != 0) t += nl + nl + " Neutrality Index, NI: " + Format(Divide(static_cast<double>(bc), static_cast<double>(ad)), "0.000");
  // The four sums are the table's margins; with one of them empty the text ends without a P-value.
  if (ll{d} + b == 0 || ll{a} + c == 0 || ll{a} + b == 0 || ll{d} + c == 0) {
    t += nl + nl + " The contingency table can not be computed";
    return t;
  }
  t += nl + nl + " Fisher's exact test. P-value (two tailed): " + Format(static_cast<double>(pf), "0.000000") +
       FormatPValueStars(pf);
  (void)RaiseGauge(97);
  // One zero cell still allows Fisher's test, but G takes the logarithm of the counts.
  if (a == 0 || b == 0 || c == 0 || d == 0) {
    t += nl + nl + " The G test can not be performed";
    return t;
  }
  float gw = 0;
  const float g = ComputeGTestWilliams2x2(a, b, c, d, gw);
  t += nl + nl + " G test. G value: " + Format(static_cast<double>(g), "0.000") + "      P-value: " + PValue(UpperTail(g));
  t += nl + " G value with Williams' correction: " + Format(static_cast<double>(gw), "0.000") + nl +
       "      P-value: " + PValue(UpperTail(gw));
  const float gy = ComputeGTestYates2x2(a, b, c, d);
  t += nl + " G value with Yates' correction: " + Format(static_cast<double>(gy), "0.000") + nl +
       "      P-value: " + PValue(UpperTail(gy));
  t += nl + nl + " * 0.01<P<0.05;  ** 0.001<P<0.01;  *** P<0.001";
  return t;
}

void ReportMcDonaldKreitmanTable(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, bool silent) {
  try {
    std::string text = FormatMcDonaldKreitmanTable(a, b, c, d, silent);
    MkTableText = std::move(text);
    (void)RaiseGauge(100);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error computing the McDonald and Kreitman test.", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

}  // namespace velmo
