#pragma once
// The evolutionary calculator (Tools menu and toolbar button 8): a modeless child of the main
// window with a readout and keys pressed with the mouse. Its state machine is Qt-free
// (tools/calculator_keys.hpp); the window holds the keys and shows the readout.
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/picture_box.hpp"
#include "tools/calculator_keys.hpp"

namespace velmo {

class Calculator final : public ui::Form {
 public:
  static constexpr const char* kName = "Calculator";
  Calculator();
  void Load() override;
  [[nodiscard]] const CalculatorState& State() const { return state_; }

  ui::PictureBox Picture1{*this, "Picture1"};
  ui::Label Readout{*this, "Readout", -1, "0."};
  ui::CommandButton BotonA1{*this, "BotonA1"};
  ui::CommandButton BotonA2{*this, "BotonA2"};
  ui::CommandButton JukesAndCantor{*this, "JukesAndCantor"};
  ui::CommandButton OffBoton{*this, "OffBoton", -1, "OFF"};
  ui::ControlArray<ui::CommandButton> Number{*this, "Number"};
  ui::CommandButton Inverso{*this, "Inverso"};
  ui::CommandButton RaizCuadrada{*this, "RaizCuadrada"};
  ui::CommandButton Xcuadrado{*this, "Xcuadrado"};
  ui::ControlArray<ui::CommandButton> Operator{*this, "Operator"};
  ui::CommandButton Logaritmo{*this, "Logaritmo", -1, "Ln"};
  ui::CommandButton CancelEntry{*this, "CancelEntry", -1, "CE"};
  ui::CommandButton Decimal{*this, "Decimal", -1, "."};
  ui::CommandButton Percent{*this, "Percent", -1, "%"};
  ui::CommandButton Cancel{*this, "Cancel", -1, "C"};

 private:
  // Runs a key on the state and shows the readout.
  template <class F>
  void Key(F f) {
    f(state_);
    Readout.SetCaption(state_.readout);
  }
  CalculatorState state_;
};

}  // namespace velmo
