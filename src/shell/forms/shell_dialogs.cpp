// The shell's own windows: Data Information (Form1), the MEGA reading dialog (Mega_opcion), the
// citation (Form3) and the about box (AcercaDe), and their places in the dialog table.
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>

#include "data/data_model.hpp"
#include "data/mega_reader.hpp"
#include "data/run_state.hpp"
#include "platform/encoding.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/grid.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/picture_box.hpp"
#include "platform/ui/units.hpp"
#include "platform/ui/services.hpp"
#include "shell/commands.hpp"
#include "shell/data_information.hpp"
#include "shell/dialog_table.hpp"
#include "shell/forms/shell_forms.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {
namespace {

using namespace ui;

// The first four characters, "Ver.", are cut off with substr(4) wherever the version is shown, and
// the space after them stays. "Version" + kVersion.substr(4) therefore gives "Version 1.00.0" with
// no space of its own, so a change of the prefix's length would break both captions.
const std::string kVersion = "Ver. 1.00.0";

// --- Data Information ---------------------------------------------------------------------

class Form1 final : public Form {
 public:
  static constexpr const char* kName = "Form1";
  // Close and Esc share one button, and it only hides the window. The contents are therefore
  // written by Fill at each opening and not here.
  Form1() : Form(kName, "Data Information", 5220, 5025) {
    SetBorderStyle(BorderStyle::FixedDialog);
    Panel3D1.Move(100, 120, 705, 315);
    Panel3D1.SetAlignment(Align::Left);
    Grid1.Move(120, 600, 4935, 3640);
    Label1.Move(120, 4560, 3000, 300);
    Label1.SetFont("MS Sans Serif", 8.25, true);
    Label1.SetAutoSize(true);
    Command1.Move(3840, 4440, 1200, 400);
    Command1.SetFont("MS Sans Serif", 8.25, true);
    Command1.SetCancel(true);
    Command1.Click = [this] { Hide(); };
  }
  void Load() override {
    Label1.SetCaption("Velmo v." + kVersion.substr(4));
    CentreOnMainWindow();
    help_context = 1100;
    // Sixteen rows are one fixed row and fifteen for data, the limit Fill keeps to. The fixed row
    // and column are 5 twips thin, so practically only columns 1 and 2 are seen; 5 + 2500 + 2350 =
    // 4855 twips stay within the grid's 4935.
    Grid1.SetCols(3);
    Grid1.SetRows(16);
    Grid1.SetFixedRows(1);
    Grid1.SetFixedCols(1);
    Grid1.SetColWidth(0, 5);
    Grid1.SetColWidth(1, 2500);
    Grid1.SetColWidth(2, 2350);
    Grid1.SetRowHeight(0, 5);
  }
  void Fill() {
    Panel3D1.SetCaption(DisplayText(DataInformationTitle));
    // The panel grows by 90 twips per byte of the title, but not below 705: 7 bytes would give 630
    // and get 705, while 20 bytes give 1800.
    Panel3D1.SetWidth(std::max(705, 90 * static_cast<int>(DataInformationTitle.size())));
    const auto& rows = DataInformationShown;
    // Data row r goes to grid row r + 1, because row 0 is the fixed one. Entries past the
    // fifteenth are left out, since the grid has no row for them.
    for (std::size_t r = 0; r < rows.size() && r < 15; ++r) {
      Grid1.SetTextMatrix(static_cast<int>(r) + 1, 1, rows[r].first);
      Grid1.SetTextMatrix(static_cast<int>(r) + 1, 2, DisplayText(rows[r].second));
    }
    Grid1.WidenToColumns();
  }
  Panel Panel3D1{*this, "Panel3D1"};
  Grid Grid1{*this, "Grid1"};
  Label Label1{*this, "Label1"};
  CommandButton Command1{*this, "Command1", -1, "Close"};
};
VELMO_REGISTER_FORM(Form1);

// The number 1100 is the one Form1::Load puts in help_context; the two must stay equal for F1 in
// that window to find this topic.
const HelpTopic data_information_topic({1100, "Data Information",
                                        "The Data Information window summarises the open data file: the number of "
                                        "nucleotides and sequences, the file format and its layout, DNA or RNA, the "
                                        "genome and chromosomal location, whether coding regions are assigned, the "
                                        "genetic code, the preferred codons table and the sequence and domain sets.",
                                        {"data information", "summary", "data file"}});

const HelpTopic help_menu_topic({1010, "The Help menu",
                                  "Contents (F2, or the Help button under the menus) lists every help topic; Search for "
                                  "Help on finds topics by a word. Velmo Web Page and Velmo Bug Reports open the "
                                  "program's documentation in the desktop's browser. Citation shows how to cite Velmo, "
                                  "and About Velmo shows the version, with System Info for the computer's details.\r\n"
                                  "\r\nIn every window, F1 opens the help topic of that window.",
                                  {"help", "contents", "search", "citation", "about", "web page"}});

// --- The MEGA reading dialog -----------------------------------------------------------------

class MegaOpcion final : public Form {
 public:
  static constexpr const char* kName = "Mega_opcion";
  MegaOpcion() : Form(kName, "MEGA Data File", 5400, 3000) {
    SetControlBox(false);
    SetBorderStyle(BorderStyle::FixedDialog);
    Label2.Move(120, 120, 900, 285);
    nombre_fichero.Move(1080, 120, 4100, 315);
    nombre_fichero.SetAlignment(Align::Left);
    Frame1.Move(120, 600, 2200, 1500);
    Option3D1.Move(120, 360, 1800, 300);
    Option3D2.Move(120, 780, 1800, 300);
    Frame2.Move(2460, 600, 2760, 1500);
    const char* labels[] = {"Gap Symbol:", "Matching Symbol:", "Missing Symbol:"};
    const char* defaults[] = {"-", ".", "?"};
    const int tops[] = {300, 1020, 660};  // gap, matching, missing (rows 1, 3, 2)
    for (int i = 0; i < 3; ++i) {
      // The label array has elements 0 and 2 only, so the matching symbol's label is the separate
      // control Lable3. The text boxes have no such gap: Text2(0) is gap, Text2(1) matching and
      // Text2(2) missing, an order Ok relies on.
      Label& l = i == 1 ? static_cast<Label&>(Lable3) : Label1(i);
      l.SetCaption(labels[i]);
      l.Move(120, tops[i], 1700, 285);
      TextBox& t = Text2(i);
      t.Move(1900, tops[i] - 40, 500, 345);
      t.SetMaxLength(1);
      t.SetAlignment(Align::Center);
      t.SetFont("MS Sans Serif", i == 1 ? 18 : 13.5, true);
      t.SetText(defaults[i]);
    }
    // Each box gets its own handler, with its index copied and the box held by reference. The
    // reference stays valid because the handler is stored in that same box.
    Text2.ForEach([this](int i, TextBox& t) {
      t.KeyPress = [this, i, &t](int& key) {
        // These two keys leave before the box is emptied: Backspace edits the text as usual, and
        // Enter must not wipe a symbol already chosen.
        if (key == kKeyBackspace || key == kKeyEnter) return;
        t.SetText("");  // a typed character replaces the previous one
        // The other two boxes, counted round: box 0 is checked against 1 and 2, box 1 against 2
        // and 0, box 2 against 0 and 1. Their texts go into the check so that a key can be judged
        // against the symbols already in use.
        const int a = (i + 1) % 3, b = (i + 2) % 3;
        DiscardRefusedKey(key, MegaSymbolKeyAccepted, Text2(a).Text(), Text2(b).Text());
      };
    });
    Command1.Move(2760, 2280, 1200, 400);
    Command2.Move(4020, 2280, 1200, 400);
    Command2.SetDefault(true);
    Command1.Click = [this] { Cancel(); };
    Command2.Click = [this] { Ok(); };
  }
  // No close box: the dialog closes only through its buttons, so that Cancel always restores
  // the busy state and the status panel.
  void QueryUnload(bool& cancel, UnloadMode mode) override {
    // Only a close asked for by the user is refused; every other unload mode goes through.
    if (mode == UnloadMode::User) cancel = true;
  }
  void Load() override {
    // The value 2 stands for "cancelled" and holds from the start until Ok replaces it with 0
    // (sequential) or 1 (interleaved).
    MegaLayoutChoice = 2;
    Option3D1.SetValue(true);
    Option3D2.SetValue(false);
    CentreOnMainWindow();
  }
  // Stores the layout first, then the three symbols for the file at ReadingFileIndex, but only if
  // the set is complete. Otherwise no symbol is written, InputRejected is raised and the dialog
  // stays open for another try; a later Cancel still puts the layout back to 2. The symbols are
  // read from the boxes before Unload, while the controls are sure to exist.
  void Ok() {
    MegaLayoutChoice = Option3D1.Value() ? 0 : 1;
    if (MegaSymbolsComplete(Text2(0).Text(), Text2(1).Text(), Text2(2).Text())) {
      FileGapChar(ReadingFileIndex) = Text2(0).Text();
      FileMatchChar(ReadingFileIndex) = Text2(1).Text();
      FileMissingChar(ReadingFileIndex) = Text2(2).Text();
      Unload();
    } else {
      MsgBox("Invalid Selection " + NewLine + NewLine + "Missing data", MsgButtons::OK, MsgIcon::Exclamation);
      InputRejected = 1;
    }
  }
  // Unlike Ok, this also ends the busy state and rewrites the status panel. Those calls come after
  // Unload and use none of the dialog's controls.
  void Cancel() {
    MegaLayoutChoice = 2;
    Unload();
    SetBusyIndicator(0);
    ShowAnalysisNameInStatus();
  }
  Label Label2{*this, "Label2", -1, "Data File:"};
  Panel nombre_fichero{*this, "nombre_fichero"};
  // A frame must be declared before the controls placed in it: members are constructed in the
  // order of declaration, and each control takes its parent by reference. The same holds for
  // Frame2 below and for the panels of the citation and the about box.
  Frame Frame1{*this, "Frame1", -1, "Format"};
  OptionButton Option3D1{Frame1, "Option3D1", -1, "Sequential"};
  OptionButton Option3D2{Frame1, "Option3D2", -1, "Interleaved"};
  Frame Frame2{*this, "Frame2", -1, "Symbols"};
  ControlArray<Label> Label1{Frame2, "Label1", {0, 2}};
  Label Lable3{Frame2, "Lable3"};
  ControlArray<TextBox> Text2{Frame2, "Text2", {0, 1, 2}};
  CommandButton Command1{*this, "Command1", -1, "Cancel"};
  CommandButton Command2{*this, "Command2", -1, "OK"};
};
VELMO_REGISTER_FORM(MegaOpcion);

// --- Citation and about box -------------------------------------------------------------------

class Form3 final : public Form {
 public:
  static constexpr const char* kName = "Form3";
  Form3() : Form(kName, "Velmo", 6600, 3600) {
    SetBorderStyle(BorderStyle::FixedDialog);
    Label1.Move(240, 120, 6000, 300);
    Label1.SetFont("MS Sans Serif", 8.25, true);
    Panel3D1.Move(240, 480, 6000, 2200);
    // The text keeps a margin of 120 twips on all sides of the 6000 by 2200 panel: 120 + 5760 +
    // 120 and 120 + 1960 + 120.
    Label2.Move(120, 120, 5760, 1960);
    Label2.SetWordWrap(true);
    Command1.Move(2700, 2880, 1200, 400);
    // One button answers both Enter and Esc.
    Command1.SetDefault(true);
    Command1.SetCancel(true);
    Command1.Click = [this] { Hide(); };
  }
  void Load() override {
    Label1.SetCaption("The suggested citation for Velmo is:");
    Label2.SetCaption("The Velmo developers" + NewLine + "     (2026)" + NewLine + NewLine +
                      "Velmo: a workbench for the analysis of DNA polymorphism" + NewLine +
                      "in aligned nucleotide sequences." + NewLine + NewLine + "Velmo documentation, version 1.00.");
    CentreOnMainWindow();
  }
  Label Label1{*this, "Label1"};
  Panel Panel3D1{*this, "Panel3D1"};
  Label Label2{Panel3D1, "Label2"};
  CommandButton Command1{*this, "Command1", -1, "OK"};
};
VELMO_REGISTER_FORM(Form3);

// The about box. OK unloads it, but a click on Label4 starts the credits and only hides it,
// because the credits windows look it up with LoadedForm to centre themselves on its place.
class AcercaDe final : public Form {
 public:
  static constexpr const char* kName = "AcercaDe";
  AcercaDe() : Form(kName, "Velmo for Linux", 6000, 4200) {
    SetBorderStyle(BorderStyle::FixedDialog);
    picIcon.Move(120, 240, 960, 960);
    label3.Move(1200, 240, 4500, 900);
    Label6.Move(1200, 1200, 4500, 700);
    SSPanel1.Move(1200, 1980, 4500, 900);
    Label4.Move(60, 60, 4380, 780);
    Label1.Move(1200, 2940, 4500, 500);
    cmdSysInfo.Move(4440, 3600, 1400, 400);
    cmdOK.Move(2940, 3600, 1400, 400);
    cmdOK.SetDefault(true);
    cmdOK.SetCancel(true);
    cmdOK.Click = [this] { Unload(); };
    cmdSysInfo.Click = [] { StartSysInfo(); };
    Label4.Click = [this] { StartCredits(); };
  }
  void Load() override {
    CentreOnMainWindow();
    // The program's icon on the window's own colour, in the column left of the texts.
    picIcon.SetBackColor(Window()->palette().color(QPalette::Window));
    // The icon is rendered at the widget's current size, so this needs the size the constructor
    // gave picIcon.
    picIcon.SetPicture(ProgramIcon().pixmap(picIcon.Widget()->size()).toImage());
    label3.SetCaption("Velmoscope" + NewLine + "Version" + kVersion.substr(4) + "  December 15, 2026" + NewLine +
                      "For 64-bit Linux");
    Label6.SetCaption("The Velmo developers" + NewLine + "and contributors" + NewLine + "2026, the Velmo project");
    Label4.SetCaption("The Velmo project" + NewLine + "Documentation: README.md and docs/");
    // No address of this machine: Help > Velmo Web Page finds the README where the program runs.
    Label1.SetCaption("Velmo Web:" + NewLine + "README.md, shipped with the program");
  }
  void StartCredits();
  // Any exception ends here in a message, since this runs as a click handler and Qt does not
  // support exceptions passing through its event loop.
  static void StartSysInfo() {
    try {
      ShowSystemInformation();
    } catch (...) {
      MsgBox("System Information Is Unavailable At This Time", MsgButtons::OK, MsgIcon::None, "Velmo");
    }
  }
  PictureBox picIcon{*this, "picIcon"};
  Label label3{*this, "label3"};
  Label Label6{*this, "Label6"};
  Panel SSPanel1{*this, "SSPanel1"};
  Label Label4{SSPanel1, "Label4"};
  Label Label1{*this, "Label1"};
  CommandButton cmdSysInfo{*this, "cmdSysInfo", -1, "&System Info..."};
  CommandButton cmdOK{*this, "cmdOK", -1, "OK"};
};
VELMO_REGISTER_FORM(AcercaDe);

// --- Credits ---------------------------------------------------------------------------------

// A plain picture drawn by the program: a coloured card with a caption, no real person shown.
QImage CreditsPicture(int width_twips, int height_twips, const QColor& colour, const std::string& text) {
  QImage img(Px(width_twips), Px(height_twips), QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so the whole card is filled before the text is drawn.
  img.fill(colour);
  QPainter g(&img);
  g.setPen(Qt::white);
  QFont f("Sans Serif", 12);
  f.setBold(true);
  g.setFont(f);
  g.drawText(img.rect(), Qt::AlignCenter, QString::fromStdString(text));
  return img;
}

// The credits counter: which credits window comes next (0 2003, 1 2001, 2 1998, other 1996).
std::int16_t credits_counter = 0;
const StateReset reset_credits([] { credits_counter = 0; });

// The upper credits window. StartCredits shows it modeless, so it stays on screen beside the modal
// window placed beneath it; a click on its picture unloads it alone.
class Form19 final : public Form {
 public:
  static constexpr const char* kName = "Form19";
  Form19() : Form(kName, "The raw data...", 4800, 2400) {
    SetBorderStyle(BorderStyle::FixedDialog);
    Picture1.Move(0, 0, 4800, 1950);
    Picture1.SetPicture(CreditsPicture(4800, 1950, QColor(0, 96, 0), "ACGTTGCA..."));
    Picture1.Click = [this] { Unload(); };
  }
  void Load() override {
    help_context = 1145;
    SetWidth(Picture1.Width());
    SetHeight(Picture1.Height() + 450);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centres a stack of two windows of this height that overlap by 50 twips. With a screen height
    // of 16200 and a window of 2400, top is (16200 - 4750) / 2 = 5725, and the window below starts
    // at 5725 + 2400 - 50 = 8075.
    int top = (Twips(screen.height()) - (2 * Height() - 50)) / 2;
    int left = 0;
    // Centred on the about box, so a 4800 window over a 6000 one starts 600 twips to its right.
    // Without the about box it goes to the left edge.
    if (Form* about = LoadedForm("AcercaDe")) left = about->Left() + (about->Width() - Width()) / 2;
    Move(std::max(left, 0), std::max(top, 0));
  }
  PictureBox Picture1{*this, "Picture1"};
};
VELMO_REGISTER_FORM(Form19);

// One credits window: a picture with hot spots that show the hidden name labels.
class CreditsForm : public Form {
 public:
  CreditsForm(const char* name, const char* caption, int width, int height, int names, bool beep_last)
      : Form(name, caption, width, height), names_(names), beep_last_(beep_last) {
    SetBorderStyle(BorderStyle::FixedDialog);
    Picture1.Move(0, 0, width, height - 450);
    Picture1.SetPicture(CreditsPicture(width, height - 450, QColor(0, 0, 128), "...and the data analysts"));
    Picture1.Click = [this] { Close(); };
    Command1.Move(-2000, -2000, 100, 100);  // outside the visible area; answers Esc
    Command1.SetCancel(true);
    Command1.Click = [this] { Close(); };
    // The optional extra spot has the index `names` and no label of its own; Spot answers it with
    // a beep.
    const int spots = beep_last ? names + 1 : names;
    for (int i = 0; i < spots; ++i) {
      Label& spot = Label2.Add(i, &Picture1);
      // Five spots to a row, 700 twips between rows. In a window 7305 wide, spot 7 is in column 2
      // of row 1: left 200 + 2 * 6905 / 5 = 2962, top 900. Its name label starts at 1400, just
      // where the spot ends. Twenty names fill four rows; a fifth row of names would start at
      // 3500, below the 3360 twips of picture in a window 3810 high.
      spot.Move(200 + (i % 5) * (width - 400) / 5, 200 + (i / 5) * 700, 600, 500);
      spot.SetTransparent(true);
    }
    for (int i = 0; i < names; ++i) {
      Label& n = Label1.Add(i, &Picture1);
      n.Move(200 + (i % 5) * (width - 400) / 5, 700 + (i / 5) * 700, 1100, 250);
      n.SetCaption(" Contributor " + std::to_string(i + 1) + " ");
      n.SetBackColor(QColor(255, 255, 0));
      n.SetVisible(false);
    }
    Label2.OnClick([this](int i) { Spot(i); });
  }
  // Places the window under Form19, which must therefore be shown and placed first; without it the
  // top is 1000. A window that would pass the screen's lower edge is moved up to end 100 twips
  // above it, but the last line never lets the top go under 1000, even on a low screen.
  void Load() override {
    help_context = 1145;
    Form* above = LoadedForm("Form19");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    int top = above ? above->Top() + above->Height() - 50 : 1000;
    if (top + Height() > Twips(screen.height())) top = Twips(screen.height()) - 100 - Height();
    int left = 0;
    if (Form* about = LoadedForm("AcercaDe")) left = about->Left() + (about->Width() - Width()) / 2;
    Move(std::max(left, 0), std::max(top, 1000));
  }
  PictureBox Picture1{*this, "Picture1"};
  CommandButton Command1{*this, "Command1"};
  // Both arrays start empty and are filled with Add: Label2 holds the hot spots and Label1 the
  // names, paired by equal index.
  ControlArray<Label> Label2{*this, "Label2"};
  ControlArray<Label> Label1{*this, "Label1"};

 private:
  void Spot(int i) {
    if (beep_last_ && i == names_) {
      QApplication::beep();
      return;
    }
    // Showing one name hides the others, so at most one is visible. The beeping spot returns
    // earlier and leaves the visible name as it is.
    Label1.ForEach([i](int k, Label& l) { l.SetVisible(k == i); });
  }
  // Closes both credits windows together. Form19 may be gone already through a click on its own
  // picture, hence the test. This window's own Unload comes last, so nothing touches the object
  // after it.
  void Close() {
    if (Form* f = LoadedForm("Form19")) f->Unload();
    Unload();
  }
  // The number of name labels, and so also the index of the beeping spot when there is one.
  int names_;
  bool beep_last_;
};

struct Form18d final : CreditsForm {
  static constexpr const char* kName = "Form18d";
  Form18d() : CreditsForm(kName, "... and the data analysts (2003)", 7305, 3810, 1, false) {}
};
struct Form18c final : CreditsForm {
  static constexpr const char* kName = "Form18c";
  Form18c() : CreditsForm(kName, "... and the data analysts (2001)", 7305, 3810, 20, false) {}
};
// Fourteen names plus the beeping spot at index 14, which completes the third row of five.
struct Form18b final : CreditsForm {
  static constexpr const char* kName = "Form18b";
  Form18b() : CreditsForm(kName, "...and the data analysts (1998)", 6285, 3825, 14, true) {}
};
struct Form18 final : CreditsForm {
  static constexpr const char* kName = "Form18";
  // With zero names the base class creates no spots or labels, so this window adds its own pair.
  // Their indices differ (spot 3, label 2), and Spot shows only the label with the spot's own
  // index, hence the handler here that shows label 2 for any spot.
  Form18() : CreditsForm(kName, "...and the data analysts (1996)", 5655, 3450, 0, false) {
    Label& spot = Label2.Add(3, &Picture1);
    spot.Move(600, 600, 800, 500);
    spot.SetTransparent(true);
    Label& hello = Label1.Add(2, &Picture1);
    hello.Move(1500, 700, 1200, 250);
    hello.SetCaption(" Hello !");
    hello.SetBackColor(QColor(0, 255, 255));
    hello.SetVisible(false);
    Label2.OnClick([this](int) { Label1(2).SetVisible(true); });
  }
};
VELMO_REGISTER_FORM(Form18d);
VELMO_REGISTER_FORM(Form18c);
VELMO_REGISTER_FORM(Form18b);
VELMO_REGISTER_FORM(Form18);

// Defined down here because it needs the complete credits classes. Form19 comes first, as the
// second window takes its place from it; the about box is hidden and not unloaded, as both windows
// centre on it.
void AcercaDe::StartCredits() {
  The<Form19>().Show(Modeless);
  Hide();
  // The value is copied because the modal window handles events while it is open; the step below
  // then follows from the window really shown, whatever happens to the counter meanwhile.
  const std::int16_t k = credits_counter;
  if (k == 0) The<Form18d>().Show(Modal);
  else if (k == 1) The<Form18c>().Show(Modal);
  else if (k == 2) The<Form18b>().Show(Modal);
  else The<Form18>().Show(Modal);
  // The round is 0, 1, 2, 3 and back to 0; any unexpected value also returns to 0.
  credits_counter = static_cast<std::int16_t>(k == 0 ? 1 : k == 1 ? 2 : k == 2 ? 3 : 0);
}

}  // namespace

// Ties each dialog's name to a function that opens it. The forms are fetched inside these
// functions, so registering alone opens no window.
void RegisterShellDialogs() {
  RegisterDialog("Form1", [] {
    Form1& f = The<Form1>();
    // The contents are written at every opening, and before Show, because a modal Show returns
    // only once the window is closed. The file name of the MEGA dialog is set first for the same
    // reason.
    f.Fill();
    f.Show(Modal);
  });
  RegisterDialog("Mega_opcion", [] {
    MegaOpcion& f = The<MegaOpcion>();
    f.nombre_fichero.SetCaption(DisplayText(DataFileShortName));
    f.Show(Modal);
  });
  RegisterDialog("Form3", [] { The<Form3>().Show(Modal); });
  // Modeless, unlike the three dialogs above: the call returns while the about box is still open.
  RegisterDialog("AcercaDe", [] { The<AcercaDe>().Show(Modeless); });
}

}  // namespace velmo
