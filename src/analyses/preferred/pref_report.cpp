/*
 * Turns the counts and site lists held in PrefCodons into the report text, and runs the
 * Mann-Whitney test of unpreferred against preferred changes on them. Two builders, one per
 * outgroup design, start from a shared summary and add their own ambiguity, noncoding and change
 * sections. WriteReport then joins that text with the stop-codon note and the test, publishes the
 * grids and fills the text window. The walks must have filled PrefCodons beforehand, and the
 * frequency grid must already be set up, because the test writes rows into it even when the
 * samples are too small to compare.
 */
#include "analyses/preferred/pref_report.hpp"

#include "analyses/preferred/pref_grids.hpp"
#include "analyses/preferred/pref_state.hpp"
#include "codon/report_blocks.hpp"
#include "data/analysed_sets.hpp"
#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/format.hpp"
#include "platform/strings.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "stats/mann_whitney.hpp"
#include "stats/significance_tables.hpp"

namespace velmo {
namespace {

// Takes 64 bits so that sums of 32-bit counts, widened by the callers before adding, print without
// overflow.
std::string N(std::int64_t v) { return CStr(static_cast<long long>(v)); }

Array1<std::int32_t> AsNumberList(const std::vector<std::int32_t>& sites) {
  Array1<std::int32_t> list(static_cast<long>(sites.size()));
  // Array1 is filled from 1 here, so the vector's element i goes to place i + 1.
  for (std::size_t i = 0; i < sites.size(); ++i) list(static_cast<long>(i) + 1) = sites[i];
  return list;
}
std::string NumberList(const std::vector<std::int32_t>& sites) { return FormatNumberList(AsNumberList(sites)); }

// The sample of derived-allele counts of one row of the derived-count table, in increasing order.
Array1<std::int16_t> SampleOf(const std::vector<std::int32_t>& row, std::int32_t last_class, std::int64_t size) {
  // The size must equal the sum of row[1] to row[last_class]: a larger sum would write past the
  // end, a smaller one would leave places unfilled. Element 0 of the row is not read. With row {0,
  // 2, 0, 1}, last_class 3 and size 3, the sample is 1, 1, 3.
  Array1<std::int16_t> sample(static_cast<long>(size));
  long at = 0;
  for (std::int32_t k = 1; k <= last_class; ++k)
    for (std::int32_t c = 0; c < row[static_cast<std::size_t>(k)]; ++c) sample(++at) = static_cast<std::int16_t>(k);
  return sample;
}

// Puts a significance mark into words. The two strongest marks have different limits in the two
// tables, 0.001 for the t table and 0.002 for the Mann-Whitney table, so `t_table` must tell which
// one produced the mark. An empty or unknown mark reads as not significant.
std::string Wording(const std::string& mark, bool t_table) {
  if (mark == "***") return t_table ? ", Significant: P < 0.001" : ", Significant: P < 0.002";
  if (mark == "**") return t_table ? ", Significant: 0.01 > P >= 0.001" : ", Significant: 0.01 > P >= 0.002";
  if (mark == "*") return ", Significant: 0.05 > P >= 0.01";
  if (mark == "#") return ", Significant at the 10% level: 0.10 > P >= 0.05";
  return ", Not significant";
}

// Takes the last name of the set. ValidatePrefCodonSets lets a run go on only with one sequence
// per outgroup, so this is also the sole name.
std::string OutgroupName(const Array1<FixedText20>& names, std::int32_t count) { return names(count).str(); }

// Builds the part both reports begin with; `two` picks the outgroup lines and the wording of the
// gap line. The text ends with a line break on every path, so the builders can append whole lines
// straight away.
std::string Summary(bool two) {
  const std::string& nl = NewLine;
  const PrefCodingState& c = PrefCodons.coding;
  const PrefNoncodingState& nc = PrefCodons.noncoding;
  const bool noncoding = PrefCodons.PrefNoncodingRequested == 1;
  std::string t = nl + " Input Data File: " + DataFileShortName;
  t += nl + " Intraspecific Data: " + SequenceSetName(ChosenSet1);
  t += nl + "   Number of sequences: " + N(Set1SequenceCount);
  if (two) {
    t += nl + " Interspecific Data (close outgroup): " + SequenceSetName(ChosenSet2);
    t += nl + "   Sequence Name: " + OutgroupName(Set2Names, Set2SequenceCount);
    t += nl + " Interspecific Data (distant outgroup): " + SequenceSetName(ChosenSet3);
    t += nl + "   Sequence Name: " + OutgroupName(Set3Names, Set3SequenceCount);
  } else {
    t += nl + " Interspecific Data (outgroup): " + SequenceSetName(ChosenSet2);
    t += nl + "   Sequence Name: " + OutgroupName(Set2Names, Set2SequenceCount);
  }
  // Both ends belong to the region, hence the + 1: 101-400 gives 300 sites.
  t += nl + nl + " Selected region: " + N(RegionStart) + "-" + N(RegionEnd) +
       "     Number of sites: " + N(static_cast<std::int64_t>(RegionEnd) - RegionStart + 1);
  // Codons count as three sites each once the gap codons are taken out, and noncoding sites join
  // only when they were asked for. With 100 codons, 4 of them with gaps, and 50 noncoding sites, 2
  // of them with gaps, the total is 96 * 3 + 48 = 336.
  std::int64_t total = (static_cast<std::int64_t>(c.PrefCodonCount) - c.PrefGapCodonCount) * 3;
  if (noncoding) total += static_cast<std::int64_t>(nc.PrefNoncodingSiteCount) - nc.PrefNoncodingGapCount;
  t += nl + " Total sites (excluding alignment gaps): " + N(total);
  if (GapExclusionMode(1) == 2) t += nl + " Sites with alignment gaps in the complete data file have been excluded";
  t += nl + nl + " Genetic Code: " + GeneticCodeDisplayName();
  t += nl + " Preferred and Unpreferred Codons Table: " + CurrentCodonPreferenceTable->name();
  t += nl + " Protein Coding, and Noncoding Regions: ";
  t += nl + FormatCodingRegionList();
  t += nl + " Total number of codons: " + N(c.PrefCodonCount) + nl;
  if (c.PrefGapCodonCount > 0)
    t += std::string(two ? "    Total number of codons with gaps (intraspecific and close outgroup): "
                         : "    Total number of codons with alignment gaps (intraspecific data): ") +
         N(c.PrefGapCodonCount) + nl + "       Codons with alignment gaps: " + FormatCodonTripleList(c.PrefGapCodonSites) +
         nl;
  if (c.PrefMultipleCodonCount > 0)
    t += "    Total number of codons with multiple substitutions: " + N(c.PrefMultipleCodonCount) + nl +
         "       Codons with multiple substitutions: " + FormatCodonTripleList(c.PrefMultipleCodonSites) + nl;
  return t;
}

// The array is indexed by PrefChangeClass: element 0 holds the nonsynonymous changes, 1 to 6 the
// classes listed under the synonymous heading.
std::string ChangeLines(const std::array<std::int32_t, 7>& k, const std::string& indent) {
  const std::string& nl = NewLine;
  const std::string in = indent + "   ";
  // Unknown and stop-codon changes are part of this total, so their lines appear whenever they are
  // above zero and the listed parts still add up: 1, 4, 2, 0, 1, 0 gives 8.
  std::string t = indent + "Synonymous Changes: " + N(static_cast<std::int64_t>(k[1]) + k[2] + k[3] + k[4] + k[5] + k[6]);
  t += nl + in + "Preferred to Preferred: " + N(k[1]);
  t += nl + in + "Preferred to Unpreferred: " + N(k[2]);
  t += nl + in + "Unpreferred to Preferred: " + N(k[3]);
  t += nl + in + "Unpreferred to Unpreferred: " + N(k[4]);
  if (k[5] > 0) t += nl + in + "Unknown: " + N(k[5]);
  if (k[6] > 0) t += nl + in + "STOPS Codons: " + N(k[6]);
  t += nl + indent + "Nonsynonymous Changes: " + N(k[0]);
  return t;
}

// The labels follow the index order of the counts, so reordering either side alone would mislabel
// them. Each line carries its break in front and none behind. Zero counts are left out, and all
// zeros give an empty string.
std::string MonomorphicLines(const std::array<std::int32_t, 5>& mc, const std::string& indent) {
  static const char* const kLabels[] = {"No. of Unpreferred Codons: ", "No. of Preferred Codons: ",
                                        "No. of 1-fold Degenerated Codons: ", "No. of Stop Codons: ",
                                        "No. of Unknow-Preference Codons: "};
  std::string t;
  for (std::size_t i = 0; i < 5; ++i)
    if (mc[i] > 0) t += NewLine + indent + kLabels[i] + N(mc[i]);
  return t;
}

// The report into the text window, then the stop-codon box and note, the test, and the grids in
// front. `always_break`: the two-outgroup report ends with a line break even without a test.
void WriteReport(std::string text, std::int32_t last_class, bool always_break) {
  // The note joins the text at once, but the box waits until the grids and the text have been
  // handed over.
  const bool stop = StopCodonFound(1) == 1;
  if (stop) text += NewLine + NewLine + StopCodonNote(3);
  // Must come before PublishPrefGrids, because this call also fills the rows of the frequency
  // grid. An empty result means there was no test, not that the grid is unfilled.
  const std::string test = WriteUnprefVsPrefMannWhitney(last_class);
  // A test block gets one more break after its own; without a test, `always_break` still adds a
  // single one.
  if (!test.empty() || always_break) text += test + NewLine;
  PublishPrefGrids();
  result_output().SetText(text);
  if (stop) ShowStopCodonWarning();
  result_output().BringGridToFront();
  result_output().BringSecondGridToFront();
}

}  // namespace

std::string WriteUnprefVsPrefMannWhitney(std::int32_t last_class) {
  const PrefCodingState& st = PrefCodons.coding;
  const auto& table = st.PrefDerivedCountTable;
  // The rows are written before the size check below, so the grid is filled even when no test is
  // made. The checked at() throws if a table row is too short for `last_class`, which also covers
  // the unchecked reads of the same elements in SampleOf.
  for (std::int32_t k = 1; k <= last_class; ++k)
    WritePrefFrequencyRow(k, table[0].at(static_cast<std::size_t>(k)), table[1].at(static_cast<std::size_t>(k)));
  // The sizes come from the class counts while the values come from the table, so the walks must
  // record each P->U and U->P change in both.
  std::int64_t n1 = st.PrefChangeClassCounts[2], n2 = st.PrefChangeClassCounts[3];
  // Fixed differences sit at k = n of the table, which the two-outgroup report includes in
  // `last_class`. Without adding their counts here, SampleOf would have more values to store than
  // places.
  if (AnalysisOptionB == 2) {
    n1 += st.PrefFixedChangeClassCounts[2];
    n2 += st.PrefFixedChangeClassCounts[3];
  }
  const std::int64_t lo = std::min(n1, n2), hi = std::max(n1, n2);
  // Sizes 2 and 3 are enough, while 2 and 2, or 1 and 30, give no test.
  if (lo < 2 || hi < 3) return "";
  const std::string& nl = NewLine;
  std::string t = nl + " ============ Unpreferred vs Preferred Synonymous Changes ============" + nl +
                  " Mann-Whitney test. Two-tailed test corrected for multiple ties." + nl;
  double u = 0;
  // The unpreferred sample goes first, matching N1 and N2 in the printed line; z is returned and
  // `u` is passed in to receive U.
  double z = RunMannWhitneyUTest(SampleOf(table[0], last_class, n1), SampleOf(table[1], last_class, n2), u);
  std::string mark;
  // The larger sample alone decides the table: 20 still uses the Mann-Whitney table, 21 the t
  // table.
  const bool t_table = hi > 20;
  if (t_table) {
    mark = MarkStudentTSignificance(z, 15000);
    t += "   N1 = " + N(n1) + ";   N2 = " + N(n2) + ";   U = " + Format(u, "0.00") + ";   z = " + Format(z, "0.0000") +
         " " + mark + "  (Student's t-table)" + nl;
  } else {
    // Neither size exceeds 20 in this branch, so narrowing them to 16 bits loses nothing.
    mark = MarkMannWhitneyUSignificance(static_cast<std::int16_t>(n1), static_cast<std::int16_t>(n2), u);
    t += "   N1 = " + N(n1) + ";   N2 = " + N(n2) + ";   z = " + Format(z, "0.0000") + ";   U = " + Format(u, "0.00") +
         " " + mark + "  (Mann-Whitney table)" + nl;
  }
  return t + "      " + mark + Wording(mark, t_table) + nl;
}

std::string FormatCodonTripleList(const std::vector<std::int32_t>& triples) {
  // Leftover elements that do not make a full codon are dropped: 7 elements give 6 sites and 2
  // codons.
  const std::size_t sites = triples.size() - triples.size() % 3;
  const std::size_t codons = sites / 3;
  const std::string indent = NewLine + std::string(10, ' ');
  // An empty list also takes the short form and returns just the two blanks.
  std::string t = codons <= 2 ? std::string("  ") : indent;
  for (std::size_t i = 1; i <= sites; ++i) {
    if (i % 3 == 1) t += "(";
    t += N(triples[i - 1]);
    // Twelve sites are four codons, so every 12th site closes a line. Other codons are followed by
    // a blank, even the last one: 10, 11, 12, 40, 41, 42 gives "(10,11,12) (40,41,42) " after the
    // two leading blanks.
    if (i % 12 != 0) {
      t += i % 3 != 0 ? "," : ") ";
    } else {
      t += ")";
      // No new line is opened after the final codon: 12 sites stay on one line, 15 start a second.
      if (i != sites) t += indent;
    }
  }
  return t;
}

std::string PrefCodonsReportOneOutgroup() {
  const std::string& nl = NewLine;
  const PrefCodingState& c = PrefCodons.coding;
  const PrefNoncodingState& nc = PrefCodons.noncoding;
  const bool noncoding = PrefCodons.PrefNoncodingRequested == 1;
  std::string t = Summary(false);
  // The total appears only when both causes occur: 2 codons with gaps and 3 with ambiguous
  // information print 5. With one cause alone, its list stands without a count.
  if (c.PrefOutgroupMismatchCodonCount > 0 && c.PrefOutgroupGapCodonCount > 0)
    t += "    Total number of codons with ambiguous information: " +
         N(static_cast<std::int64_t>(c.PrefOutgroupGapCodonCount) + c.PrefOutgroupMismatchCodonCount) + nl;
  if (c.PrefOutgroupGapCodonCount > 0)
    t += "       Codons with gaps in outgroup: " + FormatCodonTripleList(c.PrefOutgroupGapCodonSites) + nl;
  if (c.PrefOutgroupMismatchCodonCount > 0)
    t += "       Codons with ambiguous information in outgroup: " +
         FormatCodonTripleList(c.PrefOutgroupMismatchCodonSites) + nl;

  // A coding-only run does not reset the noncoding state, so without this check the numbers of an
  // earlier run could be printed.
  if (noncoding) {
    t += nl + " Total number of noncoding positions: " + N(nc.PrefNoncodingSiteCount) + nl;
    if (nc.PrefNoncodingGapCount > 0)
      t += "    Number of noncoding positions with gaps or missing data (intraspecific data): " +
           N(nc.PrefNoncodingGapCount) + nl;
    if (nc.PrefNoncodingMultipleCount > 0)
      t += "    Number of noncoding positions with multiple substitutions: " + N(nc.PrefNoncodingMultipleCount) + nl +
           "       Sites with multiple substitutions: " + NumberList(nc.PrefNoncodingMultipleSites);
    const std::int64_t ambiguous =
        static_cast<std::int64_t>(nc.PrefNoncodingOutgroupMismatchCount) + nc.PrefNoncodingOutgroupGapCount;
    // Unlike the codon total above, this one is printed when either cause is present.
    if (ambiguous > 0) t += "    Total number of positions with ambiguous information: " + N(ambiguous) + nl;
    if (nc.PrefNoncodingOutgroupGapCount > 0)
      t += "       Sites with gaps in outgroup: " + NumberList(nc.PrefNoncodingOutgroupGapSites);
    if (nc.PrefNoncodingOutgroupMismatchCount > 0)
      t += "       Sites with ambiguous information in outgroup: " + NumberList(nc.PrefNoncodingOutgroupMismatchSites);
  }

  t += nl + " ====================== Polymorphism. Nodes: O -> Tips ======================" + nl;
  t += " Total number of codons analyzed: " + N(c.PrefAnalysedCodonCount) + nl;
  // No break follows this count, because MonomorphicLines starts each of its lines with one.
  t += "    Monomorphic Codons: " + N(c.PrefMonomorphicCodonCount);
  t += MonomorphicLines(c.PrefMonomorphicClassCounts, "       ");
  t += nl + nl + ChangeLines(c.PrefChangeClassCounts, "    ") + nl;
  if (noncoding)
    t += nl + " Total number of non coding positions analyzed: " +
         N(static_cast<std::int64_t>(nc.PrefNoncodingPolymorphicCount) + nc.PrefNoncodingMonomorphicCount) + nl +
         "   Monomorphic sites: " + N(nc.PrefNoncodingMonomorphicCount) + nl + "   Polymorphic sites: " +
         N(nc.PrefNoncodingPolymorphicCount) + nl;
  return t;
}

std::string PrefCodonsReportTwoOutgroups() {
  const std::string& nl = NewLine;
  const PrefCodingState& c = PrefCodons.coding;
  const PrefNoncodingState& nc = PrefCodons.noncoding;
  const bool noncoding = PrefCodons.PrefNoncodingRequested == 1;
  std::string t = Summary(true);
  // This total is a counter of its own, printed as stored, while the noncoding total further down
  // is summed from its three causes.
  if (c.PrefAmbiguousCodonCount > 0)
    t += "    Total number of codons with ambiguous information: " + N(c.PrefAmbiguousCodonCount) + nl;
  if (c.PrefAmbiguousPolyCodonCount > 0)
    t += "       Codons with ambiguous information (Polymorphism): " +
         FormatCodonTripleList(c.PrefAmbiguousPolyCodonSites) + nl;
  if (c.PrefAncestralPolyCodonCount > 0)
    t += "       Codons with ambiguous information (ancestral polymorphism): " +
         FormatCodonTripleList(c.PrefAncestralPolyCodonSites) + nl;
  if (c.PrefAmbiguousFixedCodonCount > 0)
    t += "       Codons with ambiguous information (fixed difference): " +
         FormatCodonTripleList(c.PrefAmbiguousFixedCodonSites) + nl;

  if (noncoding) {
    t += nl + " Total number of noncoding positions: " + N(nc.PrefNoncodingSiteCount) + nl;
    if (nc.PrefNoncodingGapCount > 0)
      t += "    Number of positions with gaps (intraspecific and close outgroup): " + N(nc.PrefNoncodingGapCount) + nl;
    if (nc.PrefNoncodingMultipleCount > 0)
      t += "    Number of noncoding positions with multiple substitutions: " + N(nc.PrefNoncodingMultipleCount) + nl +
           "       Sites with multiple substitutions: " + NumberList(nc.PrefNoncodingMultipleSites);
    const std::int64_t ambiguous = static_cast<std::int64_t>(nc.PrefNoncodingAmbiguousPolyCount) +
                                   nc.PrefNoncodingAncestralPolyCount + nc.PrefNoncodingAmbiguousFixedCount;
    if (ambiguous > 0) t += "    Total number of positions with ambiguous information: " + N(ambiguous) + nl;
    if (nc.PrefNoncodingAmbiguousPolyCount > 0)
      t += "       Sites with ambiguous information (polymorphism): " + NumberList(nc.PrefNoncodingAmbiguousPolySites);
    if (nc.PrefNoncodingAncestralPolyCount > 0)
      t += "       Sites with ambiguous information (ancestral polymorphism): " +
           NumberList(nc.PrefNoncodingAncestralPolySites);
    if (nc.PrefNoncodingAmbiguousFixedCount > 0)
      t += "       Sites with ambiguous information (fixed differences): " +
           NumberList(nc.PrefNoncodingAmbiguousFixedSites);
  }

  t += nl + " =========================== Coding Region ===========================" + nl;
  t += " Total number of codons analyzed: " + N(c.PrefAnalysedCodonCount) + nl;
  t += "    Invariable Codons: " + N(c.PrefMonomorphicCodonCount);
  t += MonomorphicLines(c.PrefMonomorphicClassCounts, "          ") + nl;
  t += nl + "    1. Polymorphism. Nodes: O -> Tips" + nl;
  // Both change sections use the same class order and the same helper, first for polymorphism and
  // then for fixed differences. The test later pools the two for its P->U and U->P samples.
  t += ChangeLines(c.PrefChangeClassCounts, "       ") + nl;
  t += nl + "    2. Fixed Differences. Nodes: A -> O" + nl;
  t += ChangeLines(c.PrefFixedChangeClassCounts, "       ") + nl;
  if (noncoding) {
    t += nl + " ============ Non Coding Region ============" + nl;
    // Fixed differences count as analysed in this design: 40 invariable, 6 polymorphic and 4 fixed
    // positions give 50.
    t += " Total number of noncoding positions analyzed: " +
         N(static_cast<std::int64_t>(nc.PrefNoncodingMonomorphicCount) + nc.PrefNoncodingPolymorphicCount +
           nc.PrefNoncodingFixedCount) +
         nl;
    t += "   Invariable positions (intraspecific data and closest outgroup): " + N(nc.PrefNoncodingMonomorphicCount) + nl;
    t += "   Polymorphic Sites: " + N(nc.PrefNoncodingPolymorphicCount) + nl;
    t += "   Fixed Differences: " + N(nc.PrefNoncodingFixedCount) + nl;
  }
  return t;
}

// A derived allele that is still polymorphic is carried by 1 to n - 1 sequences, so ten sequences
// need rows 1 to 9.
void WritePrefCodonsReportOneOutgroup() {
  WriteReport(PrefCodonsReportOneOutgroup(), Set1SequenceCount - 1, false);
}

// Row n is included because it stands for the fixed differences: ten sequences give rows 1 to 10.
void WritePrefCodonsReportTwoOutgroups() { WriteReport(PrefCodonsReportTwoOutgroups(), Set1SequenceCount, true); }

}  // namespace velmo
