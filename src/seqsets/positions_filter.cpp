/*
 * Selects the sites of a region that belong to one kind of position, such as coding sites, a codon
 * position or a degeneracy class, and then either writes them to a NEXUS file or cuts the open
 * data down to them. FilterPositionsFileOpt checks the region and the set, then
 * ApplyPositionsFilter runs the selection and one of the two outcomes. The stages communicate
 * through globals: FilterSiteCodes is reduced to FilterKeptSites, which the removal then reads.
 * The selection reports failure by setting AnalysisFailed and not by throwing, so its caller tests
 * that flag.
 */
#include "seqsets/positions_filter.hpp"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "codon/codon_labels.hpp"
#include "codon/codon_reading.hpp"
#include "codon/codon_site_classes.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/filtered_nexus.hpp"
#include "shell/enabling.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "stats/region_scans.hpp"
#include "stats/site_tests.hpp"

namespace velmo {

Array1<FixedText<3>> FilterCodonDegeneracyCodes;
// Indexed by site, with a meaning that changes during a run: first degeneracy classes with gap
// offsets, then 1 for a selected site, with leftover class codes possible on the others.
Array1<std::int32_t> FilterSiteCodes;
std::int32_t FilterKeptCount = 0;
// Site numbers in ascending order, 1 to FilterKeptCount; RenumberedSet depends on that order.
Array1<std::int32_t> FilterKeptSites;
// Called with 1 to 8 as the removal proceeds. A throw from calls 1 to 5 comes before the commit,
// and one from 6 to 8 makes the removal swap the old data back.
std::function<void(int)> PositionsRemovalProbe;

static StateReset reset_positions_filter([] {
  FilterCodonDegeneracyCodes = {};
  FilterSiteCodes = {};
  FilterKeptCount = 0;
  FilterKeptSites = {};
});

namespace {

constexpr std::string_view kKindNames[8] = {
    "Coding Positions",         "Non Coding Positions",           "First Codon Positions",
    "Second Codon Positions",   "Third Codon Positions",          "Zero-fold Degenerate Positions",
    "Two-fold Degenerate Positions", "Four-fold Degenerate Positions"};
constexpr std::string_view kGapTexts[3] = {"excluded", "included if there is a polymorphism", "included"};
constexpr std::string_view kGapReportWords[3] = {"excluded", "included if they were polymorphic", "included"};

std::string FilterOutOfMemoryText() {
  return "           Out of memory !!!" + NewLine + NewLine +
         "I can't compute. Try to reduce the number of programs running, or try to increase the RAM or virtual memory.";
}

// Running out of memory can arrive as the standard exception or as a RuntimeError carrying
// kErrOutOfMemory; both must get the memory message.
bool IsOutOfMemory(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return true;
  const auto* r = dynamic_cast<const RuntimeError*>(&e);
  return r != nullptr && r->number() == kErrOutOfMemory;
}

// The class code of a degeneracy digit: "0" is written 6 so that no class takes 0 or 1.
std::int32_t DigitCode(char digit) { return digit == '0' ? 6 : digit - '0'; }

// Classifies one codon from the entries of the rows that count: the first gives the reference,
// each later one marks the positions whose digit differs.
template <class RowCounts>
bool ClassifyRows(const std::array<std::int32_t, 4>& sites, std::int32_t n, RowCounts&& counts,
                  std::array<std::int32_t, 4>& codes) {
  const SiteMatrix<char>& m = Set1Matrix;  // read only: the set shares the alignment's cells
  const char* c1 = m.Site(sites[1]);
  const char* c2 = m.Site(sites[2]);
  const char* c3 = m.Site(sites[3]);
  // Comparing with the first counting row alone is enough: if the later rows equal it they equal
  // one another, so row order does not matter.
  const char* reference = nullptr;
  bool disagree[4] = {false, false, false, false};
  for (std::int32_t r = 1; r <= n; ++r) {
    if (!counts(c1[r], c2[r], c3[r])) continue;
    const char* entry = FilterCodonDegeneracyCodes[CodonIndexOfBases(c1[r], c2[r], c3[r])].view().data();
    if (reference == nullptr) {
      reference = entry;
      continue;
    }
    for (int p = 0; p < 3; ++p)
      if (entry[p] != reference[p]) disagree[p + 1] = true;
  }
  if (reference == nullptr) return false;
  // Rows reading 004 and 002 give 6, 6 and 8: both zero digits become 6, and the third position
  // differs between rows.
  for (int p = 1; p <= 3; ++p) codes[p] = disagree[p] ? 8 : DigitCode(reference[p - 1]);
  return true;
}

bool CellComplete(char c) { return c != '-' && c != '?'; }

void ShowSelectionFailure(const std::exception& e) {
  AnalysisFailed = 1;
  if (IsOutOfMemory(e))
    MsgBox(FilterOutOfMemoryText(), MsgButtons::OK, MsgIcon::Critical);
  else
    MsgBox("Error in Module M26.", MsgButtons::OK, MsgIcon::Exclamation);
}

// The result stays below base + width: over sites 1 to 100 the first pass (width 50, base 10) runs
// from 10 to 59, the second (width 40, base 60) from 60 to 99.
void GaugeStep(std::int32_t site, double span, double width, double base) {
  (void)RaiseGauge(static_cast<int>(Int((site - RegionStart) / span * width + base)));
}

}  // namespace

std::string_view FilterKindName(std::int16_t kind) { return kind >= 0 && kind <= 7 ? kKindNames[kind] : ""; }
std::string_view FilterGapOptionText(std::int16_t option) {
  return option >= 1 && option <= 3 ? kGapTexts[option - 1] : "";
}

// Codons are numbered with the third position changing fastest, so another base at one position
// moves the number by a multiple of 16, 4 or 1. From codon 1, the first position leads to 17, 33
// and 49, and the third to 2, 3 and 4.
void BuildFilterDegeneracyCodes() {
  FilterCodonDegeneracyCodes.ReDim(64);
  for (int codon = 1; codon <= 64; ++codon) {
    const auto same = [&](int other) {
      const char a = AminoAcidOfCodon[codon];
      const char b = AminoAcidOfCodon[other];
      return a == b;  // two stops are one class
    };
    char digits[3];
    for (int position = 1; position <= 3; ++position) {
      const int step = position == 1 ? 16 : position == 2 ? 4 : 1;
      const int own = BaseDigit(BaseOfCodon(codon, position));
      std::int16_t synonymous = 0;
      for (int d = 1; d <= 4; ++d)
        if (d != own && same(codon + (d - own) * step)) ++synonymous;
      digits[position - 1] = GetDegeneracyDigit(synonymous, 0).front();
    }
    FilterCodonDegeneracyCodes[codon] = std::string_view(digits, 3);
  }
}

// Takes both limits by reference and lets the codon-reading calls move them, so a caller passes
// copies of the region, not RegionStart and RegionEnd themselves.
void ComputeCodonPositionDegeneracy(std::int32_t& first, std::int32_t& last) {
  const std::int32_t n = AnalysisSampleSize;
  AdvanceToFirstCodonPosition(0, first, last);
  while (first <= last) {
    CodonSites sites{};
    std::int16_t found = 0;
    const bool gapped = CollectCodonSitePositions(first, last, found, sites) == 1;
    // Fewer than three sites found means no whole codon is left; such sites get no class and
    // cannot be selected as coding.
    if (found < 3) break;
    std::array<std::int32_t, 4> codes{};
    if (!gapped) {
      (void)ClassifyRows(sites, n, [](char, char, char) { return true; }, codes);
    } else {
      int monomorphic = 0;
      for (int p = 1; p <= 3; ++p) monomorphic += IsSiteMonomorphic(0, sites[p]) == 1 ? 1 : 0;
      // The offset keeps the class readable while recording the gap: class 2 becomes 52 when all
      // three sites are monomorphic and 62 otherwise. A codon complete in no sequence gets 59 or
      // 69.
      const std::int32_t offset = monomorphic == 3 ? 50 : 60;
      const bool any = ClassifyRows(
          sites, n, [](char a, char b, char c) { return CellComplete(a) && CellComplete(b) && CellComplete(c); },
          codes);
      // A gapped codon complete in no sequence: class 9, with the gap offset like any gapped codon.
      for (int p = 1; p <= 3; ++p) codes[p] = (any ? codes[p] : 9) + offset;
    }
    for (int p = 1; p <= 3; ++p) FilterSiteCodes[sites[p]] = codes[p];
  }
}

void SelectPositionsForFilter() {
  try {
    const std::int16_t kind = AnalysisOptionB;
    const std::int16_t gaps = AnalysisOptionA;
    FilterSiteCodes.ReDim(NumSites);
    // The genetic code must be set before the table is built from it, and the table built before a
    // codon is classified.
    SetGeneticCode(FileGeneticCode[FileSlot()]);
    BuildFilterDegeneracyCodes();
    SetGaugePercent(1);
    // The other kinds look only at SiteCodonPosition, so they need no class codes.
    if (kind == kFilterCoding || kind >= kFilterZeroFold) {
      std::int32_t first = RegionStart;
      std::int32_t last = RegionEnd;
      ComputeCodonPositionDegeneracy(first, last);
    }
    SetGaugePercent(10);
    const double span = static_cast<double>(RegionEnd) - RegionStart + 1;
    // First pass: the kind.
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
      const std::int32_t code = FilterSiteCodes[s];
      const std::int16_t pos = SiteCodonPosition[s];
      bool selected = false;
      switch (kind) {
        // Codes up to 49 come from codons without gaps; gapped codons carry an offset of 50 or 60
        // and wait for the second pass.
        case kFilterCoding: selected = pos != 0 && code >= 1 && code <= 49; break;
        case kFilterNoncoding: selected = pos == 0; break;
        case kFilterFirst: selected = pos == 1; break;
        case kFilterSecond: selected = pos == 2; break;
        case kFilterThird: selected = pos == 3; break;
        case kFilterZeroFold: selected = code == 6 || code == 56 || code == 66; break;
        case kFilterTwoFold: selected = code == 2 || code == 52 || code == 62; break;
        case kFilterFourFold: selected = code == 4 || code == 54 || code == 64; break;
        default: break;
      }
      // 1 can serve as the mark because no class code equals 1. Unselected sites keep their codes,
      // which the second pass still reads for coding positions.
      if (selected) FilterSiteCodes[s] = 1;
      GaugeStep(s, span, 50, 10);
    }
    // Second pass: the gap option.
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
      std::int32_t& code = FilterSiteCodes[s];
      const bool gapped_site = SiteClassSet1[s] == 5;
      // Coding positions are decided by codon, its three sites sharing one offset, so a codon is
      // kept or dropped whole. Gapped codons are added here; excluding them needs no step, since
      // the first pass left them out.
      if (kind == kFilterCoding) {
        if (gaps == kGapsIfPolymorphic && code > 60) code = 1;
        if (gaps == kGapsIncluded && code >= 50) code = 1;
      } else if (gapped_site) {
        // For the other kinds the gap is judged at the site itself, and sites already selected are
        // taken out again. A complete site inside a gapped codon, with code 56 say, therefore
        // stays a zero-fold position even when gaps are excluded.
        if (gaps == kGapsExcluded) code = 0;
        if (gaps == kGapsIfPolymorphic && IsSiteMonomorphic(0, s) == 1) code = 0;
      }
      GaugeStep(s, span, 40, 60);
    }
    // Collection.
    FilterKeptCount = 0;
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
      if (FilterSiteCodes[s] == 1) ++FilterKeptCount;
    FilterKeptSites.ReDim(FilterKeptCount);
    std::int32_t j = 0;
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
      if (FilterSiteCodes[s] == 1) FilterKeptSites[++j] = s;
    // Report.
    const std::string name(FilterKindName(kind));
    // The report has to come before any removal, because RegionStart and RegionEnd refer to the
    // sites as they are numbered now.
    std::string report = FormatOutputHeader(CountNetSitesAndDiversity(RegionStart, RegionEnd));
    report += NewLine + " Positions Considered:  " + name;
    report += NewLine + " Total Number of " + name + ": " + std::to_string(FilterKeptCount);
    report += NewLine;
    report += NewLine + " Sites with alignment gaps were " +
              std::string(gaps >= 1 && gaps <= 3 ? kGapReportWords[gaps - 1] : "");
    AppendOutputText(report);
  } catch (const std::exception& e) {
    ShowSelectionFailure(e);
  }
}

namespace {

// Everything the removal rewrites, built aside and swapped in at once.
struct ReducedData {
  SiteMatrix<char> file_matrix;
  SiteMatrix<char> working_matrix;
  SharedArray1<std::int16_t> file_classes;
  SharedArray1<std::int16_t> classes;
  SharedArray1<double> diversities;
  Array1<std::int16_t> codon_positions;
  Array1<FixedText2> codon_labels;
  Array1<std::int16_t> codon_classes;
  Array1<CharacterSet> domain_sets;
  std::int32_t num_sites = 0;
  std::int32_t codons_classified = 0;
  std::int32_t codons_with_gaps = 0;
  Array1<std::int16_t> stop_codons;
  std::int16_t class_stop_codon = 0;

  // Exchanges rather than assigns, so a second call undoes the first. A further per-site array of
  // the model would have to be added here, or it would keep the old numbering after a removal.
  void SwapWithModel() noexcept {
    std::swap(file_matrix, FileSequenceMatrix);
    std::swap(working_matrix, SequenceMatrix);
    std::swap(file_classes, FileSiteClass);
    std::swap(classes, SiteClass);
    std::swap(diversities, SiteDiversity);
    std::swap(codon_positions, SiteCodonPosition);
    std::swap(codon_labels, SiteCodonLabels);
    std::swap(codon_classes, CodonSiteClass);
    std::swap(domain_sets, DomainSets);
    std::swap(num_sites, NumSites);
    std::swap(codons_classified, CodonsClassified);
    std::swap(codons_with_gaps, CodonsWithGaps);
    std::swap(stop_codons, StopCodonFound);
    std::swap(class_stop_codon, CodonSiteClassStopCodon);
  }
};

void Probe(int step) {
  if (PositionsRemovalProbe) PositionsRemovalProbe(step);
}

template <class T>
void CopyKeptColumns(const SiteMatrix<T>& from, SiteMatrix<T>& to, std::int32_t kept) {
  const long rows = from.Sequences();
  to.ReDim(kept, rows);
  for (std::int32_t j = 1; j <= kept; ++j) {
    const T* src = from.Site(FilterKeptSites[j]);
    // Copies rows + 1 cells, 0 to rows, because rows are numbered from 1 and the column pointer
    // starts at cell 0.
    std::copy(src, src + rows + 1, to.Site(j));
  }
}

// A character set renumbered through FilterKeptSites: its kept sites as their new numbers.
CharacterSet RenumberedSet(const CharacterSet& set) {
  CharacterSet out;
  out.Name = set.Name;
  out.Flag = set.Flag;
  std::vector<std::int32_t> places;
  // Both lists are walked once, side by side, so set.Sites must be ascending too. With kept sites
  // 2, 5 and 9, a set of 1, 5 and 9 becomes 2 and 3: site 1 is gone, site 5 is now 2 and site 9 is
  // now 3.
  long i = 1;
  for (long k = 1; k <= set.Sites.Upper(); ++k) {
    const std::int32_t site = set.Sites[k];
    while (i <= FilterKeptCount && FilterKeptSites[i] < site) ++i;
    if (i > FilterKeptCount) break;
    if (FilterKeptSites[i] == site) places.push_back(static_cast<std::int32_t>(i));
  }
  out.Sites.ReDim(static_cast<long>(places.size()));
  for (std::size_t k = 0; k < places.size(); ++k) out.Sites[static_cast<long>(k) + 1] = places[k];
  return out;
}

}  // namespace

// Needs a preceding selection with at least one kept site. The reduced arrays are filled before
// the swap, so a failure up to that point leaves the model as it was.
void RemoveUnselectedPositions() {
  const std::int32_t kept = FilterKeptCount;
  ReducedData next;
  next.num_sites = kept;
  Probe(1);
  CopyKeptColumns(std::as_const(FileSequenceMatrix), next.file_matrix, kept);
  Probe(2);
  // While every sequence is included the working alignment reads the file's cells; so it does
  // after the removal, instead of holding a second copy of the kept columns.
  if (SequenceMatrix.SharesCellsWith(FileSequenceMatrix))
    next.working_matrix = next.file_matrix;
  else
    CopyKeptColumns(std::as_const(SequenceMatrix), next.working_matrix, kept);
  Probe(3);
  Array1<std::int16_t>& file_classes = next.file_classes.Rewrite();
  Array1<std::int16_t>& classes = next.classes.Rewrite();
  Array1<double>& diversities = next.diversities.Rewrite();
  file_classes.ReDim(kept);
  classes.ReDim(kept);
  diversities.ReDim(kept);
  // Class and diversity belong to a single column, which the removal of other columns does not
  // change, so they are copied and not computed again.
  for (std::int32_t j = 1; j <= kept; ++j) {
    const std::int32_t s = FilterKeptSites[j];
    file_classes[j] = std::as_const(FileSiteClass)[s];
    classes[j] = std::as_const(SiteClass)[s];
    diversities[j] = std::as_const(SiteDiversity)[s];
  }
  Probe(4);
  next.codon_positions.ReDim(kept);
  const bool coding = AnalysisOptionB == kFilterCoding;
  // Coding positions were kept as whole codons, so the new numbering runs 1, 2, 3 from the first
  // site: site 6 gives 3, site 7 gives 1. For the other kinds the array stays as ReDim leaves it.
  if (coding)
    for (std::int32_t s = 1; s <= kept; ++s) next.codon_positions[s] = static_cast<std::int16_t>(s % 3 == 0 ? 3 : s % 3);
  next.codon_labels.ReDim(kept);
  next.codon_classes.ReDim(kept);
  next.domain_sets.ReDim(0);
  {
    std::vector<CharacterSet> sets;
    for (long k = 1; k <= DomainSets.Upper(); ++k) {
      CharacterSet set = RenumberedSet(DomainSets[k]);
      // A set with none of its sites kept is dropped.
      if (set.Sites.Upper() >= 1) sets.push_back(std::move(set));
    }
    next.domain_sets.ReDim(static_cast<long>(sets.size()));
    for (std::size_t k = 0; k < sets.size(); ++k) next.domain_sets[static_cast<long>(k) + 1] = std::move(sets[k]);
  }
  Probe(5);
  next.codons_classified = 0;
  next.codons_with_gaps = 0;
  next.stop_codons = StopCodonFound;
  next.class_stop_codon = CodonSiteClassStopCodon;

  // Commit: swaps that cannot fail. `next` then holds the data as it was.
  next.SwapWithModel();
  // The codon functions work on the model, so they can run only after the swap; for other kinds
  // the newly dimensioned labels and classes stay unfilled.
  if (coding) {
    try {
      Probe(6);
      BuildSiteCodonLabels(0);
      Probe(7);
      RefreshCodonSiteClasses(0);
      Probe(8);
    } catch (...) {
      next.SwapWithModel();  // back to the data before the removal
      throw;
    }
  }
  // Nothing is rolled back from here on, so these updates follow the codon step. NumSites already
  // holds the kept count.
  AnalysisNumSites = NumSites;
  const long slot = FileSlot();
  NexusLastBlockIndex[slot] = -1;
  NexusDataBlockIndex[slot] = -1;
  NexusTaxaBlockIndex[slot] = -1;
  FileHasSetsBlock = 0;
  DataViewStale[slot] = 1;
  DataViewOpen = 1;
  EstimatedThetaInitial = 0;
  EstimatedThetaFinal = 0;
  EstimatedTau = 0;
  RegionEnd = NumSites;
  ReloadDataViewWindow(CurrentFileSlot);
}

void ApplyPositionsFilter(std::int16_t mode) {
  try {
    FilterKeptSites.ReDim(0);
    SelectPositionsForFilter();
    if (AnalysisFailed == 1) {
      CloseOutputWindows();
      return;
    }
    OutputKind = 26;
    // An empty selection is a message and not a failure: the removal does not run with zero sites,
    // and the toolbar state is still set below.
    if (FilterKeptCount <= 0) {
      MsgBox("There are 0 " + std::string(FilterKindName(AnalysisOptionB)) + " in the selected region. Velmo can not " +
                 (mode == 1 ? "generate a NEXUS Data file." : "delete all nucleotide positions."),
             MsgButtons::OK, MsgIcon::Exclamation);
    } else if (mode == 1) {
      SaveFilteredPositionsNexus();
      if (AnalysisFailed == 1) {
        CloseOutputWindows();
        return;
      }
    } else {
      RemoveUnselectedPositions();
      MainMenu().SetEnabled("MenuUpdateNEXUS", false);
    }
    SetToolbarState(53);
  } catch (const std::exception& e) {
    AnalysisFailed = 1;
    if (IsOutOfMemory(e))
      MsgBox(FilterOutOfMemoryText(), MsgButtons::OK, MsgIcon::Critical);
    else
      MsgBox("Error in M26 module.", MsgButtons::OK, MsgIcon::Exclamation);
    CloseOutputWindows();
    SetBusyIndicator(0);
  }
}

namespace {

// A box's text as a site number: digits only (what its key filter lets through), else error 13.
std::int32_t ReadSiteBox(const std::string& text) {
  // The empty test is needed on its own, since all_of is true for an empty text. A sign, a space
  // or a decimal point is refused as well.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    RaiseError(kErrTypeMismatch);
  return CLngWholeText(text);
}

void ShowFileOptionsInvalidSelection(const std::string& from, const std::string& to) {
  MsgBox(" Invalid Selection ", MsgButtons::OK, MsgIcon::Exclamation);
  InputRejected = 1;
  // Two valid sites in the wrong order, such as 50 and 20 of 100, keep their values; an empty,
  // unreadable or out-of-range site sets RegionEnd to 0.
  if (from.empty() || to.empty() || RegionStart > NumSites || RegionEnd > NumSites || RegionStart < 1 || RegionEnd < 1)
    RegionEnd = 0;
}

}  // namespace

bool AcceptGeneratorRegionAndSet(const std::string& fromSite, const std::string& toSite, std::int16_t dataSet) {
  try {
    // Cleared first so that a box that cannot be read leaves 0 and not the previous region;
    // ShowFileOptionsInvalidSelection then sees it as out of range.
    RegionStart = 0;
    RegionEnd = 0;
    RegionStart = ReadSiteBox(fromSite);
    RegionEnd = ReadSiteBox(toSite);
  } catch (const std::exception&) {
    ShowFileOptionsInvalidSelection(fromSite, toSite);
    return false;
  }
  if (!(RegionStart <= RegionEnd && RegionStart >= 1 && RegionStart <= AnalysisNumSites && RegionEnd >= 1 &&
        RegionEnd <= AnalysisNumSites)) {
    ShowFileOptionsInvalidSelection(fromSite, toSite);
    return false;
  }
  try {
    ResetOutputForNewAnalysis();
    ChosenSet1 = dataSet;
    ExtractSequenceSetForAnalysis(ChosenSet1);
  } catch (const std::exception&) {
    ShowFileOptionsInvalidSelection(fromSite, toSite);
    return false;
  }
  // This check follows the extraction because it needs the sample size of the chosen set. A result
  // of 0 lets the input through; otherwise m is the number of sequences the message asks for.
  if (const std::int16_t m = CheckMinimumSequences(AnalysisCode, AnalysisSampleSize); m != 0) {
    MsgBox("Invalid Selection !" + NewLine + NewLine + "At least " + std::to_string(m) +
               (m == 1 ? " sequence is needed for the present analysis" : " sequences are needed for the present analysis"),
           MsgButtons::OK, MsgIcon::Exclamation);
    InputRejected = 1;
    return false;
  }
  return true;
}

// True means the input was accepted, not that the filter succeeded; AnalysisFailed tells that. `c`
// is still read after `unload`, so it must not belong to the dialog being unloaded.
bool FilterPositionsFileOpt(const FilterDialogChoice& c, const std::function<void()>& unload) {
  if (!AcceptGeneratorRegionAndSet(c.FromSite, c.ToSite, c.DataSet)) return false;
  host().SetStatusText("Searching Selected Positions...");
  SetBusyIndicator(1);
  AnalysisOptionA = c.GapOption;
  AnalysisOptionB = c.Kind;
  if (unload) unload();
  ApplyPositionsFilter(c.WriteFile ? 1 : 2);
  return true;
}

}  // namespace velmo
