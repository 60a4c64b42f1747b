#pragma once
// The data viewer's rules without its windows: the text of one alignment cell (identity dots,
// lower case at polymorphic sites, U for T in RNA files), the site-state text, the site filter
// list and what each entry marks, and the page of the viewer: its geometry, the scroll rules of
// its two bars and the selected cell kept across scrolls. The viewer materialises one page and
// reads every cell from the working alignment; nothing here is proportional to the number of
// sites.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// The one-character text of a cell of grid row `row` (1: the first sequence) holding `base`,
// whose first sequence holds `reference`, at a site of class `site_class`, under
// ShowIdentityDots and PolymorphicLowerCase; U for T when rna is not 0.
[[nodiscard]] std::string FormatDisplayNucleotide(std::int16_t row, char base, char reference, std::int16_t rna,
                                                  std::int16_t site_class);
// "U" for "T", "u" for "t", any other text unchanged.
[[nodiscard]] std::string ConvertTToU(std::string_view text);
[[nodiscard]] std::string ConvertTToUIfFlag(std::int16_t flag, std::string_view text);
// The eleven entries of the site filter list, in order.
[[nodiscard]] const std::vector<std::string>& SiteFilterEntries();
// The site-state text of a site of class `site_class`.
[[nodiscard]] std::string DescribeSiteClass(std::int16_t site_class, std::int32_t site);
// True when the filter entry marks the column of `site` (entry 0: the first, third ... complete
// codon).
[[nodiscard]] bool SiteFilterMarks(int entry, std::int32_t site);

// Colours as 0xRRGGBB.
struct ColumnColors {
  std::uint32_t back = 0xFFFFFF;
  std::uint32_t fore = 0x000000;
  bool operator==(const ColumnColors&) const = default;
};
// The colours of the column of `site` painted for `entry`.
[[nodiscard]] ColumnColors SiteColumnColors(int entry, std::int32_t site);

// The page of the viewer over `sequences` sequences and `sites` sites.
class DataViewPage {
 public:
  DataViewPage(std::int32_t sequences, std::int32_t sites);

  // Geometry fixed at build.
  std::int16_t PageColumns = 28;
  std::int16_t NumberColumnWidth = 300;
  std::int32_t SitesPerScrollUnit = 1;
  std::int16_t GridRows = 1;
  std::int32_t SiteColumns = 1;
  bool VerticalBar = false;
  int VerticalMax = 2;
  bool HorizontalBar = false;
  int HorizontalMax = 2;
  int HorizontalPageStep = 1;

  // Scroll state.
  std::int32_t FirstSite = 1;
  int PreviousScrollPosition = 2;
  int VerticalPosition = 2;
  bool ThumbDragged = false;

  // The selection, relative to the page.
  bool ReferenceRowSelected = true;
  int SelectedRow = 1;
  std::int32_t SelectedColumn = 0;

  // The thumb of the horizontal bar moves: only noted, nothing is redrawn.
  void HorizontalScroll() { ThumbDragged = true; }
  // The horizontal bar's value became p: the first rule that applies sets FirstSite.
  void HorizontalChange(int p);
  // The vertical bar's value became v.
  void VerticalChange(int v);
  // A click on row `row` of site column `column` (row 0, the header, selects nothing; false).
  bool Select(int row, std::int32_t column);
  // After a scroll: the selection follows its cell; true when the cell is on the page.
  bool FollowSelection();
  // The sequence shown in grid row `row` (row 1: the first sequence).
  [[nodiscard]] std::int32_t SequenceOfRow(int row) const {
    return row <= 1 ? 1 : row + VerticalPosition - 2;
  }
  // The selected sequence and site.
  [[nodiscard]] std::int32_t SelectedSequence() const {
    return ReferenceRowSelected ? 1 : SelectedRow + VerticalPosition - 2;
  }
  [[nodiscard]] std::int32_t SelectedSite() const { return FirstSite + SelectedColumn; }
  // "first-last" of the sites shown.
  [[nodiscard]] std::string RangeText() const;

 private:
  std::int32_t sites_;
  std::int32_t last_first_site_ = 1;
  int last_vertical_ = 2;
};

// The texts of the viewer's page from the working alignment: the header letter of a site (the
// amino-acid letter of the first sequence's codon, "N" at a noncoding site, "" without coding
// regions), a cell of a grid row, and the marker's base of the selected cell.
[[nodiscard]] std::string DataViewHeader(std::int32_t site);
[[nodiscard]] std::string DataViewCell(const DataViewPage& page, int row, std::int32_t site);
[[nodiscard]] std::string DataViewMarker(std::int32_t sequence, std::int32_t site);

}  // namespace velmo
