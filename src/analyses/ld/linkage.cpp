#include "analyses/ld/linkage.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <unordered_map>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/output_file.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "shell/enabling.hpp"
#include "shell/large_tables.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/set_counters.hpp"
#include "stats/chi_square_tail.hpp"
#include "stats/fisher_exact.hpp"
#include "stats/log_factorial.hpp"
#include "stats/marks.hpp"

namespace velmo {

LdHooks ld_hooks;

namespace {

constexpr std::int32_t kMaxGridPairs = 16290;
constexpr long kSiteWidth = 950, kValueWidth = 780, kFisherWidth = 1100, kChiWidth = 1600;  // twips

// The tests' decisions of one 2 x 2 table: they depend on the four counts only.
struct TableTests {
  float p = 0;
  float chi = 0;
  bool chi_bonferroni = false;
};

// The entering sites packed once: one bit per sequence, set where the cell is the site's minor
// nucleotide. Every cell of a class-1 or class-2 site is one of its two nucleotides, so the four
// haplotype counts of a pair follow from the minor counts and one popcount.
class PackedSites {
 public:
  PackedSites(const std::vector<std::int32_t>& sites, std::int32_t n)
      : words_((static_cast<std::size_t>(n) + 63) / 64), bits_(sites.size() * words_, 0), minor_(sites.size(), 0) {
    for (std::size_t k = 0; k < sites.size(); ++k) {
      const char* cells = Set1Matrix.Site(sites[k]);
      const char minor = SiteVariantPair(sites[k])[1];
      std::uint64_t* row = &bits_[k * words_];
      std::int32_t m = 0;
      for (std::int32_t q = 1; q <= n; ++q)
        if (cells[q] == minor) {
          row[static_cast<std::size_t>(q - 1) / 64] |= std::uint64_t{1} << ((q - 1) % 64);
          ++m;
        }
      minor_[k] = m;
    }
  }
  [[nodiscard]] std::int32_t Minor(std::size_t k) const { return minor_[k]; }
  [[nodiscard]] std::int32_t Both(std::size_t a, std::size_t b) const {
    const std::uint64_t* x = &bits_[a * words_];
    const std::uint64_t* y = &bits_[b * words_];
    std::int32_t c = 0;
    for (std::size_t w = 0; w < words_; ++w) c += std::popcount(x[w] & y[w]);
    return c;
  }

 private:
  std::size_t words_;
  std::vector<std::uint64_t> bits_;
  std::vector<std::int32_t> minor_;
};

std::string DataFileCaption() { return MainMenu().Caption("cambio(0)"); }

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, "Velmo"); }

// Ends a run that cannot go on: the table file abandoned, the output windows closed.
void EndFailedRun(std::int16_t& file) {
  if (file != 0) AbandonOutputFile(file);
  file = 0;
  AnalysisFailed = 1;
  LargeOutputDeclined = 1;
  CloseOutputWindows();
}

struct Run {
  std::vector<std::int32_t> sites;  // the entering sites, ascending
  std::int32_t n = 0;
};

void Compute(std::int16_t& file, bool& log_table_built) {
  const std::int16_t tests = AnalysisOptionA;
  const bool fisher = tests == 1 || tests == 3;
  const bool chi = tests == 2 || tests == 3;
  LdSignificantFisher = LdSignificantChiSquare = LdSignificantFisherBonferroni = LdSignificantChiSquareBonferroni = 0;
  PairwiseOutputMode = LargeOutputDeclined = LargeOutputFileFailed = 0;
  LdSitesAnalyzed = 0;
  LdMultiStateSitesSkipped = 0;
  PairwiseComparisonCount = 0;

  // Site scan: count first, so that a count out of range is refused before any allocation.
  std::int32_t s_count = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    if (c == 2 || (c == 1 && AnalysisOptionB == 0)) ++s_count;
    if (c == 3 || c == 4) LdMultiStateSitesSkipped = 1;
  }
  LdSitesAnalyzed = s_count;
  PairwiseComparisonCount = CheckInt32(static_cast<long long>(s_count) * (s_count - 1)) / 2;
  const std::int32_t n = Set1SequenceCount;
  const std::int32_t n2 = CheckInt32(static_cast<long long>(n) * n);
  const std::int32_t pairs = PairwiseComparisonCount;

  // Destination of the table.
  if (pairs > kMaxGridPairs) {
    PairwiseOutputMode = 1;
    AskSaveLargeLDOutput(static_cast<float>(pairs));
    if (LargeOutputDeclined == 1) {
      LargeOutputDeclined = 0;
      PairwiseOutputMode = 2;
    } else {
      OpenLDPairwiseFile(file);
      if (LargeOutputFileFailed == 1) return;
    }
  }
  if (pairs == 0) {
    ShowNoPairwiseComparisonsMessage();
    NoPairwiseComparisons = 1;
    return;
  }
  SetGaugePercent(0);
  host().SetStatusText(host().StatusText().empty() ? "Computing Linkage Disequilibrium..."
                                                   : "Computing Linkage Disequilibrium... (2/2)");
  NoPairwiseComparisons = 0;
  const bool grid = PairwiseOutputMode == 0;

  // The structures the data size fixes, allocated up front.
  if (ld_hooks.before_allocation) ld_hooks.before_allocation();
  Run run;
  run.n = n;
  run.sites.reserve(static_cast<std::size_t>(s_count));
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    if (c == 2 || (c == 1 && AnalysisOptionB == 0)) run.sites.push_back(s);
  }
  const PackedSites packed(run.sites, n);
  // Gapped sequences at class-5 sites, as exact prefix sums over the region.
  std::vector<double> gaps(static_cast<std::size_t>(RegionEnd - RegionStart + 2), 0.0);
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::size_t k = static_cast<std::size_t>(s - RegionStart);
    gaps[k + 1] = gaps[k] + (SiteClassSet1(s) == 5 ? SiteDiversitySet1(s) : 0.0);
  }
  ResultGrid table;
  if (grid) {
    GraphData.ReDim(7, pairs);
    LdSignificantFlags.ReDim(pairs);
    const long rows = pairs >= MinGridRows ? pairs + 1 : MinGridRows;
    const long cols = tests == 0 ? 6 : (tests == 3 ? 8 : 7);
    table.Resize(rows, cols);
    table.fixed_cols = 2;
    table.row_height = 225;
    table.scroll_bars = pairs >= MinGridRows ? 2 : 0;
    // Column widths that show every cell whole in the grid's font: six characters for D, D' and R,
    // nine for Fisher's P with its mark and letter, and up to thirteen for a chi-square (which
    // reaches N, up to 32767, with its mark and letter); the grid is 370 twips wider than its columns.
    table.width = 3 * kSiteWidth + 3 * kValueWidth + 370 + (fisher ? kFisherWidth : 0) + (chi ? kChiWidth : 0);
    const char* headers[] = {"Site1", "Site2", "Dist", "D", "D'", "R"};
    for (long c = 0; c < 6; ++c) {
      table.Cell(0, c) = headers[c];
      table.col_widths[static_cast<std::size_t>(c)] = c < 3 ? kSiteWidth : kValueWidth;
      table.fixed_alignment[static_cast<std::size_t>(c)] = 3;
      table.col_alignment[static_cast<std::size_t>(c)] = c < 3 ? 3 : 1;
    }
    long c = 6;
    if (fisher) {
      table.Cell(0, c) = "Fisher";
      table.col_widths[static_cast<std::size_t>(c)] = kFisherWidth;
      table.fixed_alignment[static_cast<std::size_t>(c)] = 3;
      table.col_alignment[static_cast<std::size_t>(c)] = 1;
      ++c;
    }
    if (chi) {
      table.Cell(0, c) = "Chi-sq";
      table.col_widths[static_cast<std::size_t>(c)] = kChiWidth;
      table.fixed_alignment[static_cast<std::size_t>(c)] = 3;
      table.col_alignment[static_cast<std::size_t>(c)] = 1;
    }
  }
  LdRegressionCoefficients.ReDim(4, 1);

  double alpha_b = 0;
  if (fisher) {
    BuildLogFactorialTable(n);
    log_table_built = true;
  }
  if (tests != 0) alpha_b = LdBonferroniLevel(pairs);
  const float alpha_b_single = static_cast<float>(alpha_b);
  std::unordered_map<std::uint64_t, TableTests> decided;

  double sum_r2 = 0;  // in double: a single-precision sum loses small terms once it is large
  float sum_adjacent_r2 = 0;
  std::int32_t congruent = 0;
  std::int32_t runs = 0;
  bool in_run = false;
  LdRegressionSums regression;
  std::string row;
  std::int32_t p = 1;
  const std::size_t count = run.sites.size();
  for (std::size_t a = 0; a + 1 < count; ++a) {
    const std::int32_t i = run.sites[a];
    const std::int32_t m_i = packed.Minor(a);
    for (std::size_t b = a + 1; b < count; ++b) {
      const std::int32_t j = run.sites[b];
      const std::int32_t m_j = packed.Minor(b);
      const std::int32_t nab = packed.Both(a, b);
      const std::int32_t naB = m_i - nab;
      const std::int32_t nAb = m_j - nab;
      const std::int32_t nAB = n - m_i - m_j + nab;
      const std::int32_t diff = CheckInt32(static_cast<long long>(nAB) * nab - static_cast<long long>(nAb) * naB);
      const float d = static_cast<float>(static_cast<double>(diff) / n2);
      const double pA = static_cast<double>(nAB + nAb) / n, pa = static_cast<double>(naB + nab) / n;
      const double pB = static_cast<double>(nAB + naB) / n, pb = static_cast<double>(nAb + nab) / n;
      const float r = static_cast<float>(d / std::sqrt(pA * pa * pB * pb));
      const float r2 = r * r;
      sum_r2 += r2;
      const double d_max = d <= 0 ? std::min(pA * pB, pa * pb) : std::min(pA * pb, pa * pB);
      // Complete disequilibrium (a haplotype of the sign's two absent) is |D'| = 1 exactly: D in
      // single precision would otherwise leave D / Dmax an ulp off 1, and such pairs would enter
      // the fit that leaves complete disequilibrium out.
      const bool complete = d > 0 ? (nAb == 0 || naB == 0) : d < 0 && (nAB == 0 || nab == 0);
      const float d_prime = complete ? (d > 0 ? 1.0f : -1.0f) : static_cast<float>(d / d_max);
      const std::size_t gi = static_cast<std::size_t>(i - RegionStart), gj = static_cast<std::size_t>(j - RegionStart);
      const double gapped = gaps[gj + 1] - gaps[gi];
      const std::int32_t distance = CLng(static_cast<double>(j - i) - gapped / n);

      TableTests t;
      if (tests != 0) {
        const std::uint64_t key = (static_cast<std::uint64_t>(m_i) << 42) | (static_cast<std::uint64_t>(m_j) << 21) |
                                  static_cast<std::uint64_t>(nab);
        auto found = decided.find(key);
        if (found != decided.end()) {
          t = found->second;
        } else {
          if (fisher) {
            double one_tailed = 0;
            t.p = ld_hooks.fisher ? ld_hooks.fisher(nAB, nAb, naB, nab, one_tailed)
                                  : ComputeFisherExactTest2x2(nAB, nAb, naB, nab, one_tailed);
            if (AnalysisFailed == 1) return;  // its message is shown; one box, not one per pair
          }
          if (chi) {
            const double num = static_cast<double>(n) * static_cast<double>(diff) * static_cast<double>(diff);
            const double den = static_cast<double>(naB + nab) * static_cast<double>(nAB + nAb) *
                               static_cast<double>(nAB + naB) * static_cast<double>(nAb + nab);
            t.chi = static_cast<float>(num / den);
            t.chi_bonferroni = IsChiSquareBonferroniSignificant(t.chi, alpha_b);
          }
          decided.emplace(key, t);
        }
      }
      regression.Add(distance / 1000.0, std::fabs(static_cast<double>(d)), std::fabs(static_cast<double>(d_prime)),
                     static_cast<double>(r2));

      bool significant = false;
      bool fisher_b = false;
      if (fisher) {
        if (t.p < 0.05f) {
          ++LdSignificantFisher;
          significant = true;
        }
        if (t.p < alpha_b_single) {
          fisher_b = true;
          ++LdSignificantFisherBonferroni;
        }
      }
      if (chi) {
        if (t.chi > 3.84145f) {
          ++LdSignificantChiSquare;
          significant = true;
        }
        if (t.chi_bonferroni) ++LdSignificantChiSquareBonferroni;
      }

      if (PairwiseOutputMode != 2) {
        const std::string f0 = FormatText(CStr(i), "@@@@@"), f1 = FormatText(CStr(j), "@@@@@"),
                          f2 = FormatText(CStr(distance), "@@@@@"), f3 = FormatLdValueCell(d),
                          f4 = FormatLdValueCell(d_prime), f5 = FormatLdValueCell(r);
        if (grid) {
          std::vector<std::string>& cells = table.cells[static_cast<std::size_t>(p)];
          cells[0] = f0, cells[1] = f1, cells[2] = f2, cells[3] = f3, cells[4] = f4, cells[5] = f5;
          std::size_t c = 6;
          if (fisher) cells[c++] = FormatLdFisherCell(t.p, fisher_b);
          if (chi) cells[c] = FormatLdChiSquareCell(t.chi, t.chi_bonferroni);
          GraphData(1, p) = static_cast<float>(distance);
          GraphData(2, p) = d;
          GraphData(3, p) = d_prime;
          GraphData(4, p) = r;
          GraphData(5, p) = r2;
          GraphData(6, p) = std::fabs(d);
          GraphData(7, p) = std::fabs(d_prime);
          LdSignificantFlags(p) = significant ? 1 : 0;
        } else {
          row.clear();
          for (const std::string* f : {&f0, &f1, &f2, &f3, &f4}) {
            row += *f;
            row += "  ";
          }
          row += f5;
          if (fisher) {
            row += "  ";
            row += FormatLdFisherCell(t.p, fisher_b);
          }
          if (chi) {
            row += "  ";
            row += FormatLdChiSquareCell(t.chi, t.chi_bonferroni);
          }
          row += "\r\n";
          PrintToFile(file, row);
        }
      }
      RaiseGauge(static_cast<int>(100LL * p / pairs));
      ++p;
      if (b == a + 1) {
        sum_adjacent_r2 += r2;
        if (CountTwoSiteHaplotypes(i, j) == 2) {
          ++congruent;
          in_run = true;
        } else if (in_run) {
          in_run = false;
          ++runs;
        }
      }
    }
  }
  if (in_run) ++runs;
  OutputHasGrid = 1;
  if (fisher) {
    BuildLogFactorialTable(1);
    log_table_built = false;
  }

  const std::int32_t s = s_count;
  const float zns = static_cast<float>(sum_r2 / pairs);
  const float za = static_cast<float>(static_cast<double>(sum_adjacent_r2) / (s - 1));
  const float zz = za - zns;
  const float wall_b = static_cast<float>(static_cast<double>(congruent) / (s - 1));
  const float wall_q = static_cast<float>(static_cast<double>(runs + congruent) / s);
  std::string block = " Value of ZnS (Kelly 1997): " + Format(zns, "0.0000") + NewLine +
                      " Value of Za (Tarsel et al. 2001): " + Format(za, "0.0000") + NewLine +
                      " Value of ZZ (Tarsel et al. 2001): " + Format(zz, "0.0000") + NewLine +
                      " Value of Wall's B: " + Format(wall_b, "0.0000") + NewLine +
                      " Value of Wall's Q: " + Format(wall_q, "0.0000") + NewLine + NewLine;
  if (tests > 0)
    block += " Table.   * 0.01<P<0.05;  ** 0.001<P<0.01;  *** P<0.001" + NewLine +
             "     B, significant by the Bonferroni procedure" + NewLine + NewLine;
  block += FormatLdRegressionOnDistance(regression);
  if (AnalysisFailed == 1) return;  // the regression failed and showed its message
  if (grid) {
    result_output().SetGrid(table);
    RefreshOpenWindows();
  }
  result_output().SetText(block);
  if (grid) {
    GraphPointCount = p - 1;
    SetToolbarState(57);
    GraphKind = 3;
  }
}

std::string RegressionLine(const char* label, const LinearRegressionSums& sums, long row) {
  double a = 0, t = 0;
  const double b = ComputeLinearRegression(sums, a, t);
  LdRegressionCoefficients(row, 0) = a;
  LdRegressionCoefficients(row, 1) = b;
  return std::string(label) + Format(a, "0.0000") + (b >= 0 ? " + " + Format(b, "0.0000") : " - " + Format(-b, "0.0000")) +
         "X" + "   (" + CStr(static_cast<long long>(sums.n)) + " points)" + NewLine;
}

}  // namespace

void FindSiteVariantPairs() {
  const std::int32_t n = Set1SequenceCount;
  for (std::int32_t s = 1; s <= NumSites; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    if (c == 1 || c == 2) {
      const char* cells = Set1Matrix.Site(s);
      const char first = cells[1];
      char other = first;
      std::int32_t same = 1;
      for (std::int32_t q = 2; q <= n; ++q) {
        if (cells[q] != first)
          other = cells[q];
        else
          ++same;
      }
      const char pair[2] = {same < n / 2.0 ? other : first, same < n / 2.0 ? first : other};
      SiteVariantPair(s) = std::string_view(pair, 2);
    }
    RaiseGauge(static_cast<int>(100LL * s / NumSites));
  }
}

float ChiSquareCriticalForAlpha(double alpha, float& lower) {
  struct Row {
    double below;
    float upper, lower;
  };
  static constexpr Row kRows[] = {{3.29705e-9, 36.0f, 35.0f}, {5.733e-7, 35.0f, 25.0f}, {3.738e-5, 25.0f, 17.0f},
                                  {0.001, 17.0f, 10.828f},     {0.005, 10.828f, 7.879f}, {0.01, 7.879f, 6.635f},
                                  {0.025, 6.635f, 5.024f},     {0.05, 5.024f, 3.841f}};
  for (const Row& r : kRows)
    if (alpha < r.below) {
      lower = r.lower;
      return r.upper;
    }
  lower = 3.841f;
  return 3.841f;
}

double LdBonferroniLevel(std::int32_t pairs) { return 1 - std::pow(0.95, 1.0 / pairs); }

bool IsChiSquareBonferroniSignificant(float x, double alpha_b) {
  float lower = 0;
  const float upper = ChiSquareCriticalForAlpha(alpha_b, lower);
  if (x > 35.0f) return true;
  if (x < lower) return false;
  return x > upper || ComputeChiSquareUpperTail(static_cast<double>(x), 1) <= alpha_b;
}

void ComputeLinkageDisequilibrium(std::int16_t& file) {
  bool log_table_built = false;
  try {
    Compute(file, log_table_built);
    if (log_table_built) BuildLogFactorialTable(1);
  } catch (const std::exception& e) {
    if (log_table_built) BuildLogFactorialTable(1);
    if (ErrorNumberOf(e) == kErrOutOfMemory) {
      // Out of memory ends the run, not the program: nothing is lost beyond this run.
      if (file != 0) AbandonOutputFile(file);
      file = 0;
      MsgBox(Space(18) + "Out of memory" + kCr + kCr +
                 "There is insufficient memory to complete the calculation. Try to reduce the number of programs running",
             MsgButtons::OK, MsgIcon::Critical, "Velmo");
    } else if (PairwiseOutputMode == 1 && file != 0) {
      AbandonOutputFile(file);
      file = 0;
      Warn("Can't save the output on file: " + DataFilePath);
    } else {
      Warn("Input data file: " + DataFileCaption() + kCr + kCr + "Internal Error");
    }
    EndFailedRun(file);
  }
}

std::string FormatLdRegressionOnDistance(const LdRegressionSums& sums) {
  const long n = sums.d.n;
  if (n < 3) return {};
  std::string text = NewLine + " ===== Regression Equation:  Y = a + bX  (X measured in kb) =====" + NewLine + NewLine;
  text += RegressionLine("  |D| values:  Y = ", sums.d, 1);
  text += RegressionLine("  |D'| values:  Y = ", sums.d_prime, 2);
  if (sums.d_prime_partial.n >= 3) text += RegressionLine("  |D'|* values:  Y = ", sums.d_prime_partial, 3);
  text += RegressionLine("  r^2 values:  Y = ", sums.r2, 4);
  return text;
}

std::string FormatLdValueCell(float value) {
  std::string cell = Format(value, "0.000");
  if (cell.size() == 5) cell = Format(value, " 0.000");
  return cell;
}

std::string FormatLdFisherCell(float p, bool bonferroni) {
  const char* mark = p < 0.001f ? "***" : p < 0.01f ? "** " : p < 0.05f ? "*  " : "   ";
  return Format(p, "0.000") + mark + (bonferroni ? "B" : " ");
}

std::string FormatLdChiSquareCell(float chi_square, bool bonferroni) {
  return Format(chi_square, "0.000") + FormatChiSquareStars(chi_square) + (bonferroni ? "B" : "");
}

std::string FormatLdSignificanceBlock() {
  const auto lines = [](const char* test, std::int32_t significant, std::int32_t bonferroni) {
    return std::string(" Number of significant pairwise comparisons by ") + test + ": " +
           CStr(static_cast<long long>(significant)) + NewLine +
           "    Number of significant comparisons using the Bonferroni procedure: " +
           CStr(static_cast<long long>(bonferroni)) + NewLine;
  };
  switch (AnalysisOptionA) {
    case 1: return NewLine + lines("Fisher's exact test", LdSignificantFisher, LdSignificantFisherBonferroni);
    case 2: return NewLine + lines("chi-square test", LdSignificantChiSquare, LdSignificantChiSquareBonferroni);
    case 3:
      return NewLine + lines("Fisher's exact test", LdSignificantFisher, LdSignificantFisherBonferroni) +
             lines("chi-square test", LdSignificantChiSquare, LdSignificantChiSquareBonferroni);
    default: return {};
  }
}

std::string FormatLdSummaryHead(std::int32_t net_sites) {
  std::string head = FormatOutputHeader(net_sites);
  head += AnalysisOptionB == 1 ? NewLine + " Only Parsimony Informative Polymorphic sites were considered"
                               : NewLine + " All Polymorphic sites were considered";
  if (LdMultiStateSitesSkipped == 1) head += NewLine + " Sites segregating for three or four nucleotides were not considered";
  head += NewLine + NewLine + " Number of polymorphic sites analyzed: " + CStr(static_cast<long long>(LdSitesAnalyzed));
  head += NewLine + " Number of pairwise comparisons: " + CStr(static_cast<long long>(PairwiseComparisonCount)) + NewLine;
  head += FormatLdSignificanceBlock() + NewLine;
  return head;
}

static StateReset reset_ld_hooks([] { ld_hooks = {}; });

}  // namespace velmo
