// Labels of one written file made unique: the rule as a table.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "shell/unique_labels.hpp"

namespace velmo {
namespace {

TEST(UniqueLabelsTest, SecondAndLaterOfEqualLabelsGetNumbers) {
  struct Case {
    LabelForm form;
    std::vector<std::string> in, out;
  };
  const std::vector<Case> cases = {
      // Already unique: unchanged, byte for byte.
      {LabelForm::Plain, {"a", "b", "Seq_1"}, {"a", "b", "Seq_1"}},
      // Two empty names become Seq_XXX before this rule, then differ.
      {LabelForm::Nexus, {"Seq_XXX", "Seq_XXX"}, {"Seq_XXX", "'Seq_XXX_2'"}},
      // Three equal labels, ignoring case.
      {LabelForm::Plain, {"abc", "ABC", "Abc"}, {"abc", "ABC_2", "Abc_3"}},
      // A suffix that itself collides takes the next number.
      {LabelForm::Plain, {"x", "x", "x_2"}, {"x", "x_3", "x_2"}},
      // PHYLIP keeps 10 characters.
      {LabelForm::Phylip, {"sequence_0", "sequence_0"}, {"sequence_0", "sequence_2"}},
      // NEXUS: compared with the quotes undone, at most 18 inside the quotes, apostrophes doubled.
      {LabelForm::Nexus,
       {"'population_A_seq_0'", "'population_A_seq_0'", "abc", "ABC", "'5''UTR'", "'5''utr'"},
       {"'population_A_seq_0'", "'population_A_seq_2'", "abc", "'ABC_2'", "'5''UTR'", "'5''utr_2'"}},
      {LabelForm::Nexus, {"'a_b'", "a_b"}, {"'a_b'", "'a_b_2'"}},
      // A number in place of the last characters drops UTF-8 characters whole: 2-byte and 3-byte
      // characters in PHYLIP, 2-byte ones in a quoted NEXUS label.
      {LabelForm::Phylip, {"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
       {"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "a\xc3\xa9\xc3\xa9\xc3\xa9_2"}},
      {LabelForm::Phylip, {"abc\xe2\x82\xac\xe2\x82\xac", "ABC\xe2\x82\xac\xe2\x82\xac"},
       {"abc\xe2\x82\xac\xe2\x82\xac", "ABC\xe2\x82\xac_2"}},
      {LabelForm::Nexus,
       {"'x\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9'",
        "'x\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9'"},
       {"'x\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9'",
        "'x\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9_2'"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> labels = c.in;
    MakeLabelsUnique(labels, c.form);
    EXPECT_EQ(labels, c.out) << c.in[0];
  }
}

// The rule written plainly (two sets of folded strings) against the routine, on seeded random
// files of short labels with many equal ones, mixed case, quotes, apostrophes and numbered
// suffixes that collide, in the three forms.
TEST(UniqueLabelsTest, SameLabelsAsThePlainRule) {
  const auto plain = [](std::vector<std::string> labels, LabelForm form) {
    const auto folded = [](std::string s) {
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return s;
    };
    const auto content = [form](const std::string& l) { return form == LabelForm::Nexus ? UnquotedNexusLabel(l) : l; };
    const std::size_t limit = form == LabelForm::Phylip ? 10 : (form == LabelForm::Nexus ? 18 : std::string::npos);
    std::set<std::string> taken, written;
    for (const std::string& l : labels) taken.insert(folded(content(l)));
    for (std::string& label : labels) {
      const std::string c = content(label);
      if (written.insert(folded(c)).second) continue;
      for (long n = 2;; ++n) {
        const std::string suffix = '_' + std::to_string(n);
        std::string candidate = c;
        if (limit != std::string::npos && candidate.size() + suffix.size() > limit)
          candidate.resize(limit > suffix.size() ? limit - suffix.size() : 0);
        candidate += suffix;
        if (!taken.insert(folded(candidate)).second) continue;
        written.insert(folded(candidate));
        if (form == LabelForm::Nexus) {
          std::string q = "'";
          for (const char ch : candidate) {
            q.push_back(ch);
            if (ch == '\'') q.push_back(ch);
          }
          candidate = q + "'";
        }
        label = candidate;
        break;
      }
    }
    return labels;
  };
  // With the bytes next to A and Z, and the same bytes from 128 up (which the rule leaves), at
  // every place of a label.
  const std::vector<std::string> pieces = {"a", "A", "b", "_2", "_3", "'", "x", "seq_0", "SEQ_0", "population_A_seq_0",
                                           "@", "[", "`", "{", "Z", "z", "\xc1", "\xda", "\xe1", "MiXeD_CaSe_1234"};
  std::mt19937 gen(37);
  for (int r = 0; r < 600; ++r) {
    const LabelForm form = r % 3 == 0 ? LabelForm::Plain : (r % 3 == 1 ? LabelForm::Phylip : LabelForm::Nexus);
    std::vector<std::string> labels(std::uniform_int_distribution<std::size_t>(1, 40)(gen));
    for (std::string& l : labels) {
      const int parts = std::uniform_int_distribution<int>(0, r < 300 ? 3 : 6)(gen);
      for (int k = 0; k < parts; ++k) l += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(gen)];
      if (form == LabelForm::Phylip) l = l.substr(0, 10);
      if (form == LabelForm::Nexus && gen() % 3 == 0) l = "'" + l + "'";
    }
    std::vector<std::string> got = labels;
    MakeLabelsUnique(got, form);
    EXPECT_EQ(got, plain(labels, form)) << "case " << r;
  }
}

TEST(UniqueLabelsTest, UnquotedNexusLabel) {
  EXPECT_EQ(UnquotedNexusLabel("'5''UTR_x'"), "5'UTR_x");
  EXPECT_EQ(UnquotedNexusLabel("plain"), "plain");
  EXPECT_EQ(UnquotedNexusLabel("''"), "");
}

}  // namespace
}  // namespace velmo
