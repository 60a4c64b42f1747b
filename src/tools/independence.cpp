/*
 * Works out the tests of independence for a typed 2 x 2 table and builds its texts and report. The
 * cells stay text in IndependenceBoxes, and ReadCells turns them into numbers for the running
 * totals, for the check and for the run. The check gives back a code without showing anything; the
 * refusal box raises the shared InputRejected flag, which the run reads and clears before it
 * changes a box. From there the results go into the boxes first and the report is put together
 * from them, so it has to come last.
 */
#include "tools/independence.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "shell/tool_reports.hpp"
#include "stats/chi_square_tail.hpp"
#include "stats/fisher_exact.hpp"
#include "stats/marks.hpp"
#include "stats/tables_2x2.hpp"
#include "tools/tool_refusal.hpp"

namespace velmo {
namespace {

// The first total that is refused: 32766 still passes.
constexpr std::int32_t kTotalLimit = 32767;

// The cells as whole numbers; false when one is not (left to the caller to refuse).
bool ReadCells(const IndependenceBoxes& boxes, std::array<std::int32_t, 4>& v) {
  // An empty cell that gets past the digits test counts as 0. The second test is still needed
  // after the first, because a long run of digits can exceed 32 bits. On false the later cells are
  // not filled in.
  for (std::size_t i = 0; i < 4; ++i) {
    if (!IsDigitsText(boxes.cells[i])) return false;
    v[i] = 0;
    if (!boxes.cells[i].empty() && !ReadWholeNumber(boxes.cells[i], v[i])) return false;
  }
  return true;
}

// The sums are taken in 64 bits because UpdateIndependenceTotals comes here before any limit is
// checked, and two large 32-bit cells would overflow.
void WriteTotals(IndependenceBoxes& boxes, const std::array<std::int32_t, 4>& v) {
  const long long a = v[0], b = v[1], c = v[2], d = v[3];
  boxes.totals[3] = CStr(a + b);
  boxes.totals[4] = CStr(c + d);
  boxes.totals[1] = CStr(a + c);
  boxes.totals[2] = CStr(b + d);
  boxes.totals[0] = CStr(a + b + c + d);
}

// The chi-square probability of a statistic with one degree of freedom, back in single precision.
float UpperTail(float statistic) { return static_cast<float>(ComputeChiSquareUpperTail(statistic, 1)); }

std::string PValueLine(float p) { return "      P-value: " + Format(p, "0.00000") + FormatPValueStars(p); }

std::string ReportRow(const std::string& left, const std::string& right, const std::string& total) {
  return FormatText(left, "@@@@@@@") + FormatText(right, "@@@@@@@") + "  |" + FormatText(total, "@@@@@@");
}

}  // namespace

// The numbers stand twice, as text and as values, and must agree. The totals come out as rows 15
// and 13, columns 12 and 16, N 28.
IndependenceBoxes IndependenceExampleBoxes() {
  IndependenceBoxes b;
  b.cells = {"2", "13", "10", "3"};
  WriteTotals(b, {2, 13, 10, 3});
  return b;
}

void UpdateIndependenceTotals(IndependenceBoxes& boxes) {
  for (std::string& cell : boxes.cells)
    if (cell.empty()) cell = '0';
  std::array<std::int32_t, 4> v{};
  if (ReadCells(boxes, v)) WriteTotals(boxes, v);
}

// All four cells are looked at for emptiness before one is read, so an empty cell beside a
// malformed one gives 0, not 27.
std::int16_t CheckIndependenceTable(const IndependenceBoxes& boxes) {
  for (const std::string& cell : boxes.cells)
    if (cell.empty()) return 0;
  std::array<std::int32_t, 4> v{};
  if (!ReadCells(boxes, v)) return 27;
  const long long a = v[0], b = v[1], c = v[2], d = v[3];
  // An expected count is row total times column total over N, so a zero margin leaves nothing to
  // compare with. 5, 0 / 0, 5 passes, since its four margins are 5.
  if (a + b == 0 || c + d == 0 || a + c == 0 || b + d == 0) return 1;
  if (a + b + c + d >= kTotalLimit) return 4;
  return -1;
}

void ShowIndependenceInputError(std::int16_t code) {
  switch (code) {
    case 0: ShowToolRefusal("Missing data"); break;
    case 1: ShowToolRefusal("This table can not be computed"); break;
    case 4: ShowToolRefusal("The total must be lower than 32767"); break;
    default: ShowToolRefusal("Invalid number"); break;
  }
}

// With three decimals 0.0004 would read 0.000; here it reads 0.00040.
std::string FormatIndependenceStatistic(float value) {
  return Format(value, value <= 0.01f ? "0.00000" : "0.000");
}

bool RunIndependenceTests(IndependenceBoxes& boxes) {
  if (const std::int16_t code = CheckIndependenceTable(boxes); code >= 0) ShowIndependenceInputError(code);
  // Left at 1, the flag would turn away the next click even with a good table.
  if (InputRejected != 0) {
    InputRejected = 0;
    return false;
  }
  std::array<std::int32_t, 4> v{};
  (void)ReadCells(boxes, v);
  WriteTotals(boxes, v);
  const std::int32_t a = v[0], b = v[1], c = v[2], d = v[3];
  host().SetStatusText("Computing Independence Tests...");
  SetBusyIndicator(1);

  // The total is below 32767 (checked above), within the library's running sums of ln i!: the
  // test reads them in place, so the click builds no table of its own.
  double one_tailed = 0;
  // The two-tailed value is returned and the one-tailed one comes back through the last argument.
  const float two_tailed = ComputeFisherExactTest2x2FromSums(a, b, c, d, one_tailed);
  boxes.fisher = "One-tailed test, P-value: " + Format(one_tailed, "0.000000") +
                 FormatPValueStars(static_cast<float>(one_tailed)) + NewLine + "Two-tailed test, P-value: " +
                 Format(two_tailed, "0.000000") + FormatPValueStars(two_tailed) + NewLine;
  SetGaugePercent(20);

  const float x = ComputeChiSquare2x2(a, b, c, d);
  boxes.chi_square = "Chi-square value: " + FormatIndependenceStatistic(x) + NewLine + PValueLine(UpperTail(x));
  SetGaugePercent(40);
  const float y = ComputeChiSquareYates2x2(a, b, c, d);
  boxes.chi_square += NewLine + "Chi-square with Yates' correction: " + FormatIndependenceStatistic(y) + NewLine +
                      PValueLine(UpperTail(y));
  SetGaugePercent(60);

  // Cleared first because a zero cell skips the block below, and the text of an earlier table
  // would otherwise stay. G needs the logarithm of a count, which zero does not have.
  boxes.g_test.clear();
  if (a != 0 && b != 0 && c != 0 && d != 0) {
    float g_williams = 0;
    const float g = ComputeGTestWilliams2x2(a, b, c, d, g_williams);
    boxes.g_test = "G value: " + FormatIndependenceStatistic(g) + NewLine + PValueLine(UpperTail(g));
    SetGaugePercent(75);
    boxes.g_test += NewLine + "G with Williams' correction: " + FormatIndependenceStatistic(g_williams) + NewLine +
                    PValueLine(UpperTail(g_williams));
    SetGaugePercent(90);
    // Yates' correction moves each cell towards independence, never past it.
    const float g_yates = ComputeGTestYates2x2(a, b, c, d);
    boxes.g_test += NewLine + "G with Yates' correction: " + FormatIndependenceStatistic(g_yates) + NewLine +
                    PValueLine(UpperTail(g_yates));
  }

  // The cells as typed (leading zeros kept), the totals as just rewritten.
  std::string r;
  r += NewLine;
  r += " ====== Input Tabla ======" + NewLine;
  r += NewLine;
  r += ReportRow(boxes.cells[0], boxes.cells[1], boxes.totals[3]) + NewLine;
  r += ReportRow(boxes.cells[2], boxes.cells[3], boxes.totals[4]) + NewLine;
  r += "  " + std::string(22, '_') + NewLine;
  r += ReportRow(boxes.totals[1], boxes.totals[2], boxes.totals[0]) + NewLine;
  r += NewLine;
  r += NewLine;
  r += " ======== Output ========" + NewLine;
  r += NewLine;
  r += "Fisher's Exact test" + NewLine;
  // This text already ends in a line break, unlike the chi-square text, which gets one added
  // below.
  r += boxes.fisher;
  r += NewLine;
  r += "Chi-Squared test" + NewLine;
  r += boxes.chi_square + NewLine;
  r += NewLine;
  r += "G-test" + NewLine;
  r += boxes.g_test;
  ReportText = std::move(r);

  if (OutputLogActive == 1) LogDialogResult(OutputLogFileNumber);
  SetGaugePercent(100);
  SetBusyIndicator(0);
  host().SetStatusText("Tests of Independence");
  return true;
}

}  // namespace velmo
