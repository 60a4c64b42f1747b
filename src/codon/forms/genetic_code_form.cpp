/*
 * Lets the user browse the genetic codes while a grid shows the codons of the selected one. A
 * click on the list makes that code current for the whole program and then redraws the grid from
 * it, so the shared current code changes before OK is pressed. Cancel and a close by the user
 * therefore put the file's code back, while OK stores the selection as the file's code.
 */
#include "codon/forms/genetic_code_form.hpp"

#include "codon/forms/codon_forms.hpp"
#include "codon/genetic_code_choice.hpp"
#include "data/data_model.hpp"
#include "shell/output_header.hpp"

namespace velmo {

namespace {
constexpr int kWidth = 8475;
constexpr int kHeight = 5070;
}  // namespace

Form15::Form15() : Form(kName, "Genetic Code", kWidth, kHeight) {
  StyleCodonDialog(*this);
  Grid1.Move(120, 120, 4275, 4830);
  Grid1.SetGridFont("Verdana", 8.25);
  Label1.Move(4560, 600, 4335, 375);
  Label1.SetTransparent(true);
  Combo1.Move(4560, 840, 3735, 315);
  Command1.Move(7080, 3960, 1200, 400);
  Command2.Move(7080, 4500, 1200, 400);
  // Cancel takes both the Enter and the Escape key, so neither can change the file's code by
  // accident.
  Command1.SetDefault(true);
  Command1.SetCancel(true);
  Combo1.Click = [this] { Select(); };
  Command1.Click = [this] {
    RestoreFileGeneticCode();
    Unload();
  };
  // Unloading is handed over as a callback because the code must be stored before the dialog
  // closes and the open windows refreshed after it.
  Command2.Click = [this] { (void)AcceptGeneticCode(selected_, [this] { Unload(); }); };
}

void Form15::Load() {
  help_context = 1050;
  RestoreFileGeneticCode();
  // The grid gets its 16 x 4 size first, because ComboDefecto already writes every cell through
  // Select.
  LayOutGrid();
  ComboDefecto();
  MoveCodonDialog(*this);
  SetCaption(GeneticCodeDialogCaption(GetDataFileTitle(CurrentFileSlot)));
  FillGrid();
}

void Form15::QueryUnload(bool& cancel, ui::UnloadMode mode) {
  (void)cancel;
  // Closed by the window manager: as Cancel, the file's code becomes current again.
  if (mode == ui::UnloadMode::User) RestoreFileGeneticCode();
}

void Form15::ComboDefecto() {
  Combo1.Clear();
  for (const std::string& name : GeneticCodeChoiceNames()) Combo1.AddItem(name);
  selected_ = InitialGeneticCodeChoice();
  // List entries count from 0 and codes from 1, so code 4 is entry 3.
  Combo1.SetListIndex(selected_ - 1);
  Select();
}

void Form15::LayOutGrid() {
  Grid1.SetRows(16);
  Grid1.SetCols(4);
  Grid1.SetFixedRows(0);
  Grid1.SetFixedCols(0);
  Grid1.SetWidth(4165);
  Grid1.SetHeight(4855);
  // Rows 3, 7 and 11 end a first-base block; their extra 100 twips set the blocks apart.
  for (int r = 0; r < 16; ++r) Grid1.SetRowHeight(r, r == 3 || r == 7 || r == 11 ? 350 : 250);
  for (int c = 0; c < 4; ++c) Grid1.SetColWidth(c, 1000);
  Grid1.SetScrollBars(false);
}

void Form15::FillGrid() {
  const GeneticCodeTable table = GeneticCodeTableTexts();
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 4; ++c)
      Grid1.SetTextMatrix(r, c, table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
}

void Form15::Select() {
  selected_ = PreviewGeneticCode(Combo1.ListIndex(), selected_);
  FillGrid();
}

VELMO_REGISTER_FORM(Form15);

}  // namespace velmo
