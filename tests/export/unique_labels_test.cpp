// Labels of one written file made unique: the rule as a table.
#include <gtest/gtest.h>

#include "export/unique_labels.hpp"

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
  };
  for (const Case& c : cases) {
    std::vector<std::string> labels = c.in;
    MakeLabelsUnique(labels, c.form);
    EXPECT_EQ(labels, c.out) << c.in[0];
  }
}

TEST(UniqueLabelsTest, UnquotedNexusLabel) {
  EXPECT_EQ(UnquotedNexusLabel("'5''UTR_x'"), "5'UTR_x");
  EXPECT_EQ(UnquotedNexusLabel("plain"), "plain");
  EXPECT_EQ(UnquotedNexusLabel("''"), "");
}

}  // namespace
}  // namespace velmo
