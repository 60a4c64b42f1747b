/*
 * Writes a two-part report on the variable sites of the region. WritePolymorphicSitesReport
 * tallies SiteClassSet1, replaces the window text and then calls WriteCodingRegionSummary, which
 * appends. That second part ends after one line when the file has no coding regions; otherwise it
 * fills CodonSiteClassSet1, marks the codon paths and scans the region twice, first sorting sites
 * into analysed, gapped and complex codons, then counting synonymous and replacement changes. Both
 * parts read the region bounds and SiteClassSet1, which must be in place before the first call.
 */
#include "analyses/polymorphism/polymorphic_sites.hpp"

#include "codon/codon_set1_classes.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/path_notes.hpp"
#include "codon/report_blocks.hpp"
#include "codon/set_classification.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "stats/site_tests.hpp"

namespace velmo {

namespace {

const std::string kTenBlanks(10, ' ');

std::string Num(std::int64_t v) { return CStr(static_cast<long long>(v)); }

// A site list with its own count of entries (every fourteenth entry starts a new line).
struct SiteList {
  std::string text;
  long count = 0;
  void Add(std::int32_t site) { AppendSiteListEntry(text, count, site); }
};

// The "         Site positions: " line of a list, written when positions are listed.
std::string PositionsLine(const std::string& list) { return NewLine + "         Site positions: " + list; }

}  // namespace

// Brackets the sites by codon, with a new line after every fourth codon. Only the codon position
// of the first listed site is known here, and later ones are inferred by counting, so the sites
// must arrive in order and in whole codons after the first. With first_position 2, sites 5, 6 and
// 7 give j = 2, 3, 4 and the text "5,6) (7,": a list that starts inside a codon has no opening
// bracket.
void AppendSiteToCodonList(std::string& list, std::int64_t ordinal, std::int16_t first_position, std::int32_t site) {
  const std::int64_t j = ordinal + first_position - 1;
  if (j % 3 == 1) list += '(';
  list += Num(site);
  if (j % 12 == 0)
    list += ")" + NewLine + kTenBlanks;
  else if (j % 3 == 0)
    list += ") ";
  else
    list += ',';
}

void WritePolymorphicSitesReport() {
  const std::int64_t n = static_cast<std::int64_t>(RegionEnd) - RegionStart + 1;
  // Positions are listed only when the region holds at most 1000 variable sites.
  std::int64_t listed = 0;
  // The scan stops once the count reaches 1001, which is enough to switch the lists off.
  for (std::int32_t s = RegionStart; s <= RegionEnd && listed <= 1000; ++s)
    if (SiteClassSet1[s] >= 1 && SiteClassSet1[s] <= 4) ++listed;
  const bool list = listed > 0 && listed <= 1000;

  std::int64_t gaps = 0, invariable = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0, p3 = 0, p4 = 0;
  SiteList l1, l2, s3, i3, s4, i4;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    switch (SiteClassSet1[s]) {
      case 0:
        ++invariable;
        break;
      case 1:
        ++c1;
        if (list) l1.Add(s);
        break;
      case 2:
        ++c2;
        if (list) l2.Add(s);
        break;
      case 3:
      case 4: {
        const bool four = SiteClassSet1[s] == 4;
        std::int64_t& c = four ? c4 : c3;
        std::int64_t& p = four ? p4 : p3;
        ++c;
        // Classes 1 and 2 already separate singleton from informative sites, but classes 3 and 4
        // give only the number of variants, so this test makes the split.
        if (IsParsimonyInformativeMultiVariantSite(s) == 1) {
          ++p;
          if (list) (four ? i4 : i3).Add(s);
        } else if (list) {
          (four ? s4 : s3).Add(s);
        }
        break;
      }
      case 5:
        ++gaps;
        break;
      default:
        break;
    }
  }
  const std::int64_t variable = n - invariable - gaps;
  // A site with k variants counts as k - 1 mutations. With c1 = 5, c2 = 4, c3 = 2 and c4 = 1 there
  // are 12 variable sites and 5 + 4 + 4 + 3 = 16 mutations; if p3 and p4 are 1 each, 6 sites are
  // informative and the other 6 are singletons.
  const std::int64_t mutations = c1 + c2 + 2 * c3 + 3 * c4;
  const std::int64_t informative = c2 + p3 + p4;

  std::string t = FormatOutputHeader(static_cast<std::int32_t>(n - gaps));
  t += NewLine + "   Sites with alignment gaps or missing data: " + Num(gaps);
  t += NewLine + "   Invariable (monomorphic) sites: " + Num(invariable);
  t += NewLine + "   Variable (polymorphic) sites: " + Num(variable) + "   (Total number of mutations: " + Num(mutations) + ")";
  t += NewLine + "      Singleton variable sites: " + Num(variable - informative);
  t += NewLine + "      Parsimony informative sites: " + Num(informative);
  t += NewLine;
  t += NewLine + "      Singleton variable sites (two variants): " + Num(c1);
  if (list && c1 > 0) t += PositionsLine(l1.text);
  t += NewLine + "      Parsimony informative sites (two variants): " + Num(c2);
  if (list && c2 > 0) t += PositionsLine(l2.text);
  // The rows hold references to the lists, so only the counts are copied; a class without sites
  // gets a single line in place of the singleton and informative pair.
  const struct {
    std::int64_t count, informative;
    const SiteList &singletons, &informatives;
    const char* variants;
  } multi[] = {{c3, p3, s3, i3, "three"}, {c4, p4, s4, i4, "four"}};
  for (const auto& m : multi) {
    const std::string v = m.variants;
    if (m.count == 0) {
      t += NewLine + "      Variable sites (" + v + " variants): 0";
      continue;
    }
    t += NewLine + "      Singleton variable sites (" + v + " variants): " + Num(m.count - m.informative);
    if (list && m.count - m.informative > 0) t += PositionsLine(m.singletons.text);
    t += NewLine + "      Parsimony informative sites (" + v + " variants): " + Num(m.informative);
    if (list && m.informative > 0) t += PositionsLine(m.informatives.text);
  }
  result_output().SetText(t);
  // The summary appends to the window, so it must follow SetText, which would otherwise wipe it
  // out.
  WriteCodingRegionSummary();
}

void WriteCodingRegionSummary() {
  std::string head = NewLine + NewLine;
  (void)RaiseGauge(20);
  if (FileCodingRegionsDefined[FileSlot()] != 1) {
    head += " Protein Coding Region assignation:  No";
    (void)RaiseGauge(100);
    AppendOutputText(head);
    return;
  }
  head += NewLine + " ============ Protein Coding Region ============" + NewLine + " Genetic Code: " +
          GeneticCodeDisplayName() + NewLine + " Protein Coding, and Non-Coding Regions: " + NewLine +
          FormatCodingRegionList();
  SetGeneticCode(FileGeneticCode[FileSlot()]);
  BuildCodonDegeneracyTable();
  // Every included sequence: the working alignment's classification and its stop-codon flag;
  // a set: its own classification, which sets the flag anew.
  std::int16_t stop_codon = CodonSiteClassStopCodon;
  if (ChosenSet1 == 0) {
    CodonSiteClassSet1 = CodonSiteClass;
  } else {
    ClassifySegregatingSitesSynNonsyn(0);
    stop_codon = StopCodonFound[1];
  }
  // From here on CodonSiteClassSet1 holds the classes of the chosen sequences, whichever branch
  // filled it, and both scans below depend on it.
  PreparePairwiseSynNonsynArraysOneSet();
  CodonPathNotes.ReDim(AnalysisNumSites);
  MarkComplexAndMultiplePathSites(RegionStart, RegionEnd);
  const std::int16_t notes = ClassifyPathNotes(RegionStart, RegionEnd);

  // Sites in analysed codons, in codons with gaps or missing data, and in complex codons.
  std::int64_t analysed = 0, gapped = 0, complex = 0;
  const std::string codons = NewLine + "        Codons: ";
  std::string gap_list = codons, complex_list = codons;
  std::int16_t gap_first = 0, complex_first = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const int c = CodonSiteClassSet1[s];
    if (c > 0) {
      ++analysed;
    } else if (c == -5) {
      if (++gapped == 1) gap_first = SiteCodonPosition[s];
      AppendSiteToCodonList(gap_list, gapped, gap_first, s);
    } else if (c < 0) {
      if (++complex == 1) complex_first = SiteCodonPosition[s];
      AppendSiteToCodonList(complex_list, complex, complex_first, s);
    }
  }
  std::string body = NewLine + "   Total number of sites in coding regions: " + Num(analysed + complex + gapped) +
                     NewLine + "     Total number of sites excluding complex codons or codons with gaps: " + Num(analysed);
  if (gapped > 0) {
    body += NewLine + "     Total number of sites in codons with alignment gaps or missing data: " + Num(gapped);
    // From 1000 sites on, only the count is printed and the list built during the scan is
    // discarded.
    if (gapped < 1000) body += gap_list;
  }
  if (complex > 0) {
    body += NewLine + "     Total number of sites in other codons (complex codons) no analyzed: " + Num(complex);
    if (complex < 1000) body += complex_list;
  }
  body += NewLine + NewLine + " ======= Synonymous/Replacement Changes =======";
  (void)RaiseGauge(50);

  // Synonymous and replacement changes, digit by digit; three and four variants in an analysed
  // codon are one and two extra variants of one segregating site.
  std::int64_t syn = 0, rep = 0, extra = 0;
  SiteList syn_list{NewLine + kTenBlanks}, rep_list{NewLine + kTenBlanks};
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const int c = CodonSiteClassSet1[s];
    // Each digit below counts as one change, so a site with several changes would be counted as
    // several segregating sites. A three-variant site of class 12 adds one replacement and one
    // synonymous change; taking off 1 leaves one segregating site with two mutations.
    if (c > 0 && SiteClassSet1[s] == 3) extra += 1;
    if (c > 0 && SiteClassSet1[s] == 4) extra += 2;
    if (c < 1) continue;
    const std::string digits = Num(c);
    // A site is listed once for each matching digit, so class 12 appears in both lists and class
    // 22 twice in the synonymous one.
    for (char d : digits) {
      if (d == '2') {
        ++syn;
        syn_list.Add(s);
      }
      if (d == '1') {
        ++rep;
        rep_list.Add(s);
      }
    }
  }
  body += NewLine + " Segregating sites: " + Num(syn + rep - extra) + "   Total number of mutations: " + Num(syn + rep);
  body += NewLine + "   Total number of Synonymous changes: " + Num(syn);
  if (syn > 0 && syn < 1000) body += syn_list.text;
  body += NewLine + "   Total number of Replacement changes: " + Num(rep);
  if (rep > 0 && rep < 1000) body += rep_list.text;
  if (notes == 1 || notes == 11)
    body += NewLine + NewLine + " !, Some codons with multiple evolutionary paths were detected." + NewLine +
            "    The number of synonymous and nonsynonymous mutations were estimated" + NewLine +
            "    using the Velmo conservative criteria (see the help file)." + NewLine + "      Sites affected: " +
            FormatAffectedSitesList(1, RegionStart, RegionEnd);
  if (stop_codon == 1) {
    std::string note = StopCodonNote();
    // The cut is made without checking the text, so StopCodonNote must end with NewLine.
    note.resize(note.size() - NewLine.size());  // the block's last line ends without a line break
    body += NewLine + NewLine + note;
  }
  (void)RaiseGauge(100);
  // The coding part reaches the window in one piece, after all its sections are built.
  AppendOutputText(head + body);
  CodonPathNotes.ReDim(AnalysisNumSites);
}

}  // namespace velmo
