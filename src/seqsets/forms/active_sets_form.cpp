#include "seqsets/forms/active_sets_form.hpp"

#include <exception>

#include "platform/host.hpp"

namespace velmo {

GeneFlowOpt2::GeneFlowOpt2() : Form(kName, "Include/Exclude Populations", 8700, 5400) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  Frame1.Move(120, 120, 3600, 4320);
  List1.Move(120, 300, 3360, 3420);
  Option1.Move(120, 3840, 1560, 300);
  Option2.Move(1800, 3840, 1680, 300);
  Frame2.Move(4800, 120, 3600, 4320);
  List2.Move(120, 300, 3360, 3420);
  Option3.Move(120, 3840, 1560, 300);
  Option4.Move(1800, 3840, 1680, 300);
  Command1.Move(3900, 1560, 720, 420);
  Command2.Move(3900, 2220, 720, 420);
  Command1.SetToolTip("Include population/s");
  Command2.SetToolTip("Exclude population/s");
  Command6.Move(5340, 4740, 1440, 420);
  Command5.Move(6960, 4740, 1440, 420);
  Command6.SetCancel(true);
  UseExtendedSelection(List1);
  UseExtendedSelection(List2);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Frame1, &Frame2, &Option1, &Option2, &Option3, &Option4,
                                                           &Command1, &Command2, &Command5, &Command6})
    UseSetDialogFont(*c);
  Command1.Click = [this] {
    WorkCopy->MoveSequences(list1, list2);
    RefreshButtons();
  };
  Command2.Click = [this] {
    WorkCopy->MoveSequences(list2, list1);
    RefreshButtons();
  };
  Option1.Click = [this] { forms_class::SelectList(list1, true); };
  Option2.Click = [this] { forms_class::SelectList(list1, false); };
  Option3.Click = [this] { forms_class::SelectList(list2, true); };
  Option4.Click = [this] { forms_class::SelectList(list2, false); };
  Command5.Click = [this] { Ok(); };
  Command6.Click = [this] { Hide(); };
}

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
  const std::int16_t usable = NumeroNetoPoblacionesIncluidas(1);
  if (usable == 0 || usable == 1)
    MsgBox("There are less than 2 active populations with included sequences. Can't compute the Gene Flow "
           "between/among populations.",
           MsgButtons::OK, MsgIcon::Information, "Include/Exclude Populations");
  Hide();
}

VELMO_REGISTER_FORM(GeneFlowOpt2);

}  // namespace velmo
