#pragma once
// The table editor's two small dialogs: Dialog names the edited table (codonpref/table_names.hpp
// holds the rule), Dialog1 offers one of four preference marks (codonpref/preference_marks.hpp);
// nothing in the program opens Dialog1.
#include <string>

#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"

namespace velmo {

class Dialog final : public ui::Form {
 public:
  static constexpr const char* kName = "Dialog";
  Dialog();
  void Load() override;
  void Activate() override;

  ui::Label Label1{*this, "Label1", -1, "Name the new Pref-Unpref Table:"};
  ui::TextBox Text1{*this, "Text1"};
  ui::CommandButton CancelButton{*this, "CancelButton", -1, "Cancel"};
  ui::CommandButton OKButton{*this, "OKButton", -1, "OK"};

 private:
  void Ok();
};

class Dialog1 final : public ui::Form {
 public:
  static constexpr const char* kName = "Dialog1";
  Dialog1();
  void Load() override;

  // Presets the choice: "*", "**", "***" or "np"; any other text selects nothing.
  void state(const std::string& s);
  // The chosen mark after OK, "" after Cancel; unloads the dialog.
  std::string getValue();

  ui::OptionButton SSOption1{*this, "SSOption1", -1, "Pref*"};
  ui::OptionButton SSOption2{*this, "SSOption2", -1, "Pref**"};
  ui::OptionButton SSOption3{*this, "SSOption3", -1, "Pref***"};
  ui::OptionButton SSOption4{*this, "SSOption4", -1, "UnPref"};
  ui::CommandButton CancelButton{*this, "CancelButton", -1, "Cancel"};
  ui::CommandButton OKButton{*this, "OKButton", -1, "OK"};

 private:
  bool accepted_ = false;
  std::string mark_;
};

}  // namespace velmo
