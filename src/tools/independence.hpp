#pragma once
// The tests of independence of a typed 2 x 2 table (code 40), without the window: the example
// table, the running totals, the check of the cells with its refusals, and the OK road with its
// three result texts and its report. The window copies its boxes into IndependenceBoxes, calls
// these, and shows the boxes again.
#include <array>
#include <cstdint>
#include <string>

namespace velmo {

struct IndependenceBoxes {
  std::array<std::string, 4> cells;   // a, b / c, d (the boxes Text1(1) to Text1(4))
  std::array<std::string, 5> totals;  // by the index of Text4: N, a+c, b+d, a+b, c+d
  std::string fisher;                 // Text2
  std::string chi_square;             // Text5(0)
  std::string g_test;                 // Text8(0)
};

// The example table 2, 13 / 10, 3 with its totals, and empty result texts.
[[nodiscard]] IndependenceBoxes IndependenceExampleBoxes();
// A cell loses the focus: every empty cell becomes "0", then the five totals are rewritten from
// the cells, unless a cell is not a whole number (pasted text), which leaves them as they were.
void UpdateIndependenceTotals(IndependenceBoxes& boxes);
// The check of the table at OK: -1 when it may be computed, else the refusal's code: 0 an empty
// cell, 27 a cell that its key filter could not have typed, 1 a zero row or column total, 4 a
// total of 32767 or more (in this order, cells 1 to 4 first).
[[nodiscard]] std::int16_t CheckIndependenceTable(const IndependenceBoxes& boxes);
// The refusal box of the code (0, 1, 4 or 27); InputRejected := 1.
void ShowIndependenceInputError(std::int16_t code);

// The OK road: a refused table shows its message and changes nothing (false). Otherwise the
// totals are rewritten, Fisher's exact test, the chi-square tests and (with every cell above 0)
// the G-tests fill the three result texts, ReportText is replaced and, with the session log
// open, logged; status and gauge follow the run (true: the window enables Print and Save).
bool RunIndependenceTests(IndependenceBoxes& boxes);

// The mask of a statistic: five decimals up to 0.01, three above.
[[nodiscard]] std::string FormatIndependenceStatistic(float value);

}  // namespace velmo
