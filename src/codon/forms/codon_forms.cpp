/*
 * Connects the two codon dialogs to the rest of the program: their help texts, their openers in
 * the dialog table, and the look and place they share. Installing stores only two small functions
 * under the form names; a form is first asked for when its function runs, so nothing is shown at
 * that time. A dialog calls the styling from its constructor, when its controls exist, and the
 * move while it loads, when its size is known. The placing arithmetic is kept apart from the
 * windows, so it can be computed from four plain numbers.
 */
#include "codon/forms/codon_forms.hpp"

#include <QWidget>
#include <algorithm>

#include "codon/forms/coding_regions_form.hpp"
#include "codon/forms/genetic_code_form.hpp"
#include "platform/encoding.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/main_window.hpp"
#include "shell/dialog_table.hpp"
#include "shell/menu_model.hpp"

namespace velmo {

namespace {

// The pieces of text are adjacent literals joined into one string, so each piece that ends inside
// a sentence needs its own trailing blank, and a double line break starts a new paragraph.
const ui::HelpTopic coding_regions_topic(
    {1060, "Protein Coding Regions",
     "Marks site ranges of the open alignment as protein coding or as noncoding.\r\n\r\n"
     "Type the first and the last site of a range. For a coding range, choose the codon position (1, 2 or 3) of "
     "its first site; the positions then follow each other 1, 2, 3 along the range. OK assigns the range and asks "
     "whether you want to assign more regions. When you have finished, the program checks whether the last codon "
     "of the coding region is a stop codon in the first sequence and offers to make it noncoding; it then rebuilds "
     "the codon labels and the codon classes of the alignment.\r\n\r\n"
     "Cancel does not undo the ranges already assigned. The assignment is kept in memory only: save or export the "
     "data file in NEXUS format to store it. The site fields take at most 7 digits.",
     {"coding regions", "codon positions", "stop codon", "noncoding"}});

// The number 1050 is the help context that Form15 sets while loading, so the two must change
// together. The text also states behaviour coded elsewhere: Enter acts as Cancel because Form15
// gives one button both roles, and the return to the "None" table happens in AcceptGeneticCode.
const ui::HelpTopic genetic_code_topic(
    {1050, "Genetic Code and Settings",
     "Genetic Code: choose which of the ten genetic codes applies to the open data file. The table shows the "
     "codons of the selected code, four blocks by first base and one column per second base, and changes at once "
     "as you browse the list. OK makes the selected code the code of the data file; when it changed, the table of "
     "preferred codons goes back to \"None\" and the codon labels and classes are rebuilt. Cancel, or Enter, "
     "leaves the code as it was.\r\n\r\n"
     "Settings dialogs: the small settings dialogs of the Data menu set one option for the analyses that follow.\r\n"
     "Gaps in Sliding Window: whether sites with alignment gaps count in the length (and slide) of the windows.\r\n"
     "Segregating Sites / Mutations: whether Tajima's and Fu and Li's statistics use the total number of "
     "mutations or the number of segregating sites.\r\n"
     "Gaps in Sequence Sets: sites with gaps are excluded only where the analysed set has them, or wherever the "
     "data file has them; changing it classifies the sites again and closes the output windows.\r\n\r\n"
     "Preferred / Unpreferred Codons Table: the table editor lists the tables of the open file's genetic code "
     "(the eight built-in tables of the standard code first, then your own) and shows the chosen table's codons "
     "with their marks: P preferred, ? unknown, no mark unpreferred, - the only codon of its amino acid, * a stop "
     "codon. OK makes the chosen table the one the preferred/unpreferred analysis uses; Cancel keeps the tables "
     "as they were. Create New Table starts from a copy of the shown table: click a codon and choose its mark "
     "(codons marked - or * cannot be changed), then Save Edited Table and name the table. A table without any P "
     "or ? codon is not saved. \"Export Table in NEXUS Format\" writes your table into the NEXUS files the program "
     "writes.\r\n"
     "Table names: letters, digits and \"_\" (a blank becomes \"_\"), beginning with a letter. The names of the "
     "built-in tables, UnKnown and None are taken, and NEXUS words (Begin, End, TaxSet, Tokens, ...) and the "
     "words of the codon-usage block (CodonUsage, GeneticCode, PrefUnPrefCodons) cannot be used; the case of the "
     "letters does not matter. Saving under the name of one of your tables replaces that table.",
     {"genetic code", "codon table", "translation", "settings", "gaps", "segregating sites", "mutations",
      "sequence sets", "preferred codons", "codon preference table", "table name"}});

}  // namespace

CodonDialogPlace PlaceCodonDialog(int main_width, int main_height, int width, int height) {
  // The 200 is added before the clamp, so a dialog up to 400 twips taller than the main window
  // still needs no clamping. With a main window of 12000 x 9000 and a dialog of 8475 x 5070, left
  // is 3525 / 2 = 1762 and top is 3930 / 2 + 200 = 2165. With a main height of 4000, top would be
  // -535 + 200 = -335 and becomes 0.
  return {std::max(0, (main_width - width) / 2), std::max(0, (main_height - height) / 2 + 200)};
}

void StyleCodonDialog(ui::Form& dialog) {
  dialog.SetControlBox(false);
  dialog.SetBorderStyle(ui::BorderStyle::FixedDialog);
  // The loop reaches only controls that already exist. Controls declared as members with
  // initializers are built before the constructor body runs, so a call from that body covers them.
  for (ui::Control* c : dialog.Controls()) c->SetFont("MS Sans Serif", 8.25, true);
}

void MoveCodonDialog(ui::Form& dialog) {
  const ui::MainWindow* main = ui::TheMainWindow();
  // Without a main window there is nothing to centre on, and the dialog keeps its position.
  if (!main) return;
  const CodonDialogPlace place = PlaceCodonDialog(main->Width(), main->Height(), dialog.Width(), dialog.Height());
  dialog.Move(place.left, place.top);
}

void InstallCodonForms() {
  // The panel text is copied at each opening and before the modal Show, so the dialog starts with
  // what the main window's panel holds at that moment.
  RegisterDialog("Form14", [] {
    Form14& f = ui::The<Form14>();
    f.Panel3D1.SetCaption(DisplayText(MainMenu().Panel("Panel3D4")));
    f.Show(ui::Modal);
  });
  // Form15 needs no preparation here, since its Load fills the list, the grid and the caption.
  RegisterDialog("Form15", [] { ui::The<Form15>().Show(ui::Modal); });
}

}  // namespace velmo
