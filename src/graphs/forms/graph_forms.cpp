/*
 * Puts the graph window and its colour dialog on the screen and ties them to the GraphWindow that
 * does the work. Drawing goes from GraphWindow through GraphPictureSurface to the picture box,
 * while label changes come back through on_change and are mirrored onto the label controls. The
 * colour dialog runs modally from a hook: the kind of graph reaches it through the window's tag,
 * and the outcome returns through the dialog's own tag and swatches. InstallGraphForms has to run
 * before the shell's commands can reach any of this.
 */
#include "graphs/forms/graph_forms.hpp"

#include <QWidget>

#include <QFontMetricsF>
#include <cmath>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "graphs/forms/kept_pictures.hpp"
#include "platform/host.hpp"
#include "platform/ui/fonts.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/services.hpp"
#include "platform/ui/units.hpp"
#include "shell/commands.hpp"
#include "shell/dialog_table.hpp"
#include "shell/output_hooks.hpp"

namespace velmo {
namespace {

using graphs::LabelGroup;
using graphs::LabelId;

QColor ToColor(DrawColour c) { return {RedOf(c), GreenOf(c), BlueOf(c)}; }

const char* const kFontName = "MS Sans Serif";
constexpr double kFontPoints = 8.25;

}  // namespace

// The picture as the drawers' surface, keeping the pictures of the last replays.
class GraphPictureSurface final : public graphs::GraphSurface {
 public:
  // Holds the picture box by reference, so the box must outlive the surface; in Form8 it does,
  // because Pic1 is declared before surface_ and members are destroyed in reverse order.
  explicit GraphPictureSurface(ui::PictureBox& p) : p_(p) {}
  void SetLineWidth(int pixels) override { p_.SetDrawWidth(pixels); }
  int LineWidth() const override { return p_.DrawWidth(); }
  void SetLineStyle(DrawStyle style) override {
    style_ = style;
    p_.SetDrawStyle(style);
  }
  DrawStyle LineStyle() const override { return style_; }
  void Point(double x, double y, DrawColour c) override { p_.PSet(x, y, ToColor(c)); }
  void Line(double x1, double y1, double x2, double y2, DrawColour c) override { p_.Line(x1, y1, x2, y2, ToColor(c)); }
  void Box(double x1, double y1, double x2, double y2, DrawColour c) override { p_.Box(x1, y1, x2, y2, ToColor(c)); }
  void Circle(double x, double y, double radius, DrawColour c) override { p_.Circle(x, y, radius, ToColor(c)); }
  // Print takes nothing but the text, so colour and position are set on the box beforehand.
  void Text(double x, double y, const std::string& text, DrawColour c) override {
    p_.SetForeColor(ToColor(c));
    p_.current_x = x;
    p_.current_y = y;
    p_.Print(text);
  }
  double TextWidth(const std::string& text) const override { return p_.TextWidth(text); }
  void Clear() override { p_.Cls(); }
  void SetBackground(DrawColour c) override { p_.SetBackColor(ToColor(c)); }
  void LineRun(const std::int16_t* xs, const std::int16_t* ys, std::size_t points, DrawColour c) override {
    p_.LineRun(xs, ys, points, ToColor(c));
  }
  void LineRun(const double* xs, const double* ys, std::size_t points, DrawColour c) override {
    p_.LineRun(xs, ys, points, ToColor(c));
  }
  // Records the picture before a drawing begins. KeepDrawing completes the pair, and without this
  // call first it keeps nothing.
  void StartKeptDrawing() override { kept_.Start(p_.Image()); }
  void KeepDrawing(const std::string& key) override {
    kept_.Keep(key, p_.Image(), PixelRatio(), p_.current_x, p_.current_y);
  }
  // False tells the caller to draw for itself: the key is unknown, the pixel ratio has changed, or
  // the box does not show the very pixels the kept drawing started from. On a match the current
  // position is put back along with the picture, so that whatever is printed next continues from
  // the same place as after a real drawing.
  bool RestoreDrawing(const std::string& key) override {
    const KeptPictures::Kept* k = kept_.Find(key, p_.Image(), PixelRatio());
    if (!k) return false;
    p_.SetPicture(k->after.Picture());
    p_.current_x = k->end_x;
    p_.current_y = k->end_y;
    ++restored;
    return true;
  }
  void ForgetDrawings() override { kept_.Clear(); }
  [[nodiscard]] const KeptPictures& Kept() const { return kept_; }
  int restored = 0;

 private:
  // The product of both ratios, compared when a picture is looked up, so a picture kept on a
  // screen of another scale is normally not reused.
  [[nodiscard]] double PixelRatio() const { return p_.Widget()->devicePixelRatioF() * p_.Image().devicePixelRatio(); }
  ui::PictureBox& p_;
  DrawStyle style_ = DrawStyle::Solid;
  KeptPictures kept_;
};

namespace {

// The topic number 1105 must agree with the help_context that both forms set in Load.
const ui::HelpTopic help_graphs({1105, "Graph Window",
    "The graph window shows the plot data of the last analysis that prepared any: the sliding-window\r\n"
    "profiles (DNA polymorphism, divergence between populations, gene conversion, Tajima's D, Fu and\r\n"
    "Li's and Fay and Wu's statistics), the linkage-disequilibrium scatter with its regression lines,\r\n"
    "the mismatch distribution and the frequency spectrum, and the polymorphism-and-divergence profile.\r\n"
    "Open it with Display > Graphs..., the toolbar's Show Graph button or the Graph button of the\r\n"
    "result grid.\r\n"
    "\r\n"
    "The Graphs... button pops up the graph menu. Select Graph names the graphs of the analysis; the\r\n"
    "chosen one is drawn with its axes and legend. Print Graph prints it in black and white or in\r\n"
    "colour under a header naming the analysis and its data; Save Graph writes it as a .bmp picture;\r\n"
    "Copy Graph puts it on the clipboard. Show Significant marks the significant pairs of the\r\n"
    "linkage-disequilibrium scatter. Display in Black/White and Display in Default Color switch the\r\n"
    "colours; Colors... opens the colour dialog.\r\n"
    "\r\n"
    "Change Color: click a row's swatch (the arrow shows the row chosen), then one of the sixteen\r\n"
    "colours; OK redraws the graph in the new colours, Cancel changes nothing.\r\n"
    "\r\n"
    "While the graph window is active, File > Print and File > Save act on the graph.", {}});

}  // namespace

// ---- Form8

Form8::Form8() : Form(kName, "Graph", 8985, 5055, Kind::MdiChild) {
  // The order of this constructor matters: the surface needs Pic1, the GraphWindow needs the
  // surface and the labels, and the hooks need the GraphWindow. The mirroring at the end needs the
  // label controls to be set up already.
  SetBorderStyle(ui::BorderStyle::FixedSingle);
  opciones.Move(7440, 3720, 1215, 435);
  opciones.SetFont(kFontName, kFontPoints, true);
  opciones.Click = [this] {
    PopUpGraphMenu();
    window_->Activated();
  };
  Pic1.Move(180, 120, 8715, 4755);
  Pic1.SetFont(kFontName, kFontPoints, true);
  Pic1.SetTextAntialiasing(false);
  Pic1.SetBackColor(ui::Rgb(128, 128, 128));
  // The button's rectangle (from 7440, 3720) lies within that of Pic1 (from 180, 120, 8715 wide
  // and 4755 high), so the picture would cover it if it were not raised.
  opciones.Widget()->raise();
  for (auto* array : {&Lh, &Lv, &Lab})
    array->ForEach([](int, ui::Label& l) {
      l.SetFont(kFontName, kFontPoints, true);
      l.SetVisible(false);
    });
  // With its top at 5580 in a form 5055 high, the command label stays below the visible area.
  control.Move(120, 5580, 375, 375);
  surface_ = std::make_unique<GraphPictureSurface>(Pic1);
  // Measures in the same bold font the labels use. One pixel is added before rounding up to whole
  // pixels, so an advance of 30.2 pixels counts as 32, and the result is converted to twips.
  labels_.measure = [this](const std::string& text) {
    QFont f = ui::FormFont(kFontName, kFontPoints, true);
    const QFontMetricsF m(f, Pic1.Widget());
    const int w = static_cast<int>(std::ceil(m.horizontalAdvance(ui::ToQt(text)) + 1)) * ui::kTwipsPerPixel;
    const int h = static_cast<int>(std::ceil(m.height())) * ui::kTwipsPerPixel;
    return std::pair<int, int>{w, h};
  };
  labels_.on_change = [this](LabelId id, const graphs::GraphLabel& l) { Mirror(id, l); };
  window_ = std::make_unique<graphs::GraphWindow>(*surface_, labels_);
  window_->hooks.save_bitmap = [this](const std::string& path) { return ui::SaveBmp(Pic1.Image(), path); };
  // Success is judged by reading the clipboard back: an image must be there after the copy.
  window_->hooks.copy_to_clipboard = [this] {
    const QImage image = Pic1.Image();
    ui::CopyImageToClipboard(image);
    return !ui::ClipboardImage().isNull();
  };
  window_->hooks.set_busy = [](bool on) { host().SetBusy(on); };
  // The tag must be set before the dialog is first asked for, since Colores::Load reads it from
  // the loaded Form8 to decide which rows to show. The swatches are handed over before the modal
  // Show, which returns once the dialog has been hidden or closed.
  window_->hooks.choose_colours = [this](graphs::GraphPaletteColours& colours, const std::string& kind) {
    tag = kind;
    Colores& d = ui::The<Colores>();
    d.SetSwatches(colours);
    d.Show(ui::Modal);
    if (!ui::IsLoaded<Colores>()) return false;  // closed by the window manager: Cancel
    // OK and Cancel merely hide the dialog, so its tag and swatches can still be read here. The
    // caller's colours are overwritten on OK alone, and the dialog is unloaded either way so that
    // the next use starts afresh.
    Colores& shown = ui::The<Colores>();
    const bool ok = shown.tag == "OK";
    if (ok) colours = shown.Swatches();
    shown.Unload();
    return ok;
  };
  // Every label starts as designed.
  for (LabelGroup g : {LabelGroup::Lh, LabelGroup::Lv})
    for (int i = 0; i <= 5; ++i) Mirror({g, i}, labels_.Get({g, i}));
  // These are the indices the Lab control array is created with; the numbers between 0 and 8 have
  // no control.
  for (int i : {0, 8, 9, 10, 11}) Mirror(graphs::Lab(i), labels_.Get(graphs::Lab(i)));
}

Form8::~Form8() = default;

graphs::GraphSurface& Form8::Surface() { return *surface_; }
int Form8::RestoredPictures() const { return surface_->restored; }
std::size_t Form8::KeptPictureBytes() const { return surface_->Kept().Bytes(); }

// Any group other than Lh and Lv is taken as Lab. The index must be one that the control array was
// created with.
ui::Label& Form8::LabelOf(LabelId id) {
  switch (id.group) {
    case LabelGroup::Lh: return Lh(id.index);
    case LabelGroup::Lv: return Lv(id.index);
    default: return Lab(id.index);
  }
}

// Copies the state of one label onto its control. Caption and visibility are touched only when
// they differ, while position and colours are set every time. Width and height are held to at
// least 15 twips, so a label of width 0 still gets a control of positive size.
void Form8::Mirror(LabelId id, const graphs::GraphLabel& l) {
  ui::Label& w = LabelOf(id);
  if (w.Caption() != l.caption) w.SetCaption(l.caption);
  w.Move(l.left, l.top, std::max(l.width, 15), std::max(l.height, 15));
  w.SetForeColor(ToColor(l.fore));
  w.SetBackColor(ToColor(l.back));
  if (w.Visible() != l.visible) w.SetVisible(l.visible);
}

// A standard exception does not leave this method but is remembered in load_failed_, which
// OpenGraphWindow checks before it shows the window.
void Form8::Load() {
  Move(150, 200);
  help_context = 1105;
  try {
    SetCaption(window_->Caption());
    window_->Load();
  } catch (const std::exception&) {
    load_failed_ = true;
  }
}

void Form8::Activate() { window_->Activated(); }
void Form8::Deactivate() { window_->Deactivated(); }
void Form8::UnloadEvent(bool&) { window_->Unloaded(); }

// The caption holds the command while ControlChanged runs and is emptied afterwards, so the label
// is blank between commands.
void Form8::Send(const std::string& command) {
  control.SetCaption(command);
  window_->ControlChanged(command);
  control.SetCaption("");
}

// The menu opens at half the form's width; if no menu item of that name is found, nothing happens.
void Form8::PopUpGraphMenu() {
  if (ui::MenuItem* menu = ui::FindMenuItem("menugraph")) ui::PopupMenu(*menu, Window(), Width() / 2, 1500);
}

// ---- colores

namespace {
struct RoleRow {
  int top;
  const char* caption;
};
// Indexed by colour role, the same index the palette uses. Roles 1 and 5 share the top 1680 and
// roles 2 and 6 share 1980, so Load must show rows from 1 to 4 or from 5 to 6, not both sets
// together.
constexpr RoleRow kRows[10] = {{240, "Background:"}, {1680, "Pi1:"},     {1980, "Pi2:"},         {2280, "Dxy:"},
                               {2580, "Da:"},        {1680, "Points:"},  {1980, "Significant:"}, {540, "Axes:"},
                               {840, "Legend:"},     {1140, "Labels:"}};
}  // namespace

Colores::Colores() : Form(kName, "Change Color", 4455, 3090) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);
  Panel1.Move(2820, 180, 1455, 1455);
  // Sixteen swatches in a grid of four by four: number 6 is in column 2 and row 1, at 720, 420.
  // They are 315 wide at a spacing of 300, so neighbours overlap by 15 twips and their borders
  // meet.
  for (int i = 0; i < 16; ++i) {
    ui::Label& l = Label2.Add(i, &Panel1);
    l.Move(120 + 300 * (i % 4), 120 + 300 * (i / 4), 315, 315);
    l.SetBackColor(ToColor(graphs::StandardColour(i)));
    l.SetBorder(true);
  }
  Label2.OnClick([this](int i) { Pick(i); });
  for (int i = 0; i < 10; ++i) {
    Label1(i).Move(1380, kRows[i].top, 735, 315);
    Label1(i).SetBorder(true);
    Label3(i).SetAutoSize(true);
    Label3(i).SetCaption(kRows[i].caption);
    Label3(i).Move(0, kRows[i].top + 30);
    // Background, axes, legend and labels apply to every graph; roles 1 to 6 stay hidden until
    // Load knows the kind of graph.
    const bool always = i == 0 || i >= 7;
    Label1(i).SetVisible(always);
    Label3(i).SetVisible(always);
  }
  Label1.OnClick([this](int i) { Select(i); });
  Label4.SetAutoSize(true);
  Label4.Move(2160, 300);
  Aceptar.Move(3120, 2520, 1200, 400);
  Cancelar.Move(3120, 2040, 1200, 400);
  Aceptar.SetDefault(true);
  Cancelar.SetCancel(true);
  // Hides instead of unloading, because the choose_colours hook still has to read the tag and the
  // swatches after the modal Show returns.
  Aceptar.Click = [this] {
    tag = "OK";
    Hide();
  };
  Cancelar.Click = [this] {
    tag = "CANCEL";
    Hide();
  };
}

// Chooses the visible rows from the kind that Form8 left in its tag. Without a loaded graph
// window, or with a kind not listed here, only the four common rows are shown.
void Colores::Load() {
  Move(2910, 1980);
  help_context = 1105;
  const ui::Form* graph = ui::LoadedForm(Form8::kName);
  const std::string kind = graph ? graph->tag : "";
  // An empty caption keeps the one the constructor took from kRows.
  auto show = [this](int role, const std::string& caption = "") {
    Label1(role).SetVisible(true);
    Label3(role).SetVisible(true);
    if (!caption.empty()) Label3(role).SetCaption(caption);
  };
  if (kind == "1") {
    show(1);
    show(2, "Theta:");
    show(3, "S:");
  } else if (kind == "2") {
    for (int r = 1; r <= 4; ++r) show(r);
  } else if (kind == "3") {
    show(5);
  } else if (kind == "31") {
    show(5);
    show(6);
  } else if (kind == "4") {
    show(1, "Psi:");
  } else if (kind == "5") {
    show(1, "D:");
  } else if (kind == "6") {
    show(1, "D*:");
    show(2, "F*:");
  } else if (kind == "7") {
    show(1, "D:");
    show(2, "F:");
  } else if (kind == "15") {
    show(1, "F. Obs:");
    show(2, "F. Exp:");
  } else if (kind == "16") {
    // The class tag is looked up only for submodes 0 to 4. With submode 5, option 0 shows
    // "Pi(a)/Pi(s):" in row 1 and "Ka/Ks:" in row 2, option 10 shows "Ka/Ks:" in row 2 alone, and
    // option 11 shows it in row 1 alone.
    const std::string tag_text =
        AnalysisSubMode >= 0 && AnalysisSubMode <= 4 ? SubstClassTags(AnalysisSubMode) : std::string();
    const std::string k = AnalysisSubMode == 5 ? "Ka/Ks" : "K" + tag_text;
    const std::string first = AnalysisOptionB > 9 ? k : AnalysisSubMode == 5 ? "Pi(a)/Pi(s)" : "Pi(" + tag_text + ")";
    if (AnalysisOptionB == 10) {
      show(2, first + ":");
    } else {
      show(1, first + ":");
      if (AnalysisOptionB == 0) show(2, k + ":");
    }
  }
  // Right-aligns the captions at 1200, left of the swatches at 1380: a caption 450 wide starts at
  // 750. This has to follow the caption changes above, as the labels size themselves to their
  // text.
  for (int i = 0; i < 10; ++i) Label3(i).SetLeft(1200 - Label3(i).Width());
  Select(0);
}

// A close by the user counts as Cancel. Other unloads leave the tag as the buttons set it.
void Colores::QueryUnload(bool&, ui::UnloadMode mode) {
  if (mode == ui::UnloadMode::User) tag = "CANCEL";
}

// The stored colours and the row labels are updated together; Pick does the same for a single row,
// so what is shown agrees with what Swatches returns.
void Colores::SetSwatches(const graphs::GraphPaletteColours& c) {
  swatches_ = c;
  for (int i = 0; i < 10; ++i) Label1(i).SetBackColor(ToColor(c[static_cast<std::size_t>(i)]));
}

// Moves the arrow beside the row and makes it the target of the next Pick. For the background row,
// with its top at 240, the arrow goes to 290.
void Colores::Select(int row) {
  selected_ = row;
  Label4.SetTop(Label1(row).Top() + 50);
}

// Changes the dialog's own copy only; the graph's palette is untouched until the hook copies the
// swatches back on OK.
void Colores::Pick(int colour) {
  swatches_[static_cast<std::size_t>(selected_)] = graphs::StandardColour(colour);
  Label1(selected_).SetBackColor(ToColor(swatches_[static_cast<std::size_t>(selected_)]));
}

VELMO_REGISTER_FORM(Form8);
VELMO_REGISTER_FORM(Colores);

// ---- Openers and hooks

namespace {

// A window already open is brought forward without loading the graph again or popping up the menu.
void OpenGraphWindow() {
  if (ui::Form* open = ui::LoadedForm(Form8::kName)) {
    open->Show();
    open->BringToFront();
    return;
  }
  Form8& f = ui::The<Form8>();
  if (f.LoadFailed()) {
    MsgBox("Error Displaying Graph", MsgButtons::OK, MsgIcon::Exclamation);
    // The failed form must not stay loaded, or the next call would find it above and show it
    // without a graph.
    f.Unload();
    return;
  }
  f.Show();
  f.PopUpGraphMenu();
}

// Null when the window is not loaded, which the commands below test before acting. The cast relies
// on this name belonging to Form8 alone.
Form8* GraphForm() { return static_cast<Form8*>(ui::LoadedForm(Form8::kName)); }

}  // namespace

// Later calls return at once, so the dialogs and hooks are registered a single time.
void InstallGraphForms() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  RegisterDialog(Form8::kName, OpenGraphWindow);
  RegisterDialog("Form8.grabarbmp", [] {
    if (Form8* f = GraphForm()) f->Graph().SaveBitmap();
  });
  RegisterDialog("Form8.OptPrint", [] {
    if (Form8* f = GraphForm()) f->Graph().OptPrint(0);
  });
  shell_hooks.SendGraphCommand = [](const std::string& command) {
    if (Form8* f = GraphForm()) f->Send(command);
  };
  // The grid's Graph button loads the window; one already open stays as it is.
  output_hooks().open_graph_window = [] {
    if (!ui::LoadedForm(Form8::kName)) OpenDialog(Form8::kName);
  };
}

}  // namespace velmo
