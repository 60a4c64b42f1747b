/*
 * Checks the file of critical values for Fu and Li's tests and the code that turns it into
 * significance codes. ReadTable parses the file and checks its layout on the way; the first two
 * tests judge the rows themselves, the later ones compare them with the tables held in memory.
 * Those tables are global program state: they are zero until InitFuLiCriticalTables runs and zero
 * again after ResetProgramState, so a test must fill them before any lookup. A lookup picks a row
 * from the sample size and then compares the statistic with that row's six bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/neutrality/fu_li_critical.hpp"
#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

struct FileRow {
  std::string table;
  int n = 0;
  std::vector<std::string> cells;  // the six bounds as written
  // In the order of the file's columns: lower and upper bound for 0.10, then for 0.05, then for
  // 0.02. Even indices are therefore lower bounds and odd ones upper bounds.
  std::vector<double> bounds;
  std::string source;
};

// Uses EXPECT and not ASSERT because a fatal assertion can't be used in a function that returns a
// value. A cell that is not a number makes stoi or stod throw, which also fails the calling test.
std::vector<FileRow> ReadTable() {
  // Binary mode keeps a carriage return visible on platforms that translate line ends in text
  // mode; without it the check below could pass wrongly.
  std::ifstream in(std::string(VELMO_TEST_DATA_DIR) + "/../../src/analyses/neutrality/fuli-critical-values.tsv",
                   std::ios::binary);
  EXPECT_TRUE(in);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find('\r'), std::string::npos);  // LF line ends
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "table\tn\tlower_0.10\tupper_0.10\tlower_0.05\tupper_0.05\tlower_0.02\tupper_0.02\tsource");
  std::vector<FileRow> rows;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    FileRow r;
    std::string n;
    std::getline(f, r.table, '\t');
    std::getline(f, n, '\t');
    r.n = std::stoi(n);
    for (int c = 0; c < 6; ++c) {
      std::string cell;
      std::getline(f, cell, '\t');
      r.cells.push_back(cell);
      r.bounds.push_back(std::stod(cell));
    }
    // Read without a tab as delimiter, so the source takes all that is left of the line; an extra
    // column would end up in it and fail the check of its two allowed words.
    std::getline(f, r.source);
    rows.push_back(r);
  }
  return rows;
}

// Every n up to 30, then even n up to 50, then steps of 5 up to 100. From 3 this gives 28 + 10 +
// 10 = 48 sizes and from 4 it gives 47, so two tables of each kind make the 190 rows expected
// below.
std::vector<int> TabulatedSizes(int from) {
  std::vector<int> n;
  for (int i = from; i <= 30; ++i) n.push_back(i);
  for (int i = 32; i <= 50; i += 2) n.push_back(i);
  for (int i = 55; i <= 100; i += 5) n.push_back(i);
  return n;
}

// Any name other than the first three yields Fstar, so the table names must have been checked
// elsewhere; the row test does that.
FuLiTable TableNamed(const std::string& s) {
  return s == "D" ? FuLiTable::D : s == "F" ? FuLiTable::F : s == "Dstar" ? FuLiTable::Dstar : FuLiTable::Fstar;
}

TEST(FuLiCriticalValues, FileHoldsEveryTabulatedRowInTwoDecimals) {
  const std::vector<FileRow> rows = ReadTable();
  ASSERT_EQ(rows.size(), 190u);
  std::size_t i = 0;
  // Ordered by table (D, F, Dstar, Fstar) and n.
  const std::regex two_decimals(R"(-?\d\.\d\d)");
  for (const std::string table : {"D", "F", "Dstar", "Fstar"}) {
    // The one-letter names are the tables that begin at n = 3; the starred ones begin at n = 4.
    for (int n : TabulatedSizes(table.size() == 1 ? 3 : 4)) {
      // Stops before the index leaves the vector.
      ASSERT_LT(i, rows.size());
      const FileRow& r = rows[i++];
      EXPECT_EQ(r.table, table);
      EXPECT_EQ(r.n, n) << table;
      EXPECT_TRUE(r.source == "published" || r.source == "simulated") << r.source;
      for (const std::string& cell : r.cells) EXPECT_TRUE(std::regex_match(cell, two_decimals)) << table << n << cell;
      const std::vector<double>& b = r.bounds;
      // lower 0.02 <= lower 0.05 <= lower 0.10 < 0 < upper 0.10 <= upper 0.05 <= upper 0.02
      EXPECT_LE(b[4], b[2]) << table << n;
      EXPECT_LE(b[2], b[0]) << table << n;
      EXPECT_LT(b[0], 0) << table << n;
      EXPECT_GT(b[1], 0) << table << n;
      EXPECT_LE(b[1], b[3]) << table << n;
      EXPECT_LE(b[3], b[5]) << table << n;
    }
  }
  EXPECT_EQ(i, rows.size());
  // A typing check: from n = 10 on, neighbouring rows of a table differ by less than 0.5.
  for (std::size_t j = 1; j < rows.size(); ++j) {
    // Skips the step from one table to the next and the small sizes, where the bounds still move
    // quickly. The pair 9 and 10 is skipped; 10 and 11 is the first one compared.
    if (rows[j].table != rows[j - 1].table || rows[j - 1].n < 10) continue;
    for (int c = 0; c < 6; ++c)
      EXPECT_LT(std::abs(rows[j].bounds[c] - rows[j - 1].bounds[c]), 0.5) << rows[j].table << rows[j].n << " " << c;
  }
}

// The rows the published tables give (the values of Fu and Li, 1993).
TEST(FuLiCriticalValues, PublishedRowsAreTheTabulatedOnes) {
  // The bounds stand in the file's column order. D and F have eight rows each, the starred tables
  // seven each since they lack n = 3, which gives the 30 counted at the end.
  const std::map<std::pair<std::string, int>, std::vector<double>> published = {
      {{"D", 3}, {-1.69, 1.58, -1.88, 1.86, -2.04, 2.23}},   {{"D", 4}, {-1.51, 1.86, -1.68, 2.16, -1.87, 2.38}},
      {{"D", 10}, {-1.81, 1.42, -2.11, 1.59, -2.33, 1.71}},  {{"D", 30}, {-2.06, 1.37, -2.37, 1.54, -2.75, 1.71}},
      {{"D", 32}, {-1.95, 1.38, -2.38, 1.53, -2.81, 1.71}},  {{"D", 50}, {-1.96, 1.37, -2.39, 1.56, -2.83, 1.75}},
      {{"D", 55}, {-1.95, 1.39, -2.45, 1.57, -2.87, 1.76}},  {{"D", 100}, {-1.95, 1.41, -2.36, 1.61, -2.91, 1.81}},
      {{"Dstar", 4}, {-0.87, 1.89, -0.87, 2.08, -0.87, 2.19}}, {{"Dstar", 10}, {-1.79, 1.30, -2.02, 1.38, -2.19, 1.48}},
      {{"Dstar", 30}, {-1.91, 1.27, -2.53, 1.39, -3.18, 1.54}}, {{"Dstar", 32}, {-1.94, 1.32, -2.55, 1.40, -3.25, 1.54}},
      {{"Dstar", 50}, {-1.88, 1.30, -2.45, 1.44, -3.38, 1.61}}, {{"Dstar", 55}, {-1.87, 1.31, -2.41, 1.46, -3.34, 1.62}},
      {{"Dstar", 100}, {-1.90, 1.37, -2.33, 1.53, -3.27, 1.71}}, {{"F", 3}, {-1.72, 1.58, -1.87, 1.83, -2.02, 2.18}},
      {{"F", 4}, {-1.60, 2.20, -1.78, 2.53, -1.96, 2.78}},   {{"F", 10}, {-2.01, 1.62, -2.33, 1.83, -2.60, 2.04}},
      {{"F", 30}, {-2.05, 1.52, -2.45, 1.76, -2.88, 2.04}},  {{"F", 32}, {-2.05, 1.53, -2.44, 1.76, -2.86, 2.03}},
      {{"F", 50}, {-1.97, 1.51, -2.38, 1.78, -2.83, 2.08}},  {{"F", 55}, {-1.95, 1.51, -2.36, 1.77, -2.83, 2.07}},
      {{"F", 100}, {-1.89, 1.51, -2.28, 1.81, -2.77, 2.15}}, {{"Fstar", 4}, {-0.94, 2.07, -0.94, 2.26, -0.95, 2.38}},
      {{"Fstar", 10}, {-1.97, 1.47, -2.21, 1.59, -2.40, 1.71}}, {{"Fstar", 30}, {-2.02, 1.44, -2.59, 1.63, -3.21, 1.84}},
      {{"Fstar", 32}, {-2.00, 1.45, -2.60, 1.64, -3.26, 1.84}}, {{"Fstar", 50}, {-1.93, 1.45, -2.43, 1.66, -3.27, 1.93}},
      {{"Fstar", 55}, {-1.94, 1.45, -2.41, 1.67, -3.20, 1.94}}, {{"Fstar", 100}, {-1.88, 1.47, -2.30, 1.73, -2.97, 2.04}},
  };
  int seen = 0;
  for (const FileRow& r : ReadTable()) {
    if (r.source != "published") continue;
    const auto it = published.find({r.table, r.n});
    ASSERT_NE(it, published.end()) << r.table << " " << r.n;
    // Exact comparison of doubles works here because both sides come from the same two-decimal
    // text and not from arithmetic.
    EXPECT_EQ(r.bounds, it->second) << r.table << " " << r.n;
    ++seen;
  }
  // Without the count, a row whose source had been changed to "simulated" would simply be skipped
  // above and go unnoticed.
  EXPECT_EQ(seen, 30);
}

// The tables and the sequence counts are globals, so they are reset before and after each test to
// keep one test's values out of the next.
class FuLiTablesTest : public testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(FuLiTablesTest, InitCopiesTheFileInSinglePrecision) {
  EXPECT_EQ(FuLiDStarCriticalValues(4, 1), 0.0f);  // zero until filled
  InitFuLiCriticalTables();
  InitFuLiCriticalTables();  // the same values again
  const std::map<std::string, const SiteMatrix<float>*> tables = {{"D", &FuLiDCriticalValues},
                                                                    {"F", &FuLiFCriticalValues},
                                                                    {"Dstar", &FuLiDStarCriticalValues},
                                                                    {"Fstar", &FuLiFStarCriticalValues}};
  for (const FileRow& r : ReadTable()) {
    const int row = FuLiTableRow(TableNamed(r.table), r.n);
    const SiteMatrix<float>& t = *tables.at(r.table);
    // Column 0 of a table row holds n itself and columns 1 to 6 the bounds, hence the shift by one
    // below. The file's doubles are cast to float first, as the stored values are single
    // precision.
    EXPECT_EQ(t(row, 0), static_cast<float>(r.n)) << r.table << r.n;
    for (int c = 0; c < 6; ++c) EXPECT_EQ(t(row, c + 1), static_cast<float>(r.bounds[c])) << r.table << r.n;
  }
  // The rows just below the smallest tabulated size stay zero even after filling: 2 for D and 3
  // for Dstar.
  EXPECT_EQ(FuLiDCriticalValues(2, 0), 0.0f);
  EXPECT_EQ(FuLiDStarCriticalValues(3, 0), 0.0f);
  ResetProgramState();
  EXPECT_EQ(FuLiDStarCriticalValues(4, 1), 0.0f);
}

TEST_F(FuLiTablesTest, RowChoiceAndCodes) {
  InitFuLiCriticalTables();
  struct RowCase {
    FuLiTable table;
    int n;
    int tabulated;  // the n of the chosen row, 0 for "n.d."
  };
  // Between tabulated sizes the nearest one is taken, and a tie goes to the larger: 52 uses 50, 53
  // uses 55, and 31, midway between 30 and 32, uses 32. Sizes from 101 to 500 use the row for 100;
  // beyond 500, or below the table's first size, there is no row.
  const RowCase rows[] = {
      {FuLiTable::D, 2, 0},       {FuLiTable::D, 3, 3},       {FuLiTable::Dstar, 3, 0},   {FuLiTable::Dstar, 4, 4},
      {FuLiTable::F, 30, 30},     {FuLiTable::Fstar, 31, 32}, {FuLiTable::D, 33, 34},     {FuLiTable::D, 51, 50},
      {FuLiTable::Fstar, 52, 50}, {FuLiTable::F, 53, 55},     {FuLiTable::Dstar, 57, 55}, {FuLiTable::D, 58, 60},
      {FuLiTable::F, 100, 100},   {FuLiTable::D, 101, 100},   {FuLiTable::Dstar, 500, 100}, {FuLiTable::Fstar, 501, 0},
  };
  const std::map<FuLiTable, const SiteMatrix<float>*> tables = {{FuLiTable::D, &FuLiDCriticalValues},
                                                                  {FuLiTable::F, &FuLiFCriticalValues},
                                                                  {FuLiTable::Dstar, &FuLiDStarCriticalValues},
                                                                  {FuLiTable::Fstar, &FuLiFStarCriticalValues}};
  for (const RowCase& c : rows) {
    const int row = FuLiTableRow(c.table, c.n);
    if (c.tabulated == 0) {
      EXPECT_EQ(row, -1) << c.n;
      EXPECT_EQ(FuLiSignificance(c.table, c.n, 0.0), "n.d.") << c.n;
    } else {
      // A row of -1 must not reach the table access below.
      ASSERT_GE(row, 0) << c.n;
      EXPECT_EQ((*tables.at(c.table))(row, 0), static_cast<float>(c.tabulated)) << c.n;
    }
  }
  // The stored single-precision -0.87 lies just below -0.87, 1.89 just below 1.89.
  Set1SequenceCount = 4;
  EXPECT_EQ(GetFuLiDStarSignificance(-0.87), "    ");
  // At n = 4 all three lower bounds of Dstar are -0.87, so a value just past them gets the
  // strictest code at once.
  EXPECT_EQ(GetFuLiDStarSignificance(-0.88), "**  ");
  EXPECT_EQ(GetFuLiDStarSignificance(1.89), "#   ");
  // 2.10 lies between the upper bounds 2.08 for 0.05 and 2.19 for 0.02.
  EXPECT_EQ(GetFuLiDStarSignificance(2.10), "*   ");
  EXPECT_EQ(GetFuLiDStarSignificance(2.20), "**  ");
  // D and F read AnalysisSampleSize, the starred lookups Set1SequenceCount.
  AnalysisSampleSize = 3;
  // The two counts are set far apart on purpose: with 600 the D and F lookups would give "n.d.",
  // so the codes below show that they read the 3.
  Set1SequenceCount = 600;
  EXPECT_EQ(GetFuLiDSignificance(-1.70), "#   ");
  EXPECT_EQ(GetFuLiFSignificance(2.19), "**  ");
  EXPECT_EQ(GetFuLiFStarSignificance(0.0), "n.d.");

  // Codes are four characters wide including their blanks. A bare "*" or "**" is not a code and
  // gets an empty description.
  const std::pair<const char*, const char*> words[] = {
      {"    ", "Not significant, P > 0.10"}, {"#   ", "Not significant, 0.10 > P > 0.05"},
      {"*   ", "*, P < 0.05"},               {"**  ", "**, P < 0.02"},
      {"n.d.", "Not determined"},            {"*", ""},
      {"**", ""},                            {"", ""},
  };
  for (const auto& [code, text] : words) EXPECT_EQ(DescribeSignificanceCode(code), text) << "[" << code << "]";
}

}  // namespace
}  // namespace velmo
