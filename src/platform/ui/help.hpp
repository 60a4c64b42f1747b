#pragma once
// Help by context number. Each subsystem ships short topics for the contexts its windows use
// (RegisterHelpTopic, usually through a static HelpTopic beside the form); the help window
// shows a topic, the contents (every topic by title) and a keyword search over the topics.
#include <string>
#include <vector>

namespace velmo::ui {

struct HelpTopicText {
  int context = 0;
  std::string title;
  std::string body;                   // CR LF line breaks
  std::vector<std::string> keywords;  // found by the search besides the title and body words
};

void RegisterHelpTopic(HelpTopicText topic);
struct HelpTopic {
  explicit HelpTopic(HelpTopicText topic) { RegisterHelpTopic(std::move(topic)); }
};
[[nodiscard]] const HelpTopicText* FindHelpTopic(int context);
[[nodiscard]] std::vector<HelpTopicText> HelpTopics();  // by context
// The topics whose title, keywords or body contain the word (any case).
[[nodiscard]] std::vector<int> SearchHelp(const std::string& word);

// Opens the help window (form "HelpWindow") on a topic; a context without a topic opens the
// contents instead.
void ShowHelp(int context);
void ShowHelpContents();
void ShowHelpSearch();
// Closes the help window (at the program's end).
void QuitHelp();

}  // namespace velmo::ui
