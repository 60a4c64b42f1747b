/*
 * Runs the two modal set dialogs on copies of the caller's sets, so the program's list changes
 * only after a completed showing. Each wrapper takes its dialog from an installable factory at
 * construction. Load, show and mPop must then follow in that order: loaded_ lets show proceed, and
 * shown_ lets mPop assign. The two command functions at the end run this sequence on SequenceSets
 * and expose the wrapper through a main window reference while it lives.
 */
#include "seqsets/set_dialog_wrappers.hpp"

#include <exception>

#include "data/data_model.hpp"
#include "data/run_state.hpp"

namespace velmo {

// Function-local, so that the forms library may install them while the program starts.
DefineSetsDialogFactory& MakeDefineSetsDialog() {
  static DefineSetsDialogFactory factory;
  return factory;
}
ActiveSetsDialogFactory& MakeActiveSetsDialog() {
  static ActiveSetsDialogFactory factory;
  return factory;
}

Array1<PoblacionSecuencias> ValidSetsCopy(const Array1<PoblacionSecuencias>& sets) {
  // A first pass counts, so the copy is dimensioned once. Counts of 4, -1 and 0 give a copy of two
  // sets, the first and the third: a set without members still passes.
  long valid = 0;
  for (long i = 1; i <= sets.Upper(); ++i) valid += sets(i).max() >= 0 ? 1 : 0;
  Array1<PoblacionSecuencias> copy(valid);
  long k = 0;
  for (long i = 1; i <= sets.Upper(); ++i)
    if (sets(i).max() >= 0) copy(++k).Copy(sets(i));
  return copy;
}

namespace {

// The common steps of show: nothing without a Load; the dialog's own load code; a modal showing
// and its sets kept; any other failure as `failed`.
template <class Dialog, class LoadDialog>
std::int16_t ShowDialog(bool loaded, Dialog* dialog, LoadDialog load, Array1<PoblacionSecuencias>& kept, bool& shown,
                        std::int16_t not_loaded, std::int16_t failed) {
  if (!loaded) return not_loaded;
  try {
    if (!dialog) return failed;
    const std::int16_t code = load(*dialog);
    if (code != 0) return code;
    dialog->ShowModal();
    // shown follows the fetch, so if ShowModal or getPop throws on a first showing, it stays false
    // and mPop leaves the caller's sets alone.
    kept = dialog->getPop();
    shown = true;
    return 0;
  } catch (const std::exception&) {
    return failed;
  }
}

}  // namespace

// ---- dlgDefPop

dlgDefPop::dlgDefPop() {
  // Without an installed factory dialog_ stays null, which show reports as 1201 once Load has
  // succeeded.
  if (MakeDefineSetsDialog()) dialog_ = MakeDefineSetsDialog()();
}
dlgDefPop::~dlgDefPop() = default;

std::int16_t dlgDefPop::Load(const Array1<PoblacionSecuencias>& sets, const std::vector<std::string>& names,
                             const std::string& /*helpfile: the one already in use*/, std::int16_t help_context,
                             const Array1<bool>& included) {
  try {
    std::vector<std::string> shown(names.empty() ? 1 : names.size());
    for (std::size_t i = 1; i < names.size(); ++i) {
      const auto k = static_cast<long>(i);
      // A sequence beyond the end of included counts as excluded: with names 1 to 3 and included
      // up to 2, the third name gets the suffix.
      const bool in = k <= included.Upper() && included(k);
      shown[i] = in ? names[i] : names[i] + "   (E)";
    }
    Array1<PoblacionSecuencias> copy = ValidSetsCopy(sets);
    // The members change only after both copies are built, so a failure above keeps the data of an
    // earlier Load.
    display_names_ = std::move(shown);
    sets_copy_ = std::move(copy);
    help_context_ = help_context;
    loaded_ = true;
    return 0;
  } catch (const std::exception&) {
    return 1100;
  }
}

std::int16_t dlgDefPop::show() {
  return ShowDialog(
      loaded_, dialog_.get(), [this](DefineSetsDialog& d) { return d.tPop(display_names_, sets_copy_, help_context_); },
      kept_, shown_, 1200, 1201);
}

void dlgDefPop::mPop(Array1<PoblacionSecuencias>& sets) const {
  if (shown_) sets = kept_;
}

// ---- dlgActivePop

dlgActivePop::dlgActivePop() {
  if (MakeActiveSetsDialog()) dialog_ = MakeActiveSetsDialog()();
}
dlgActivePop::~dlgActivePop() = default;

std::int16_t dlgActivePop::Load(const Array1<PoblacionSecuencias>& sets, const std::string& /*helpfile*/,
                                std::int16_t help_context, const Array1<bool>& included) {
  try {
    Array1<PoblacionSecuencias> copy = ValidSetsCopy(sets);
    // A negative upper bound becomes an array of element 0 alone; the loop below copies flags from
    // 1 on.
    Array1<bool> flags(included.Upper() < 0 ? 0 : included.Upper());
    for (long i = 1; i <= included.Upper(); ++i) flags(i) = included(i);
    sets_copy_ = std::move(copy);
    included_ = std::move(flags);
    help_context_ = help_context;
    loaded_ = true;
    return 0;
  } catch (const std::exception&) {
    return 5101;
  }
}

std::int16_t dlgActivePop::show() {
  return ShowDialog(
      loaded_, dialog_.get(), [this](ActiveSetsDialog& d) { return d.tPop(sets_copy_, help_context_, included_); },
      kept_, shown_, 5200, 5201);
}

void dlgActivePop::mPop(Array1<PoblacionSecuencias>& sets) const {
  if (shown_) sets = kept_;
}

// ---- the commands' dialog steps

namespace {
// Holds the running wrapper in the main window's reference and empties it at the end, however the
// command ends.
template <class W>
struct HeldWrapper {
  W*& slot;
  std::unique_ptr<W> wrapper = std::make_unique<W>();
  explicit HeldWrapper(W*& s) : slot(s) { slot = wrapper.get(); }
  // This body runs before the members are destroyed, so the slot is already empty when the wrapper
  // goes.
  ~HeldWrapper() { slot = nullptr; }
};
}  // namespace

void RunDefineSequenceSetsDialog(const std::vector<std::string>& display_names) {
  HeldWrapper<dlgDefPop> held(DefPopDialog);
  (void)held.wrapper->Load(SequenceSets, display_names, "", 1161, SequenceIncluded);
  (void)held.wrapper->show();
  held.wrapper->mPop(SequenceSets);
}

void RunIncludeExcludePopulationsDialog() {
  HeldWrapper<dlgActivePop> held(ActivePopDialog);
  (void)held.wrapper->Load(SequenceSets, "", 1162, SequenceIncluded);
  (void)held.wrapper->show();
  held.wrapper->mPop(SequenceSets);
}

}  // namespace velmo
