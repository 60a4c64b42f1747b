#include "platform/ui/help.hpp"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <algorithm>
#include <map>

#include "platform/strings.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/text_fit.hpp"
#include "platform/window_placement.hpp"

namespace velmo::ui {
namespace {

std::map<int, HelpTopicText>& Topics() {
  static std::map<int, HelpTopicText> topics;
  return topics;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

class HelpWindow final : public Form {
 public:
  static constexpr const char* kName = "HelpWindow";
  HelpWindow() : Form(kName, "Velmo Help", 9000, 6600, Kind::Window) {
    Label1.Move(120, 150, 900, 300);
    Text1.Move(1020, 120, 2400, 330);
    Command1.Move(3540, 105, 1200, 360);
    Command2.Move(4860, 105, 1200, 360);
    List1.Move(120, 600, 2880, 5760);
    Text2.Move(3120, 600, 5640, 5760);
    Text2.SetLocked(true);
    Command1.SetDefault(true);
    Command1.Click = [this] { Search(); };
    Command2.Click = [this] { Contents(); };
    List1.Click = [this] {
      const int i = List1.ListIndex();
      if (i >= 0 && i < static_cast<int>(listed_.size())) ShowTopic(listed_[static_cast<std::size_t>(i)]);
    };
  }
  // The list (as wide as its topics) and the topic's text fill the window below the search row;
  // in a window narrower than drawn the search box gives up room so that the buttons stay in sight.
  void Resize() override {
    const int width = ScaleWidth(), height = ScaleHeight();
    const int search = std::clamp(width - 120 - 1200 - 120 - 1200 - 120 - 1020 - 120, 600, 2400);
    Text1.Move(1020, 120, search, 330);
    Command1.Move(1020 + search + 120, 105, 1200, 360);
    Command2.Move(1020 + search + 1440, 105, 1200, 360);
    const int below = std::max(600, height - 600 - 240);
    List1.Move(120, 600, List1.Width(), below);
    const int text_left = List1.Left() + List1.Width() + 120;
    Text2.Move(text_left, 600, std::max(600, width - text_left - 240), below);
  }
  // Lists every topic and shows `context`'s, or the first one's when it has none listed.
  void Contents(int context = 0) {
    listed_.clear();
    for (const auto& [ctx, t] : Topics()) listed_.push_back(ctx);
    Fill();
    const auto it = std::find(listed_.begin(), listed_.end(), context);
    if (it != listed_.end()) List1.SetListIndex(static_cast<int>(it - listed_.begin()));
    else if (context) ShowTopic(context);  // a topic reached by its context only
    else if (!listed_.empty()) List1.SetListIndex(0);
  }
  void Search() {
    listed_ = SearchHelp(Text1.Text());
    Fill();
    if (listed_.empty()) Text2.SetText("No topic contains \"" + Text1.Text() + "\".");
  }
  void ShowTopic(int context) {
    const HelpTopicText* t = FindHelpTopic(context);
    if (!t) return;
    SetCaption("Velmo Help - " + t->title);
    Text2.SetText(t->title + "\r\n\r\n" + t->body);
  }
  Label Label1{*this, "Label1", -1, "Search:"};
  TextBox Text1{*this, "Text1"};
  CommandButton Command1{*this, "Command1", -1, "&Search"};
  CommandButton Command2{*this, "Command2", -1, "&Contents"};
  ListBox List1{*this, "List1"};
  TextBox Text2{*this, "Text2", -1, true};

 private:
  // Topics without a title are reached by their context only (F1), not listed.
  void Fill() {
    List1.Clear();
    std::erase_if(listed_, [](int ctx) { return Topics().at(ctx).title.empty(); });
    for (int ctx : listed_) List1.AddItem(Topics().at(ctx).title);
    WidenToTexts(List1);
  }
  std::vector<int> listed_;
};
VELMO_REGISTER_FORM(HelpWindow);

// The main window's frame, and how far its client area lies below the frame's top (the title,
// the menu bar and the toolbar), in screen pixels.
std::pair<WindowBox, int> MainWindowFrame() {
  QWidget* main = MainWindowWidget();
  const QRect f = main->frameGeometry();
  QMdiArea* area = MainMdiArea();
  const int client_top = area ? area->mapToGlobal(QPoint(0, 0)).y() : main->mapToGlobal(QPoint(0, 0)).y();
  return {{f.x(), f.y(), f.width(), f.height()}, client_top - f.y()};
}

HelpWindow& Window() {
  HelpWindow& w = The<HelpWindow>();
  // Over a modal dialog the help window must take input too: it is then modal itself until it
  // is closed (the dialog's modal show goes on underneath).
  const Qt::WindowModality m = ModalForms().empty() ? Qt::NonModal : Qt::ApplicationModal;
  if (w.Window()->windowModality() != m) {
    w.Window()->hide();
    w.Window()->setWindowModality(m);
  }
  w.Show();
  return w;
}

// It opens beside the main window, or where that fills the screen, at the screen's right edge
// below the main window's menu bar and toolbar; placed once shown, when its frame is known.
void PlaceBesideMainWindow(HelpWindow& w) {
  if (!MainWindowWidget()) return;
  const QRect s = QGuiApplication::primaryScreen()->availableGeometry();
  const auto [main, clear_top] = MainWindowFrame();
  const QRect f = w.Window()->frameGeometry();
  const WindowBox at = PlaceBeside({f.x(), f.y(), f.width(), f.height()}, main, {s.x(), s.y(), s.width(), s.height()}, clear_top);
  w.Window()->move(at.left + (w.Window()->x() - f.x()), at.top + (w.Window()->y() - f.y()));
  if (at.width < f.width() || at.height < f.height())
    w.Window()->resize(w.Window()->width() - (f.width() - at.width), w.Window()->height() - (f.height() - at.height));
}

// Opens the help window filled by `fill`. A window that was not shown yet opens beside the main
// window once filled (the list widens it to its topics).
template <class Fill>
void Open(Fill fill) {
  const bool opening = !IsLoaded<HelpWindow>() || !The<HelpWindow>().Visible();
  HelpWindow& w = Window();
  fill(w);
  if (opening) PlaceBesideMainWindow(w);
}

}  // namespace

void RegisterHelpTopic(HelpTopicText topic) { Topics()[topic.context] = std::move(topic); }

const HelpTopicText* FindHelpTopic(int context) {
  auto it = Topics().find(context);
  return it == Topics().end() ? nullptr : &it->second;
}

std::vector<HelpTopicText> HelpTopics() {
  std::vector<HelpTopicText> out;
  for (const auto& [ctx, t] : Topics()) out.push_back(t);
  return out;
}

std::vector<int> SearchHelp(const std::string& word) {
  const std::string w = Lower(Trim(word));
  std::vector<int> out;
  if (w.empty()) return out;
  for (const auto& [ctx, t] : Topics()) {
    bool hit = Lower(t.title).find(w) != std::string::npos || Lower(t.body).find(w) != std::string::npos;
    for (const auto& k : t.keywords) hit = hit || Lower(k).find(w) != std::string::npos;
    if (hit) out.push_back(ctx);
  }
  return out;
}

void ShowHelp(int context) {
  Open([context](HelpWindow& w) { w.Contents(FindHelpTopic(context) ? context : 0); });
}
void ShowHelpContents() {
  Open([](HelpWindow& w) { w.Contents(); });
}
void ShowHelpSearch() {
  Open([](HelpWindow& w) {
    w.Contents();
    w.Text1.SetFocus();
  });
}
void QuitHelp() {
  if (Form* f = LoadedForm(HelpWindow::kName)) f->Unload(UnloadMode::Program);
}

}  // namespace velmo::ui
