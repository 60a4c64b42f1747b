/*
 * Builds the text report of one set over the selected region: variable sites, G+C content,
 * haplotype and nucleotide diversity, Tajima's and Fu and Li's statistics and, for smaller
 * samples, Fu's Fs. The counts taken first feed the later parts, and one choice between S and Eta
 * is carried through theta and the tests. The text grows in a string, with the text window serving
 * for a while as the place where the variance routine leaves its lines, and replaces the window's
 * content at the end.
 */
#include "analyses/neutrality/population_summary.hpp"

#include <exception>

#include "analyses/neutrality/fu_li_critical.hpp"
#include "analyses/neutrality/fu_li_tests.hpp"
#include "analyses/polymorphism/population_summary_statistics.hpp"
#include "analyses/polymorphism/pairwise.hpp"
#include "analyses/polymorphism/tajima_critical.hpp"
#include "analyses/polymorphism/tajima_test.hpp"
#include "coalescent/ewens_fu.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "stats/haplotypes.hpp"
#include "stats/region_scans.hpp"

namespace velmo {

// Counts singletons in the mode of UseSegregatingSites, so that they match the S or Eta used
// beside them in D* and F*.
std::int32_t CountRegionMutationsAndSingletons() {
  return CheckInt32(CountFuLiStarRegion().counts.EtaS(UseSegregatingSites == 1));
}

void WriteIntraspecificOverview() {
  try {
    const std::string& nl = NewLine;
    const std::int32_t n = AnalysisSampleSize;
    // Leaves k and S in the globals RegionDiversitySum and RegionPolymorphicSites; they are copied
    // at once, before later calls can change them.
    const std::int32_t ns = CountNetSitesAndDiversity(RegionStart, RegionEnd);
    const double k = RegionDiversitySum;
    const std::int32_t s = RegionPolymorphicSites;
    const double pi = ns != 0 ? k / ns : 0.0;
    NetSites = ns;
    // S plus the extra mutations of sites with more than two variants: 10 variable sites with 2
    // extra mutations give Eta = 12.
    const float eta = static_cast<float>(CountExtraMutationsAtMultiStateSites(RegionStart, RegionEnd) + s);
    const bool use_s = UseSegregatingSites != 0;
    // The one count behind theta, Tajima's D, D* and F*. Mixing S and Eta between them would make
    // the statistics inconsistent.
    const std::int32_t used = use_s ? s : static_cast<std::int32_t>(eta);

    std::string head = FormatOutputHeader(ns);
    head += nl + " Number of variable sites, S: " + CStr(s) + nl + " Total number of mutations, Eta: " + Format(eta, "0") + nl;

    ComputeRegionGCContent();
    head += nl + " ===================== G+C content ===================== ";
    // `j` selects the class of sites: 1 noncoding, 2 coding, 3 both together. A file without
    // coding regions gets the last alone.
    const auto gc_line = [&](const char* label, int j) {
      return nl + label + Format(OverviewGCContent[j], "0.000") + "    (" + Format(OverviewGCSiteCounts[j], "0.00") + " sites)";
    };
    if (FileCodingRegionsDefined[FileSlot()] >= 1) {
      head += gc_line(" G+C content at noncoding positions, G+Cn: ", 1);
      head += gc_line(" G+C content at coding positions, G+Cc: ", 2);
      head += gc_line(" G+C content -Total-, G+C: ", 3);
    } else {
      head += gc_line(" G+C content, G+C: ", 3);
    }

    std::int16_t h = 0;
    double variance = 0;
    // `h` is filled here and used again below for Fu's Fs and its probability lines.
    const double hd = ComputeHaplotypeDiversity(RegionStart, RegionEnd, h, variance);
    head += nl + nl + " ============ Haplotype/Nucleotide Diversity ============ ";
    head += nl + " Number of Haplotypes, h: " + CStr(h);
    head += nl + " Haplotype (gene) diversity, Hd: " + Format(hd, "0.000");
    head += nl + "    Variance of Haplotype diversity: " + Format(variance, "0.00000");
    head += nl + "       Standard Deviation of Haplotype diversity: " + Format(Sqr(variance), "0.000");
    head += nl + nl + " Nucleotide diversity (per site), Pi: " + Format(pi, "0.00000");

    // The sampling variance writes its lines into the (empty) window; they follow the Pi line.
    result_output().SetText("");
    // Without net sites the variance is skipped, and the text read back from the window is empty.
    if (ns != 0) {
      SetBusyIndicator(1);
      host().SetStatusText("Computing sampling Variance of Pi...");
      PairwisePass pass(false, ns);
      ComputePiSamplingVariance(pass);
    }
    std::string t = head + result_output().Text();

    const TajimaConstants c = ComputeTajimaConstants(n);
    double d = 0, d_star = 0, f_star = 0;
    std::string d_text, d_star_text, f_star_text;
    // These tests need four or more sequences and at least one mutation. Otherwise the values and
    // texts stay unset, and the branches below print a message instead of them.
    if (n > 3 && used > 0) {
      InitTajimaDCriticalTable();
      d = ComputeTajimaDValue(k, used, c);
      d_text = SignificanceCodeToText(TajimaDSignificanceMark(static_cast<float>(d)));
      InitFuLiCriticalTables();
      const std::int32_t singletons = CountRegionMutationsAndSingletons();
      const FuLiStarConstants fl = ComputeFuLiStarConstants(n);
      d_star = ComputeFuLiDStar(used, singletons, fl.a_n, fl.u_d, fl.v_d);
      f_star = ComputeFuLiFStar(k, used, singletons, fl.u_f, fl.v_f);
      d_star_text = DescribeSignificanceCode(GetFuLiDStarSignificance(d_star));
      f_star_text = DescribeSignificanceCode(GetFuLiFStarSignificance(f_star));
    }

    if (used < 1) {
      t += nl + nl + " No polymorphisms in the selected region !!!";
    } else {
      // Names Eta as the source only when it is in use and differs from S. With S = 10 and Eta =
      // 12 in mutation mode theta is 12 / a1 and labelled Eta; when both are 10 the label is S.
      const bool from_eta = s != static_cast<std::int32_t>(eta) && !use_s;
      const double theta = Divide(used, c.a1);
      t += nl + " Average number of nucleotide differences, k: " + Format(k, "0.00000") + nl;
      t += (from_eta ? " Theta (per sequence) from Eta: " : " Theta (per sequence) from S, Theta-W: ") +
           Format(theta, "0.00000") + nl;
      t += (from_eta ? " Theta (per site) from Eta: " : " Theta (per site) from S, Theta-W: ") +
           Format(ns < 1 ? 0.0 : Divide(theta, ns), "0.00000") + nl;
      t += nl + " ================== Neutrality Tests ================== ";
      if (n < 4) {
        t += nl + " Four or more sequences are need to compute Tajima's and Fu and Li's statistics" + nl;
      } else {
        t += nl + " Tajima's D: " + Format(d, "0.00000") + nl + "     Statistical significance: " + d_text;
        t += nl + " Fu and Li's D* test statistic: " + Format(d_star, "0.00000") + nl +
             "     Statistical significance: " + d_star_text;
        t += nl + " Fu and Li's F* test statistic: " + Format(f_star, "0.00000") + nl +
             "     Statistical significance: " + f_star_text;
      }
      // The limit of 500 sequences also keeps `n` within the 16-bit argument of ComputeFuFs.
      if (n <= 500 && k > 0) {
        double p_le = 0, p_eq = 0;
        const double fs = ComputeFuFs(static_cast<std::int16_t>(n), h, k, p_le, p_eq);
        // The two special results differ: a failure drops the whole block, while an undefined Fs
        // drops its own line and still prints Strobeck's S and the probability of h.
        if (fs != kFuFsFailed) {
          if (fs != kFuFsUndefined) t += nl + " Fu's Fs statistic: " + Format(fs, "0.000");
          t += nl + " Strobeck's S statistic: " + Format(p_le, "0.000");
          t += nl + "    (Probability that NHap <= " + CStr(h) + ")";
          t += nl + " Probability that [NHap = " + CStr(h) + "]: " + Format(p_eq, "0.000");
        }
      }
    }
    // The counting mode is stated only when S and Eta differ, as otherwise both give the same
    // results.
    if (s != static_cast<std::int32_t>(eta))
      t += nl + nl + (use_s ? " Calculation using the total number of segregating sites" : " Calculation using the total number of mutations");
    result_output().SetText(t);
    SetBusyIndicator(0);
  } catch (const std::exception&) {
    MsgBox("Error computing OVE", MsgButtons::OK, MsgIcon::Exclamation);
    AnalysisFailed = 1;
  }
}

}  // namespace velmo
