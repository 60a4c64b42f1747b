/*
 * Registers a callback that shows the table editor modally; the form is not touched until the
 * callback runs.
 */
#include "codonpref/forms/codonpref_forms.hpp"

#include "codonpref/forms/table_editor_form.hpp"
#include "platform/ui/form.hpp"
#include "shell/dialog_table.hpp"

namespace velmo {

void InstallCodonPrefForms() {
  RegisterDialog("TBPrefUnPref", [] { ui::The<TBPrefUnPref>().Show(ui::Modal); });
}

}  // namespace velmo
