/*
 * Scans the region, publishes the resulting site counts, Pi and Eta as shared state, and starts
 * the report text with them. It has to run before WriteTajimaTest and WriteThetaAndKVariances,
 * which read these values and append to the text.
 */
#include "analyses/polymorphism/summary.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/state.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "stats/haplotypes.hpp"
#include "stats/region_scans.hpp"

namespace velmo {

float MutationCountEta = 0;
static StateReset reset_summary([] { MutationCountEta = 0; });

void WritePolymorphismSummary() {
  // Comes first, because RegionDiversitySum and RegionPolymorphicSites are read below as results
  // of this scan.
  const std::int32_t net = CountNetSitesAndDiversity(RegionStart, RegionEnd);
  const double pi = net != 0 ? RegionDiversitySum / net : 0.0;
  NetSites = net;
  SegregatingSiteCount = RegionPolymorphicSites;
  NucleotideDiversityPi = pi;
  // With 10 segregating sites and 4 extra mutations Eta is 14. A float holds whole numbers exactly
  // up to 16777216.
  MutationCountEta = static_cast<float>(SegregatingSiteCount + CountExtraMutationsAtMultiStateSites(RegionStart, RegionEnd));

  std::string text = FormatOutputHeader(net);
  text += NewLine + " Number of polymorphic (segregating) sites, S: " + CStr(RegionPolymorphicSites) + NewLine;
  text += " Total number of mutations, Eta: " + Format(MutationCountEta, "0");
  if (AnalysisCode == 2) {
    std::int16_t h = 0;
    double variance = 0;
    const double hd = ComputeHaplotypeDiversity(RegionStart, RegionEnd, h, variance);
    // From 100 haplotypes on, diversity and standard deviation get one more decimal and the
    // variance two more.
    const bool many = h >= 100;
    const char* hd_mask = many ? "0.0000" : "0.000";
    const char* var_mask = many ? "0.0000000" : "0.00000";
    text += NewLine + NewLine + " Number of Haplotypes, h: " + CStr(h);
    text += NewLine + " Haplotype (gene) diversity, Hd: " + Format(hd, hd_mask);
    text += NewLine + "    Variance of Haplotype diversity: " + Format(variance, var_mask);
    text += NewLine + "       Standard Deviation of Haplotype diversity: " + Format(Sqr(variance), hd_mask);
    text += NewLine + NewLine + " Nucleotide diversity, Pi: " + Format(pi, "0.00000");
  }
  result_output().SetText(text);
}

}  // namespace velmo
