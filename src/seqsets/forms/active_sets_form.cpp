/*
 * Splits the sequence sets between two lists and turns the final split into active flags. tPop
 * must run before the dialog is used, because it creates the working copy that the button handlers
 * work on and the copies that getPop returns. ResultSets does not change until OK writes the flags
 * to the working copy and from there to the result. OK, Cancel and a close by the user hide the
 * form instead of unloading it, so the caller can still read the result.
 */
#include "seqsets/forms/active_sets_form.hpp"

#include <exception>

#include "platform/host.hpp"

namespace velmo {

GeneFlowOpt2::GeneFlowOpt2() : Form(kName, "Include/Exclude Populations", 8700, 5400) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  LayOutListPair(Frame1, List1, Option1, Option2, Frame2, List2, Option3, Option4, Command1, Command2);
  Command1.SetToolTip("Include population/s");
  Command2.SetToolTip("Exclude population/s");
  Command6.Move(5340, 4740, 1440, 420);
  Command5.Move(6960, 4740, 1440, 420);
  Command6.SetCancel(true);
  UseSetDialogFont(Command5);
  UseSetDialogFont(Command6);
  // The working copy is passed as a function rather than a reference because tPop replaces the
  // object after these handlers are wired.
  WireListPair([this]() -> forms_class& { return *WorkCopy; }, list1, list2, Option1, Option2, Option3, Option4,
               Command1, Command2, [this] { RefreshButtons(); });
  Command5.Click = [this] { Ok(); };
  Command6.Click = [this] { Hide(); };
}

// Copies the sets into ResultSets at once, so that a cancelled dialog gives them back with the
// flags they came with. An exception on the way becomes 4111, and the members may then be partly
// filled.
std::int16_t GeneFlowOpt2::tPop(const Array1<PoblacionSecuencias>& P, std::int16_t hci, const Array1<bool>& Check) {
  try {
    WorkCopy = std::make_shared<forms_class>();
    const long k = P.Upper() < 0 ? 0 : P.Upper();
    ResultSets.ReDim(k);
    for (long i = 1; i <= k; ++i) ResultSets(i).Copy(P(i));
    WorkCopy->initValues(P);
    WorkCopy->copyToListPob(list1, list2);
    RefreshButtons();
    IncludedFlags.ReDim(Check.Upper() < 0 ? 0 : Check.Upper());
    for (long i = 1; i <= Check.Upper(); ++i) IncludedFlags(i) = Check(i);
    help_context = hci;
    CentreOnScreen(*this);
    return 0;
  } catch (const std::exception&) {
    return 4111;
  }
}

// With members 3, 7 and 9, of which 7 is excluded, an active set has two included sequences: it
// counts for index 1 but not for index 2. Members outside the range of IncludedFlags are passed
// over.
std::int16_t GeneFlowOpt2::NumeroNetoPoblacionesIncluidas(std::int16_t index) const {
  std::int16_t count = 0;
  for (long i = 1; i <= ResultSets.Upper(); ++i) {
    const PoblacionSecuencias& s = ResultSets(i);
    if (s.active() != 1) continue;
    std::int32_t included = 0;
    for (std::int32_t j = 1; j <= s.max(); ++j) {
      const std::int32_t v = s.secuencia(j);
      if (v >= 1 && v <= IncludedFlags.Upper() && IncludedFlags(v)) ++included;
    }
    if (included > index) ++count;
  }
  return count;
}

void GeneFlowOpt2::QueryUnload(bool& cancel, ui::UnloadMode mode) {
  if (mode != ui::UnloadMode::User) return;
  cancel = true;
  Hide();
}

// Ends by clearing the four option buttons, so that none stays marked once the lists have changed.
void GeneFlowOpt2::RefreshButtons() {
  const ActivePopButtons b = forms_class::TestObjects2(list1.Count(), list2.Count());
  Option3.SetEnabled(b.select2);
  Option4.SetEnabled(b.select2);
  Option1.SetEnabled(b.select1);
  Option2.SetEnabled(b.select1);
  for (ui::OptionButton* o : {&Option1, &Option2, &Option3, &Option4}) o->SetValue(false);
}

void GeneFlowOpt2::Ok() {
  WorkCopy->flagFromList(list1, 0);
  WorkCopy->flagFromList(list2, 1);
  (void)WorkCopy->setValues(ResultSets);
  // The argument 1 asks for sets with at least two included sequences. It reads ResultSets, so the
  // flags must be written first. The message is a warning: the flags stay written and the form
  // hides either way.
  const std::int16_t usable = NumeroNetoPoblacionesIncluidas(1);
  if (usable == 0 || usable == 1)
    MsgBox("There are less than 2 active populations with included sequences. Can't compute the Gene Flow "
           "between/among populations.",
           MsgButtons::OK, MsgIcon::Information, "Include/Exclude Populations");
  Hide();
}

VELMO_REGISTER_FORM(GeneFlowOpt2);

}  // namespace velmo
