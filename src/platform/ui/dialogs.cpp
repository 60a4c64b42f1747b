/*
 * Shows the common dialogs through Qt or, for all of them but the message box, takes the answer
 * from an installed DialogAnswers. The file, print and page setup functions write a trace line
 * first and then look at g_answers; when it is set, those Qt dialogs are skipped, and the file
 * branch makes its own checks on the path it is given. Filter strings pass from ParseFileFilter
 * through QtFileFilter into the file dialog. The Qt print and page setup dialogs both work on the
 * device of TheQtPrinter, so what the user sets there lands on the printer itself.
 */
#include "platform/ui/dialogs.hpp"

#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

#include "platform/paths.hpp"
#include "platform/strings.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/qt_printer.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {
namespace {
// Not owned: whoever installs the answers must keep them alive until another pointer or nullptr is
// installed.
DialogAnswers* g_answers = nullptr;

}  // namespace

void InstallDialogAnswers(DialogAnswers* answers) { g_answers = answers; }
DialogAnswers* InstalledDialogAnswers() { return g_answers; }

// Splits at the bars, then reads the parts in pairs. "FASTA |*.fas; *.fa |All |" gives FASTA with
// *.fas and *.fa, and All with *.*, because a description without patterns matches everything. A
// pair with both halves empty is dropped, so an empty filter gives an empty list.
std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The test is <= so that a part after the last bar is taken even when it is empty. With no bar
  // left, bar becomes the size and start the size + 1, which ends the loop.
  while (start <= filter.size()) {
    std::size_t bar = filter.find('|', start);
    if (bar == std::string_view::npos) bar = filter.size();
    parts.push_back(Trim(filter.substr(start, bar - start)));
    start = bar + 1;
  }
  std::vector<FileFilter> out;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    FileFilter f;
    f.description = parts[i];
    const std::string pat = i + 1 < parts.size() ? parts[i + 1] : "";
    if (f.description.empty() && pat.empty()) continue;
    std::size_t s = 0;
    while (s <= pat.size()) {
      std::size_t semi = pat.find(';', s);
      if (semi == std::string::npos) semi = pat.size();
      std::string p = Trim(std::string_view(pat).substr(s, semi - s));
      if (!p.empty()) f.patterns.push_back(p);
      s = semi + 1;
    }
    if (f.patterns.empty()) f.patterns.push_back("*.*");
    out.push_back(f);
  }
  return out;
}

std::string QtFileFilter(std::string_view filter) {
  std::string out;
  for (const FileFilter& f : ParseFileFilter(filter)) {
    if (!out.empty()) out += ";;";
    out += f.description + " (";
    for (std::size_t i = 0; i < f.patterns.size(); ++i) {
      if (i) out += ' ';
      // In Qt's wildcards "*.*" requires a dot in the name, so "*" is written instead to show
      // files without an extension too.
      out += f.patterns[i] == "*.*" ? "*" : f.patterns[i];
    }
    out += ")";
  }
  return out.empty() ? "All Files (*)" : out;
}

std::optional<std::string> ShowFileDialog(const FileDialogRequest& r) {
  Trace(std::string(r.save ? "save" : "open") + " dialog \"" + r.title + "\" filter \"" + r.filter + "\"");
  // A path that fails one of the checks below gives the same empty result as a cancelled dialog;
  // the answers are not asked a second time.
  if (g_answers) {
    std::optional<std::string> path = g_answers->File(r);
    if (!path) return std::nullopt;
    if (r.save && r.ask_overwrite && FileExists(*path)) {
      const MsgResult a = MsgBox(*path + " already exists.\r\nDo you want to replace it?", MsgButtons::YesNo,
                                 MsgIcon::Exclamation, r.title.empty() ? "Save As" : r.title, 2);
      if (a != MsgResult::Yes) return std::nullopt;
    }
    if (!r.save && r.must_exist && !FileExists(*path)) {
      MsgBox(*path + "\r\nFile not found.\r\nCheck the file name and try again.", MsgButtons::OK, MsgIcon::Exclamation,
             r.title.empty() ? "Open" : r.title);
      return std::nullopt;
    }
    return path;
  }
  QFileDialog d(MainWindowWidget(), ToQt(r.title), ToQt(r.folder), QString::fromStdString(QtFileFilter(r.filter)));
  d.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(r.save ? QFileDialog::AnyFile : (r.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
  if (!r.ask_overwrite) d.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList names = d.nameFilters();
  // filter_index counts from 1 and names from 0, so 2 picks names[1]. Pairs that ParseFileFilter
  // dropped do not count, and an index outside the list leaves the choice to Qt.
  if (r.filter_index >= 1 && r.filter_index <= names.size()) d.selectNameFilter(names[r.filter_index - 1]);
  if (!r.file_name.empty()) d.selectFile(ToQt(r.file_name));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return FromQt(d.selectedFiles().front());
}

bool ShowPrintDialog() {
  Trace("print dialog");
  QtPrinter& p = TheQtPrinter();
  if (g_answers) {
    const PrintAnswer a = g_answers->Print();
    if (a.cancelled) return false;
    p.SetPdfOutput(a.pdf_path);
    return true;
  }
  QPrintDialog d(&p.Device(), MainWindowWidget());
  return d.exec() == QDialog::Accepted;
}

std::optional<PageOrientation> ShowPageSetup(PageOrientation current) {
  Trace("page setup dialog");
  if (g_answers) return g_answers->PageSetup(current);
  QtPrinter& p = TheQtPrinter();
  // The dialog edits the printer's device, so the caller's orientation is put there first and the
  // chosen one is read back from its page layout.
  p.SetOrientation(current);
  QPageSetupDialog d(&p.Device(), MainWindowWidget());
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return p.Device().pageLayout().orientation() == QPageLayout::Landscape ? PageOrientation::Landscape
                                                                          : PageOrientation::Portrait;
}

std::string DescribeMessage(const MessageRequest& r) {
  std::string text;
  // CR LF, a lone CR and a lone LF each become a backslash and an n, which keeps the description
  // on one line. The LF after a CR is skipped, or the pair would count as two breaks.
  for (std::size_t i = 0; i < r.text.size(); ++i) {
    if (r.text[i] == '\r') {
      text += "\\n";
      if (i + 1 < r.text.size() && r.text[i + 1] == '\n') ++i;
    } else if (r.text[i] == '\n') {
      text += "\\n";
    } else {
      text += r.text[i];
    }
  }
  return "[" + r.title + "] " + std::string(IconName(r.icon)) + " " + std::string(ButtonsName(r.buttons)) + ": " + text;
}

MsgResult ShowMessageBox(const MessageRequest& r) {
  QMessageBox box(MainWindowWidget());
  box.setWindowTitle(ToQt(r.title));
  box.setText(ToQt(r.text));
  switch (r.icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: break;
  }
  // Pairs each Qt button with the result it stands for, so that one list drives the button set,
  // the default, the Esc button and the translation of the pressed button.
  struct B {
    QMessageBox::StandardButton qt;
    MsgResult result;
  };
  std::vector<B> buttons;
  switch (r.buttons) {
    case MsgButtons::OK: buttons = {{QMessageBox::Ok, MsgResult::OK}}; break;
    case MsgButtons::OKCancel: buttons = {{QMessageBox::Ok, MsgResult::OK}, {QMessageBox::Cancel, MsgResult::Cancel}}; break;
    case MsgButtons::AbortRetryIgnore:
      buttons = {{QMessageBox::Abort, MsgResult::Abort}, {QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Ignore, MsgResult::Ignore}};
      break;
    case MsgButtons::YesNoCancel:
      buttons = {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}, {QMessageBox::Cancel, MsgResult::Cancel}};
      break;
    case MsgButtons::YesNo: buttons = {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}}; break;
    case MsgButtons::RetryCancel: buttons = {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}}; break;
  }
  QMessageBox::StandardButtons set;
  for (const B& b : buttons) set |= b.qt;
  box.setStandardButtons(set);
  // The default is matched by result, not by position. If it is none of the buttons listed, the
  // choice is left to Qt.
  const MsgResult def = DefaultResult(r);
  for (const B& b : buttons)
    if (b.result == def) box.setDefaultButton(b.qt);
  // Esc answers Cancel where there is one, else the only button.
  for (const B& b : buttons)
    if (b.result == MsgResult::Cancel || buttons.size() == 1) box.setEscapeButton(b.qt);
  const int pressed = box.exec();
  for (const B& b : buttons)
    if (b.qt == pressed) return b.result;
  // Reached when exec() returns a value that is none of the listed buttons. The result is then
  // Cancel even for a set without a Cancel button, so callers should test for the answer they
  // need, as ShowFileDialog does with Yes.
  return buttons.size() == 1 ? buttons.front().result : MsgResult::Cancel;
}

}  // namespace velmo::ui
