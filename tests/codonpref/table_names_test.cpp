/*
 * Runs table-driven cases over two small rule sets: the names a user may give a new table, and the
 * marks that stand for a preference. The name rules are tested at three levels: a check that
 * classifies a whole name, an accept step that either shows a message or hands the name to a
 * callback, and a filter for single keys. The accept step reports through the host, so its test
 * creates a RecordingHost before calling it.
 */
#include "codonpref/table_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codonpref/preference_marks.hpp"
#include "platform/recording_host.hpp"

namespace velmo {
namespace {

TEST(TableNamesTest, NewTableNames) {
  using C = TableNameCheck;
  const struct {
    const char* name;
    C check;
  } cases[] = {
      {"UNKNOWN", C::AlreadyUsed},  {"unknown", C::AlreadyUsed},     {"drosophila_simulans", C::AlreadyUsed},
      {"Bacillus_subtilis", C::AlreadyUsed},
      // "None" stands for no table: a table of that name could never be current.
      {"none", C::AlreadyUsed},     {"NONE", C::AlreadyUsed},
      {"Begin", C::Invalid},        {"TAXSET", C::Invalid},          {"tokens", C::Invalid},
      {"1abc", C::Invalid},         {"_x", C::Invalid},              {"", C::Invalid},
      // The block's own keywords: a table so named makes the NEXUS file unreadable.
      {"CodonUsage", C::Invalid},   {"geneticcode", C::Invalid},     {"PrefUnPrefCodons", C::Invalid},
      // Pasted text that the key filter would have kept out.
      {"my table;", C::Invalid},    {"a-b", C::Invalid},             {"caf\xc3\xa9", C::Invalid},
      {"a1", C::Accepted},          {"A_1", C::Accepted},            {"my_table", C::Accepted},
      {"Pref", C::Accepted},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckNewTableName(c.name), c.check) << c.name;
}

TEST(TableNamesTest, OkShowsTheRefusalOrStoresTheName) {
  RecordingHost host;
  std::vector<std::string> stored;
  // Collecting the callback's arguments shows that a refused name never reaches it.
  auto store = [&stored](const std::string& n) { stored.push_back(n); };
  EXPECT_FALSE(AcceptNewTableName("none", store));
  EXPECT_FALSE(AcceptNewTableName("begin", store));
  EXPECT_TRUE(AcceptNewTableName("my_table", store));
  ASSERT_EQ(host.Messages().size(), 2u);
  EXPECT_EQ(host.Messages()[0].text, "Invalid Name! This name is already used by Velmo. Please enter another name");
  EXPECT_EQ(host.Messages()[1].text, "Invalid Name, please enter another name");
  for (const auto& m : host.Messages()) {
    EXPECT_EQ(m.title, "Pref-UnPref Table");
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
  }
  EXPECT_EQ(stored, std::vector<std::string>{"my_table"});
}

TEST(TableNamesTest, KeyFilter) {
  // Several refused keys sit just outside the accepted ranges: '[' (91) follows 'Z' (90), code 96
  // precedes 'a' (97) and '{' (123) follows 'z' (122). Code 8, the backspace, passes unchanged,
  // and a result of 0 means the key is refused.
  const struct {
    int key;
    int result;
  } cases[] = {{' ', '_'}, {8, 8},   {'a', 'a'}, {'Z', 'Z'}, {'7', '7'}, {'_', '_'}, {'[', 0},
               {'\\', 0},  {']', 0}, {'^', 0},   {'`', 0},   {'-', 0},   {';', 0},   {'{', 0}, {200, 0}};
  for (const auto& c : cases) EXPECT_EQ(FilterTableNameKey(c.key), c.result) << c.key;
}

TEST(PreferenceMarksTest, PresetAndValue) {
  const struct {
    const char* preset;
    int option;
  } presets[] = {{"*", 0}, {"**", 1}, {"***", 2}, {"np", 3}, {"", -1}, {"P", -1}, {"****", -1}};
  for (const auto& p : presets) EXPECT_EQ(PreferenceOptionOfMark(p.preset), p.option) << p.preset;
  const char* marks[] = {"*", "**", "***", ""};
  // The two mappings are not inverses at option 3: "np" selects it, but its mark is the empty
  // text, which maps back to -1.
  for (int o = 0; o < 4; ++o) EXPECT_EQ(PreferenceMarkOfOption(o), marks[o]);
  EXPECT_EQ(PreferenceDialogValue(true, PreferenceMarkOfOption(3)), "");  // UnPref with OK
  EXPECT_EQ(PreferenceDialogValue(false, "**"), "");                     // Cancel
  EXPECT_EQ(PreferenceDialogValue(true, "**"), "**");
}

}  // namespace
}  // namespace velmo
