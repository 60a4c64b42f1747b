/*
 * Turns the working alignment's global per-site arrays into the texts, colours and page arithmetic
 * of the data viewer. A cell's text depends on the class of its site, the display flags and the
 * first sequence, which serves as reference. DataViewPage holds scroll position and selection as
 * plain numbers: a change method moves the page, then FollowSelection must run to shift the
 * selection by the same amount. Filter entries are bare list indexes, so the list, the marking
 * rules and the colours share one numbering.
 */
#include "dialogs/data_view.hpp"

#include <algorithm>
#include <cctype>

#include "codon/codon_labels.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"

namespace velmo {
namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool Polymorphic(std::int16_t c) { return c >= 1 && c <= 4; }

}  // namespace

std::string ConvertTToU(std::string_view text) {
  if (text == "T") return "U";
  if (text == "t") return "u";
  return std::string(text);
}

std::string ConvertTToUIfFlag(std::int16_t flag, std::string_view text) {
  return flag == 1 ? ConvertTToU(text) : std::string(text);
}

// Row 1 is the reference itself, so with dots on it shows its letter even at an invariable site,
// where other rows get a dot. With reference A at a class 1 site, a row holding A gives "." and
// one holding G gives "g" when lower case is on.
std::string FormatDisplayNucleotide(std::int16_t row, char base, char reference, std::int16_t rna,
                                    std::int16_t site_class) {
  const auto lowered = [&](char c) { return PolymorphicLowerCase == 1 ? Lower(c) : c; };
  char out;
  if (ShowIdentityDots != 0) {
    if (row == 1)
      out = Polymorphic(site_class) ? lowered(reference) : reference;
    else if (site_class == 0)
      out = '.';
    else if (Polymorphic(site_class))
      out = base == reference ? '.' : lowered(base);
    else if (site_class == 5)
      out = base == reference && base != '?' && base != '-' ? '.' : base;
    else
      out = base;
  } else {
    out = Polymorphic(site_class) ? lowered(base) : base;
  }
  // U replaces T last, after base and reference have been compared as stored.
  const std::string text(1, out);
  return rna != 0 ? ConvertTToU(text) : text;
}

// The position of an entry is its meaning: SiteFilterMarks switches on it and SiteColumnColors
// splits the list after entry 6. Reordering or inserting a text means changing both.
const std::vector<std::string>& SiteFilterEntries() {
  static const std::vector<std::string> entries = {"Codons",
                                                   "Invariable (monomorphic) sites",
                                                   "Variable (polymorphic) sites",
                                                   "Variable (polymorphic) sites 2 nuc",
                                                   "Variable (polymorphic) sites 3,4 nuc",
                                                   "Parsimony Informative sites",
                                                   "Sites with gaps/Missing data",
                                                   "Synonymous changes",
                                                   "Nonsynonymous changes",
                                                   "Codons with gaps/Missing data",
                                                   "Complex (ambiguous) codons"};
  return entries;
}

std::string DescribeSiteClass(std::int16_t site_class, std::int32_t site) {
  // A lambda, so the informativeness test runs just for classes 3 and 4; classes 1 and 2 already
  // carry the answer.
  const auto informative = [&] {
    return IsMultiStateSiteParsimonyInformative(site) == 1 ? " Parsimony Informative Site"
                                                           : " NonParsimony Informative Site";
  };
  switch (site_class) {
    case 0: return "Invariable (monomorphic)";
    case 1: return "Variable (polymorphic), 2 variants" + NewLine + " NonParsimony Informative Site";
    case 2: return "Variable (polymorphic), 2 variants" + NewLine + " Parsimony Informative Site";
    case 3: return "Polymorphic (3 variants)" + NewLine + informative();
    case 4: return "Polymorphic (4 variants)" + NewLine + informative();
    case 5: return "Alignment gaps/missing data";
    default: return {};
  }
}

bool SiteFilterMarks(int entry, std::int32_t site) {
  const std::int16_t c = SiteClass[site];
  // Sites past the end of CodonSiteClass read as 0, which none of the codon entries 7 to 10 marks.
  const auto codon = [&] { return site <= CodonSiteClass.Upper() ? CodonSiteClass[site] : std::int16_t{0}; };
  switch (entry) {
    // The bound is tested first, so a label is not read beyond the array.
    case 0: return site <= SiteCodonLabels.Upper() && SiteCodonLabels[site][0] == '1';
    case 1: return c == 0;
    case 2: return c >= 1 && c <= 4;
    case 3: return c == 1 || c == 2;
    case 4: return c == 3 || c == 4;
    case 5: return c == 2 || ((c == 3 || c == 4) && IsMultiStateSiteParsimonyInformative(site) == 1);
    case 6: return c == 5;
    // Entry 7 looks at the last digit and entry 8 at the first, so one code can satisfy both: 12
    // is marked by either, 2 by entry 7 alone and 10 by entry 8 alone. Negative codes fail both,
    // as their text starts with a minus sign.
    case 7: return codon() > 0 && codon() % 10 == 2;
    case 8: return std::to_string(codon()).front() == '1';
    case 9: return codon() == -5;
    case 10: return codon() < 0 && codon() != -5;
    default: return false;
  }
}

ColumnColors SiteColumnColors(int entry, std::int32_t site) {
  // An unmarked column gets the default white and black, which also wipes the colours of an
  // earlier entry when the column is repainted.
  if (!SiteFilterMarks(entry, site)) return {};
  if (entry == 0) return {0xC0FFFF, 0x0000FF};
  if (entry <= 6) return {0xFFFF00, 0xFF0000};
  return {0x00FF00, 0xFF00FF};
}

DataViewPage::DataViewPage(std::int32_t sequences, std::int32_t sites) : sites_(sites) {
  if (sequences < 100) {
    PageColumns = 28;
    NumberColumnWidth = 300;
  } else if (sequences < 1000) {
    PageColumns = 27;
    NumberColumnWidth = 400;
  } else if (sequences < 10000) {
    PageColumns = 27;
    NumberColumnWidth = 500;
  } else {
    PageColumns = 26;
    NumberColumnWidth = 600;
  }
  if (sequences < 15) {
    VerticalBar = false;
    GridRows = static_cast<std::int16_t>(sequences + 1);
  } else {
    // Row 14, the last, shows sequence 14 + VerticalPosition - 2, so the maximum of sequences - 12
    // brings the last sequence there: with 20 sequences the bar ends at 8 and row 14 shows 20.
    VerticalBar = true;
    VerticalMax = sequences - 12;
    GridRows = 15;
  }
  // Enough sites a unit that the bar's maximum stays near 30 000 (60 000 sites: 2 a unit).
  SitesPerScrollUnit = sites <= 30000 ? 1 : (sites - 1) / 30000 + 1;
  const std::int32_t hundreds = sites / (100 * SitesPerScrollUnit);
  // The page step grows with the bar's length in scroll units: 1 below 100 units, 10 below 1000,
  // otherwise 100.
  HorizontalPageStep = hundreds == 0 ? 1 : hundreds < 10 ? 10 : 100;
  if (sites > PageColumns) {
    SiteColumns = PageColumns;
    HorizontalBar = true;
    // Positions start at 2 for site 1, hence the + 2. With 100 sites, 28 columns and one site a
    // unit the maximum is 74, which stands for first site 73.
    HorizontalMax = (sites - SiteColumns + 2) / SitesPerScrollUnit;
  } else {
    SiteColumns = sites;
    HorizontalBar = false;
  }
}

void DataViewPage::HorizontalChange(int p) {
  const int q = PreviousScrollPosition;
  // The maximum is tested first because the division that set it may drop a remainder; this way
  // the last site can still be reached. Steps of one come before the thumb rule, so they move a
  // single site even when a unit covers several.
  if (p == HorizontalMax)
    FirstSite = sites_ - SiteColumns + 1;
  else if (p == q + 1)
    FirstSite += 1;
  else if (p == q - 1)
    FirstSite -= 1;
  else if (p == 2)
    FirstSite = 1;
  else if (ThumbDragged)
    FirstSite = SitesPerScrollUnit * p - 1;
  else
    FirstSite += p - q;
  // The six rules keep the page inside the alignment; the bound only guards that.
  FirstSite = std::clamp<std::int32_t>(FirstSite, 1, std::max<std::int32_t>(1, sites_ - SiteColumns + 1));
  // Cleared after each change, or the next page step would be taken for a drag and jump to an
  // absolute position.
  ThumbDragged = false;
  PreviousScrollPosition = p;
}

void DataViewPage::VerticalChange(int v) { VerticalPosition = v; }

bool DataViewPage::Select(int row, std::int32_t column) {
  if (row < 1 || row >= GridRows || column < 0 || column >= SiteColumns) return false;
  ReferenceRowSelected = row == 1;
  SelectedColumn = column;
  SelectedRow = row;
  // The scroll position at the click is the baseline from which FollowSelection measures later
  // moves.
  last_first_site_ = FirstSite;
  last_vertical_ = VerticalPosition;
  return true;
}

bool DataViewPage::FollowSelection() {
  // Keeps SelectedSite constant: when FirstSite goes from 1 to 11, column 15 becomes 5. The values
  // may leave the page and are still tracked, so the selection returns when its cell is scrolled
  // back.
  SelectedColumn += last_first_site_ - FirstSite;
  SelectedRow += last_vertical_ - VerticalPosition;
  last_first_site_ = FirstSite;
  last_vertical_ = VerticalPosition;
  // Row 1 is fixed on the first sequence, so a reference selection only needs its column on the
  // page; other selections need a row from 2 on.
  return SelectedColumn >= 0 && SelectedColumn < SiteColumns &&
         (ReferenceRowSelected || (SelectedRow >= 2 && SelectedRow <= GridRows - 1));
}

std::string DataViewPage::RangeText() const {
  return std::to_string(FirstSite) + "-" + std::to_string(FirstSite + SiteColumns - 1);
}

std::string DataViewHeader(std::int32_t site) {
  // Without coding regions the function returns before the codon arrays are read.
  if (FileCodingRegionsDefined[FileSlot()] != 1) return {};
  if (SiteCodonPosition[site] == 0) return "N";
  return std::string(1, SiteCodonLabels[site][1]);
}

std::string DataViewCell(const DataViewPage& page, int row, std::int32_t site) {
  const SiteMatrix<char>& m = SequenceMatrix;
  const char* column = m.Site(site);
  return FormatDisplayNucleotide(static_cast<std::int16_t>(row), column[page.SequenceOfRow(row)], column[1],
                                 FileIsRna[FileSlot()], SiteClass[site]);
}

// Unlike a grid cell, the marker shows the real base and not an identity dot, so the user can read
// what a dot stands for.
std::string DataViewMarker(std::int32_t sequence, std::int32_t site) {
  const std::int16_t c = SiteClass[site];
  char base = std::as_const(SequenceMatrix)(site, sequence);
  if (PolymorphicLowerCase != 0 && c >= 1 && c <= 4) base = Lower(base);
  return ConvertTToUIfFlag(FileIsRna[FileSlot()], std::string(1, base));
}

}  // namespace velmo
