// The HKA report: the text (with the data-mode header and coding notes) and the table of observed
// and expected values.
#include <exception>
#include <utility>
#include <vector>

#include "analyses/neutrality/hka.hpp"
#include "codon/path_notes.hpp"
#include "codon/report_blocks.hpp"
#include "codon/set_classification.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "shell/result_output.hpp"
#include "stats/chi_square_tail.hpp"
#include "stats/marks.hpp"

namespace velmo {
namespace {

// Passes a cell's text through a pattern of twelve places, so that the entries under both loci
// share one width.
std::string R12(const std::string& text) { return FormatText(text, "@@@@@@@@@@@@"); }

// A code outside the table's range gives an empty name rather than a failed lookup, so the report
// line is still written. Column 1 of the table holds the name.
std::string CodeName(std::int16_t code) {
  return code >= 0 && code <= GeneticCodeNames.Sites() ? GeneticCodeNames(code, 1) : std::string();
}

// The header of a data-mode run: the file, the loci, the sets and the option.
std::string DataHeader(std::int16_t set1, std::int16_t set2) {
  std::string t = " Input Data File: " + DataFileShortName + NewLine;
  t += " Selected regions (loci):  1: " + CStr(HkaLocusFirstSite[1]) + "-" + CStr(HkaLocusLastSite[1]) +
       "    2: " + CStr(HkaLocusFirstSite[2]) + "-" + CStr(HkaLocusLastSite[2]) + NewLine;
  if (GapExclusionMode(FileSlot()) == 2)
    t += " Sites with alignment gaps in the complete data file have been excluded" + NewLine;
  t += NewLine + " Intraspecific Data: " + SequenceSetName(set1) + NewLine;
  t += "   Number of sequences: " + CStr(Set1SequenceCount) + NewLine;
  t += " Interspecific Data: " + SequenceSetName(set2) + NewLine;
  t += "   Number of sequences: " + CStr(Set2SequenceCount) + NewLine + NewLine;
  // Options 1 and 2 have their own wording and any other value falls back to "all substitutions".
  // Table() falls back to the synonymous wording instead, so a new option value needs a case in
  // both places.
  switch (AnalysisOptionA) {
    case 1:
      t += " Only silent sites considered (synonymous and noncoding)" + NewLine +
           " Calculation considering the total number of mutations" + NewLine;
      break;
    case 2:
      t += " Only synonymous sites considered" + NewLine + " Calculation considering the total number of mutations" +
           NewLine;
      break;
    default:
      t += " All substitutions considered (excluding those in gaps)" + NewLine;
      break;
  }
  return t + NewLine;
}

// The genetic code, the coding and noncoding runs of the two loci, the stop-codon note and the
// notes on codons with multiple or complex paths.
std::string CodingNotes() {
  // The path notes are looked up over one span, from the start of locus 1 to the end of locus 2.
  // The stop-codon check below takes the loci one at a time.
  const std::int32_t first = HkaLocusFirstSite[1], last = HkaLocusLastSite[2];
  std::string t = " Genetic Code: " + CodeName(DivergenceGeneticCode) + NewLine;
  t += " Protein Coding, and Noncoding Regions analyzed: " + NewLine;
  std::vector<std::pair<std::int32_t, std::int32_t>> loci;
  for (std::int16_t k = 1; k <= HkaLocusCount; ++k) loci.emplace_back(HkaLocusFirstSite[k], HkaLocusLastSite[k]);
  t += FormatCodingRegionList(loci) + NewLine;
  if (HasStopCodonInRange(HkaLocusFirstSite[1], HkaLocusLastSite[1]) > 0 ||
      HasStopCodonInRange(HkaLocusFirstSite[2], HkaLocusLastSite[2]) > 0) {
    // This report closes the note's last sentence with a full stop.
    std::string note = StopCodonNote();
    // The offset steps back over the line break that ends the note, so the full stop lands on the
    // sentence and not on a new line. This relies on StopCodonNote() ending with NewLine.
    note.insert(note.size() - NewLine.size(), 1, '.');
    t += note + NewLine;
  }
  // The kind selects the notes: 1 prints the multiple-path note, 10 the complex-path note and 11
  // both, the complex one first. The extra blank line further down follows only when the complex
  // note was printed.
  HkaPathNoteKind = ClassifyPathNotes(first, last);
  if (HkaPathNoteKind >= 10) t += ComplexPathNote(false) + FormatAffectedSitesList(2, first, last) + NewLine;
  if (HkaPathNoteKind == 1 || HkaPathNoteKind == 11)
    t += MultiplePathNote(false) + FormatAffectedSitesList(1, first, last) + NewLine;
  if (HkaPathNoteKind >= 10) t += NewLine;
  return t;
}

// P of solution s, and its text for the table.
float PValueOf(std::int16_t s) {
  // The statistic is narrowed to single precision before the tail is computed with one degree of
  // freedom. As a side effect the formatted P goes into HkaPValueText[s], which Table() reads
  // later; without this call the table's P cell would not belong to this run.
  const float x = CSng(HkaChiSquare[s]);
  const float p = CSng(ComputeChiSquareUpperTail(x, 1));
  HkaPValueText[s] = " P: " + Format(p, "0.0000");
  return p;
}

// The stars are chosen from p itself and not from its four printed decimals: 0.00996 prints as
// 0.0100 but is graded as 0.00996.
std::string ChiSquareLine(const std::string& head, std::int16_t s) {
  const float p = PValueOf(s);
  return head + Format(HkaChiSquare[s], "0.000") + "      P-value: " + Format(p, "0.0000") + FormatPValueStars(p);
}

// Branches on the number of solutions, and any count other than 1 or 2 is reported as no solution.
// The legend of the stars is added in all three cases. The calls to ChiSquareLine fill the P
// texts, so this must run before Table().
std::string Results() {
  std::string t;
  if (HkaSolutionCount == 1) {
    t += " Estimates of the Divergence Time, T: " + Format(HkaDivergenceTime[1], "0.000") + NewLine;
    t += " Estimates of Theta (per nucleotide) in Locus 1: " + Format(HkaTheta(1, 1), "0.00000") + NewLine;
    t += " Estimates of Theta (per nucleotide) in Locus 2: " + Format(HkaTheta(1, 2), "0.00000") + NewLine;
    t += NewLine + ChiSquareLine(" X-square value: ", 1) + NewLine;
  } else if (HkaSolutionCount == 2) {
    t += " There are two solutions:" + NewLine;
    for (std::int16_t s = 1; s <= 2; ++s) {
      t += "   Estimates of the Divergence Time, T: " + Format(HkaDivergenceTime[s], "0.000") + NewLine;
      t += "   Estimates of Theta (per nucleotide) in Locus 1: " + Format(HkaTheta(s, 1), "0.00000") + NewLine;
      t += "   Estimates of Theta (per nucleotide) in Locus 2: " + Format(HkaTheta(s, 2), "0.00000") + NewLine;
      t += ChiSquareLine("   X-square value: ", s) + NewLine + NewLine;
    }
  } else {
    t += " There is not a solution" + NewLine;
  }
  return t + NewLine + " * 0.01<P<0.05;  ** 0.001<P<0.01;  *** P<0.001" + NewLine;
}

// Rows 0 to 13 have the same layout for any outcome, and the result starts at row 14. One solution
// or none ends there, giving 15 rows; two solutions use row 14 as a heading and rows 15 and 16 for
// their values, giving 17.
ResultGrid Table() {
  const bool two = HkaSolutionCount == 2;
  const bool one = HkaSolutionCount == 1;
  ResultGrid g;
  g.Resize(two ? 17 : 15, 3);
  g.width = 5605;
  // Two solutions take two more rows: a taller grid in a taller window, nearer the top.
  g.grid_height = two ? 4360 : 3680;
  g.window_height = two ? 5500 : 4980;
  if (two) g.window_top = 200;
  g.fixed_cols = 1;
  // The columns add up to 5500, which leaves 105 of the grid's width of 5605 free.
  g.col_widths = {2900, 1300, 1300};
  g.col_alignment = {1, 1, 1};
  const std::int16_t option = AnalysisOptionA;
  const std::string seg = option == 0 ? "Segregating Sites" : "Seg. Sites/Mutat.";
  const std::string sites = option == 0   ? "   Total Number of Sites:   "
                            : option == 1 ? "   Total of Silent Sites:   "
                                          : "   Total of Synonym. Sites: ";
  g.Cell(0, 1) = "Locus 1";
  g.Cell(0, 2) = "Locus 2";
  g.Cell(1, 0) = "Intraspecific Polymorphism Data";
  g.Cell(2, 0) = "   " + seg + " (obs): ";
  g.Cell(3, 0) = "   " + seg + " (exp): ";
  g.Cell(4, 0) = sites;
  g.Cell(5, 0) = "   Sample Size:" + std::string(13, ' ');
  g.Cell(7, 0) = "Interspecific Divergence";
  g.Cell(8, 0) = "   No. Differences (obs):   ";
  g.Cell(9, 0) = "   No. Differences (exp):   ";
  g.Cell(10, 0) = sites;
  g.Cell(12, 0) = "Chromosomal Location" + std::string(8, ' ');
  // With option 0 the number of sites is written as it stands. The silent and synonymous totals
  // can be fractional, because a codon position may count as partly synonymous, so they get two
  // decimals.
  const auto site_count = [option](double v) { return R12(option == 0 ? CStr(v) : Format(v, "0.00")); };
  for (std::int16_t k = 1; k <= 2; ++k) {
    const double f = HkaInheritanceFactor[k];
    g.Cell(2, k) = R12(CStr(HkaSegregatingSites[k]));
    g.Cell(4, k) = site_count(HkaPolymorphismSiteCount[k]);
    g.Cell(5, k) = R12(CStr(HkaSampleSize[k]));
    g.Cell(8, k) = R12(Format(HkaDivergence[k], "0.00"));
    g.Cell(10, k) = site_count(HkaDivergenceSiteCount[k]);
    g.Cell(12, k) = R12(HkaLocationName(k));
    // Expected values need a single set of estimates, so rows 3 and 9 stay blank when there are
    // two solutions or none.
    if (one) {
      const double theta = HkaTheta(1, k);
      // Theta is per nucleotide, hence the product with the number of sites. With f = 0.75, a =
      // 2.5, theta = 0.01 and 400 sites, the expected number of segregating sites is 7.50.
      g.Cell(3, k) = R12(Format(f * HkaHarmonicA[k] * theta * HkaPolymorphismSiteCount[k], "0.00"));
      // The inheritance factor is added to the divergence time before scaling: f = 1, T = 5, theta
      // = 0.01 and 200 sites give 12.00 expected differences.
      g.Cell(9, k) = R12(Format((f + HkaDivergenceTime[1]) * theta * HkaDivergenceSiteCount[k], "0.00"));
    }
  }
  if (one) {
    g.Cell(14, 0) = "X-square value: ";
    g.Cell(14, 1) = Format(HkaChiSquare[1], "0.000");
    g.Cell(14, 2) = HkaPValueText[1];
  } else if (two) {
    g.Cell(14, 0) = "Two solutions:";
    for (std::int16_t s = 1; s <= 2; ++s) {
      // Solution s goes to row 14 + s, so the grid must have been sized for 17 rows.
      g.Cell(14 + s, 0) = "  X-square value, Sol " + CStr(s) + ": ";
      g.Cell(14 + s, 1) = Format(HkaChiSquare[s], "0.000");
      g.Cell(14 + s, 2) = HkaPValueText[s];
    }
  } else {
    g.Cell(14, 0) = "There is not a solution";
  }
  return g;
}

}  // namespace

// In direct mode the name is recovered from the locus's factor; comparing with == works because
// 0.75 and 0.25 are exact in binary. In data mode both loci come from one file, so the locus is
// ignored and the file's location decides, with "Autosome" for a location outside 1 to 4.
std::string HkaLocationName(std::int16_t locus) {
  if (AnalysisCode != 1009) {
    const float f = HkaInheritanceFactor[locus];
    if (f == 0.75f) return "X chromosome";
    if (f == 0.25f) return "Y chromosome";
    return "Autosome";
  }
  const std::int16_t location = FileChromosomalLocation(1);
  if (location >= 1 && location <= 4) return ChromosomalLocationNames(location, 0);
  return "Autosome";
}

// Builds the text first and the table second, because Results() stores the P texts that the table
// shows. A failure in either is reported here and passed on through AnalysisFailed, not as an
// exception.
void WriteHKAOutput(std::int16_t set1, std::int16_t set2) {
  try {
    std::string t = NewLine;
    if (AnalysisCode == 1009) {
      t += DataHeader(set1, set2);
      // Option 0 uses no codon classes, so the genetic code and the coding regions are described
      // only for the other options.
      if (AnalysisOptionA > 0) t += CodingNotes();
    }
    // A non-zero count means there was nothing to solve. The report then ends with the net sites
    // of the two regions, and no grid is set.
    if (AuxResultCount != 0) {
      t += " There are 0 net sites in the selected regions" + NewLine;
      t += " Net Sites in Region 1: " + FormatText(Format(HkaPolymorphismSiteCount[1], "0.00"), "@@@@@@@@") + NewLine;
      t += " Net Sites in Region 2: " + FormatText(Format(HkaPolymorphismSiteCount[2], "0.00"), "@@@@@@@@") + NewLine;
      result_output().SetText(t);
      return;
    }
    t += Results();
    result_output().SetText(t);
    result_output().SetGrid(Table());
  } catch (const std::exception&) {
    MsgBox("Error displaying HKA (DM) output", MsgButtons::OK, MsgIcon::Exclamation);
    AnalysisFailed = 1;
  }
}

}  // namespace velmo
