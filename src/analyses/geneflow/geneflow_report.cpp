/*
 * Turns the results of a finished run into text blocks and then loads the table of population
 * pairs. The first block sets the output text and the later ones are appended, so the order of the
 * steps is the order on the page. Figures come from the global populations and engine, which must
 * both be filled beforehand. The gap mode decides which statistics appear, and the number of
 * replicates decides whether permutation P-values do.
 */
#include "analyses/geneflow/geneflow_report.hpp"

#include <string_view>

#include "analyses/geneflow/geneflow_entry.hpp"
#include "analyses/geneflow/pair_window.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "stats/marks.hpp"

namespace velmo {

namespace {

constexpr std::string_view kBreak = "\r\n";
constexpr const char* kLegend = "  ns, not significant;  *, 0.01<P<0.05;  **, 0.001<P<0.01;  ***, P<0.001";

std::string Stat(double x) { return Format(x, "0.00000"); }
// The marks are chosen from p itself, not from the printed digits: 0.04996 prints as 0.0500 but is
// passed on as 0.04996.
std::string PValue(double p) { return Format(p, "0.0000") + FormatPValueStarsNs(static_cast<float>(p)); }

// An empty array reads as 0, which the switches below treat as their default case.
std::int16_t Slot1(const Array1<std::int16_t>& a) { return a.Upper() >= 1 ? a(1) : 0; }

class Lines {
 public:
  // Ends every line with a break, so streaming an empty string gives a blank line.
  Lines& operator<<(std::string_view line) {
    text_.append(line);
    text_.append(kBreak);
    return *this;
  }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

}  // namespace

std::string GenomeText() {
  switch (Slot1(FileChromosomalLocation)) {
    case 2: return " Genome: Diploid-Y chromosome ";
    case 4: return " Genome: Diploid-W chromosome ";
    case 1: return " Genome: Diploid-X chromosome ";
    case 3: return " Genome: Diploid-Z chromosome ";
    default: return Slot1(FileHaploid) == 1 ? " Genome: Haploid " : " Genome: Diploid-Autosome ";
  }
}

// The factor d in Nm = (1/x - 1)/d: 4 for autosomes, 3 for X or Z, 2 for haploids, 1 for Y or W.
// The haploid flag counts only when no chromosome is given. The cases must match those of
// GenomeText, as the report prints both.
double NmDivisor() {
  switch (Slot1(FileChromosomalLocation)) {
    case 2: case 4: return 1;
    case 1: case 3: return 3;
    default: return Slot1(FileHaploid) == 1 ? 2 : 4;
  }
}

// Gst is 1 - hs/ht, where hs is the mean diversity weighted by population size and ht adds to the
// total diversity a term using the harmonic mean size. Two populations of 4 with Hi 0.5 and a
// total of 0.75 give ht = 0.5/8 + 0.75 * 7/8 = 0.71875 and Gst = 0.304. The plain divisions rely
// on populations that are not empty, which the entry ensures by taking sets of two or more
// sequences.
double ComputeHaplotypeGst() {
  const long npop = PopulationCount(IncludedPopulations);
  long long total = 0;
  double inverse = 0, hs = 0;
  for (long i = 1; i <= npop; ++i) {
    const auto& p = IncludedPopulations[static_cast<std::size_t>(i)];
    total += static_cast<long long>(p.Nseqs());
    inverse += 1 / p.Nseqs();
  }
  // Harmonic mean of the sizes: 2 and 6 give 2 / (1/2 + 1/6) = 3.
  const double harmonic = Divide(static_cast<double>(npop), inverse);
  for (long i = 1; i <= npop; ++i) {
    const auto& p = IncludedPopulations[static_cast<std::size_t>(i)];
    hs += p.Nseqs() * p.Hi();
  }
  const double N = static_cast<double>(total);
  hs = Divide(hs, N);
  const double ht = Divide(hs, static_cast<double>(npop) * harmonic) + GeneFlowEngine->getValue(kHt) * (N - 1) / N;
  return 1 - Divide(hs, ht);
}

// Looks for a nonzero digit in the printed text, so a value that rounds to 0.00000 gets no Nm and
// 1/x is not taken near zero. With divisor 4, 0.2 gives (5 - 1)/4 = 1.00, while a negative
// statistic gives a negative Nm.
std::string StatisticWithNm(double x, double divisor) {
  const std::string text = Stat(x);
  if (text.find_first_of("123456789") == std::string::npos) return text;
  return text + "    Nm: " + Format(Divide(Divide(1, x) - 1, divisor), "0.00");
}

void WriteGeneFlowOutput(std::int16_t gap_mode, std::int32_t nsites, std::int32_t k, std::int32_t replicates) {
  const GeneFlow_class& e = *GeneFlowEngine;
  const long npop = PopulationCount(IncludedPopulations);
  const bool mode1 = gap_mode == 1;
  // One replicate stands for a run without the test, so the permutation P-values are read only
  // from two upwards.
  const bool test = replicates >= 2;

  Lines step1;
  step1 << "" << " Input Data File: " + DataFileShortName << " Number of Populations Included: " + std::to_string(npop)
        << " Selected region: " + std::to_string(RegionStart) + "-" + std::to_string(RegionEnd) +
               "     Number of sites: " + std::to_string(static_cast<long long>(RegionEnd) - RegionStart + 1)
        << std::string(" Sites with alignment gaps are: ") +
               (gap_mode == 1   ? "Excluded"
                : gap_mode == 2 ? "Considered (gap as the fifth state)"
                                : "Excluded only in pairwise comparisons");
  if (mode1) step1 << " Total sites (excluding alignment gaps): " + std::to_string(nsites);
  // The same condition as FileGapRule in the entry; change both together, or this line will no
  // longer describe the screening that was done.
  if (GapExclusionMode.Upper() >= 1 && GapExclusionMode(1) == 2)
    step1 << "    Sites with gaps in the complete data file were excluded";
  step1 << "";
  result_output().SetText(step1.text());

  Lines step2;
  for (long i = 1; i <= npop; ++i) {
    const auto& p = IncludedPopulations[static_cast<std::size_t>(i)];
    step2 << " Population " + std::to_string(i) + ": " + p.name() << "   Number of sequences: " + CStr(p.Nseqs())
          << "   Number of segregating sites, S: " + CStr(p.S()) << "   Number of haplotypes, h: " + Format(p.nhap(), "0")
          << "   Haplotype diversity, Hd: " + Stat(p.Hi()) << "   Average number of differences, K: " + Stat(p.Ki());
    if (mode1) step2 << "   Nucleotide diversity, Pi: " + Stat(p.Pi()) << "   Nucleotide diversity with JC, PiJC: " + Stat(p.PiJC());
    step2 << "";
  }
  AppendOutputText(step2.text());

  Lines step3;
  long long total = 0;
  for (long i = 1; i <= npop; ++i) total += static_cast<long long>(IncludedPopulations[static_cast<std::size_t>(i)].Nseqs());
  // S here is the number of sites kept for the engine, so outside gap mode 1 it can include sites
  // with gaps.
  step3 << " Total Data Estimates" << "   Number of sequences: " + std::to_string(total)
        << "   Number of segregating sites, S: " + std::to_string(k) << "   Number of haplotypes, h: " + CStr(e.nhap())
        << "   Haplotype diversity, Hd: " + Stat(e.getValue(kHt))
        << "   Average number of nucleotide differences, " + e.sta2str(kKt) + ": " + Stat(e.getValue(kKt));
  if (mode1) step3 << "   Nucleotide diversity, " + e.sta2str(kPiT) + ": " + Stat(e.getValue(kPiT));
  step3 << "" << " =========== Genetic Differentiation Estimates ==========";
  AppendOutputText(step3.text());

  Lines step4;
  std::int32_t df = 0;
  // Fills df as well, so it must run before the line that prints the degrees of freedom.
  const double chi_p = e.getChiSqr(df);
  step4 << "  Chi-square (table), Chi2: " + Format(e.getValue(kChiSquare), "0.000") + "   P-value of Chi2: " + PValue(chi_p) +
               "; " + "  (df = " + std::to_string(df) + ")";
  // Without the test the chi-square P-value is the only one shown, so the legend follows it;
  // otherwise it closes the block after the last P-value.
  if (!test) step4 << std::string("  ") + kLegend << "";
  auto hbk = [&](int a, int b) {
    return "  HBK 1992, " + e.sta2str(a) + ": " + Stat(e.getValue(a)) + "   " + e.sta2str(b) + ": " + Stat(e.getValue(b));
  };
  step4 << hbk(kHs, kHst);
  // One P-value serves both statistics. Reassigning sequences leaves the total diversity
  // unchanged, so a low Hs goes with a high Hst, and the test counts the replicates whose Hs is at
  // or below the observed one. Ks and Ks* work likewise.
  if (test) step4 << "     PM test; P-value of Hs, Hst: " + PValue(e.getProb(kHs));
  step4 << hbk(kKs, kKst);
  if (test) step4 << "     PM test; P-value of Ks, Kst: " + PValue(e.getProb(kKs));
  step4 << hbk(kKsStar, kKstStar);
  if (test) step4 << "     PM test; P-value of Ks*, Kst*: " + PValue(e.getProb(kKsStar));
  // With the test, Z and Z* take a line each so that the P-value can stand under its own
  // statistic.
  if (!test) {
    step4 << hbk(kZs, kZsStar);
  } else {
    step4 << "  HBK 1992, " + e.sta2str(kZs) + ": " + Stat(e.getValue(kZs))
          << "     PM test; P-value of Z: " + PValue(e.getProb(kZs))
          << "  HBK 1992, " + e.sta2str(kZsStar) + ": " + Stat(e.getValue(kZsStar))
          << "     PM test; P-value of Z*: " + PValue(e.getProb(kZsStar));
  }
  if (mode1) {
    step4 << "  Hudson 2000, " + e.sta2str(kSnn) + ": " + Stat(e.getValue(kSnn));
    if (test) step4 << "     PM test; P-value of Snn: " + PValue(e.getProb(kSnn));
  }
  if (test)
    step4 << "" << "  PM test; Probability obtained by the permutation test with " + std::to_string(replicates) + " replicates)"
          << kLegend;
  step4 << "";
  AppendOutputText(step4.text());

  // Sent without Lines, so it carries its own line break.
  AppendOutputText(" =========== Gene Flow Estimates ===========\r\n");

  const double divisor = NmDivisor();
  Lines step6;
  step6 << " " + GenomeText() << "" << "  Haplotype Data Information" << "     Nei 1973"
        << "        Gst: " + StatisticWithNm(ComputeHaplotypeGst(), divisor) << "  Sequence Data Information"
        << "     Nei 1982"
        << (mode1 ? "        DeltaSt: " + Stat(e.getValue(kDst)) : std::string("    ")) + "    GammaSt: " +
               StatisticWithNm(e.getValue(kGst), divisor);
  if (mode1)
    step6 << "     Lynch and Crease 1990  (with Jukes and Cantor correction)"
          << "        Nst: " + StatisticWithNm(e.getValue(kNst), divisor);
  step6 << "     Hudson, Slatkin and Maddison 1992";
  // Added to the finished text rather than streamed, so the output ends without a line break.
  std::string last = step6.text() + "        Fst: " + StatisticWithNm(e.getValue(kFst), divisor);
  AppendOutputText(last);

  pair_window().SetCaption("Output. Table of: " + GetDataFileTitle(CurrentFileSlot));
  // Reads the engine, so it has to finish before the entry releases it.
  LoadPairGrid(e, pair_window(), IncludedPopulations);
}

}  // namespace velmo
