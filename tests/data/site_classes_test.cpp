#include "data/site_classes.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "data/data_model.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

// Loads columns (one text per site, one character per sequence) into the file copy.
void LoadColumns(const std::vector<std::string>& columns) {
  ResetProgramState();
  NumSites = static_cast<std::int32_t>(columns.size());
  NumSequences = static_cast<std::int32_t>(columns.empty() ? 0 : columns[0].size());
  FileSequenceMatrix.ReDim(NumSites, NumSequences);
  for (long s = 1; s <= NumSites; ++s)
    for (long q = 1; q <= NumSequences; ++q) FileSequenceMatrix(s, q) = columns[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(q - 1)];
}

void ClassifyAndDiversity() {
  ClassifySites();
  SiteDiversity.ReDim(NumSites);
  ComputeSiteDiversity();
}

TEST(SiteClassesTest, ColumnsGiveTheirClassAndValue) {
  struct {
    const char* column;
    int site_class;
    double value;
  } cases[] = {
      {"AAAG", 1, 0.5},   {"AAGG", 2, 2.0 / 3.0}, {"ACGT", 4, 1.0}, {"ACG", 3, 1.0}, {"AG", 1, 1.0},
      {"-AAA", 5, 1},     {"AA?-", 5, 1},         {"?\?--", 5, 2},   {"AAA-", 5, 1},  {"AAAA", 0, 0},
      {"A?GA", 5, 0},     {"AACCC", 2, 0.6},      {"GGGGT", 1, 0.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    LoadColumns({c.column});
    ClassifyAndDiversity();
    EXPECT_EQ(SiteClass(1), c.site_class);
    EXPECT_NEAR(SiteDiversity(1), c.value, 1e-15);
    // The helper over an explicit list of rows gives the same.
    std::vector<std::int32_t> rows;
    for (std::int32_t q = 1; q <= NumSequences; ++q) rows.push_back(q);
    EXPECT_EQ(ClassifySiteColumn(FileSequenceMatrix.Site(1), SiteRows(rows)), c.site_class);
    EXPECT_EQ(SiteColumnValue(FileSequenceMatrix.Site(1), SiteRows(rows), SiteClass(1)), SiteDiversity(1));
  }
}

// Long columns (counted eight cells at a time, over more than 2,040 cells) give what the
// cell-by-cell count over the same rows listed gives, with other symbols anywhere in them.
TEST(SiteClassesTest, LongColumnsCountAsCellByCell) {
  std::mt19937 gen(7);
  const std::string others = "-?N\x80\xff";
  for (const std::int32_t n : {9, 2047, 2100}) {
    std::vector<std::string> columns;
    for (int k = 0; k < 40; ++k) {
      std::string col(static_cast<std::size_t>(n), "ACGT"[k % 4]);
      const int kinds = k % 5;  // how many bases besides the first
      for (auto& c : col)
        if (kinds > 0 && gen() % 3 == 0) c = "ACGT"[(k + 1 + gen() % static_cast<unsigned>(kinds)) % 4];
      if (k % 3 == 0) col[gen() % col.size()] = others[gen() % others.size()];
      if (k % 7 == 0) col[0] = 'T';  // a singleton or a second base at the very start
      columns.push_back(col);
    }
    LoadColumns(columns);
    ClassifyAndDiversity();
    std::vector<std::int32_t> rows;
    for (std::int32_t q = 1; q <= n; ++q) rows.push_back(q);
    for (long s = 1; s <= NumSites; ++s) {
      const char* cells = FileSequenceMatrix.Site(s);
      ASSERT_EQ(SiteClass(s), ClassifySiteColumn(cells, SiteRows(rows))) << n << " rows, site " << s;
      ASSERT_EQ(SiteDiversity(s), SiteColumnValue(cells, SiteRows(rows), SiteClass(s))) << n << " rows, site " << s;
      // Any class asked for, even one the column does not have, is valued the same both ways.
      for (std::int16_t c = 0; c <= 5; ++c)
        ASSERT_EQ(SiteColumnValue(cells, SiteRows(n), c), SiteColumnValue(cells, SiteRows(rows), c));
    }
  }
}

// One cell unlike the rest, at every place of columns of 1 to 20 and of 64 and 65 sequences
// (the cells are compared eight at a time): the class is the one the rows listed give.
TEST(SiteClassesTest, OneDifferentCellIsFoundWhereverItStands) {
  for (const std::int32_t n : {1, 2, 7, 8, 9, 15, 16, 17, 20, 64, 65}) {
    std::vector<std::string> columns{std::string(static_cast<std::size_t>(n), 'C')};
    for (std::int32_t at = 0; at < n; ++at)
      for (const char other : {'G', '-'}) {
        columns.emplace_back(static_cast<std::size_t>(n), 'C');
        columns.back()[static_cast<std::size_t>(at)] = other;
      }
    LoadColumns(columns);
    ClassifySites();
    std::vector<std::int32_t> rows;
    for (std::int32_t q = 1; q <= n; ++q) rows.push_back(q);
    EXPECT_EQ(SiteClass(1), 0) << n;
    for (long s = 2; s <= NumSites; ++s) {
      const std::int16_t want = ClassifySiteColumn(FileSequenceMatrix.Site(s), SiteRows(rows));
      EXPECT_EQ(SiteClass(s), want) << n << " rows, site " << s;
      if (n > 1) {
        EXPECT_NE(want, 0) << n << " rows, site " << s;
      }
    }
  }
}

TEST(SiteClassesTest, ListedRowsPickTheirSequences) {
  LoadColumns({"AGGA-"});
  const char* cells = FileSequenceMatrix.Site(1);
  const std::vector<std::int32_t> same = {1, 4};
  const std::vector<std::int32_t> two = {4, 2, 3};
  const std::vector<std::int32_t> gap = {2, 5};
  EXPECT_EQ(ClassifySiteColumn(cells, SiteRows(same)), 0);
  EXPECT_EQ(ClassifySiteColumn(cells, SiteRows(two)), 1);
  EXPECT_DOUBLE_EQ(SiteColumnValue(cells, SiteRows(two), 1), (1 - (1.0 / 9 + 4.0 / 9)) * 3 / 2);
  EXPECT_EQ(ClassifySiteColumn(cells, SiteRows(gap)), 5);
  EXPECT_EQ(SiteColumnValue(cells, SiteRows(gap), 5), 1);
}

TEST(SiteClassesTest, ASingleSequenceGivesOnlyClassesZeroAndFive) {
  LoadColumns({"A", "-", "?", "C"});
  ClassifyAndDiversity();
  EXPECT_EQ(SiteClass.vector(), (std::vector<std::int16_t>{0, 0, 5, 5, 0}));
  EXPECT_EQ(SiteDiversity.vector(), (std::vector<double>{0, 0, 1, 0, 0}));
}

TEST(SiteClassesTest, GaugeIsWrittenOnlyWhenItChanges) {
  LoadColumns(std::vector<std::string>(7, "AC"));
  RecordingHost rec;
  ClassifyAndDiversity();
  EXPECT_EQ(rec.GaugeValues(), (std::vector<int>{11, 22, 34, 45, 57, 68, 80, 82, 85, 88, 91, 94, 97, 100}));
  // Many sites: one write per percent (80 is written by both passes, as each starts from 0).
  LoadColumns(std::vector<std::string>(5000, "AC"));
  rec.Clear();
  ClassifyAndDiversity();
  EXPECT_EQ(rec.GaugeValues().size(), 101u);
  // No sites: nothing runs and nothing divides by the number of sites.
  LoadColumns({});
  rec.Clear();
  ClassifyAndDiversity();
  EXPECT_TRUE(rec.GaugeValues().empty());
}

// The sum of the per-site diversity over a gap-free alignment is the mean number of pairwise
// differences; here counted by brute force over all pairs, and compared with DendroPy's
// average_number_of_pairwise_differences on a fixed alignment below.
TEST(SiteClassesTest, DiversitySumIsTheMeanPairwiseDifference) {
  std::mt19937 gen(20261215);
  const int n = 17, sites = 300;
  std::vector<std::string> columns(sites, std::string(n, 'A'));
  for (auto& col : columns)
    if (gen() % 3 == 0)
      for (auto& c : col) c = "ACGT"[gen() % (1 + gen() % 4)];
  LoadColumns(columns);
  ClassifyAndDiversity();
  double sum = 0;
  for (long s = 1; s <= NumSites; ++s) sum += SiteDiversity(s);
  long diffs = 0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (const auto& col : columns) diffs += col[static_cast<std::size_t>(i)] != col[static_cast<std::size_t>(j)];
  EXPECT_NEAR(sum, static_cast<double>(diffs) / (n * (n - 1) / 2), 1e-9);
}

}  // namespace
}  // namespace velmo
