/*
 * Checks that applying new inclusion flags rebuilds the working alignment and its per-site
 * summaries, and that a failure halfway changes nothing. Most tests open one five-sequence
 * alignment, hand flags, a gap rule and a set number to ApplyInclusion, and read the outcome from
 * program globals. Those globals carry over between calls within a test, so later steps depend on
 * earlier ones. The rest covers the NEXUS update menu entry and the dialog's paging and set
 * matching.
 */
#include "seqsets/inclusion.hpp"

#include <gtest/gtest.h>

#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "seqsets_fixture.hpp"
#include "shell/menu_model.hpp"

namespace velmo {
namespace {

using test::RowsOf;

class InclusionTest : public test::SeqsetsTest {
 protected:
  void SetUp() override {
    SeqsetsTest::SetUp();
    // Site 2 has its only gap in sequence 2; site 3 differs in sequence 4 alone.
    test::OpenAlignment({"ACGTA", "A-GTA", "AAGTA", "ACTTA", "GCGTA"});
  }
  void TearDown() override {
    RecomputeStepHook = nullptr;
    SeqsetsTest::TearDown();
  }
  // Starts from the inclusion in force, so exclusions add up within a test: once sequence 1 is
  // out, Without({2}) leaves out both 1 and 2.
  static Array1<bool> Without(std::initializer_list<int> excluded) {
    Array1<bool> flags = SequenceIncluded;
    for (int k : excluded) flags(k) = false;
    return flags;
  }
};

// Everything the recomputation may change.
struct ModelSnapshot {
  // The initializers read the globals at construction, so ModelSnapshot() is a fresh picture of
  // the model at that moment.
  Array1<bool> included = SequenceIncluded;
  std::int32_t count = NumSequences;
  SiteMatrix<char> matrix = SequenceMatrix;
  Array1<FixedText20> names = SequenceNames;
  Array1<std::int16_t> classes = SiteClass;
  Array1<double> diversity = SiteDiversity;
  std::int16_t rule = GapExclusionMode(1);
  std::int16_t choice = IncludeDialogSetChoice;
  Array1<FixedText2> labels = SiteCodonLabels;
  Array1<std::int16_t> codon_classes = CodonSiteClass;
  double theta = EstimatedThetaInitial;
  bool operator==(const ModelSnapshot&) const = default;
};

TEST_F(InclusionTest, ExcludingRebuildsTheWorkingAlignmentAndItsSummaries) {
  EstimatedThetaInitial = 3;
  EstimatedThetaFinal = 4;
  EstimatedTau = 5;
  OutputKind = 2;
  EXPECT_TRUE(ApplyInclusion(Without({2, 4}), 1, 3));
  EXPECT_EQ(NumSequences, 3);
  EXPECT_EQ(RowsOf(SequenceMatrix, NumSequences), (std::vector<std::string>{"ACGTA", "AAGTA", "GCGTA"}));
  EXPECT_EQ(SequenceNames(2).str(), FileSequenceNames(3).str());
  // With rows 1, 3 and 5 left, site 1 reads A, A, G and site 2 reads C, A, C; the T at site 3 went
  // with sequence 4.
  EXPECT_EQ(test::ValuesOf(SiteClass), (std::vector<std::int16_t>{1, 1, 0, 0, 0}));
  // Frequencies 2/3 and 1/3 give 1 - 5/9 = 4/9, and the factor n/(n-1) = 3/2 makes it 2/3.
  EXPECT_NEAR(SiteDiversity(1), (1 - (4 / 9.0 + 1 / 9.0)) * 1.5, 1e-12);
  EXPECT_EQ(IncludeDialogSetChoice, 3);
  EXPECT_EQ(EstimatedThetaInitial, 0);
  EXPECT_EQ(EstimatedThetaFinal, 0);
  EXPECT_EQ(EstimatedTau, 0);
  EXPECT_EQ(OutputKind, 0);  // the output was reset
  EXPECT_FALSE(host_.Busy());
  bool processing = false;
  for (const HostEvent& e : host_.events) processing |= e.kind == HostEvent::Status && e.text == "Processing...";
  EXPECT_TRUE(processing);
  EXPECT_EQ(host_.GaugeValues().back(), 0);
}

TEST_F(InclusionTest, TheGapRuleAloneRecomputesOnlyWhileASequenceIsExcluded) {
  OutputKind = 2;
  host_.Clear();
  EXPECT_FALSE(ApplyInclusion(Without({}), 2, 1));
  EXPECT_EQ(GapExclusionMode(1), 2);
  EXPECT_EQ(IncludeDialogSetChoice, 0);
  EXPECT_EQ(OutputKind, 2);
  EXPECT_TRUE(host_.events.empty());

  ASSERT_TRUE(ApplyInclusion(Without({1}), 2, 0));
  EXPECT_EQ(SiteClass(2), 5);  // the gap of sequence 2 excludes the site
  OutputKind = 2;
  EXPECT_TRUE(ApplyInclusion(Without({1}), 1, 4));
  EXPECT_EQ(GapExclusionMode(1), 1);
  EXPECT_EQ(SiteClass(2), 5);  // sequence 2 is included: the gap is in the analysed rows
  EXPECT_EQ(IncludeDialogSetChoice, 0);  // the inclusion did not change
  EXPECT_EQ(OutputKind, 0);

  // Sequence 1 is still out, so rows 3 to 5 remain and site 2 reads A, C, C: polymorphic, without
  // a gap.
  ASSERT_TRUE(ApplyInclusion(Without({2}), 1, 0));
  EXPECT_EQ(SiteClass(2), 1);  // the gap lies in an excluded sequence
}

TEST_F(InclusionTest, AFailingStepLeavesTheModelAsItWas) {
  ASSERT_TRUE(ApplyInclusion(Without({5}), 1, 2));
  for (RecomputeStep failing : {RecomputeStep::Alignment, RecomputeStep::Names, RecomputeStep::Classes,
                                RecomputeStep::Diversity, RecomputeStep::Commit, RecomputeStep::Codons}) {
    SCOPED_TRACE(static_cast<int>(failing));
    EstimatedThetaInitial = 7;
    const ModelSnapshot before;
    RecomputeStepHook = [failing](RecomputeStep s) {
      if (s == failing) RaiseError(kErrOutOfMemory);
    };
    // The call asks for new flags, rule 2 instead of 1 and choice 1 instead of 2, so a partial
    // commit of any of them shows.
    try {
      (void)ApplyInclusion(Without({1, 3}), 2, 1);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrOutOfMemory);
    }
    EXPECT_TRUE(ModelSnapshot() == before);
    EXPECT_FALSE(host_.Busy());
    RecomputeStepHook = nullptr;
  }
}

TEST_F(InclusionTest, NexusUpdateFollowsTheInclusion) {
  struct Case {
    std::int16_t format;
    std::vector<int> excluded;
    bool before, after;
  };
  for (const Case& c : std::vector<Case>{{kFormatNexus, {2}, true, false},
                                         {kFormatNexus, {}, false, true},
                                         {kFormatFasta, {}, false, false},
                                         {kFormatFasta, {}, true, true}}) {
    DataFileFormat = c.format;
    Array1<bool> flags = SequenceIncluded;
    for (std::int32_t k = 1; k <= FileNumSequences; ++k) flags(k) = true;
    for (int k : c.excluded) flags(k) = false;
    (void)ApplyInclusion(flags, 1, 0);
    MainMenu().SetEnabled("MenuUpdateNEXUS", c.before);
    FollowInclusionForNexusUpdate();
    EXPECT_EQ(MainMenu().Enabled("MenuUpdateNEXUS"), c.after);
  }
}

TEST(IncludePageTest, PageStartAndSetMatch) {
  // A page of 15 rows starts one row before the member, held between 1 and the last full page:
  // member 30 of 40 gives 29, cut to 40 - 14 = 26.
  EXPECT_EQ(PageStartForMember(30, 40), 26);
  EXPECT_EQ(PageStartForMember(12, 40), 11);
  EXPECT_EQ(PageStartForMember(1, 40), 1);
  EXPECT_EQ(PageStartForMember(7, 10), 1);
  Array1<bool> flags(4);
  flags(2) = flags(4) = true;
  // Member order does not count, and member 9, beyond the four sequences, is ignored; a missing or
  // an extra member breaks the match.
  EXPECT_TRUE(SetMatchesFlags(test::MakeSet("p", {4, 2, 9}), flags, 4));
  EXPECT_FALSE(SetMatchesFlags(test::MakeSet("p", {4}), flags, 4));
  EXPECT_FALSE(SetMatchesFlags(test::MakeSet("p", {1, 2, 4}), flags, 4));
}

}  // namespace
}  // namespace velmo
