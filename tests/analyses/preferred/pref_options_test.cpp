// The rules of the preferred/unpreferred options dialog: the default sets, the refusals and the
// check of the sample sizes at the start of the run.
#include "analyses/preferred/pref_options.hpp"

#include "analyses/preferred/pref_fixture.hpp"
#include "analyses/preferred/pref_run.hpp"
#include "data/sequence_sets.hpp"
#include "support/data_fixture.hpp"

namespace velmo {
namespace {

using test::PrefTest;

// Sets of the given member counts over a file of enough sequences (members numbered in order).
void SetsOf(const std::vector<int>& members) {
  // The total comes first because the file must hold every member before the sets are added.
  // Numbering runs on from set to set, so {5, 1, 1, 1} gives sequences 1-5, 6, 7 and 8, and no
  // sequence belongs to two sets.
  int total = 0;
  for (int m : members) total += m;
  // Callers loop over cases, and sets left from the previous one would shift the item numbers.
  ClearSequenceSets();
  test::OpenFileOf(total);
  int next = 1;
  for (std::size_t i = 0; i < members.size(); ++i) {
    std::vector<int> list;
    for (int k = 0; k < members[i]; ++k) list.push_back(next++);
    test::AddSet("set" + std::to_string(i + 1), list);
  }
}

TEST_F(PrefTest, DefaultSets) {
  // The expected values are zero-based items of the set lists, and -1 means that no item is
  // chosen, as for the third set when the file has only two.
  struct Case {
    std::vector<int> members;
    std::int16_t included_sets;
    PrefDefaultSets expected;
  };
  const Case cases[] = {
      {{5, 1, 1, 1}, 4, {0, 1, 3}},  // intraspecific A, close B, distant D
      {{1, 4}, 2, {1, 0, -1}},       // intraspecific B, close A
      {{3, 4, 5}, 3, {0, 1, 2}},     // every set of more than one member
      {{3, 4}, 2, {0, 1, -1}},
      {{1, 1, 1}, 3, {0, 1, 2}},     // no set of more than one member
      {{2, 1, 3}, 3, {0, 1, 2}},     // one single-member set: the first item free
  };
  for (const Case& c : cases) {
    SetsOf(c.members);
    const PrefDefaultSets d = DefaultPrefSets(c.included_sets);
    EXPECT_EQ(d.set1, c.expected.set1) << c.members.size();
    EXPECT_EQ(d.set2, c.expected.set2) << c.members.size();
    EXPECT_EQ(d.set3, c.expected.set3) << c.members.size();
  }
}

TEST_F(PrefTest, SetItemsCountIncludedMembers) {
  // Sequence 2 is excluded from the file, so Sample lists three members but shows n = 2.
  test::OpenFileOf(4, {2});
  test::AddSet("Sample", {1, 2, 3});
  test::AddSet("Out", {4});
  EXPECT_EQ(PrefSetItems(), (std::vector<std::string>{"Sample  (n = 2)", "Out  (n = 1)"}));
}

TEST_F(PrefTest, Refusals) {
  // The expected region end tells how far the check got before it refused: the bounds are stored
  // along the way, not only on acceptance.
  struct Case {
    const char* what;
    PrefOptionsChoice choice;
    const char* text;  // "" accepted
    std::int32_t region_end_after;
  };
  // The base choice is valid: sites 2 to 9, Sample as the intraspecific data and Out as outgroup.
  // The third set repeats the second, which does no harm while the distant outgroup is not
  // enabled.
  PrefOptionsChoice ok;
  ok.from = "2";
  ok.to = "9";
  ok.set1 = 0;
  ok.set2 = 1;
  ok.set3 = 1;
  // Works on a copy, so a change made for one case does not leak into the next.
  auto with = [&ok](auto change) {
    PrefOptionsChoice c = ok;
    change(c);
    return c;
  };
  // The limits are checked before their order: 500 to 400 is both outside and reversed and leaves
  // 0, while 9 to 4 lies inside the file and leaves 4. The sets are checked after the region, so
  // their refusals leave the accepted end, 9. Text such as 1e3 is refused, not read as a number.
  const Case cases[] = {
      {"accepted", ok, "", 9},
      {"empty", with([](PrefOptionsChoice& c) { c.to.clear(); }), "Missing data", 0},
      {"outside", with([](PrefOptionsChoice& c) { c.from = "500"; c.to = "400"; }), "Invalid range!", 0},
      {"reversed", with([](PrefOptionsChoice& c) { c.from = "9"; c.to = "4"; }), "Invalid range!", 4},
      {"letters", with([](PrefOptionsChoice& c) { c.from = "12a"; }), "Invalid range!", 0},
      {"exponent", with([](PrefOptionsChoice& c) { c.from = "1e3"; }), "Invalid range!", 0},
      {"one intraspecific", with([](PrefOptionsChoice& c) { c.set1 = 1; }),
       "Two or more sequences are needed in the intraspecific data.", 9},
      {"two in the outgroup", with([](PrefOptionsChoice& c) { c.set2 = 2; }),
       "Only one sequence must be included in the outgroup.", 9},
      {"none in the outgroup", with([](PrefOptionsChoice& c) { c.set2 = 3; }),
       "There are 0 included sequences in the outgroup!", 9},
      {"distant not examined", with([](PrefOptionsChoice& c) { c.set3 = 2; }), "", 9},
      {"two in the distant outgroup", with([](PrefOptionsChoice& c) { c.set3 = 2; c.set3_enabled = true; }),
       "Only one sequence must be included in the outgroup.", 9},
      {"the same set as both outgroups", with([](PrefOptionsChoice& c) { c.set3_enabled = true; }), "", 9},
  };
  for (const Case& c : cases) {
    // Every case gets the same four items: 0 has three included sequences, 1 has one, 2 has two,
    // and 3 has none because its only member, sequence 6, is excluded.
    ClearSequenceSets();
    test::OpenFileOf(6, {6});
    test::AddSet("Sample", {1, 2, 3});
    test::AddSet("Out", {4});
    test::AddSet("Pair", {4, 5});
    test::AddSet("Gone", {6});
    NumSites = AnalysisNumSites = 10;
    RegionStart = 3;
    // The starting end, 5, differs from every expected value, so a check that left the region
    // untouched would fail the test.
    RegionEnd = 5;
    InputRejected = 0;
    host_.Clear();
    // The function returns true when it refuses the choice, and InputRejected must agree with it.
    EXPECT_EQ(BuscaErrorFormulario(c.choice), std::string(c.text) != "") << c.what;
    EXPECT_EQ(InputRejected, std::string(c.text) != "" ? 1 : 0) << c.what;
    EXPECT_EQ(RegionEnd, c.region_end_after) << c.what;
    if (std::string(c.text).empty()) {
      EXPECT_TRUE(host_.Messages().empty()) << c.what;
      continue;
    }
    ASSERT_EQ(host_.Messages().size(), 1u) << c.what;
    EXPECT_EQ(host_.Messages()[0].text, std::string("Invalid Selection \r\n\r\n") + c.text) << c.what;
  }
}

TEST_F(PrefTest, SampleSizesAtTheStartOfTheRun) {
  struct Case {
    std::int16_t design;
    std::int32_t n, out, dist;
    const char* text;  // "" accepted
  };
  // The sample is checked before the outgroups: with zero everywhere, the message is about the
  // included sequences. Design 1 accepts a distant count of 0, while design 2 needs exactly one
  // sequence in each outgroup.
  const Case cases[] = {
      {1, 0, 0, 0, "There are 0 included sequences. Can't analyse the preferred and unpreferred codons."},
      {1, 1, 1, 0, "Two or more sequences are needed in the intraspecific data to analyse the preferred and "
                   "unpreferred codons."},
      {1, 5, 2, 0, "Only one sequence must be included as outgroup."},
      {1, 5, 1, 0, ""},
      {2, 5, 0, 1, "Only one sequence must be included as close outgroup."},
      {2, 5, 1, 2, "Only one sequence must be included as distant outgroup."},
      {2, 5, 1, 1, ""},
  };
  for (const Case& c : cases) {
    AnalysisOptionB = c.design;
    AnalysisFailed = 0;
    host_.Clear();
    const bool accepted = std::string(c.text).empty();
    // Here true means accepted, the opposite of the dialog check above.
    EXPECT_EQ(ValidatePrefCodonSets(c.n, c.out, c.dist), accepted) << c.text;
    EXPECT_EQ(AnalysisFailed, accepted ? 0 : 1) << c.text;
    if (accepted) continue;
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text, c.text);
    EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Information);
  }
}

}  // namespace
}  // namespace velmo
