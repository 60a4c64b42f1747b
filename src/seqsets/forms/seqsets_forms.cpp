#include "seqsets/forms/seqsets_forms.hpp"

#include "platform/ui/form.hpp"
#include "seqsets/forms/active_sets_form.hpp"
#include "seqsets/forms/define_sets_form.hpp"
#include "seqsets/forms/include_seqs_form.hpp"
#include "seqsets/set_dialog_wrappers.hpp"
#include "shell/commands.hpp"
#include "shell/dialog_table.hpp"

namespace velmo {

namespace {

// Each wrapper owns a fresh dialog, unloaded when the wrapper is released.
template <class Form>
void UnloadIfLoaded() {
  if (ui::IsLoaded<Form>()) ui::The<Form>().Unload();
}

class DefineSetsForm final : public DefineSetsDialog {
 public:
  DefineSetsForm() { UnloadIfLoaded<GeneFlowOpt1>(); }
  ~DefineSetsForm() override { UnloadIfLoaded<GeneFlowOpt1>(); }
  std::int16_t tPop(const std::vector<std::string>& names, const Array1<PoblacionSecuencias>& sets,
                    std::int16_t help_context) override {
    return ui::The<GeneFlowOpt1>().tPop(names, sets, help_context);
  }
  void ShowModal() override { ui::The<GeneFlowOpt1>().Show(ui::Modal); }
  Array1<PoblacionSecuencias> getPop() const override { return ui::The<GeneFlowOpt1>().getPop(); }
};

class ActiveSetsForm final : public ActiveSetsDialog {
 public:
  ActiveSetsForm() { UnloadIfLoaded<GeneFlowOpt2>(); }
  ~ActiveSetsForm() override { UnloadIfLoaded<GeneFlowOpt2>(); }
  std::int16_t tPop(const Array1<PoblacionSecuencias>& sets, std::int16_t help_context,
                    const Array1<bool>& included) override {
    return ui::The<GeneFlowOpt2>().tPop(sets, help_context, included);
  }
  void ShowModal() override { ui::The<GeneFlowOpt2>().Show(ui::Modal); }
  Array1<PoblacionSecuencias> getPop() const override { return ui::The<GeneFlowOpt2>().getPop(); }
};

}  // namespace

void InstallSeqsetsForms() {
  MakeDefineSetsDialog = [] { return std::make_unique<DefineSetsForm>(); };
  MakeActiveSetsDialog = [] { return std::make_unique<ActiveSetsForm>(); };
  RegisterDialog("dlgDefPop", [] { RunDefineSequenceSetsDialog(DefPopDisplayNames); });
  RegisterDialog("dlgActivePop", [] { RunIncludeExcludePopulationsDialog(); });
  RegisterDialog("Include_seqs", [] { ui::The<Include_seqs>().Show(ui::Modal); });
}

}  // namespace velmo
