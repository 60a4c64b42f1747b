/*
 * Turns a Fu and Li statistic and a sample size into a significance code. InitFuLiCriticalTables
 * has to run first: it spreads the compiled rows over the four tables, whose column 0 is then
 * searched by FuLiTableRow. FuLiSignificance compares the value with the bounds of the row found,
 * and the four Get functions only choose the table and the sample size.
 */
#include "analyses/neutrality/fu_li_critical.hpp"

#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"

namespace velmo {

SiteMatrix<float> FuLiDCriticalValues(50, 6);
SiteMatrix<float> FuLiDStarCriticalValues(50, 6);
SiteMatrix<float> FuLiFCriticalValues(50, 6);
SiteMatrix<float> FuLiFStarCriticalValues(50, 6);

namespace {

// One row of the compiled table (the file's two-decimal values): the 190 rows, ordered by table
// and n.
struct FuLiCriticalEntry {
  FuLiTable table;
  double n;
  double bounds[6];  // lower 0.10, upper 0.10, lower 0.05, upper 0.05, lower 0.02, upper 0.02
};

const FuLiCriticalEntry kRows[] = {
#include "fu_li_critical_rows.inc"
};

SiteMatrix<float>& TableOf(FuLiTable t) {
  switch (t) {
    case FuLiTable::D: return FuLiDCriticalValues;
    case FuLiTable::F: return FuLiFCriticalValues;
    case FuLiTable::Dstar: return FuLiDStarCriticalValues;
    case FuLiTable::Fstar: return FuLiFStarCriticalValues;
  }
  return FuLiDCriticalValues;
}

// The row that holds the tabulated size n.
int RowOfTabulated(int n) {
  if (n <= 30) return n;
  if (n <= 50) return 30 + (n - 30) / 2;
  return 40 + (n - 50) / 5;
}

const StateReset reset_fu_li_tables([] {
  for (FuLiTable t : {FuLiTable::D, FuLiTable::F, FuLiTable::Dstar, FuLiTable::Fstar}) TableOf(t).ReDim(50, 6);
});

}  // namespace

void InitFuLiCriticalTables() {
  for (const FuLiCriticalEntry& r : kRows) {
    SiteMatrix<float>& t = TableOf(r.table);
    const int row = RowOfTabulated(static_cast<int>(r.n));
    t(row, 0) = static_cast<float>(r.n);
    // Column 0 holds n, so bound c goes to column c + 1.
    for (int c = 0; c < 6; ++c) t(row, c + 1) = static_cast<float>(r.bounds[c]);
  }
}

int FuLiTableRow(FuLiTable table, std::int32_t n) {
  const int smallest = table == FuLiTable::D || table == FuLiTable::F ? 3 : 4;
  if (n < smallest || n > 500) return -1;
  if (n <= 30) return n;
  // Sizes from 101 to 500 share the last row, that of n = 100.
  if (n > 100) return 50;
  const SiteMatrix<float>& t = TableOf(table);
  int r = 31;
  while (r < 50 && t(r, 0) < static_cast<float>(n)) ++r;
  // The nearest tabulated size; a size halfway between two takes the larger one.
  const long upper = static_cast<long>(t(r, 0));
  const long lower = static_cast<long>(t(r - 1, 0));
  // The midpoint is rounded up. Between 50 and 55 it is (56 - 50) / 2 + 50 = 53, so 52 takes the
  // row of 50 and 53 that of 55; 31, halfway between 30 and 32, takes 32.
  const long m = (upper + 1 - lower) / 2 + lower;
  return m > n ? r - 1 : r;
}

std::string FuLiSignificance(FuLiTable table, std::int32_t n, double x) {
  const int row = FuLiTableRow(table, n);
  if (row < 0) return "n.d.";
  const SiteMatrix<float>& t = TableOf(table);
  auto outside = [&](int lower_col) {
    return x < static_cast<double>(t(row, lower_col)) || x > static_cast<double>(t(row, lower_col + 1));
  };
  // The widest bounds come first, since a value outside the 0.02 bounds is normally outside the
  // others too and would otherwise get a weaker code. A value equal to a bound counts as inside.
  if (outside(5)) return "**  ";
  if (outside(3)) return "*   ";
  if (outside(1)) return "#   ";
  return "    ";
}

std::string GetFuLiDStarSignificance(double value) {
  return FuLiSignificance(FuLiTable::Dstar, Set1SequenceCount, value);
}
std::string GetFuLiFStarSignificance(double value) {
  return FuLiSignificance(FuLiTable::Fstar, Set1SequenceCount, value);
}
std::string GetFuLiDSignificance(double value) { return FuLiSignificance(FuLiTable::D, AnalysisSampleSize, value); }
std::string GetFuLiFSignificance(double value) { return FuLiSignificance(FuLiTable::F, AnalysisSampleSize, value); }

// The padding is part of the code: "*" without its three spaces gives the empty text.
std::string DescribeSignificanceCode(const std::string& code) {
  if (code == "    ") return "Not significant, P > 0.10";
  if (code == "#   ") return "Not significant, 0.10 > P > 0.05";
  if (code == "*   ") return "*, P < 0.05";
  if (code == "**  ") return "**, P < 0.02";
  if (code == "n.d.") return "Not determined";
  return "";
}

}  // namespace velmo
