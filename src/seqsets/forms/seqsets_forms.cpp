/*
 * Connects the sequence-set dialogs to the rest of the program: it supplies factories for wrappers
 * around two forms, openers for three dialog commands, and their help topics. A wrapper passes its
 * calls on to the form that ui::The gives for its type, so the form, not the wrapper, holds the
 * dialog's state. The same installation runs during static initialization and again from the
 * start-up call, so each step in it has to bear repetition.
 */
#include "seqsets/forms/seqsets_forms.hpp"

#include "platform/ui/form.hpp"
#include "platform/ui/help.hpp"
#include "seqsets/forms/active_sets_form.hpp"
#include "seqsets/forms/define_sets_form.hpp"
#include "seqsets/forms/include_seqs_form.hpp"
#include "seqsets/set_dialog_wrappers.hpp"
#include "data/run_state.hpp"
#include "shell/commands.hpp"
#include "shell/data_file_commands.hpp"
#include "shell/dialog_table.hpp"

namespace velmo {

namespace {

// Each wrapper owns a fresh dialog, unloaded when the wrapper is released.
template <class Form>
void UnloadIfLoaded() {
  // The test comes first so that Unload is asked only of a form that is loaded; with none loaded
  // this does nothing.
  if (ui::IsLoaded<Form>()) ui::The<Form>().Unload();
}

// Holds no data of its own: two of these alive at once would work on the same GeneFlowOpt1, and
// releasing either would unload the form under the other. getPop reads the form, so the result has
// to be fetched before the wrapper is released.
class DefineSetsForm final : public DefineSetsDialog {
 public:
  // Unloading here too drops whatever an earlier use left in the form, so tPop starts from a fresh
  // one.
  DefineSetsForm() { UnloadIfLoaded<GeneFlowOpt1>(); }
  ~DefineSetsForm() override { UnloadIfLoaded<GeneFlowOpt1>(); }
  std::int16_t tPop(const std::vector<std::string>& names, const Array1<PoblacionSecuencias>& sets,
                    std::int16_t help_context) override {
    return ui::The<GeneFlowOpt1>().tPop(names, sets, help_context);
  }
  void ShowModal() override { ui::The<GeneFlowOpt1>().Show(ui::Modal); }
  Array1<PoblacionSecuencias> getPop() const override { return ui::The<GeneFlowOpt1>().getPop(); }
};

// Follows the same lifetime rules as DefineSetsForm, over GeneFlowOpt2.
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

// The 15 in the first text repeats Include_seqs::kRows by hand; a change of the page size has to
// be made in both places.
void RegisterHelp() {
  const std::string nl = "\r\n";
  ui::RegisterHelpTopic(
      {1160, "Include / Exclude Sequences",
       "Choose which sequences of the data file take part in the analyses: a checked sequence is included." + nl +
           "The list shows 15 sequences at a time; scroll to see the others. \"Select All\" and \"Unselect All\" "
           "mark every sequence; a sequence set chosen under \"Sequence Sets:\" marks exactly its members." + nl +
           "Sites with alignment gaps are excluded either where the analysed sequences have gaps (the first rule) or "
           "wherever any sequence of the file has them (the second rule)." + nl +
           "OK applies the choice; at least one sequence must stay included. While a sequence is excluded the data "
           "file cannot be updated in place.",
       {"include", "exclude", "gaps", "sequences"}});
  ui::RegisterHelpTopic(
      {1161, "Define Sequence Sets",
       "Build sequence sets (populations) from the sequences of the data file, or change the members of a set." + nl +
           "Move sequences from the List of All Sequences to the Included List with \">>\" (and back with \"<<\"). "
           "With \"New Sequence Set\" chosen, \"Add new Sequence Set\" asks for the name of the new set: a letter "
           "followed by letters, digits and \"_\", not a NEXUS word. With a set chosen, its update button replaces "
           "its members with the Included List." + nl +
           "\"Update All Entries\" keeps the changes; \"Cancel All Entries\" drops every change made since the "
           "dialog opened. Sets are stored only in NEXUS files: save or export the data file in NEXUS format to keep "
           "them. Sequences marked (E) are excluded from the analyses.",
       {"sets", "populations", "define"}});
  ui::RegisterHelpTopic(
      {1162, "Include / Exclude Populations",
       "Choose which sequence sets the gene flow analysis uses: the sets under Included Populations are active." + nl +
           "Move sets between the two lists with \">>\" and \"<<\", then press OK. At least two active sets with "
           "two or more included sequences each are needed to compute the gene flow.",
       {"populations", "active", "gene flow"}});
}

// The dialogs, their openers and help topics; also run while the program starts, so that every
// program linked with this library has them.
void InstallDialogs() {
  // A function-local static is initialized once, so the help topics are registered on the first
  // call alone, while the statements below run on every call.
  static const bool help = (RegisterHelp(), true);
  (void)help;
  MakeDefineSetsDialog() = [] { return std::make_unique<DefineSetsForm>(); };
  MakeActiveSetsDialog() = [] { return std::make_unique<ActiveSetsForm>(); };
  RegisterDialog("dlgDefPop", [] { RunDefineSequenceSetsDialog(DefPopDisplayNames); });
  RegisterDialog("dlgActivePop", [] { RunIncludeExcludePopulationsDialog(); });
  // Include_seqs has no wrapper: the form is shown directly, and nothing here unloads it
  // afterwards.
  RegisterDialog("Include_seqs", [] { ui::The<Include_seqs>().Show(ui::Modal); });
}

[[maybe_unused]] const bool dialogs_installed = (InstallDialogs(), true);

}  // namespace

// ClearMismatchEstimates is filled only when empty, so a handler set earlier stays in force.
void InstallSeqsetsForms() {
  InstallDialogs();
  // Closing the file clears the mismatch estimates, as every change of the data does.
  if (!ClearMismatchEstimates)
    ClearMismatchEstimates = [] { EstimatedThetaInitial = EstimatedThetaFinal = EstimatedTau = 0; };
}

}  // namespace velmo
