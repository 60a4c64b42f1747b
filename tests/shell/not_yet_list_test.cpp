// The README's "Not yet" list names exactly the commands whose dialog is not built yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "platform/text_file.hpp"
#include "shell/dialog_table.hpp"
#include "shell/menu_model.hpp"

namespace velmo {
namespace {

TEST(NotYetList, ReadmeAgreesWithTheDialogTable) {
  const std::string readme = ReadWholeFile(std::string(VELMO_TEST_DATA_DIR) + "/../../README.md");
  const auto start = readme.find("## Not yet");
  ASSERT_NE(start, std::string::npos);
  // Searching from start + 1 skips the section's own heading; with no later heading, the section
  // runs to the end of the file.
  const auto end = readme.find("\n## ", start + 1);
  const std::string section = readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
  std::set<std::string> listed;
  // Each match is one bullet line, and the group captures the backquoted item name that directly
  // follows an opening parenthesis.
  const std::regex line(R"(\n- [^\n]*\(`([^`]+)`)");
  for (auto it = std::sregex_iterator(section.begin(), section.end(), line); it != std::sregex_iterator(); ++it)
    listed.insert((*it)[1]);
  std::set<std::string> pending;
  const auto& names = PendingDialogs();
  for (const auto& e : CommandTable())
    if (std::find(names.begin(), names.end(), e.dialog) != names.end()) pending.insert(e.item);
  // Both sides are sets, so neither the README's order nor several commands sharing one pending
  // dialog affects the result.
  EXPECT_EQ(listed, pending);
  for (const auto& item : listed) EXPECT_TRUE(MainMenu().Has(item)) << item;
}

}  // namespace
}  // namespace velmo
