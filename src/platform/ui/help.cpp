#include "platform/ui/help.hpp"

#include <algorithm>
#include <map>

#include "platform/strings.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/text_fit.hpp"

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
  void Contents() {
    listed_.clear();
    for (const auto& [ctx, t] : Topics()) listed_.push_back(ctx);
    Fill();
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
  HelpWindow& w = Window();
  w.Contents();
  if (FindHelpTopic(context)) w.ShowTopic(context);
}
void ShowHelpContents() { Window().Contents(); }
void ShowHelpSearch() {
  HelpWindow& w = Window();
  w.Contents();
  w.Text1.SetFocus();
}
void QuitHelp() {
  if (Form* f = LoadedForm(HelpWindow::kName)) f->Unload(UnloadMode::Program);
}

}  // namespace velmo::ui
