// The calculator's keys as one table of sequences, each run with "." and with "," as the
// readout's separator.
#include "tools/calculator_keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tools/tools_fixture.hpp"

namespace velmo {
namespace {

// Works on a CalculatorState directly, without a window. Messages are collected through the base
// fixture, so a refused key can be checked by its text.
class CalculatorKeysTest : public test::ToolsTest {
 protected:
  // Presses the keys of a sequence written "5 + 3 =": digits, ".", "+", "-", "X", "/", "=", "%",
  // "C", "CE", "a1", "a2", "JC", "Ln", "sqrt", "1/x", "x2"; then the readout with "." as the
  // separator.
  std::string Press(CalculatorState& s, const std::string& keys) {
    // Blanks separate the keys, so a number is typed digit by digit: ten is "1 0", while "10"
    // would be reported as an unknown key.
    std::istringstream in(keys);
    for (std::string k; in >> k;) {
      if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') CalculatorDigit(s, k[0] - '0');
      else if (k == ".") CalculatorDecimal(s);
      else if (k == "+" || k == "-" || k == "X" || k == "/" || k == "=") CalculatorOperator(s, k[0]);
      else if (k == "%") CalculatorPercent(s);
      else if (k == "C") CalculatorClear(s);
      else if (k == "CE") CalculatorClearEntry(s);
      else if (k == "a1") CalculatorFunctionKey(s, CalculatorFunction::A1);
      else if (k == "a2") CalculatorFunctionKey(s, CalculatorFunction::A2);
      else if (k == "JC") CalculatorFunctionKey(s, CalculatorFunction::JukesCantor);
      else if (k == "Ln") CalculatorFunctionKey(s, CalculatorFunction::Ln);
      else if (k == "sqrt") CalculatorFunctionKey(s, CalculatorFunction::SquareRoot);
      else if (k == "1/x") CalculatorFunctionKey(s, CalculatorFunction::Inverse);
      else if (k == "x2") CalculatorFunctionKey(s, CalculatorFunction::Square);
      else ADD_FAILURE() << "unknown key " << k;
    }
    std::string shown = s.readout;
    // Works on a copy, so one expected readout serves both separators while the state keeps its
    // own.
    std::replace(shown.begin(), shown.end(), s.separator, '.');
    return shown;
  }
};

struct Sequence {
  const char* keys;
  // Written with "."; a whole number that was typed or computed ends in it ("8."), but the a1
  // result for unsuitable input is a bare "0".
  const char* readout;
  const char* message;  // the last message shown, "" none
};

// Some rows worked out: "5 0 + 1 0 %" is 50 * 10 / 100 = 5, so percent replaces the waiting
// addition; a second percent divides by 100 again, 0.5 to 0.005. a1 of 10 sums 1/i for i from 1 to
// 9, a2 sums 1/i^2 over the same range. JC of 0.1 is -3/4 ln(1 - 4/3 * 0.1) = 0.1073. Typing stops
// at 19 digits, with or without decimals.
const Sequence kSequences[] = {
    {"5 + 3 =", "8.", ""},
    {"5 + 3 = =", "8.", ""},
    {"-", "-0.", ""},
    {"- 5", "-5.", ""},
    {"- 5 X 2 =", "-10.", ""},
    {"5 + -", "-", ""},
    {"5 + - 3 =", "2.", ""},
    {"5 - - 3 =", "3.", ""},
    {"5 / 0 =", "5.", "Can't divide by zero"},
    {"5 / 0 = 2 +", "2.", "Can't divide by zero"},
    {"5 + 3 = 2 +", "2.", ""},
    {"5 + . =", "5.", ""},
    {"1 0 %", "0.1", ""},
    {"5 0 + 1 0 % =", "5.", ""},
    {"5 + X 2 =", "10.", ""},
    {"5 + 3 + 2 =", "10.", ""},
    {"5 + 9 sqrt =", "3.", ""},
    {"5 + 3 CE 4 =", "9.", ""},
    {"5 + 3 C", "0.", ""},
    {"5 + 3 C 2 =", "2.", ""},
    // After the percent key a number starts a new computation and the keys compute again.
    {"5 + 2 0 % 2 =", "2.", ""},
    {"5 + 2 0 % 2 = + 3 =", "5.", ""},
    {"5 + 1 0 % % =", "0.005", ""},
    {"1 0 a1", "2.82896825396825", ""},
    {"1 0 a2", "1.53976773116654", ""},
    {"1 . 5 a1", "0", ""},
    {"1 a1", "0", ""},
    {"0 a1", "0", ""},
    {"3 2 7 6 7 a1", "10.9743775959246", ""},
    {"3 2 7 6 8 a1", "32768.", "Can't compute values higher than 32767"},
    {"- 3 = a1", "-3.", "Can't compute Negative values"},
    {". 1 JC", "0.1073256327305", ""},
    {". 7 4 JC", "3.2381160851522", ""},
    {". 7 5 JC", "0.75", "Can't compute Jukes and Cantor for values equal or higher than 0.75"},
    {". 0 0 0 0 0 0 0 0 0 0 0 0 0 1 JC", "0.", ""},
    {". 0 0 0 0 0 0 1 x2", "1.000000E-14", ""},
    {"0 Ln", "0.", "Can't compute values equal or lower than 0"},
    {"1 Ln", "0.", ""},
    {"- 4 = sqrt", "-4.", "Can't compute Negative values"},
    {"0 1/x", "0.", "Invalid selection"},
    {"- 1/x", "-0.", ""},  // the minus sign waits: function keys do nothing
    {"- . 1/x", "-0.", "Invalid selection"},
    {"4 1/x", "0.25", ""},
    {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1", "1234567890123456789.", ""},
    {"1 . 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9", "1.123456789012345678", ""},
    // While a minus sign waits, only digits, the decimal key, C and CE show anything.
    {"- + X / = % a1 sqrt x2 Ln", "-0.", ""},
    {"5 + - X %", "-", ""},
    {"5 + - CE", "0.", ""},
};

TEST_F(CalculatorKeysTest, KeySequences) {
  for (const char separator : {'.', ','}) {
    for (const Sequence& q : kSequences) {
      CalculatorState s;
      // The separator must be set before the reset, which already writes it into the readout
      // ("0,").
      s.separator = separator;
      ResetCalculator(s);
      EXPECT_EQ(Press(s, q.keys), q.readout) << q.keys << " with " << separator;
      // Taking the messages also empties the list, so the next sequence starts with none.
      const auto shown = TakeMessages();
      EXPECT_EQ(shown.empty() ? "" : shown.back(), std::string(q.message)) << q.keys;
      // Looks at the raw readout, since Press has converted its copy and would hide a stray
      // separator.
      EXPECT_EQ(s.readout.find(separator == '.' ? ',' : '.'), std::string::npos) << q.keys;
      // Chained operators such as "5 + 3 + 2" must fold into the first operand instead of adding a
      // third.
      EXPECT_LE(s.operand_count, 2);
    }
  }
}

// Tries every value with every function key and checks the pairs that are refused, then forces
// overflow in a function key and in an operator.
TEST_F(CalculatorKeysTest, RefusedKeysChangeNothingAndOverflowClears) {
  for (const char* keys : {"3 2 7 6 8", "- 3 =", ". 7 5", "0", "- 4 ="}) {
    for (const char* key : {"a1", "JC", "Ln", "sqrt", "1/x"}) {
      CalculatorState s;
      ResetCalculator(s);
      Press(s, keys);
      const CalculatorState before = s;
      Press(s, key);
      // No message means that the key accepted the value, as a1 does with 0, so a changed state is
      // right there.
      if (TakeMessages().empty()) continue;
      EXPECT_EQ(s.readout, before.readout) << keys << " " << key;
      EXPECT_EQ(s.current_value, before.current_value);
      EXPECT_EQ(s.operand_count, before.operand_count);
      EXPECT_EQ(s.pending_operator, before.pending_operator);
      EXPECT_EQ(s.first_operand, before.first_operand);
    }
  }
  CalculatorState s;
  ResetCalculator(s);
  // Set directly, because the 19 digits that can be typed never get this large. The square, 1e400,
  // is beyond the range of a double (about 1.8e308).
  s.current_value = 1e200;
  Press(s, "x2");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error"});
  EXPECT_EQ(s.readout, "0.");
  EXPECT_EQ(s.first_operand, 0);
  s.current_value = 1e200;
  // Marks the planted value as a typed number, so that the operator key takes it as an operand.
  s.last_input = CalculatorInput::Nums;
  Press(s, "X");
  s.current_value = 1e200;
  s.last_input = CalculatorInput::Nums;
  Press(s, "=");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error"});
  EXPECT_EQ(s.readout, "0.");
  // The division message is titled "Calculator", the others "Velmo".
  host.Clear();
  // Ln of 1 is 0 and shows nothing, so the division's message is the only one expected.
  Press(s, "5 / 0 = 1 Ln");
  const auto messages = host.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Calculator");
  EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
}

TEST_F(CalculatorKeysTest, CommasReadAsPoints) {
  // Each comma is replaced, the last one included, not just the first.
  EXPECT_EQ(CalcCambioComa("1,5,"), "1.5.");
  CalculatorState s;
  s.separator = ',';
  ResetCalculator(s);
  EXPECT_EQ(s.readout, "0,");
  Press(s, "1 . 5");
  EXPECT_EQ(s.readout, "1,5");
  // The value is held as a number, so the separator affects only the readout.
  EXPECT_EQ(s.current_value, 1.5);
  Press(s, "a1");
  EXPECT_EQ(s.readout, "0");
}

}  // namespace
}  // namespace velmo
