/*
 * Drives a CodingRegionSession the way its form would: Load fills the fields, Ok takes one typed
 * range, and Cancel or a No to the question about more regions ends the session. Results are read
 * from program-wide state, mainly SiteCodonPosition, the current file's genetic code and the codon
 * labels, and from what the recording host logged. Answers to message boxes are queued beforehand
 * and used in order, so each must be queued before the call that asks. The last tests call the
 * stop codon check and the codon state rebuild directly, without a session.
 */
#include "codon/coding_region_assignment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codon/codon_fixture.hpp"
#include "codon/codon_state_rebuild.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/error.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/windows.hpp"

namespace velmo {
namespace {

using test::LoadWorkingAlignment;
using test::OpenFastaFixture;

// Sites count from 1 and the vector from 0, so element k holds the position of site k + 1.
std::vector<int> Positions() {
  std::vector<int> v;
  for (long s = 1; s <= NumSites; ++s) v.push_back(SiteCodonPosition[s]);
  return v;
}

// Positions 0 everywhere but `first`, `first + 1`, ... which take `values`.
std::vector<int> PositionsWith(long sites, long first, const std::vector<int>& values) {
  // The values must end within `sites`, since the indexing is unchecked: 16 values from site 10
  // just fit 25 sites.
  std::vector<int> v(static_cast<std::size_t>(sites), 0);
  for (std::size_t k = 0; k < values.size(); ++k) v[static_cast<std::size_t>(first - 1) + k] = values[k];
  return v;
}

// Writes from site 1 and never resizes the array, so an alignment with at least this many sites
// must be loaded first.
void SetPositions(const std::vector<int>& positions) {
  for (std::size_t i = 0; i < positions.size(); ++i)
    SiteCodonPosition[static_cast<long>(i) + 1] = static_cast<std::int16_t>(positions[i]);
}

// The defaults, coding with position 1, are also what the session puts in its fields on Load and
// after a range, so expected refills can be written with two arguments.
CodingRegionFields Typed(std::string from, std::string to, bool coding = true, std::int16_t position = 1) {
  return {std::move(from), std::move(to), coding, position};
}

class CodingRegionTest : public ::testing::Test {
 protected:
  // Also called by tests at the start of each table case, so it must bring everything back itself.
  // The file's two entries are zeroed after the fixture is opened, because FileSlot() refers to
  // the open file. The status text is set before Clear, which drops that event from the log while
  // the text stays as the one a rebuild has to restore. `shown` is not emptied here; a test that
  // counts its entries over several cases clears it.
  void SetUp() override {
    ResetProgramState();
    InitGeneticCodeNames();
    InitDefaultSettings();
    OpenFastaFixture("coding.fas");
    FileCodingRegionsDefined[FileSlot()] = 0;
    FileGeneticCode[FileSlot()] = 0;
    host.SetStatusText("Data file opened");
    host.Clear();
    closed = 0;
  }
  void TearDown() override { ResetProgramState(); }

  // A session whose fields and closing are recorded.
  CodingRegionSession Session() {
    // Both callbacks capture the fixture, so the session must not outlive the test.
    return CodingRegionSession([this](const CodingRegionFields& f) { shown.push_back(f); }, [this] { ++closed; });
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : host.Messages()) t.push_back(m.text);
    return t;
  }
  std::vector<std::string> StatusTexts() const {
    std::vector<std::string> t;
    for (const auto& e : host.events)
      if (e.kind == HostEvent::Status) t.push_back(e.text);
    return t;
  }

  RecordingHost host;
  RecordingWindows windows;
  std::vector<CodingRegionFields> shown;
  int closed = 0;
};

const std::string kMore = "The assignation has been successful done.\r\n\r\nDo you want to assign more regions?";
// The site numbers are part of the text, so a match also proves that the codon found was the one
// at 22 to 24.
const std::string kStop22 =
    "The last codon (sites: 22, 23, 24) is an stop codon. Stop codons should be assigned as a noncoding positions."
    "\r\n\r\nDo you want that Velmo assign this stop codon as a noncoding position ?";

// Positions cycle 1, 2, 3 from the typed first position: 10 to 17 from 2 gives 2 3 1 2 3 1 2 3,
// ending in a complete codon at 15 to 17. A noncoding range writes 0 over its own sites only,
// leaving incomplete codons on either side as they are. Leading blanks and zeros in the fields are
// accepted.
TEST_F(CodingRegionTest, OneRangePerOkWithItsFirstPosition) {
  const struct {
    CodingRegionFields typed;
    std::vector<int> before;
    std::vector<int> after;
  } cases[] = {
      {Typed("10", "17", true, 2), {}, PositionsWith(25, 10, {2, 3, 1, 2, 3, 1, 2, 3})},
      {Typed("5", "5", true, 3), {}, PositionsWith(25, 5, {3})},
      {Typed("1", "4", true, 0), {}, PositionsWith(25, 1, {1, 2, 3, 1})},  // no button: position 1
      {Typed(" 3", "0004", false), PositionsWith(25, 1, {1, 2, 3, 1, 2, 3}), PositionsWith(25, 1, {1, 2, 0, 0, 2, 3})},
  };
  for (const auto& c : cases) {
    SetUp();
    if (!c.before.empty()) SetPositions(c.before);
    CodingRegionSession session = Session();
    session.Load();
    // No ends the session within Ok; a Yes would leave it open with the fields refilled for the
    // next range.
    host.QueueAnswer(MsgResult::No);
    session.Ok(c.typed);
    EXPECT_EQ(Positions(), c.after) << c.typed.from << " to " << c.typed.to;
    ASSERT_EQ(Texts(), std::vector<std::string>{kMore});
    EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(host.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(DefaultResult(host.Messages()[0]), MsgResult::No);
    EXPECT_EQ(closed, 1);
    // Something changed: the file gets the standard code and the codon state is rebuilt.
    EXPECT_EQ(FileGeneticCode[FileSlot()], 1);
    EXPECT_EQ(FileCodingRegionsDefined[FileSlot()], 1);
    EXPECT_EQ(SiteCodonLabels.Upper(), 25);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{kProcessingInformationStatus, "Data file opened"}));
    EXPECT_EQ(RegionStart, 1);
    EXPECT_EQ(RegionEnd, 25);
    EXPECT_EQ(AnalysisNumSites, 25);
    EXPECT_EQ(host.unanswered, 0);
  }
}

// Ok compares the new positions with the old ones, so writing equal values does not count as a
// change. The genetic code, the busy state, the status text and the rebuild all depend on that,
// while closing and bringing the main window to the front do not.
TEST_F(CodingRegionTest, SamePositionsAgainChangeNothingAndRebuildNothing) {
  SetPositions(PositionsWith(25, 10, {2, 3, 1, 2, 3, 1, 2, 3}));
  FileCodingRegionsDefined[FileSlot()] = 1;
  CodingRegionSession session = Session();
  session.Load();
  // Load finds this from the positions already present: eight values from site 10 end at 17.
  EXPECT_EQ(session.LastCodingSite(), 17);
  host.QueueAnswer(MsgResult::No);
  session.Ok(Typed("10", "17", true, 2));
  EXPECT_FALSE(session.Changed());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(FileGeneticCode[FileSlot()], 0);  // set only when something changed
  EXPECT_TRUE(StatusTexts().empty());
  for (const auto& e : host.events) EXPECT_NE(e.kind, HostEvent::Busy);
  EXPECT_EQ(SiteCodonLabels.Upper(), -1);  // never built
  EXPECT_EQ(DataViewStale[FileSlot()], 0);
  EXPECT_EQ(std::count(windows.calls.begin(), windows.calls.end(), "BringMainToFront"), 1);
}

// A limit outside 1 to 25 brings back the whole range, while a reversed pair with both limits
// inside is kept as typed. An empty field counts as an invalid range, not as a conversion error,
// which is what a single blank gives in the next test.
TEST_F(CodingRegionTest, RefusedRangesRefillTheFieldsAndAssignNothing) {
  const struct {
    CodingRegionFields typed;
    CodingRegionFields refill;
  } cases[] = {
      {Typed("0", "25"), Typed("1", "25")},
      {Typed("1", "26"), Typed("1", "25")},
      {Typed("", "25"), Typed("1", "25")},
      {Typed("3", ""), Typed("1", "25")},
      {Typed("17", "10", true, 3), Typed("17", "10")},  // both within: the typed range again, position 1
      {Typed("-4", "10"), Typed("1", "25")},
  };
  for (const auto& c : cases) {
    SetUp();
    shown.clear();
    CodingRegionSession session = Session();
    session.Load();
    // Load shows the fields once, so the refill after a refusal is the second entry.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], Typed("1", "25"));
    session.Ok(c.typed);
    ASSERT_EQ(Texts(), std::vector<std::string>{" Invalid Selection "}) << c.typed.from << " to " << c.typed.to;
    EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(host.Messages()[0].title, "Velmo");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], c.refill) << c.typed.from << " to " << c.typed.to;
    EXPECT_EQ(Positions(), std::vector<int>(25, 0));
    EXPECT_EQ(InputRejected, 0);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(FileCodingRegionsDefined[FileSlot()], 1);  // kept as OK leaves it
  }
}

// One session takes all four texts in turn, so an error must leave it open and usable. Unlike a
// refused range, an error does not refill the fields: `shown` stays at the two entries from Load
// and the first range.
TEST_F(CodingRegionTest, APastedTextThatIsNoWholeNumberIsAnErrorAndKeepsEarlierRanges) {
  CodingRegionSession session = Session();
  session.Load();
  host.QueueAnswer(MsgResult::Yes);
  session.Ok(Typed("1", "6"));
  ASSERT_EQ(shown.size(), 2u);
  // The next range is proposed from the site after the last one assigned, 6 + 1, up to the end of
  // the alignment.
  EXPECT_EQ(shown[1], Typed("7", "25"));
  for (const char* pasted : {"1x", "1.5", "1e1", " "}) {
    host.Clear();
    session.Ok(Typed("7", pasted));
    EXPECT_EQ(Texts(), std::vector<std::string>{" Error in Codons Module "}) << pasted;
    EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Exclamation);
  }
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(Positions(), PositionsWith(25, 1, {1, 2, 3, 1, 2, 3}));
}

TEST_F(CodingRegionTest, TwoRangesThenTheStopCodonOffer) {
  CodingRegionSession session = Session();
  session.Load();
  host.QueueAnswer(MsgResult::Yes);
  session.Ok(Typed("10", "17", true, 2));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], Typed("18", "25"));
  // 18 to 25 from position 3 leaves site 25 a lone position 1 after the codon TAA at 22 to 24.
  host.QueueAnswer(MsgResult::No);
  // The stop codon question comes after the one about more regions, so its Yes is queued second.
  // It clears sites 22 to 24 and also the lone position at 25, which would otherwise remain as a
  // partial codon behind a noncoding stretch.
  host.QueueAnswer(MsgResult::Yes);
  session.Ok(Typed("18", "25", true, 3));
  ASSERT_EQ(Texts(), (std::vector<std::string>{kMore, kMore, kStop22}));
  const MessageRequest stop = host.Messages()[2];
  EXPECT_EQ(stop.icon, MsgIcon::Question);
  EXPECT_EQ(stop.buttons, MsgButtons::YesNo);
  EXPECT_EQ(DefaultResult(stop), MsgResult::Yes);
  EXPECT_EQ(Positions(), PositionsWith(25, 10, {2, 3, 1, 2, 3, 1, 2, 3, 3, 1, 2, 3, 0, 0, 0, 0}));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(FileGeneticCode[FileSlot()], 1);
  EXPECT_EQ(CodonSiteClass.Upper(), 25);
  EXPECT_EQ(CodonSiteClass[22], 0);
  EXPECT_EQ(SiteCodonLabels[22].str(), "4n");
  EXPECT_EQ(host.unanswered, 0);
}

TEST_F(CodingRegionTest, CancelKeepsAssignedRangesAndStillRunsTheStopCheck) {
  CodingRegionSession session = Session();
  session.Load();
  host.QueueAnswer(MsgResult::Yes);
  session.Ok(Typed("19", "24"));  // 1 2 3 1 2 3: the last codon, 22 to 24, is TAA
  // Cancel does not ask about more regions, so this single No goes to the stop codon question and
  // the codon stays coding.
  host.QueueAnswer(MsgResult::No);
  session.Cancel();
  EXPECT_EQ(Texts().back(), kStop22);
  EXPECT_EQ(Positions(), PositionsWith(25, 19, {1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(RegionStart, 1);
  EXPECT_EQ(RegionEnd, 25);
  // The range OK assigned changed the positions: the codon state is rebuilt on Cancel too.
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{kProcessingInformationStatus, "Data file opened"}));
  EXPECT_EQ(FileCodingRegionsDefined[FileSlot()], 1);
}

TEST_F(CodingRegionTest, StopOfferFindsTheLastCompleteCodon) {
  // The first sequence reads TTT, then `codon` at sites 4 to 6, then CG.
  const struct {
    std::vector<int> positions;
    // The last coding site, L in the case notes, is passed in and must agree with `positions`.
    // With L = 7 the lone position 1 at site 7 is skipped, the codon is read at 4 to 6, and a Yes
    // clears 4 to 7.
    std::int32_t last;
    std::int16_t code;
    const char* codon;
    bool asks;
    std::vector<int> after_yes;
  } cases[] = {
      {{1, 2, 3, 1, 2, 3, 0, 0}, 6, 1, "TAA", true, {1, 2, 3, 0, 0, 0, 0, 0}},  // ends at L
      {{1, 2, 3, 1, 2, 3, 1, 0}, 7, 1, "TAA", true, {1, 2, 3, 0, 0, 0, 0, 0}},  // L - 3 .. L - 1
      {{1, 2, 3, 1, 2, 3, 1, 2}, 8, 1, "TAA", true, {1, 2, 3, 0, 0, 0, 0, 0}},  // L - 4 .. L - 2
      {{1, 2, 3, 1, 2, 3, 0, 0}, 6, 0, "TGA", true, {1, 2, 3, 0, 0, 0, 0, 0}},  // never set: code 1
      {{1, 2, 3, 1, 2, 3, 0, 0}, 6, 2, "TGA", false, {}},                       // Trp under code 2
      {{1, 2, 3, 1, 2, 3, 0, 0}, 6, 2, "AGA", true, {1, 2, 3, 0, 0, 0, 0, 0}},  // a stop under code 2
      {{1, 2, 3, 1, 2, 3, 0, 0}, 6, 1, "TAC", false, {}},
      {{1, 2, 3, 1, 2, 3, 0, 0}, 6, 1, "T-A", false, {}},                       // a gap asks nothing
      {{1, 2, 3, 1, 2, 3, 0, 0}, 6, 1, "TA?", false, {}},                       // missing data
      {{1, 2, 3, 2, 1, 3, 0, 0}, 6, 1, "TAA", false, {}},                       // not 1, 2, 3
      {{0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, "TAA", false, {}},                       // no coding site
      {{0, 0, 0, 0, 0, 0, 0, 1}, 8, 1, "TAA", false, {}},                       // a lone position 1
      {{0, 0, 0, 0, 0, 0, 2, 3}, 8, 1, "TAA", false, {}},                       // 2 3 without a 1
      {{0, 1, 3, 0, 0, 0, 0, 0}, 3, 1, "TAA", false, {}},                       // too close to site 1
  };
  int k = 0;
  for (const auto& c : cases) {
    // Cases that ask nothing run twice with the same expected outcome, since no answer is queued
    // for them.
    for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
      // The second sequence keeps TAA at sites 4 to 6 in every case, so the cases that stay silent
      // for TAC or a gap also show that only the sequence given by index, here 0, is read.
      LoadWorkingAlignment({std::string("TTT") + c.codon + "CG", "TTTTAACG"});
      SetPositions(c.positions);
      FileGeneticCode[FileSlot()] = c.code;
      // Makes a code other than the file's current, so the check has to switch to the file's own.
      // TGA then tells them apart: W under code 2, a stop under code 1, which also stands in for
      // 0.
      SetGeneticCode(5);
      host.Clear();
      if (c.asks) host.QueueAnswer(answer);
      const bool changed = OfferStopCodonAsNoncoding(0, c.last);
      EXPECT_EQ(host.Messages().size(), c.asks ? 1u : 0u) << "case " << k;
      const bool yes = c.asks && answer == MsgResult::Yes;
      EXPECT_EQ(changed, yes) << "case " << k;
      EXPECT_EQ(Positions(), yes ? c.after_yes : c.positions) << "case " << k;
      // The check leaves the file's code current.
      EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TGA")], c.code == 2 ? 'W' : '*') << "case " << k;
    }
    ++k;
  }
}

TEST_F(CodingRegionTest, RebuildRestoresBusyAndStatusWhenItFails) {
  // Positions sized below the number of sites: the walk fails with a subscript error.
  SiteCodonPosition.ReDim(3);
  FileCodingRegionsDefined[FileSlot()] = 1;
  EXPECT_THROW(RebuildCodonLabelsAndClasses(), RuntimeError);
  // The error reaches the caller, yet the busy state and the status text from SetUp must be back
  // by then. Restoring them only at the normal end of the rebuild would leave the program busy
  // after a failure.
  EXPECT_FALSE(host.Busy());
  EXPECT_EQ(host.StatusText(), "Data file opened");
}

}  // namespace
}  // namespace velmo
