/*
 * Runs the McDonald and Kreitman test on two sequence sets and turns the counters and per-site
 * codes left by the counting into a text report. StartMcDonaldKreitmanTest extracts and checks the
 * sets, then ReportMcDonaldKreitmanTest sizes and resets the shared state, counts, builds the text
 * and clears the arrays. The steps communicate through global state, so their order matters, and a
 * failure is passed on through AnalysisFailed. A second path, McDonaldKreitmanSiteCounts, prepares
 * change codes for another table, which asks for counts site by site until Finish.
 */
#include "analyses/neutrality/mk_report.hpp"

#include <exception>
#include <memory>
#include <new>

#include "analyses/neutrality/mk_counting.hpp"
#include "analyses/neutrality/mk_nucleotides.hpp"
#include "analyses/neutrality/mk_table.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/path_notes.hpp"
#include "codon/report_blocks.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/random.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/result_output.hpp"

namespace velmo {

void (*McDonaldKreitmanSiteListHook)() = nullptr;

namespace {

const std::string& NL() { return NewLine; }

std::string Num(long long v) { return CStr(v); }

bool IsOutOfMemory(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return true;
  const auto* r = dynamic_cast<const RuntimeError*>(&e);
  return r != nullptr && r->number() == kErrOutOfMemory;
}

// The message of a failed counting or report, and the failure flag.
void ReportFailure(const std::exception& e) {
  AnalysisFailed = 1;
  if (IsOutOfMemory(e))
    MsgBox("           Out of memory !!!" + NewLine + NewLine +
               "I can't compute the McDonald and Kreitman test. Try to reduce the number of programs running, or "
               "try to increase the RAM or virtual memory.",
           MsgButtons::OK, MsgIcon::Critical);
  else
    MsgBox("Error computing the McDonald and Kreitman test.", MsgButtons::OK, MsgIcon::Exclamation);
}

// The codons with gaps and the complex codons of the region, from the species' change codes.
struct CodonLists {
  std::string gaps = NewLine + "        Codons: ";
  std::string complex = NewLine + "        Codons: ";
  // These count sites, not codons. Callers divide complex_sites by 3, which relies on each complex
  // codon listing its three sites: 6 sites make 2 codons.
  std::int32_t gap_sites = 0, complex_sites = 0;
};
// Needs the change codes of a finished count. The gap code -5 in either species is tested first,
// so a site with -5 in one species and another negative code in the other goes to the gap list
// alone.
CodonLists ScanCodonLists() {
  CodonLists lists;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c1 = PolymorphicChangeCodeSet1[s], c2 = PolymorphicChangeCodeSet2[s];
    if (c1 == -5 || c2 == -5)
      AppendCodonListEntry(lists.gaps, lists.gap_sites, s);
    else if (c1 < 0 || c2 < 0)
      AppendCodonListEntry(lists.complex, lists.complex_sites, s);
  }
  return lists;
}

// One kind of the report's tallies: its counts and site lists.
struct Tally {
  // extra holds the changes beyond the first at a site (1 for a class 3 site with its two
  // mutations, 2 for class 4); subtracting it turns mutations into segregating sites.
  std::int32_t syn = 0, non = 0, extra = 0;
  std::string syn_list = NewLine + std::string(10, ' ');
  std::string non_list = NewLine + std::string(10, ' ');
  long syn_entries = 0, non_entries = 0;

  // Reads a code digit by digit: each 2 is a synonymous and each 1 a nonsynonymous change, and
  // other digits or a minus sign are passed over. Code 122 adds two synonymous and one
  // nonsynonymous change and appends the site three times; 7, 8 and 9 in the fixed codes add
  // nothing.
  void AddDigits(std::int32_t v, std::int32_t site) {
    const std::string text = std::to_string(v);
    for (char d : text) {
      if (d != '1' && d != '2') continue;
      if (McDonaldKreitmanSiteListHook != nullptr) McDonaldKreitmanSiteListHook();
      if (d == '2') {
        ++syn;
        AppendSiteListEntry(syn_list, syn_entries, site);
      } else {
        ++non;
        AppendSiteListEntry(non_list, non_entries, site);
      }
    }
  }
  [[nodiscard]] std::string Lines(const char* syn_label, const char* non_label) const {
    std::string t = NewLine + syn_label + Num(syn);
    if (syn > 0) t += syn_list;
    t += NewLine + non_label + Num(non);
    if (non > 0) t += non_list;
    return t;
  }
};

std::int32_t ExtraOfClass(std::int16_t c) { return c == 3 ? 1 : c == 4 ? 2 : 0; }

int DigitCount(std::int32_t v) { return static_cast<int>(std::to_string(v).size()); }

// Segregating sites come from the mutations by replacing the noncoding changes with the noncoding
// sites and dropping the extra coding changes. With syn 5, non 4, extra 1 and 3 noncoding changes
// at 2 sites, the mutations are 12 and the sites 12 + 2 - 3 - 1 = 10.
std::string WithinSpeciesBlock(const Tally& k, std::int32_t noncoding_changes, std::int32_t noncoding_sites,
                               MkCountingMode mode) {
  const long long mutations = static_cast<long long>(k.syn) + k.non + noncoding_changes;
  std::string t;
  if (mode.transversions_only)
    t += NL() + " Total number of transversions: " + Num(mutations);
  else
    t += NL() + " Segregating sites: " + Num(mutations + noncoding_sites - noncoding_changes - k.extra) +
         "   Total number of mutations: " + Num(mutations);
  if (mode.noncoding) t += NL() + " Total number of changes in noncoding regions: " + Num(noncoding_changes);
  return t + k.Lines(" Total number of Synonymous changes: ", " Total number of Nonsynonymous changes: ");
}

// Exceptions end here as a message and AnalysisFailed = 1, so the caller must test the flag.
// Noncoding counts are added to the synonymous ones, fixed and polymorphic, before the table is
// made.
void ComputeMcDonaldKreitmanTest(MkCountingMode mode) {
  try {
    RunMcDonaldKreitmanCounting(mode);
    ReportMcDonaldKreitmanTable(MkFixedNonsynonymous, MkPolymorphicNonsynonymous,
                                MkNoncodingFixed + MkFixedSynonymous, MkNoncodingPolymorphic + MkPolymorphicSynonymous,
                                mode.noncoding);
  } catch (const std::exception& e) {
    ReportFailure(e);
  }
}

// Reads the counters, per-site codes and table text of the finished run, so it must be called
// before the arrays are cleared.
std::string BuildReport(std::int16_t set1, std::int16_t set2, MkCountingMode mode) {
  const CodonLists lists = ScanCodonLists();
  const std::int32_t complex_codons = lists.complex_sites / 3;
  std::string t;
  t.reserve(4096);
  t += " Input Data File: " + DataFileShortName;
  t += NL() + " Intraspecific Data: " + SequenceSetName(set1);
  t += NL() + "   Number of sequences: " + Num(Set1SequenceCount);
  t += NL() + " Interspecific Data: " + SequenceSetName(set2);
  t += NL() + "   Number of sequences: " + Num(Set2SequenceCount);
  t += NL() + NL() + " Selected region: " + Num(RegionStart) + "-" + Num(RegionEnd) +
       "     Number of sites: " + Num(static_cast<long long>(RegionEnd) - RegionStart + 1);
  if (GapExclusionMode(FileSlot()) == 2) t += NL() + " Sites with alignment gaps in the complete data file have been excluded";

  t += NL() + " Total number of codons: " + Num(static_cast<long long>(CodonsClassified) + CodonsWithGaps) +
       "     Total number of codons analyzed: " + Num(static_cast<long long>(CodonsClassified) - complex_codons);
  if (CodonsWithGaps > 0)
    t += NL() + "   Total number of codons with alignment gaps or missing data: " + Num(CodonsWithGaps) + lists.gaps;
  if (complex_codons > 0)
    t += NL() + "    Total number of complex codons no analyzed: " + Num(complex_codons) + lists.complex;
  t += NL() + NL() + " Genetic Code: " + GeneticCodeNameOf(MkGeneticCode);
  t += NL() + " Protein Coding, and Noncoding Regions: ";
  t += NL() + FormatCodingRegionList();
  MkPathNoteSummary = ClassifyPathNotes(RegionStart, RegionEnd);
  if (MkPathNoteSummary == 1 || MkPathNoteSummary == 11)
    t += NL() + MultiplePathNote(false) + FormatAffectedSitesList(1, RegionStart, RegionEnd) + NL();

  // Index 1 is species 1, 2 species 2, 3 the fixed differences and 4 both species pooled.
  Tally kinds[5];
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    // A site enters the tallies when both species have a positive code, so a gap or complex codon
    // in one species also removes the other species' changes there.
    if (PolymorphicChangeCodeSet1[s] <= 0 || PolymorphicChangeCodeSet2[s] <= 0) continue;
    kinds[1].extra += ExtraOfClass(SiteClassSet1[s]);
    kinds[2].extra += ExtraOfClass(SiteClassSet2[s]);
    const std::int16_t pooled = PooledChangeCodes[s];
    // Each digit of a pooled code is one change, so 12 is two changes at one site and adds 1.
    // Negative codes are kept out because their minus sign would count as a digit.
    if (pooled > 0 && pooled != 9) kinds[4].extra += DigitCount(pooled) - 1;
    kinds[1].AddDigits(PolymorphicChangeCodeSet1[s], s);
    kinds[2].AddDigits(PolymorphicChangeCodeSet2[s], s);
    kinds[3].AddDigits(FixedChangeCode[s], s);
    kinds[4].AddDigits(pooled, s);
  }

  const bool tv = mode.transversions_only;
  t += NL() + (tv ? " ======= Transversions Within Species 1 =======" : " ======= Polymorphic Changes Within Species 1 =======");
  t += WithinSpeciesBlock(kinds[1], MkNoncodingChangesSet1, MkNoncodingSegregatingSites[0], mode);
  t += NL() + NL() + (tv ? " ======= Transversions Within Species 2 =======" : " ======= Polymorphic Changes Within Species 2 =======");
  t += WithinSpeciesBlock(kinds[2], MkNoncodingChangesSet2, MkNoncodingSegregatingSites[1], mode);
  t += NL() + NL() + (tv ? " ======== Transversions Within Species ========" : " ======== Polymorphic Changes Within Species ========");
  t += WithinSpeciesBlock(kinds[4], MkNoncodingPolymorphic, MkNoncodingSegregatingSitesEither, mode);
  t += NL() + NL() + (tv ? " ======= Fixed Transversions Between Species ========" : " ======= Fixed Differences Between Species ========");
  if (mode.noncoding) t += NL() + " Total number of Fixed Differences in noncoding regions: " + Num(MkNoncodingFixed);
  t += tv ? kinds[3].Lines(" Total number of Synonymous Transversions: ", " Total number of Nonsynonymous Transversions: ")
          : kinds[3].Lines(" Total number of Synonymous changes: ", " Total number of Nonsynonymous changes: ");
  t += NL() + NL() + " ============== McDonald and Kreitman Table ==============" + MkTableText;
  return t;
}

// Drops the note's final line break so that the report does not end in an empty line.
void AppendStopNote(std::string& t) {
  std::string note = StopCodonNote();
  if (note.size() >= NewLine.size() && note.compare(note.size() - NewLine.size(), NewLine.size(), NewLine) == 0)
    note.resize(note.size() - NewLine.size());
  t += NL() + NL() + NL() + note;
}

}  // namespace

// Writes sites in threes as codons, four codons to a line: sites 4, 5, 6 give "(4,5,6) ", and the
// twelfth site closes its codon and starts a new indented line. count must start at 0 and be kept
// between calls, and the grouping holds as long as sites arrive three per codon.
void AppendCodonListEntry(std::string& list, std::int32_t& count, std::int32_t site) {
  ++count;
  if (count % 3 == 1) list += "(";
  list += Num(site);
  if (count % 12 != 0)
    list += count % 3 != 0 ? "," : ") ";
  else
    list += ")" + NewLine + std::string(10, ' ');
}

// The arrays are sized, the counters reset and the genetic code set before any codon is
// classified. Failures in counting and building are caught on the way, so the clearing at the end
// runs after them too.
void ReportMcDonaldKreitmanTest(std::int16_t set1, std::int16_t set2, MkCountingMode mode) {
  SizeMcDonaldKreitmanArrays();
  ResetMcDonaldKreitmanCounters();
  Randomize();
  SetGeneticCode(FileGeneticCode[FileSlot()]);
  MkGeneticCode = FileGeneticCode[FileSlot()];
  CodonPathNotes.ReDim(AnalysisNumSites);
  ComputeMcDonaldKreitmanTest(mode);
  if (AnalysisFailed != 1) {
    try {
      std::string text = BuildReport(set1, set2, mode);
      const bool stop = StopCodonFound[1] == 1 || StopCodonFound[2] == 1;
      if (stop) {
        ShowStopCodonWarning();
        AppendStopNote(text);
      }
      result_output().SetText(text);
    } catch (const std::exception& e) {
      ReportFailure(e);
    }
  }
  ClearPolymorphismTableArrays();
  MkNucleotideMasks.ReDim(0);
}

// Species 1 needs at least two sequences, since changes within it are counted; species 2 may have
// just one. A refused run sets AnalysisFailed and returns before any counting.
void StartMcDonaldKreitmanTest(std::int16_t option) {
  try {
    ExtractTwoSequenceSets();
    const std::int32_t n1 = Set1SequenceCount, n2 = Set2SequenceCount;
    const char* refusal = nullptr;
    if (n1 == 0 && n2 == 0)
      refusal = "There are 0 included sequences. Can't compute the McDonald and Kreitman Test.";
    else if (n1 == 0 || n2 == 0)
      refusal = "There is only one population with included sequences. Can't compute the McDonald and Kreitman Test.";
    else if (n1 == 1)
      refusal = "Two or more sequences are needed in the intraspecific Data to compute the McDonald and Kreitman Test.";
    if (refusal != nullptr) {
      MsgBox(refusal, MsgButtons::OK, MsgIcon::Information);
      AnalysisFailed = 1;
      return;
    }
    SummarizeTwoSetSites();
    ReportMcDonaldKreitmanTest(ChosenSet1, ChosenSet2, MkCountingModeFor(option));
    // A failure caught during counting or building has already shown its own message; this one
    // follows it.
    if (AnalysisFailed == 1) MsgBox("Error computing MK test. M14a", MsgButtons::OK, MsgIcon::Exclamation);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error computing MK test. M14b", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

// Counts for the silent or synonymous table and writes its introductory text. The counting here
// does no pooling, so PooledChangeCodes is not sized, and CodonsWithGaps needs no reset because
// the fixed-difference count restarts it. The code arrays stay in place for the later Counts
// calls. Exceptions go to the caller.
void PrepareSilentSiteAnalysis(std::int16_t set1, std::int16_t set2, std::int16_t table_mode) {
  PolymorphicChangeCodeSet1.ReDim(AnalysisNumSites);
  PolymorphicChangeCodeSet2.ReDim(AnalysisNumSites);
  FixedChangeCode.ReDim(AnalysisNumSites);
  StopCodonFound.ReDim(2);
  MkPolymorphicSynonymous = MkPolymorphicNonsynonymous = MkFixedSynonymous = MkFixedNonsynonymous = 0;
  CodonsClassified = 0;
  Randomize();
  SetGeneticCode(FileGeneticCode[FileSlot()]);
  MkGeneticCode = FileGeneticCode[FileSlot()];
  CodonPathNotes.ReDim(AnalysisNumSites);
  CountSilentChangesBothSpecies();

  const CodonLists lists = ScanCodonLists();
  const std::int32_t complex_codons = lists.complex_sites / 3;
  const std::string& nl = NewLine;
  std::string t;
  t += nl + " Input Data File: " + DataFileShortName;
  t += nl + " Intraspecific Data: " + SequenceSetName(set1);
  t += nl + "   Number of sequences: " + Num(Set1SequenceCount);
  t += nl + " Interspecific Data (outgroup): " + SequenceSetName(set2);
  // The name shown is that of the last sequence of species 2; the test keeps an empty set from
  // being indexed.
  t += nl + "   Sequence Name: " + (Set2SequenceCount >= 1 ? Set2Names[Set2SequenceCount].str() : std::string());
  t += nl;
  t += nl + (table_mode == 1 ? " === Analysis of Silent Sites (Noncoding and Synonymous positions) ==="
                             : " ========== Analysis of Synonymous Sites ==========");
  t += nl + " Selected region: " + Num(RegionStart) + "-" + Num(RegionEnd) +
       "     Number of sites: " + Num(static_cast<long long>(RegionEnd) - RegionStart + 1);
  if (GapExclusionMode(FileSlot()) == 2) t += nl + " Sites with alignment gaps in the complete data file have been excluded";
  t += nl + "   Total number of codons: " + Num(static_cast<long long>(CodonsWithGaps) + CodonsClassified) +
       "     Total number of codons analyzed: " + Num(static_cast<long long>(CodonsClassified) - complex_codons);
  if (CodonsWithGaps > 0)
    t += nl + "      Total number of codons with alignment gaps or missing data: " + Num(CodonsWithGaps) + lists.gaps;
  if (complex_codons > 0) t += nl + "      Total number of complex codons no analyzed: " + Num(complex_codons) + lists.complex;
  t += nl;
  t += nl + " Genetic Code: " + GeneticCodeNameOf(MkGeneticCode);
  t += nl + " Protein Coding, and Non-Coding Regions: ";
  t += nl + FormatCodingRegionList();
  if (StopCodonFound[1] == 1 || StopCodonFound[2] == 1) {
    ShowStopCodonWarning();
    t += nl + StopCodonNote();
  }
  result_output().SetText(t);
}

void McDonaldKreitmanSiteCounts::Prepare(std::int16_t set1, std::int16_t set2) {
  PrepareSilentSiteAnalysis(set1, set2, mode_);
}

// Needs the codes left by Prepare. Mode 1 takes in noncoding sites as well; any other mode takes
// the coding part alone. The result is species 1's mutation count, and the fixed difference comes
// back through the reference.
std::int32_t McDonaldKreitmanSiteCounts::Counts(std::int32_t site, std::int32_t& fixed) {
  return mode_ == 1 ? GetSilentSiteMutationCounts(site, fixed) : GetSynonymousSiteMutationCounts(site, fixed);
}

// Belongs after the last Counts call, which still needs the per-site codes.
void McDonaldKreitmanSiteCounts::Finish() { ClearPolymorphismTableArrays(); }

namespace {
// Modes 1 and 2 of the table of polymorphic sites and fixed differences count with this test.
[[maybe_unused]] const bool registered_site_counts = [] {
  RegisterSubstitutionCountSource(
      [](std::int16_t mode) { return std::make_unique<McDonaldKreitmanSiteCounts>(mode); });
  return true;
}();
}  // namespace

}  // namespace velmo
