/*
 * Collects a site range, a choice between coding and not coding, and the codon position of the
 * first site, and hands them to a session object that acts on OK and Cancel. The session reaches
 * the window through two callbacks given at construction, one to show its fields and one to close
 * it. A close by the user also runs the session's cancel, with a flag that keeps the close
 * callback from unloading a window already on its way out.
 */
#include "codon/forms/coding_regions_form.hpp"

#include "codon/forms/codon_forms.hpp"
#include "platform/keys.hpp"

namespace velmo {

namespace {
constexpr int kWidth = 6900;
constexpr int kHeight = 4800;

void NumberBox(ui::TextBox& box) {
  ui::MakeWholeNumberBox(box, 7);
  box.GotFocus = [&box] { box.SelectAll(); };
  box.LostFocus = [&box] { box.SetSelLength(0); };
}
}  // namespace

Form14::Form14()
    : Form(kName, "Protein Coding Regions ", kWidth, kHeight),
      session_([this](const CodingRegionFields& f) { ShowFields(f); }, [this] { Close(); }) {
  StyleCodonDialog(*this);
  Label4.Move(120, 150, 1560, 285);
  Panel3D1.Move(1740, 90, 5000, 345);
  Panel3D1.SetAlignment(ui::Align::Left);
  Frame3D1.Move(120, 600, 6620, 780);
  Label2.Move(240, 330, 1200, 285);
  Label2.SetAlignment(ui::Align::Right);
  Text1.Move(1500, 300, 1100, 315);
  Label2bis.Move(2760, 330, 600, 285);
  Label2bis.SetAlignment(ui::Align::Right);
  Text2.Move(3420, 300, 1100, 315);
  NumberBox(Text1);
  NumberBox(Text2);
  Option3D4.Move(120, 1560, 6620, 300);
  Frame3D4.Move(480, 1920, 6260, 660);
  Option3D1.Move(360, 300, 700, 285);
  Option3D2.Move(1320, 300, 700, 285);
  Option3D3.Move(2280, 300, 700, 285);
  Option3D5.Move(120, 2760, 6620, 300);
  Label3.Move(120, 3300, 5100, 900);
  Label3.SetWordWrap(true);
  Command2.Move(5520, 3300, 1200, 400);
  Command1.Move(5520, 3840, 1200, 400);
  Command1.SetDefault(true);
  Command1.SetCancel(true);
  // The mode follows the button's value after the click, so this handler and the next agree on the
  // frame's state whichever of the two runs.
  Option3D4.Click = [this] { EnableCodonPositionFrame(Option3D4.Value() ? 1 : 2); };
  Option3D5.Click = [this] { EnableCodonPositionFrame(Option3D5.Value() ? 2 : 1); };
  Command2.Click = [this] { session_.Ok(TypedFields()); };
  Command1.Click = [this] { session_.Cancel(); };
}

void Form14::Load() {
  help_context = 1060;
  session_.Load();
  MoveCodonDialog(*this);
}

void Form14::QueryUnload(bool& cancel, ui::UnloadMode mode) {
  (void)cancel;
  if (mode != ui::UnloadMode::User) return;
  // Closed by the window manager: the Cancel path, while the window closes by itself.
  closing_by_user_ = true;
  session_.Cancel();
}

void Form14::EnableCodonPositionFrame(int mode) {
  // Any other mode leaves the frame as it was.
  if (mode != 1 && mode != 2) return;
  const bool on = mode == 1;
  Frame3D4.SetEnabled(on);
  Option3D1.SetEnabled(on);
  Option3D2.SetEnabled(on);
  Option3D3.SetEnabled(on);
}

void Form14::ShowFields(const CodingRegionFields& fields) {
  Text1.SetText(fields.from);
  Text2.SetText(fields.to);
  Option3D1.SetValue(true);
  Option3D4.SetValue(true);
  Option3D5.SetValue(false);
  // Called directly so that the frame matches the coding choice whether or not setting the values
  // above runs the click handlers.
  EnableCodonPositionFrame(1);
  Text2.SetToolTip(LastSiteToolTip());
}

CodingRegionFields Form14::TypedFields() const {
  CodingRegionFields f;
  f.from = Text1.Text();
  f.to = Text2.Text();
  f.coding = Option3D4.Value();
  // The first button found on decides, and 0 means none is on. The position is filled in even when
  // coding is false.
  f.first_position = Option3D1.Value() ? 1 : Option3D2.Value() ? 2 : Option3D3.Value() ? 3 : 0;
  return f;
}

void Form14::Close() {
  if (closing_by_user_) return;
  Unload();
}

VELMO_REGISTER_FORM(Form14);

}  // namespace velmo
