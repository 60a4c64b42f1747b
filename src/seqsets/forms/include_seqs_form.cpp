/*
 * Lets the user tick which sequences are included, through a fixed column of check boxes that acts
 * as a window onto a longer list. Flags holds the state of all N sequences; the boxes show the
 * page that starts at the scroll bar's value, and a click writes back to the flag behind the box.
 * Load and ISeqsInicio fill the flags from the data model, and nothing returns there until OK
 * applies them. Two guards, showing_ and quiet_combo_, keep the form's own changes to its controls
 * from being handled as the user's.
 */
#include "seqsets/forms/include_seqs_form.hpp"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <exception>
#include <functional>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/ui/events.hpp"
#include "seqsets/inclusion.hpp"
#include "shell/menu_model.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

namespace {

// The Up and Down arrows on a check box act as its "up" and "down" keys ("&" and "(", their key
// codes), which typed characters alone would not give.
class ArrowKeys final : public QObject {
 public:
  // The filter is a child of the object passed as parent, so Qt deletes it together with that
  // check box.
  ArrowKeys(QObject* parent, std::function<void(int& key)> on_key) : QObject(parent), on_key_(std::move(on_key)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int code = static_cast<QKeyEvent*>(event)->key();
    if (code != Qt::Key_Up && code != Qt::Key_Down) return QObject::eventFilter(watched, event);
    ui::Dispatch([this, code] {
      int key = code == Qt::Key_Up ? '&' : '(';
      on_key_(key);
    });
    // Reports the key as handled, so Qt does not also move the focus by its own arrow-key rule.
    return true;
  }

 private:
  std::function<void(int& key)> on_key_;
};

// Indexed from 1 like the boxes; element 0 is a filler.
constexpr int kRowTops[Include_seqs::kRows + 1] = {0,    0,    250,  510,  760,  1020, 1270, 1530,
                                                   1780, 2040, 2290, 2550, 2800, 3060, 3310, 3570};
}

Include_seqs::Include_seqs() : Form(kName, "Include / Exclude Sequences", 7425, 5565) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  Label4.Move(180, 330, 1515, 255);
  Panel3D1.Move(1740, 300, 900, 255);
  Picture1.Move(180, 780, 3435, 3915);
  for (int k = 1; k <= kRows; ++k) check3d1(k).Move(180, kRowTops[k], 2775, 315);
  VScroll1.Move(3120, 0, 315, 3900);
  SSFrame1.Move(3840, 700, 3375, 2235);
  SSOption1.Move(120, 450, 240, 255);
  Label1.Move(360, 480, 2955, 615);
  SSOption2.Move(120, 1260, 240, 255);
  Label2.Move(360, 1320, 2955, 615);
  Label1.SetWordWrap(true);
  Label2.SetWordWrap(true);
  cmdall.Move(3960, 3480, 1440, 400);
  cmdcap.Move(5760, 3480, 1440, 400);
  Label3.Move(4000, 4080, 3135, 255);
  Combo1.Move(3960, 4320, 3255, 315);
  Command1.Move(4680, 5040, 1200, 400);
  Command2.Move(6000, 5040, 1200, 400);
  Command1.SetCancel(true);
  // Tab order: the boxes from the top down, the rule, the two select buttons, the combo, Cancel, OK.
  std::vector<ui::Control*> order;
  for (int k = 1; k <= kRows; ++k) order.push_back(&check3d1(k));
  for (ui::Control* c : std::initializer_list<ui::Control*>{&SSOption1, &SSOption2, &cmdall, &cmdcap, &Combo1, &Command1,
                                                           &Command2})
    order.push_back(c);
  ui::SetTabOrder(order);

  check3d1.OnClick([this](int k) { BoxClicked(k); });
  check3d1.OnKeyPress([this](int k, int& key) { KeyOnBox(k, key); });
  for (int k = 1; k <= kRows; ++k) {
    QWidget* w = check3d1(k).Widget();
    // The row number is captured by value because the loop variable is gone by the time a key
    // arrives.
    w->installEventFilter(new ArrowKeys(w, [this, k](int& key) { KeyOnBox(k, key); }));
  }
  VScroll1.Change = [this] { ShowIncludeCheckPage(VScroll1.Value()); };
  Label1.Click = [this] { SSOption1.SetValue(true); };
  Label2.Click = [this] { SSOption2.SetValue(true); };
  cmdall.Click = [this] { SetAll(true); };
  cmdcap.Click = [this] { SetAll(false); };
  Combo1.Click = [this] { ComboPicked(); };
  Command1.Click = [this] { Unload(); };
  Command2.Click = [this] { Ok(); };
}

// Prepares the combo before the flags, because ISeqsInicio selects an entry in it. Entry 0 is a
// heading, so entry s is set s and the entry number can serve as the set number.
void Include_seqs::Load() {
  help_context = 1160;
  N = FileNumSequences;
  Flags.ReDim(N < 0 ? 0 : N);
  quiet_combo_ = true;
  Combo1.Clear();
  const long sets = SequenceSets.Upper();
  Combo1.AddItem(sets >= 1 ? "Select Sequence Sets..." : "No Population Defined");
  for (long s = 1; s <= sets; ++s) Combo1.AddItem(SequenceSets(s).nombre());
  quiet_combo_ = false;
  Panel3D1.SetCaption(MainMenu().Panel("Panel3D4"));
  Refused = false;
  // R is the number of boxes in use: N itself for a short file, otherwise kRows.
  R = N < kRows + 1 ? static_cast<int>(N) : kRows;
  CentreOnMainWindow();
  ISeqsInicio();
  if (Combo1.ListIndex() < 0) SetChosen(0);
}

// Discards unsaved ticks and starts again from SequenceIncluded. It runs on loading and again
// after a refused OK.
void Include_seqs::ISeqsInicio() {
  Refused = false;
  for (std::int32_t i = 1; i <= N; ++i) Flags(i) = i <= SequenceIncluded.Upper() && SequenceIncluded(i);
  const bool paged = N > kRows;
  // The last start must leave a full page: with 15 rows and 40 sequences it is 26, which shows 26
  // to 40. A file that fits on one page gets the range 1 to 1 and no visible bar.
  VScroll1.SetRange(1, paged ? static_cast<int>(N - 14) : 1);
  VScroll1.SetSmallChange(1);
  VScroll1.SetLargeChange(kRows);
  VScroll1.SetVisible(paged);
  for (int k = 1; k <= kRows; ++k) check3d1(k).SetVisible(k <= R);
  std::int32_t first = 1;
  ChosenSet = 0;
  const std::int16_t remembered = IncludeDialogSetChoice;
  // The set remembered from before is offered again if its number still exists and its members
  // agree with the present flags; otherwise the combo returns to its heading.
  if (remembered >= 1 && remembered <= SequenceSets.Upper() && SetMatchesFlags(SequenceSets(remembered), Flags, N)) {
    const PoblacionSecuencias& set = SequenceSets(remembered);
    for (std::int32_t j = 1; j <= set.max(); ++j) {
      const std::int32_t v = set.secuencia(j);
      if (v >= 1 && v <= N) {
        first = PageStartForMember(v, N);
        break;
      }
    }
    SetChosen(remembered);
    ChosenSet = remembered;
  } else {
    SetChosen(0);
  }
  // The guard silences the scroll bar's handler, and the page is then drawn by a direct call,
  // which also covers the case where the value did not change.
  showing_ = true;
  VScroll1.SetValue(first);
  showing_ = false;
  ShowIncludeCheckPage(first);
  SSOption1.SetValue(GapExclusionMode(FileSlot()) == 1);
  SSOption2.SetValue(GapExclusionMode(FileSlot()) != 1);
}

// Box k shows sequence first + k - 1, so with first 26 the third box shows 28. The guard is needed
// because setting a box's value could otherwise reach BoxClicked and be taken for a tick by the
// user.
void Include_seqs::ShowIncludeCheckPage(std::int32_t first) {
  if (showing_) return;
  showing_ = true;
  for (int k = 1; k <= R; ++k) {
    const std::int32_t row = first + k - 1;
    if (row < 1 || row > N) continue;
    check3d1(k).SetValue(Flags(row) ? 1 : 0);
    check3d1(k).SetCaption(FileSequenceNames(row).str());
  }
  showing_ = false;
}

// The combo shows entry `entry` without its handler acting on it.
void Include_seqs::SetChosen(std::int16_t entry) {
  quiet_combo_ = true;
  Combo1.SetListIndex(entry);
  // The entry is read back and remembered, so that ComboPicked sees no change if it is called for
  // it later.
  combo_index_ = Combo1.ListIndex();
  quiet_combo_ = false;
}

// Finds the sequence from the scroll position, as the page drawing does. A single tick means the
// flags no longer stand for a chosen set, so the set choice is dropped.
void Include_seqs::BoxClicked(int k) {
  if (showing_) return;
  const std::int32_t row = VScroll1.Value() + k - 1;
  if (row >= 1 && row <= N) Flags(row) = check3d1(k).Value() == 1;
  ChosenSet = 0;
  SetChosen(0);
}

void Include_seqs::SetAll(bool on) {
  for (std::int32_t i = 1; i <= N; ++i) Flags(i) = on;
  ShowIncludeCheckPage(VScroll1.Value());
  ChosenSet = 0;
  SetChosen(0);
}

void Include_seqs::ComboPicked() {
  if (quiet_combo_) return;
  const int entry = Combo1.ListIndex();
  if (entry == combo_index_) return;
  combo_index_ = entry;
  // The heading names no set, so picking it leaves the flags as they are.
  if (entry < 1 || entry > SequenceSets.Upper()) return;
  const PoblacionSecuencias& set = SequenceSets(entry);
  // A set without members clears all flags, and SetAll also puts the combo back on its heading.
  if (set.max() < 1) {
    SetAll(false);
    return;
  }
  for (std::int32_t i = 1; i <= N; ++i) Flags(i) = false;
  std::int32_t first = 0;
  for (std::int32_t j = 1; j <= set.max(); ++j) {
    const std::int32_t v = set.secuencia(j);
    if (v < 1 || v > N) continue;
    Flags(v) = true;
    // Keeps the first valid member in the set's own order, not the lowest number: for members 9
    // and 2 the page is chosen for 9.
    if (first == 0) first = v;
  }
  const std::int32_t t = PageStartForMember(first, N);
  showing_ = true;
  VScroll1.SetValue(t);
  showing_ = false;
  ShowIncludeCheckPage(t);
  ChosenSet = static_cast<std::int16_t>(entry);
}

// Moves between boxes like a list cursor. At the top or bottom box the focus stays and the list
// scrolls by one, which redraws the page through the scroll bar's handler.
void Include_seqs::KeyOnBox(int k, int& key) {
  const bool up = key == 'Q' || key == 'q' || key == '8' || key == '&';
  const bool down = key == 'A' || key == 'a' || key == '2' || key == '(';
  if (!up && !down) return;
  // Zeroing the key marks it as used up, so the check box does not act on the character as well.
  key = 0;
  if (up) {
    if (k == 1) {
      if (VScroll1.Value() > 1) VScroll1.SetValue(VScroll1.Value() - 1);
    } else {
      check3d1(k - 1).SetFocus();
    }
    return;
  }
  if (k == kRows) {
    if (VScroll1.Value() < VScroll1.Max()) VScroll1.SetValue(VScroll1.Value() + 1);
  } else if (k < R) {
    // On a page with fewer than kRows boxes, moving down from box R leaves the column for the gap
    // rule that is selected.
    check3d1(k + 1).SetFocus();
  } else {
    (SSOption1.Value() ? SSOption1 : SSOption2).SetFocus();
  }
}

void Include_seqs::Ok() {
  AnalysisCode = 0;
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= N; ++i) count += Flags(i) ? 1 : 0;
  // An empty selection is refused: the ticks go back to the data model's state and the dialog
  // stays open.
  if (count == 0) {
    MsgBox("The active data file must contain at least one sequence.", MsgButtons::OK, MsgIcon::Information);
    Refused = true;
    ISeqsInicio();
    FollowInclusionForNexusUpdate();
    return;
  }
  // The flags belong to this form, so they are applied before it unloads; the data view is
  // reloaded last and shows the new selection.
  try {
    (void)ApplyInclusion(Flags, SSOption1.Value() ? 1 : 2, ChosenSet);
    Unload();
    ReloadDataViewWindow(CurrentFileSlot);
  } catch (const std::exception& e) {
    // Running out of memory gets its own advice; other failures share a general message. The
    // dialog closes in both cases.
    if (ErrorNumberOf(e) == kErrOutOfMemory)
      MsgBox("             Out of memory !!!" + NewLine + NewLine +
                 "Try to reduce the number of programs running, or increase memory (RAM or virtual). Please, close "
                 "the present file.",
             MsgButtons::OK, MsgIcon::Critical);
    else
      MsgBox("Error in Include/Exclude module. Please, close the present file.", MsgButtons::OK, MsgIcon::Exclamation);
    Unload();
  }
  // Reached after success and after a caught failure; the refused case makes the same call before
  // it returns.
  FollowInclusionForNexusUpdate();
}

VELMO_REGISTER_FORM(Include_seqs);

}  // namespace velmo
