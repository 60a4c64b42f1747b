#pragma once
// The modal set-dialog wrappers: the main window never drives the two set dialogs directly. Each
// command creates a wrapper, which owns a fresh dialog; Load copies the caller's sets in, show
// loads and shows the dialog modally, mPop hands back the sets the dialog holds when it closed.
// Failures are status codes, never messages:
//   dlgDefPop:    Load 0 / 1100; show 0, 1200 (no Load), 1201 (other failure), 2111 (dialog load)
//   dlgActivePop: Load 0 / 5101; show 0, 5200, 5201, 4111
// The dialogs themselves are windows; the forms library installs their factories.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/sequence_sets.hpp"
#include "platform/array.hpp"

namespace velmo {

// Define Sequence Sets as its wrapper drives it.
class DefineSetsDialog {
 public:
  virtual ~DefineSetsDialog() = default;
  // Loads without showing: 0, or 2111 on failure.
  virtual std::int16_t tPop(const std::vector<std::string>& names, const Array1<PoblacionSecuencias>& sets,
                            std::int16_t help_context) = 0;
  // Shows modally until the dialog hides itself.
  virtual void ShowModal() = 0;
  [[nodiscard]] virtual Array1<PoblacionSecuencias> getPop() const = 0;
};

// Include / Exclude Populations as its wrapper drives it.
class ActiveSetsDialog {
 public:
  virtual ~ActiveSetsDialog() = default;
  // 0, or 4111 on failure. `included` is indexed 1 to the number of file sequences.
  virtual std::int16_t tPop(const Array1<PoblacionSecuencias>& sets, std::int16_t help_context,
                            const Array1<bool>& included) = 0;
  virtual void ShowModal() = 0;
  [[nodiscard]] virtual Array1<PoblacionSecuencias> getPop() const = 0;
};

// The dialogs' factories, installed by the forms library; empty until then (show then fails with
// 1201 / 5201).
using DefineSetsDialogFactory = std::function<std::unique_ptr<DefineSetsDialog>()>;
using ActiveSetsDialogFactory = std::function<std::unique_ptr<ActiveSetsDialog>()>;
[[nodiscard]] DefineSetsDialogFactory& MakeDefineSetsDialog();
[[nodiscard]] ActiveSetsDialogFactory& MakeActiveSetsDialog();

// Sets 1 to the last of `sets` that can be handed to a dialog (member count not below 0), copied
// and numbered from 1 in their order.
[[nodiscard]] Array1<PoblacionSecuencias> ValidSetsCopy(const Array1<PoblacionSecuencias>& sets);

class dlgDefPop {
 public:
  dlgDefPop();
  ~dlgDefPop();
  dlgDefPop(const dlgDefPop&) = delete;
  dlgDefPop& operator=(const dlgDefPop&) = delete;

  // `names` 0 to N (the display names of the file sequences), `included` 0 to N: a sequence not
  // included is shown with "   (E)" after its name.
  std::int16_t Load(const Array1<PoblacionSecuencias>& sets, const std::vector<std::string>& names,
                    const std::string& helpfile, std::int16_t help_context, const Array1<bool>& included);
  std::int16_t show();
  // Replaces `sets` with the dialog's sets after a completed showing; otherwise leaves it alone.
  void mPop(Array1<PoblacionSecuencias>& sets) const;

  [[nodiscard]] const std::vector<std::string>& DisplayNames() const { return display_names_; }

 private:
  bool loaded_ = false;
  bool shown_ = false;
  std::unique_ptr<DefineSetsDialog> dialog_;
  Array1<PoblacionSecuencias> sets_copy_{0};
  std::vector<std::string> display_names_;
  std::int16_t help_context_ = 0;
  Array1<PoblacionSecuencias> kept_;
};

class dlgActivePop {
 public:
  dlgActivePop();
  ~dlgActivePop();
  dlgActivePop(const dlgActivePop&) = delete;
  dlgActivePop& operator=(const dlgActivePop&) = delete;

  // `included` 0 to N.
  std::int16_t Load(const Array1<PoblacionSecuencias>& sets, const std::string& helpfile, std::int16_t help_context,
                    const Array1<bool>& included);
  std::int16_t show();
  void mPop(Array1<PoblacionSecuencias>& sets) const;

 private:
  bool loaded_ = false;
  bool shown_ = false;
  std::unique_ptr<ActiveSetsDialog> dialog_;
  Array1<PoblacionSecuencias> sets_copy_{0};
  Array1<bool> included_;
  std::int16_t help_context_ = 0;
  Array1<PoblacionSecuencias> kept_;
};

// The two set commands' dialog steps: a new wrapper in DefPopDialog / ActivePopDialog, Load with
// SequenceSets (and the display names), show, mPop into SequenceSets, release. The status codes are
// not examined, so a failed wrapper leaves SequenceSets as it was.
void RunDefineSequenceSetsDialog(const std::vector<std::string>& display_names);
void RunIncludeExcludePopulationsDialog();

}  // namespace velmo
