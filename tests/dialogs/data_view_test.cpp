// The data viewer's rules: the cell text as a truth table, the site-state text, the filter
// entries, and the page geometry and scrolling, with a property test of random scrolls.
#include <gtest/gtest.h>

#include <random>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "dialogs/data_view.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

// Checks the viewer's rules without opening a window. The tests either call free functions that
// turn a base, a site class or a filter entry into text, marks or colours, or drive a DataViewPage
// through bar positions. Some of those functions read program-wide globals, so a test first fills
// the alignment and class arrays through Working or sets the display flags, and the fixture resets
// the state on both sides. The random scroll test keeps its own first site and compares it with
// the page's after each change.
class DataViewTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  // One site per column of `rows`' first character..., classes given.
  void Working(const std::vector<std::string>& rows, const std::vector<std::int16_t>& classes) {
    NumSequences = static_cast<std::int32_t>(rows.size());
    NumSites = static_cast<std::int32_t>(rows[0].size());
    SequenceMatrix.ReDim(NumSites, NumSequences);
    // The matrix is indexed (site, sequence) from 1 while the strings count from 0, so letter 0 of
    // rows[1] goes to SequenceMatrix(1, 2).
    for (long q = 1; q <= NumSequences; ++q)
      for (long s = 1; s <= NumSites; ++s) SequenceMatrix(s, q) = rows[static_cast<std::size_t>(q - 1)][static_cast<std::size_t>(s - 1)];
    SiteClass.ReDim(NumSites);
    for (std::size_t i = 0; i < classes.size(); ++i) SiteClass[static_cast<long>(i) + 1] = classes[i];
  }
};

TEST_F(DataViewTest, CellTextTruthTable) {
  // A row reads: dots, lower case, RNA, grid row, site class, base, reference base, expected text.
  // In {1, 1, 1, 2, 3, 'T', 'A', "u"} the base differs from the reference, so there is no dot;
  // class 3 makes it lower case and RNA turns t into u. Row 1 gets no dot, and at class 5 '-' and
  // '?' stay visible even when they equal the reference.
  struct Case {
    int dots, lower, rna, row, cls;
    char base, ref;
    const char* out;
  } cases[] = {
      // the four examples: class 1 A/G; class 5 "-" with "-" and "C" with "C"; dots off, class 2
      {1, 1, 0, 1, 1, 'A', 'A', "a"}, {1, 1, 0, 2, 1, 'G', 'A', "g"}, {1, 1, 0, 3, 1, 'A', 'A', "."},
      {1, 1, 0, 2, 5, '-', '-', "-"}, {1, 1, 0, 2, 5, 'C', 'C', "."}, {0, 1, 0, 2, 2, 'C', 'C', "c"},
      // row 1
      {1, 1, 0, 1, 0, 'T', 'T', "T"}, {1, 1, 1, 1, 0, 'T', 'T', "U"}, {1, 0, 0, 1, 3, 'C', 'C', "C"},
      {1, 1, 1, 1, 4, 'T', 'T', "u"}, {1, 1, 0, 1, 5, '?', '?', "?"},
      // other rows, dots on
      {1, 1, 0, 2, 0, 'G', 'G', "."}, {1, 1, 0, 2, 0, 'G', 'A', "."},  // no comparison at class 0
      {1, 0, 0, 2, 2, 'G', 'A', "G"}, {1, 1, 1, 2, 3, 'T', 'A', "u"}, {1, 1, 1, 2, 3, 'T', 'T', "."},
      {1, 1, 0, 2, 5, '?', '?', "?"}, {1, 1, 0, 2, 5, 'A', 'C', "A"}, {1, 1, 1, 2, 5, 'T', 'A', "U"},
      {1, 1, 0, 2, 5, '-', 'A', "-"},
      // dots off
      {0, 1, 0, 1, 0, 'A', 'A', "A"}, {0, 1, 0, 2, 0, 'A', 'A', "A"}, {0, 1, 0, 2, 5, 'A', 'A', "A"},
      {0, 0, 0, 2, 4, 'G', 'G', "G"}, {0, 1, 1, 2, 1, 'T', 'T', "u"}, {0, 1, 1, 3, 5, 'T', 'C', "U"},
      {0, 1, 0, 2, 5, '-', '-', "-"},
  };
  for (const Case& c : cases) {
    ShowIdentityDots = static_cast<std::int16_t>(c.dots);
    PolymorphicLowerCase = static_cast<std::int16_t>(c.lower);
    EXPECT_EQ(FormatDisplayNucleotide(static_cast<std::int16_t>(c.row), c.base, c.ref, static_cast<std::int16_t>(c.rna),
                                      static_cast<std::int16_t>(c.cls)),
              c.out)
        << c.dots << c.lower << c.rna << " row " << c.row << " class " << c.cls << " " << c.base << c.ref;
  }
  EXPECT_EQ(ConvertTToU("t"), "u");
  EXPECT_EQ(ConvertTToU("."), ".");
  EXPECT_EQ(ConvertTToUIfFlag(0, "T"), "T");
}

TEST_F(DataViewTest, SiteStateTexts) {
  // Site 1: three bases 2-2-1 (informative); site 2: 3-1-1 (not).
  Working({"AA", "AA", "CC", "CG", "GT"}, {3, 3});
  const std::string nl = NewLine;
  EXPECT_EQ(DescribeSiteClass(0, 1), "Invariable (monomorphic)");
  EXPECT_EQ(DescribeSiteClass(1, 1), "Variable (polymorphic), 2 variants" + nl + " NonParsimony Informative Site");
  EXPECT_EQ(DescribeSiteClass(2, 1), "Variable (polymorphic), 2 variants" + nl + " Parsimony Informative Site");
  EXPECT_EQ(DescribeSiteClass(3, 1), "Polymorphic (3 variants)" + nl + " Parsimony Informative Site");
  // Class 3 fixes the count in the text, while the letters decide whether the site is informative.
  // Site 2 holds A, A, C, G, T, four different bases, yet the text says 3 variants; only A occurs
  // twice, and an informative site needs two bases that each occur at least twice.
  EXPECT_EQ(DescribeSiteClass(3, 2), "Polymorphic (3 variants)" + nl + " NonParsimony Informative Site");
  EXPECT_EQ(DescribeSiteClass(4, 2), "Polymorphic (4 variants)" + nl + " NonParsimony Informative Site");
  EXPECT_EQ(DescribeSiteClass(5, 1), "Alignment gaps/missing data");
  EXPECT_EQ(DescribeSiteClass(6, 1), "");
}

TEST_F(DataViewTest, FilterEntries) {
  EXPECT_EQ(SiteFilterEntries().size(), 11u);
  EXPECT_EQ(SiteFilterEntries()[4], "Variable (polymorphic) sites 3,4 nuc");
  // Codon classes 0, 9, 2, 12, 22, 112, -5, -2, -9 at sites 1 to 9.
  const std::vector<std::int16_t> codon = {0, 9, 2, 12, 22, 112, -5, -2, -9};
  Working({"AAAAAAAAA"}, std::vector<std::int16_t>(9, 0));
  CodonSiteClass.ReDim(9);
  SiteCodonLabels.ReDim(9);
  for (long s = 1; s <= 9; ++s) {
    CodonSiteClass[s] = codon[static_cast<std::size_t>(s - 1)];
    SiteCodonLabels[s] = s <= 3 ? "1L" : s <= 6 ? "2L" : "4n";
  }
  const auto marked = [](int entry) {
    std::string m;
    for (long s = 1; s <= NumSites; ++s) m += SiteFilterMarks(entry, static_cast<std::int32_t>(s)) ? '*' : '.';
    return m;
  };
  EXPECT_EQ(marked(0), "***......");
  // Entry 7 takes codon classes 2, 12, 22 and 112 but not 9; entry 8 takes just 12 and 112. The
  // negative classes are split too: -5 goes to entry 9, -2 and -9 to entry 10.
  EXPECT_EQ(marked(7), "..****...");
  EXPECT_EQ(marked(8), "...*.*...");
  EXPECT_EQ(marked(9), "......*..");
  EXPECT_EQ(marked(10), ".......**");
  // Site classes 0 to 5 for entries 1 to 6.
  Working({"AAAAAA", "AAAAAA", "CCCCCC", "CCGGGT"}, {0, 1, 2, 3, 4, 5});
  EXPECT_EQ(marked(1).substr(0, 6), "*.....");
  EXPECT_EQ(marked(2).substr(0, 6), ".****.");
  EXPECT_EQ(marked(3).substr(0, 6), ".**...");
  EXPECT_EQ(marked(4).substr(0, 6), "...**.");
  // Site 3 is marked for its class 2, although its letters are A, A, C, G as well; for classes 3
  // and 4 the letters are counted.
  EXPECT_EQ(marked(5).substr(0, 6), "..*...");  // sites 4 and 5 (A A C G): one base twice only
  EXPECT_EQ(marked(6).substr(0, 6), ".....*");
  EXPECT_EQ(SiteColumnColors(1, 1), (ColumnColors{0xFFFF00, 0xFF0000}));
  EXPECT_EQ(SiteColumnColors(1, 2), ColumnColors{});
}

TEST_F(DataViewTest, Geometry) {
  struct Case {
    std::int32_t sequences, sites;
    int rows, columns, number_width;
    bool vbar;
    int vmax;
    bool hbar;
    int hmax, unit, page;
  } cases[] = {
      {14, 28, 15, 28, 300, false, 2, false, 2, 1, 1},
      {15, 29, 15, 28, 300, true, 3, true, 3, 1, 1},
      {1, 1, 2, 1, 300, false, 2, false, 2, 1, 1},
      {100, 200, 15, 27, 400, true, 88, true, 175, 1, 10},
      {2, 60000, 3, 28, 300, false, 2, true, 29987, 2, 100},
      {1000, 1000000, 15, 27, 500, true, 988, true, 29411, 34, 100},
      {32767, 10000000, 15, 26, 600, true, 32755, true, 29940, 334, 100},
  };
  for (const Case& c : cases) {
    // The grid holds a header, the first sequence and up to 13 more, so 14 sequences fit and 15
    // need a bar. Positions start at 2, which makes the vertical maximum 100 - 12 = 88 for 100
    // sequences. With 60000 sites and 28 columns the last page starts at 59973; at 2 sites per
    // unit that is position (59973 + 1) / 2 = 29987.
    const DataViewPage p(c.sequences, c.sites);
    EXPECT_EQ(p.GridRows, c.rows) << c.sequences << " x " << c.sites;
    EXPECT_EQ(p.SiteColumns, c.columns) << c.sites;
    EXPECT_EQ(p.NumberColumnWidth, c.number_width) << c.sequences;
    EXPECT_EQ(p.VerticalBar, c.vbar);
    if (c.vbar) { EXPECT_EQ(p.VerticalMax, c.vmax) << c.sequences; }
    EXPECT_EQ(p.HorizontalBar, c.hbar);
    if (c.hbar) { EXPECT_EQ(p.HorizontalMax, c.hmax) << c.sites; }
    EXPECT_EQ(p.SitesPerScrollUnit, c.unit) << c.sites;
    EXPECT_EQ(p.HorizontalPageStep, c.page) << c.sites;
    EXPECT_EQ(p.RangeText(), "1-" + std::to_string(c.columns));
  }
  DataViewPage s29(15, 29);
  s29.HorizontalChange(3);
  EXPECT_EQ(s29.RangeText(), "2-29");
  DataViewPage sixty(2, 60000);
  // HorizontalScroll makes the next change a drag, which maps the position through the unit: 2 *
  // 5000 - 1 = 9999. Without it the change is relative: one position moves one site and 100
  // positions, the page step, move 100 sites, although a unit stands for two.
  sixty.HorizontalScroll();
  sixty.HorizontalChange(5000);
  EXPECT_EQ(sixty.FirstSite, 9999);
  sixty.HorizontalChange(5001);
  EXPECT_EQ(sixty.FirstSite, 10000);
  sixty.HorizontalChange(5101);
  EXPECT_EQ(sixty.FirstSite, 10100);
  DataViewPage big(1000, 1000000);
  big.HorizontalScroll();
  big.HorizontalChange(10000);
  EXPECT_EQ(big.FirstSite, 339999);
  // The end of the bar is a case of its own: 34 * 29411 - 1 would give 999973, one site short of
  // the last page.
  big.HorizontalChange(big.HorizontalMax);
  EXPECT_EQ(big.RangeText(), "999974-1000000");
}

TEST_F(DataViewTest, RandomScrollsKeepThePageAndTheSelection) {
  std::mt19937 rng(113);
  for (const auto& [n, sites] : {std::pair{20, 29}, std::pair{40, 1000}, std::pair{3, 60000}, std::pair{500, 1000000}}) {
    DataViewPage page(n, sites);
    ASSERT_TRUE(page.Select(3 < page.GridRows ? 3 : 1, 5));
    const std::int32_t site = page.SelectedSite();
    const std::int32_t sequence = page.SelectedSequence();
    int p = 2;
    std::int32_t first = 1;  // the six rules, applied literally
    for (int step = 0; step < 2000; ++step) {
      const int q = p;
      const int what = static_cast<int>(rng() % 6);
      bool drag = false;
      if (what == 0) p = q + 1;
      if (what == 1) p = q - 1;
      if (what == 2) p = q + page.HorizontalPageStep;
      if (what == 3) p = q - page.HorizontalPageStep;
      if (what == 4) {
        p = 2 + static_cast<int>(rng() % static_cast<unsigned>(page.HorizontalMax - 1));
        drag = true;
      }
      if (what == 5) p = rng() % 2 ? 2 : page.HorizontalMax;
      p = std::clamp(p, 2, page.HorizontalMax);
      if (p == q) continue;  // the bar raises no change
      if (drag) page.HorizontalScroll();
      page.HorizontalChange(p);
      // The order of these rules matters. With 60000 sites a drag to position 3 gives first site
      // 5; one step back to position 2 then gives 4, because the one-step rule comes before the
      // rule that sends position 2 to site 1. A drag by one position also counts as one step.
      if (p == page.HorizontalMax) first = sites - page.SiteColumns + 1;
      else if (p == q + 1) first += 1;
      else if (p == q - 1) first -= 1;
      else if (p == 2) first = 1;
      else if (drag) first = page.SitesPerScrollUnit * p - 1;
      else first += p - q;
      ASSERT_EQ(page.FirstSite, first) << sites << " step " << step;
      ASSERT_GE(page.FirstSite, 1);
      ASSERT_LE(page.FirstSite, sites - page.SiteColumns + 1);
      if (page.VerticalBar && rng() % 3 == 0) page.VerticalChange(2 + static_cast<int>(rng() % static_cast<unsigned>(page.VerticalMax - 1)));
      const bool on_page = page.FollowSelection();
      EXPECT_EQ(page.SelectedSite(), site);
      if (!page.ReferenceRowSelected) { EXPECT_EQ(page.SelectedSequence(), sequence); }
      // Row 1 stays on screen at any vertical position, so with the reference row selected only
      // the site counts. Otherwise GridRows - 2 sequences show: 15 rows from position 2 give
      // sequences 2 to 14.
      const bool visible = site >= page.FirstSite && site < page.FirstSite + page.SiteColumns &&
                           (page.ReferenceRowSelected || (sequence >= page.VerticalPosition &&
                                                          sequence <= page.VerticalPosition + page.GridRows - 3));
      ASSERT_EQ(on_page, visible) << sites << " step " << step;
    }
  }
  DataViewPage page(20, 100);
  EXPECT_FALSE(page.Select(0, 3));  // the header row selects nothing
}

}  // namespace
}  // namespace velmo
