/*
 * Runs two small modal-style dialogs that return their result in different ways. The naming dialog
 * pushes an accepted name straight into the table editor and unloads itself. The mark dialog only
 * hides on OK or Cancel, and its caller then collects the result with getValue, which unloads it.
 */
#include "codonpref/forms/name_dialogs.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "codonpref/forms/table_editor_form.hpp"
#include "codonpref/preference_marks.hpp"
#include "codonpref/table_names.hpp"
#include "platform/keys.hpp"
#include "platform/ui/units.hpp"

namespace velmo {

Dialog::Dialog() : Form(kName, "Pref-UnPref Table", 3705, 1875) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  Label1.Move(240, 180, 3255, 255);
  Label1.SetFont("MS Sans Serif", 8.25, true);
  Text1.Move(240, 480, 3255, 315);
  CancelButton.Move(600, 1020, 1200, 375);
  CancelButton.SetFont("MS Sans Serif", 8.25, true);
  CancelButton.SetCancel(true);
  OKButton.Move(1920, 1020, 1200, 375);
  OKButton.SetFont("MS Sans Serif", 8.25, true);
  Text1.KeyPress = [this](int& key) {
    // Enter acts as OK. The key is zeroed so that it is not also handled as text, and the return
    // keeps it from the name filter.
    if (key == kKeyEnter) {
      key = 0;
      Ok();
      return;
    }
    key = FilterTableNameKey(key);
  };
  OKButton.Click = [this] { Ok(); };
  CancelButton.Click = [this] { Unload(); };
}

void Dialog::Load() {
  Text1.SetText("");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centres the dialog on the available screen area; the lower bound of 0 keeps its top left
  // corner visible on a screen smaller than the dialog.
  Move(std::max(0, (ui::Twips(screen.width()) - Width()) / 2), std::max(0, (ui::Twips(screen.height()) - Height()) / 2));
}

void Dialog::Activate() { Text1.SetFocus(); }

void Dialog::Ok() {
  const std::string name = Text1.Text();
  // A refused name empties the box and leaves the dialog open for another try.
  if (!AcceptNewTableName(name, [](const std::string& n) { ui::The<TBPrefUnPref>().transfername(n); })) {
    Text1.SetText("");
    return;
  }
  Unload();
}

VELMO_REGISTER_FORM(Dialog);

Dialog1::Dialog1() : Form(kName, "Select Preference", 3255, 2295) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);
  SSOption1.Move(240, 240, 1215, 315);
  SSOption2.Move(240, 720, 1215, 315);
  SSOption3.Move(1680, 240, 1215, 315);
  SSOption4.Move(1680, 720, 1215, 315);
  CancelButton.Move(240, 1320, 1215, 375);
  OKButton.Move(1680, 1320, 1215, 375);
  auto pick = [this](int option) { mark_ = PreferenceMarkOfOption(option); };
  SSOption1.Click = [pick] { pick(0); };
  SSOption2.Click = [pick] { pick(1); };
  SSOption3.Click = [pick] { pick(2); };
  SSOption4.Click = [pick] { pick(3); };
  // Hiding instead of unloading keeps accepted_ and mark_ for getValue.
  OKButton.Click = [this] {
    accepted_ = true;
    Hide();
  };
  CancelButton.Click = [this] {
    accepted_ = false;
    Hide();
  };
}

void Dialog1::Load() {
  help_context = 10029;
  CentreOnMainWindow();
}

void Dialog1::state(const std::string& s) {
  switch (PreferenceOptionOfMark(s)) {
    case 0: SSOption1.SetValue(true); break;
    case 1: SSOption2.SetValue(true); break;
    case 2: SSOption3.SetValue(true); break;
    case 3: SSOption4.SetValue(true); break;
    default: break;
  }
}

std::string Dialog1::getValue() {
  // Formed before Unload, so the result does not depend on the form's state afterwards.
  std::string value = PreferenceDialogValue(accepted_, mark_);
  Unload();
  return value;
}

VELMO_REGISTER_FORM(Dialog1);

}  // namespace velmo
