/*
 * Implements a calculator as a state machine in which each key function updates a CalculatorState
 * and its readout text. Operations run strictly left to right: once two operands are present, an
 * operator key completes the pending operation and then becomes the pending one itself. The kind
 * of the last input decides whether a digit extends a number or starts a new one, and whether an
 * operator key counts a new operand. Function keys act at once and leave their result as a held
 * operand. An arithmetic overflow clears the whole calculator.
 */
#include "tools/calculator_keys.hpp"

#include <algorithm>
#include <cmath>

#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "stats/numeric.hpp"

namespace velmo {
namespace {

constexpr std::size_t kReadoutLimit = 20;
constexpr double kHarmonicLimit = 32767;

void Warn(const std::string& text, const std::string& title = "Velmo") {
  MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, title);
}

// A number text of the runtime, with the readout's separator in place of its point.
std::string WithSeparator(std::string text, char separator) {
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

std::string ZeroReadout(char separator) { return std::string("0") + separator; }

// Val accepts only a point as the decimal separator, so a comma in the readout is converted first.
double ReadoutValue(const CalculatorState& s) { return Val(CalcCambioComa(s.readout)); }

// A function key's result becomes the first operand at the next operator key.
void TakeResult(CalculatorState& s, double result) {
  s.current_value = result;
  s.last_input = CalculatorInput::Ops;
  // With '=' pending and one operand held, a number typed next replaces the result instead of
  // combining with it. An operation that was still waiting is dropped.
  s.pending_operator = '=';
  s.operand_count = 1;
}

// An arithmetic result beyond the double range: "Error", then the calculator is cleared.
bool Finite(CalculatorState& s, double value) {
  if (std::isfinite(value)) return true;
  Warn("Error");
  CalculatorClear(s);
  return false;
}

}  // namespace

std::string CalcCambioComa(const std::string& text) {
  std::string t = text;
  std::replace(t.begin(), t.end(), ',', '.');
  return t;
}

void ResetCalculator(CalculatorState& s) {
  s.decimal_entered = false;
  s.operand_count = 0;
  s.last_input = CalculatorInput::None;
  s.pending_operator = ' ';
  s.readout = ZeroReadout(s.separator);
  s.current_value = 0;
}

void ShowCalculatorValue(CalculatorState& s) {
  const double a = std::fabs(s.current_value);
  std::string text;
  // Zero is handled apart because it lies below 1e-11 and would otherwise take the exponent form.
  if (a == 0) text = "0.";
  else if (a >= 1e-11 && a <= 1e11) text = Format(s.current_value, "0.#############");
  else text = Format(s.current_value, "0.000000E+00");
  s.readout = WithSeparator(text, s.separator);
}

void CalculatorDigit(CalculatorState& s, int digit) {
  // The limit counts the sign and the separator as well as the digits, and holds only for the
  // number being typed.
  if (s.last_input == CalculatorInput::Nums && s.readout.size() >= kReadoutLimit) return;
  if (s.last_input != CalculatorInput::Nums) {
    // A number typed right after the percent key starts a new computation, as after a result.
    if (s.pending_operator == '%') {
      s.pending_operator = '=';
      s.operand_count = 1;
    }
    // A new number starts as a bare separator and whole digits go in front of it: 1 then 2 gives
    // "1." then "12.". After the decimal key, digits are appended instead.
    s.readout = std::string(1, s.separator);
    s.decimal_entered = false;
  }
  const char d = static_cast<char>('0' + digit);
  if (s.decimal_entered) {
    s.readout += d;
  } else {
    const auto at = s.readout.find(s.separator);
    s.readout.insert(at == std::string::npos ? s.readout.size() : at, 1, d);
  }
  // Restarting the readout removed the minus typed before, so it is put back with the first digit
  // only.
  if (s.last_input == CalculatorInput::Neg) s.readout.insert(0, 1, '-');
  s.last_input = CalculatorInput::Nums;
  s.current_value = ReadoutValue(s);
}

void CalculatorDecimal(CalculatorState& s) {
  if (s.last_input == CalculatorInput::Neg) {
    s.readout = '-' + ZeroReadout(s.separator);
    s.current_value = 0;
  } else if (s.last_input != CalculatorInput::Nums) {
    s.readout = ZeroReadout(s.separator);
    s.current_value = 0;
  }
  s.decimal_entered = true;
  s.last_input = CalculatorInput::Nums;
}

void CalculatorOperator(CalculatorState& s, char op) {
  // Only a freshly typed number adds an operand, so a second operator key in a row computes
  // nothing.
  if (s.last_input == CalculatorInput::Nums) s.operand_count = static_cast<std::int16_t>(std::min(s.operand_count + 1, 2));
  const double v = s.current_value;
  switch (s.operand_count) {
    case 0:
      if (op == '-' && s.last_input != CalculatorInput::Neg) {
        s.readout.insert(0, 1, '-');
        s.last_input = CalculatorInput::Neg;
      }
      break;
    case 1:
      s.first_operand = v;
      // After another operator a minus is the sign of the next number: 5 X - 3 = gives -15. After
      // a result it is an ordinary subtraction, and after a pending minus it clears the
      // calculator.
      if (op == '-' && s.last_input != CalculatorInput::Nums) {
        if (s.pending_operator == '-') {
          CalculatorClear(s);
          return;
        }
        if (s.pending_operator != '=') {
          s.readout = '-';
          s.last_input = CalculatorInput::Neg;
        }
      }
      break;
    default: {
      s.second_operand = v;
      double result = s.first_operand;
      switch (s.pending_operator) {
        case '+': result = s.first_operand + s.second_operand; break;
        case '-': result = s.first_operand - s.second_operand; break;
        case 'X':
        case '%': result = s.first_operand * s.second_operand; break;
        case '/':
          // The first operand stands as the result, so 8 / 0 = warns and then shows 8.
          if (s.second_operand == 0) Warn("Can't divide by zero", "Calculator");
          else result = s.first_operand / s.second_operand;
          break;
        case '=': result = s.second_operand; break;
        default: break;
      }
      // Finite has already cleared the state here; going on would store the operator in it.
      if (!Finite(s, result)) return;
      s.first_operand = result;
      s.current_value = s.first_operand;
      ShowCalculatorValue(s);
      // The result is now the single held operand, so 2 + 3 X 4 = shows 5 and then 20.
      s.operand_count = 1;
      break;
    }
  }
  // While a minus sign waits for its digits, the earlier pending operator must be kept.
  if (s.last_input != CalculatorInput::Neg) {
    s.last_input = CalculatorInput::Ops;
    s.pending_operator = op;
  }
}

// The pending operator becomes '%', which multiplies at the next operator key: in 200 X 10 % the
// second number becomes 0.1, and = gives 20.
void CalculatorPercent(CalculatorState& s) {
  if (s.last_input == CalculatorInput::Neg) return;
  s.current_value /= 100;
  ShowCalculatorValue(s);
  s.last_input = CalculatorInput::Ops;
  s.pending_operator = '%';
  s.operand_count = static_cast<std::int16_t>(std::min(s.operand_count + 1, 2));
}

void CalculatorFunctionKey(CalculatorState& s, CalculatorFunction f) {
  if (s.last_input == CalculatorInput::Neg) return;
  const double v = s.current_value;
  switch (f) {
    case CalculatorFunction::A1:
    case CalculatorFunction::A2: {
      const double x = ReadoutValue(s);
      if (x < 0) return Warn("Can't compute Negative values");
      if (x > kHarmonicLimit) return Warn("Can't compute values higher than 32767");
      // The range tests come first, so the floor fits the integer; 10.7 is taken as 10.
      const auto n = static_cast<std::int32_t>(std::floor(x));
      double result = 0;
      if (f == CalculatorFunction::A1) result = ComputeHarmonicA1Double(n);
      else (void)ComputeHarmonicSumsFractional(n, result);
      TakeResult(s, result);
      s.readout = WithSeparator(CStr(result), s.separator);
      return;
    }
    case CalculatorFunction::JukesCantor: {
      if (v < 0) return Warn("Can't compute Negative values");
      // At 0.75 the argument of the logarithm, 1 - 4p/3, reaches 0. For p = 0.3 the steps give
      // 1.2, 0.4, 0.6, -0.5108, -1.5325, 1.5325 and 0.3831.
      if (v >= 0.75) return Warn("Can't compute Jukes and Cantor for values equal or higher than 0.75");
      // In this order: p times 4, divided by 3, from 1, its logarithm, times 3, negated, over 4.
      double d = v * 4;
      d = d / 3;
      d = 1 - d;
      d = std::log(d);
      d = d * 3;
      d = -d;
      d = d / 4;
      TakeResult(s, d);
      s.readout = WithSeparator(Format(d, "0.#############"), s.separator);
      return;
    }
    case CalculatorFunction::Ln:
      if (v <= 0) return Warn("Can't compute values equal or lower than 0");
      TakeResult(s, std::log(v));
      break;
    case CalculatorFunction::SquareRoot:
      if (v < 0) return Warn("Can't compute Negative values");
      TakeResult(s, std::sqrt(v));
      break;
    case CalculatorFunction::Inverse:
      if (v == 0) return Warn("Invalid selection");
      // The inverse of a tiny v can overflow; testing before TakeResult keeps infinity out of the
      // state.
      if (!Finite(s, 1 / v)) return;
      TakeResult(s, 1 / v);
      break;
    case CalculatorFunction::Square:
      if (!Finite(s, v * v)) return;
      TakeResult(s, v * v);
      break;
  }
  ShowCalculatorValue(s);
}

void CalculatorClear(CalculatorState& s) {
  s.readout = ZeroReadout(s.separator);
  s.first_operand = 0;
  s.second_operand = 0;
  ResetCalculator(s);
}

// The operand count and the pending operator survive, so 7 + 5 CE 3 = gives 10.
void CalculatorClearEntry(CalculatorState& s) {
  s.readout = ZeroReadout(s.separator);
  s.current_value = 0;
  s.decimal_entered = false;
  s.last_input = CalculatorInput::Ce;
}

}  // namespace velmo
