#pragma once
// The evolutionary calculator without its window: the state its keys move through and one
// function per key. The window keeps a CalculatorState while it is loaded and shows `readout`
// after every key. Refused keys show their message and change nothing.
#include <cstdint>
#include <string>

namespace velmo {

enum class CalculatorInput { None, Nums, Neg, Ops, Ce };

struct CalculatorState {
  double current_value = 0;   // the entry being typed or the last result
  double first_operand = 0;   // accumulates a chain of operations
  double second_operand = 0;  // the right operand of the operation being computed
  // 0 nothing entered; 1 a first operand (or a result) is held; 2 a second number is complete,
  // so the pending operation is due at the next operator key. Never above 2.
  std::int16_t operand_count = 0;
  char pending_operator = ' ';  // ' ', '+', '-', 'X', '/', '=' (a result is shown) or '%'
  CalculatorInput last_input = CalculatorInput::None;
  bool decimal_entered = false;
  char separator = '.';  // the decimal separator of the readout (the user's locale)
  std::string readout = "0.";
};

enum class CalculatorFunction { A1, A2, JukesCantor, Ln, SquareRoot, Inverse, Square };

// A copy of the text with every "," turned into ".".
[[nodiscard]] std::string CalcCambioComa(const std::string& text);
// A fresh calculator showing "0" and the separator; the operands are kept.
void ResetCalculator(CalculatorState& s);
// Writes current_value into the readout: "0.", up to 13 decimals between 1e-11 and 1e11, else
// the exponent form "0.000000E+00".
void ShowCalculatorValue(CalculatorState& s);

void CalculatorDigit(CalculatorState& s, int digit);
void CalculatorDecimal(CalculatorState& s);
// `op` is the caption of the operator key: '+', '-', 'X', '/' or '='.
void CalculatorOperator(CalculatorState& s, char op);
void CalculatorPercent(CalculatorState& s);
void CalculatorFunctionKey(CalculatorState& s, CalculatorFunction f);
void CalculatorClear(CalculatorState& s);       // C
void CalculatorClearEntry(CalculatorState& s);  // CE

}  // namespace velmo
