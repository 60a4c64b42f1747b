/*
 * Hands over to the registration function of each form library in turn, in one fixed sequence. No
 * result is collected and no failure handled here, so an exception from one call leaves the later
 * ones unrun.
 */
#include "app/forms/program_forms.hpp"

#include "analyses/geneflow/forms/geneflow_forms.hpp"
#include "analyses/neutrality/forms/form13.hpp"
#include "analyses/preferred/forms/unpref_pref_options.hpp"
#include "coalescent/forms/frm_arbol_dll.hpp"
#include "codon/forms/codon_forms.hpp"
#include "codonpref/forms/codonpref_forms.hpp"
#include "data/forms/data_forms.hpp"
#include "dialogs/forms/data_view_form.hpp"
#include "dormant/forms/pruebas_form.hpp"
#include "dialogs/forms/form11b.hpp"
#include "dialogs/forms/form9.hpp"
#include "export/forms/form9b.hpp"
#include "graphs/forms/graph_forms.hpp"
#include "seqsets/forms/seqsets_forms.hpp"
#include "shell/forms/shell_forms.hpp"
#include "tools/forms/tools_forms.hpp"

namespace velmo {

// Nothing here guards against a second call: it relies on its callers to run it once, ahead of
// RunProgram or ScriptMain.
void InstallProgramForms() {
  InstallShellForms();
  InstallDataForms();
  RegisterPolymorphismDialogs();
  RegisterTwoSetDialog();
  InstallFormsOutput();
  InstallSeqsetsForms();
  InstallCodonForms();
  InstallCodonPrefForms();
  InstallExportForms();
  RegisterDataViewForms();
  InstallNeutralityForms();
  InstallGeneflowForms();
  InstallPreferredForms();
  InstallCoalescentForms();
  InstallToolsForms();
  InstallGraphForms();
  InstallDormantForms();
}

}  // namespace velmo
