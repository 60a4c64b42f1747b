/*
 * Builds the dialog in which the HKA test takes typed values for two loci, and moves text between
 * its controls and HkaDirectBoxes. The constructor places the controls once and wires the keys and
 * buttons; Load then clears the run flags and refills the boxes through LayOutAndFill and
 * ShowBoxes. OK reads the controls back with Boxes and hands the unparsed text to
 * ApplyHkaDirectInputs. The hooks set in InstallNeutralityForms let code outside the form refill,
 * lay out or close it.
 */
#include "analyses/neutrality/forms/form13.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/keys.hpp"
#include "shell/dialog_table.hpp"

namespace velmo {
namespace {

// Geometry in twips: the column heads, the two frames of boxes, the chromosome frame with one
// frame of buttons per locus, the buttons at the bottom right.
constexpr int kWidth = 5700;
constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = kWidth - 2 * kFrameLeft;
constexpr int kBoxWidth = 1100;
constexpr int kRowTop = 330;
constexpr int kRowStep = 400;

}  // namespace

Form13::Form13() : Form(kName, "Options", kWidth, 5400) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);
  Label6.Move(HkaDirectBoxLeft(1), 180, kBoxWidth, 255);
  Label7.Move(HkaDirectBoxLeft(2), 180, kBoxWidth, 255);
  Label6.SetAlignment(ui::Align::Center);
  Label7.SetAlignment(ui::Align::Center);
  // Frame1 holds three rows and Frame2 two, so the heights are 330 + 3 * 400 - 20 = 1510 and 330 +
  // 2 * 400 - 20 = 1110. Another row in HkaDirectRows needs these, the form height and RowBoxes
  // changed as well.
  Frame1.Move(kFrameLeft, 450, kFrameWidth, kRowTop + 3 * kRowStep - 20);
  Frame2.Move(kFrameLeft, 450 + kRowTop + 3 * kRowStep + 80, kFrameWidth, kRowTop + 2 * kRowStep - 20);
  const int chromosome_top = Frame2.Top() + Frame2.Height() + 100;
  Frame3.Move(kFrameLeft, chromosome_top, kFrameWidth, 1480);
  // Three gaps of 150 come off the width: (5460 - 450) / 2 = 2505, so Frame4 spans 150 to 2655 and
  // Frame5 2805 to 5310.
  const int half = (kFrameWidth - 450) / 2;
  Frame4.Move(150, 280, half, 1080);
  Frame5.Move(300 + half, 280, half, 1080);

  const auto& rows = HkaDirectRows();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    ui::Frame& frame = r < 3 ? Frame1 : Frame2;
    // Rows 3 and 4 start again at the top of Frame2, so row 3 sits at 330 just as row 0 does in
    // Frame1.
    const int top = kRowTop + (r < 3 ? r : r - 3) * kRowStep;
    ui::Label& caption = Label1.Add(r, &frame);
    caption.Move(150, top + 40, HkaDirectBoxLeft(1) - kFrameLeft - 250, 255);
    caption.SetCaption(rows[static_cast<std::size_t>(r)].caption);
    for (int locus = 1; locus <= 2; ++locus) {
      ui::TextBox& box = RowBoxes(r).Add(locus, &frame);
      // HkaDirectBoxLeft counts from the edge of the form, but a box is placed relative to its
      // frame, hence the subtraction.
      box.Move(HkaDirectBoxLeft(locus) - kFrameLeft, top, kBoxWidth, 315);
      box.SetMaxLength(rows[static_cast<std::size_t>(r)].max_length);
      box.SetAlignment(ui::Align::Right);
      ui::SelectOnFocus(box);
      if (rows[static_cast<std::size_t>(r)].decimal)
        box.KeyPress = [](int& key) { DiscardRefusedKey(key, DecimalBoxKeyAccepted); };
      else
        box.KeyPress = [](int& key) { DiscardRefusedKey(key, NumberBoxKeyAccepted); };
    }
  }
  for (int i = 0; i < 3; ++i) {
    ui::OptionButton& one = Option3D1.Add(i, &Frame4);
    one.Move(150, 260 + 260 * i, half - 300, 255);
    one.SetCaption(kHkaLocationCaptions[i]);
    ui::OptionButton& two = Option3D3.Add(i, &Frame5);
    two.Move(150, 260 + 260 * i, half - 300, 255);
    two.SetCaption(kHkaLocationCaptions[i]);
  }

  // With the frames above this is 3270 + 1480 + 150 = 4900, and the buttons end at 5275, inside
  // the form height of 5400.
  const int buttons_top = chromosome_top + Frame3.Height() + 150;
  Command1.Move(kWidth - kFrameLeft - 2 * 1200 - 150, buttons_top, 1200, 375);
  Command2.Move(kWidth - kFrameLeft - 1200, buttons_top, 1200, 375);
  Command1.SetCancel(true);
  Command2.SetDefault(true);
  Command1.Click = [this] { Unload(); };
  Command2.Click = [this] { ApplyHkaDirectInputs(Boxes()); };
}

// Maps a row of HkaDirectRows to its boxes. The order is not that of the control names: the sample
// size, Text5, is row 2, ahead of Text3 and Text4.
ui::ControlArray<ui::TextBox>& Form13::RowBoxes(int row) {
  switch (row) {
    case 0: return Text1;
    case 1: return Text2;
    case 2: return Text5;
    case 3: return Text3;
    default: return Text4;
  }
}

const ui::ControlArray<ui::TextBox>& Form13::RowBoxes(int row) const {
  return const_cast<Form13*>(this)->RowBoxes(row);
}

void Form13::Load() {
  InputRejected = 0;
  AnalysisFailed = 0;
  SetCaption((AnalysisCode >= 0 && AnalysisCode <= AnalysisTitles.Upper() ? AnalysisTitles(AnalysisCode) : "") +
             std::string(". Options"));
  LayOutAndFill();
  // Code 10 gives 10010, the number of the direct mode help topic.
  help_context = 10000 + AnalysisCode;
  CentreOnMainWindow(440);
}

void Form13::LayOutAndFill() {
  for (int r = 0; r < 5; ++r)
    for (int locus = 1; locus <= 2; ++locus) RowBoxes(r)(locus).SetLeft(HkaDirectBoxLeft(locus) - kFrameLeft);
  ShowBoxes(HkaDirectBoxesToShow());
}

void Form13::ShowBoxes(const HkaDirectBoxes& b) {
  for (int locus = 1; locus <= 2; ++locus) {
    const std::size_t i = static_cast<std::size_t>(locus - 1);
    Text1(locus).SetText(b.segregating_sites[i]);
    Text2(locus).SetText(b.polymorphism_sites[i]);
    Text5(locus).SetText(b.sample_size[i]);
    Text3(locus).SetText(b.differences[i]);
    Text4(locus).SetText(b.divergence_sites[i]);
    const ui::ControlArray<ui::OptionButton>& group = locus == 1 ? Option3D1 : Option3D3;
    // A location outside 0 to 2, such as the -1 that Boxes returns for no choice, clears all three
    // buttons.
    for (int o = 0; o < 3; ++o) group(o).SetValue(b.location[i] == o);
  }
}

HkaDirectBoxes Form13::Boxes() const {
  HkaDirectBoxes b;
  for (int locus = 1; locus <= 2; ++locus) {
    const std::size_t i = static_cast<std::size_t>(locus - 1);
    b.segregating_sites[i] = Text1(locus).Text();
    b.polymorphism_sites[i] = Text2(locus).Text();
    b.sample_size[i] = Text5(locus).Text();
    b.differences[i] = Text3(locus).Text();
    b.divergence_sites[i] = Text4(locus).Text();
    const ui::ControlArray<ui::OptionButton>& group = locus == 1 ? Option3D1 : Option3D3;
    b.location[i] = -1;
    for (int o = 0; o < 3; ++o)
      if (group(o).Value()) b.location[i] = static_cast<std::int16_t>(o);
  }
  return b;
}

VELMO_REGISTER_FORM(Form13);

void InstallNeutralityForms() {
  RegisterDialog("Form13", [] { ui::The<Form13>().Show(ui::Modal); });
  hka_direct_dialog_hooks.show_boxes = [](const HkaDirectBoxes& b) {
    // Each hook first checks that the form is loaded, so a call made while the dialog is closed
    // does nothing.
    if (ui::IsLoaded<Form13>()) ui::The<Form13>().ShowBoxes(b);
  };
  hka_direct_dialog_hooks.relayout = [] {
    if (ui::IsLoaded<Form13>()) ui::The<Form13>().LayOutAndFill();
  };
  hka_direct_dialog_hooks.unload = [] {
    if (ui::IsLoaded<Form13>()) ui::The<Form13>().Unload();
  };
}

}  // namespace velmo
