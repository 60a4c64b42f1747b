/*
 * Edits sequence sets on a shared working copy, with a second dialog that names a new set. tPop
 * fills the working copy, the lists and the combo; after that the combo picks the set shown on the
 * right, and the add and modify buttons write the right-hand list into the working copy. For a new
 * set the main form lends its working copy and list to the name dialog, which creates the set and
 * hands the working copy back. ResultSets receives the edits when "Update All Entries" is clicked;
 * cancelling leaves it with the copies made by tPop.
 */
#include "seqsets/forms/define_sets_form.hpp"

#include <exception>

#include "platform/host.hpp"
#include "platform/strings.hpp"

namespace velmo {

namespace {
constexpr int kRed = 255;
}

GeneFlowOpt1::GeneFlowOpt1() : Form(kName, "Define Sequence Sets", 8700, 6900) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  LayOutListPair(Frame1, List1, Option1, Option2, Frame2, List2, Option3, Option4, Command1, Command2);
  Command1.SetToolTip("Include sequence/s ");
  Command2.SetToolTip("Exclude sequence/s");
  Frame3.Move(120, 4560, 3600, 780);
  Combo1.Move(120, 330, 3360, 315);
  Command3.Move(3900, 4620, 2160, 600);
  Command4.Move(6240, 4620, 2160, 600);
  Label3.Move(120, 5460, 4560, 600);
  Label3.SetWordWrap(true);
  Command6.Move(4800, 6240, 1740, 420);
  SSCommand1.Move(6660, 6240, 1740, 420);
  Command6.SetCancel(true);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Frame3, &Command3, &Command4, &Command6, &SSCommand1, &Label3})
    UseSetDialogFont(*c);
  WireListPair([this]() -> forms_class& { return *WorkCopy; }, list1, list2, Option1, Option2, Option3, Option4,
               Command1, Command2, [this] { RefreshButtons(); });
  Combo1.Click = [this] { ComboChosen(); };
  Command3.Click = [this] { AddNewSet(); };
  Command4.Click = [this] { ModifySet(); };
  // Hides rather than unloads, so that the caller can still fetch the result through getPop.
  SSCommand1.Click = [this] {
    (void)WorkCopy->setValues(ResultSets);
    Hide();
  };
  Command6.Click = [this] { Hide(); };
}

// The display names keep their numbering from 1, with element 0 blanked; an empty `n` still gives
// that one element. ResultSets holds separate copies of the sets, so later edits to the working
// copy do not touch it.
std::int16_t GeneFlowOpt1::tPop(const std::vector<std::string>& n, const Array1<PoblacionSecuencias>& P,
                                std::int16_t hci) {
  try {
    WorkCopy = std::make_shared<forms_class>();
    DisplayNames.assign(n.empty() ? 1 : n.size(), "");
    for (std::size_t i = 1; i < n.size(); ++i) DisplayNames[i] = n[i];
    const long k = P.Upper() < 0 ? 0 : P.Upper();
    ResultSets.ReDim(k);
    for (long i = 1; i <= k; ++i) ResultSets(i).Copy(P(i));
    WorkCopy->initValues(P);
    WorkCopy->copyToList(DisplayNames, 0, list1);
    list2.Clear();
    WorkCopy->copyToComboBox(combo);
    // No entry has the number -1, so selecting entry 0 next counts as a change even if it was the
    // last one handled.
    combo_index_ = -1;
    Combo1.SetListIndex(0);
    ChosenSetIndex = 0;
    RefreshButtons();
    help_context = hci;
    CentreOnScreen(*this);
    return 0;
  } catch (const std::exception&) {
    return 2111;
  }
}

// The pointer is taken by value and moved in, so both forms end up sharing one working copy. A
// null pointer is refused with 2211 and the present copy stays in place.
std::int16_t GeneFlowOpt1::tClass(std::shared_ptr<forms_class> mGFc) {
  if (!mGFc) return 2211;
  WorkCopy = std::move(mGFc);
  return 0;
}

// A window-manager close is refused and acts as "Cancel All Entries"; the wrapper's own unload
// goes through.
void GeneFlowOpt1::QueryUnload(bool& cancel, ui::UnloadMode mode) {
  if (mode != ui::UnloadMode::User) return;
  cancel = true;
  Hide();
}

// Runs only when the chosen entry really changes, whether the user or the dialog changed it.
void GeneFlowOpt1::ComboChosen() {
  const int index = Combo1.ListIndex();
  if (index == combo_index_) return;
  combo_index_ = index;
  // The looked-up number, not the position in the combo, identifies the set. When it is not above
  // 0, the right-hand list keeps its content and the caption of the modify button turns general.
  ChosenSetIndex = WorkCopy->Lookup_Poblation(combo);
  if (ChosenSetIndex > 0) {
    const auto set = static_cast<std::int32_t>(ChosenSetIndex);
    WorkCopy->copyToList(DisplayNames, set, list2);
    Command4.SetCaption("Update " + std::string(1, kCr) + WorkCopy->Record(set).Name);
  } else {
    Command4.SetCaption("Update the Sequence Set");
  }
  RefreshButtons();
}

// What is allowed depends on the length of both lists and on the chosen set, so this must run
// after a change to any of the three.
void GeneFlowOpt1::RefreshButtons() {
  const DefineSetButtons b = forms_class::TestObjects(list1.Count(), list2.Count(), ChosenSetIndex);
  Command3.SetEnabled(b.add);
  Command4.SetEnabled(b.modify);
  Option3.SetEnabled(b.select2);
  Option4.SetEnabled(b.select2);
  Option1.SetEnabled(b.select1);
  Option2.SetEnabled(b.select1);
  for (ui::OptionButton* o : {&Option1, &Option2, &Option3, &Option4}) o->SetValue(false);
}

// Goes back to entry 0 after an add or a modify and turns the "Update All Entries" button red.
void GeneFlowOpt1::SelectNewSet() {
  Combo1.SetListIndex(0);
  ChosenSetIndex = 0;
  SSCommand1.SetForeColor(QColor(kRed, 0, 0));
}

// Empties the right-hand list and rebuilds the left one from record 0 of the working copy. An edit
// must have read the right-hand list before this runs.
void GeneFlowOpt1::RefillAfterEdit() {
  list2.Clear();
  list1.Clear();
  WorkCopy->copyToList(DisplayNames, 0, list1);
}

// Lends the working copy and the right-hand list to the name dialog, then waits for it, as it is
// modal. The new set is created inside that dialog; here the combo and lists are rebuilt to show
// it.
void GeneFlowOpt1::AddNewSet() {
  DialogGF& names = ui::The<DialogGF>();
  if (names.tClass(WorkCopy, list2) != 0) {
    MsgBox("Could not transfer the information", MsgButtons::OK, MsgIcon::Critical, kDefineSetsTitle);
    return;
  }
  names.Show(ui::Modal);
  // The name dialog unloads itself after OK; a fresh one reads as not cancelled.
  const bool cancelled = ui::IsLoaded<DialogGF>() && ui::The<DialogGF>().Cancel;
  if (!cancelled) {
    WorkCopy->copyToComboBox(combo);
    // The combo was refilled, so the remembered entry no longer means anything; -1 lets the return
    // to entry 0 pass the change test in ComboChosen.
    combo_index_ = -1;
    RefillAfterEdit();
  }
  SelectNewSet();
}

void GeneFlowOpt1::ModifySet() {
  const int entry = Combo1.ListIndex();
  // Entry 0 stands for no existing set, and -1 for no selection, so neither can be modified.
  if (entry < 1) return;
  // The set number is stored with the entry. It is read before SelectNewSet moves the combo, and
  // the members are copied before RefillAfterEdit clears their list.
  const auto set = static_cast<std::int32_t>(Combo1.ItemData(entry));
  WorkCopy->copyFromList(set, list2);
  RefillAfterEdit();
  MsgBox(WorkCopy->Record(set).Name + " has been modified succesfully", MsgButtons::OK, MsgIcon::Information,
         "Define Populations");
  SelectNewSet();
}

// ---- the name dialog

DialogGF::DialogGF() : Form(kName, "Define Sequence Sets", 4800, 1740) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  Label1.Move(120, 180, 3000, 255);
  Text1.Move(120, 540, 3000, 315);
  OKButton.Move(3360, 150, 1200, 375);
  CancelButton.Move(3360, 630, 1200, 375);
  OKButton.SetDefault(true);
  CancelButton.SetCancel(true);
  Text1.KeyPress = [](int& key) { key = FilterSetNameKey(key); };
  OKButton.Click = [this] { Ok(); };
  // Hiding keeps the form loaded with its Cancel flag set, which is how AddNewSet tells a
  // cancelled dialog from one that finished and unloaded itself.
  CancelButton.Click = [this] {
    Cancel = true;
    Hide();
  };
  Text1.SetText("");
  CentreOnScreen(*this);
}

// The list is kept as a plain pointer and stays owned by the caller, so it must outlive the use of
// this dialog. A null working copy gives 3111 and changes nothing.
std::int16_t DialogGF::tClass(std::shared_ptr<forms_class> mGFc, ItemList& l) {
  if (!mGFc) return 3111;
  WorkCopy = std::move(mGFc);
  IncludedList = &l;
  return 0;
}

void DialogGF::Activate() { Text1.SetFocus(); }

// A close by the user must set the flag just as the Cancel button does, or AddNewSet would go on
// as if a set had been named.
void DialogGF::QueryUnload(bool& cancel, ui::UnloadMode mode) {
  if (mode != ui::UnloadMode::User) return;
  cancel = true;
  Cancel = true;
  Hide();
}

// Checks the name in order: form, emptiness, then duplicates. A malformed or empty name clears the
// box and leaves the dialog open for another try; a duplicate or an accepted name unloads it.
void DialogGF::Ok() {
  const std::string text = Text1.Text();
  auto refuse = [this](const char* message) {
    MsgBox(message, MsgButtons::OK, MsgIcon::Critical, kDefineSetsTitle);
    Text1.SetText("");
  };
  // A pasted name passes no key filter: it must also be a letter followed by letters, digits and
  // "_", or it could not stand unquoted in the sets of a NEXUS file.
  if (!IsValidSequenceSetName(text) || (!text.empty() && !IsPlainSetName(text))) {
    refuse("Invalid name, please enter another name");
  } else if (text.empty()) {
    refuse("Invalid sequence set name");
  } else if (WorkCopy->dlgLookup_Poblation(text)) {
    MsgBox("Can not create two Sequence Sets with the same name", MsgButtons::OK, MsgIcon::Critical, kDefineSetsTitle);
    Cancel = false;
    Unload();
    return;
  } else {
    WorkCopy->newPoblation(text, *IncludedList);
    // Starts as a failure code, so the message also appears when the main form is not loaded to
    // take the working copy back.
    std::int16_t code = 3111;
    if (ui::IsLoaded<GeneFlowOpt1>()) code = ui::The<GeneFlowOpt1>().tClass(WorkCopy);
    if (code != 0) MsgBox("Could not transfer the information", MsgButtons::OK, MsgIcon::Critical, kDefineSetsTitle);
    Cancel = false;
    Unload();
    return;
  }
  Cancel = false;
}

VELMO_REGISTER_FORM(GeneFlowOpt1);
VELMO_REGISTER_FORM(DialogGF);

}  // namespace velmo
