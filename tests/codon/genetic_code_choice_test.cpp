/*
 * Checks the choice of a genetic code for the open data file, from the list and the table texts to
 * previewing, cancelling and accepting. A preview changes the translation of codons at once but
 * leaves the file's stored code alone; restoring brings the translation back from that stored
 * code. Accepting stores the selection and, where it differs from the stored value, rebuilds the
 * codon data and installs the default preference table. Whether a rebuild took place is read from
 * the status texts recorded by the host, so a case has to start with an empty event list.
 */
#include "codon/genetic_code_choice.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codon/codon_fixture.hpp"
#include "codon/codon_state_rebuild.hpp"
#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/windows.hpp"

namespace velmo {
namespace {

class GeneticCodeChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InitGeneticCodeNames();
    InitDefaultSettings();
    test::OpenFastaFixture("coding.fas");
    DataFileShortName = "/data/files/coding.fas";
    // Marks the 24 sites as coding from the first one on: site 4 gives (4 - 1) % 3 + 1 = 1, the
    // start of a new codon.
    for (long s = 1; s <= 24; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
    FileCodingRegionsDefined[FileSlot()] = 1;
    FileGeneticCode[FileSlot()] = 0;
    // A table that is not the default one, so comparing pointers later tells whether a rebuild
    // replaced it.
    other_table = std::make_shared<CodPrefUnPref>();
    other_table->sName("Drosophila");
    CurrentCodonPreferenceTable = other_table;
    // Ready is the text a rebuild must put back. Clearing afterwards empties the event list but
    // leaves the text itself.
    host.SetStatusText("Ready");
    host.Clear();
    closed = 0;
  }
  void TearDown() override { ResetProgramState(); }
  [[nodiscard]] bool Rebuilt() const {
    for (const auto& e : host.events)
      if (e.kind == HostEvent::Status && e.text == kProcessingInformationStatus) return true;
    return false;
  }

  RecordingHost host;
  RecordingWindows windows;
  std::shared_ptr<CodPrefUnPref> other_table;
  int closed = 0;
};

TEST_F(GeneticCodeChoiceTest, ListCaptionAndFirstSelection) {
  EXPECT_EQ(GeneticCodeChoiceNames(),
            (std::vector<std::string>{"Nuclear Universal", "mtDNA Mammals", "mtDNA Drosophila", "mtDNA Yeast",
                                      "mtDNA Mold-Protozoan", "mtDNA Echinoderm", "mtDNA Flatworm", "Nuclear Ciliate",
                                      "Nuclear Candida (Table 12)", "mtDNA Ascidian"}));
  EXPECT_EQ(GeneticCodeDialogCaption("coding.fas"), "Genetic Code for: coding.fas");
  // Codes 1 to 10 select themselves; an unset 0 and values outside the list fall back to entry 1.
  const struct {
    std::int16_t file_code, selected;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {10, 10}, {11, 1}, {-1, 1}, {32767, 1}};
  for (const auto& c : cases) {
    FileGeneticCode[FileSlot()] = c.file_code;
    EXPECT_EQ(InitialGeneticCodeChoice(), c.selected) << c.file_code;
  }
}

TEST_F(GeneticCodeChoiceTest, TableCellsOfEightCharacters) {
  SetGeneticCode(1);
  // The row is 4 * (first - 1) + third - 1 and the column is second - 1, with bases in the order
  // U, C, A, G: AUG is (3, 1, 4), so row 11, column 0.
  const GeneticCodeTable table = GeneticCodeTableTexts();
  EXPECT_EQ(table[0], (std::array<std::string, 4>{"UUU Phe ", "UCU Ser ", "UAU Tyr ", "UGU Cys "}));
  EXPECT_EQ(table[2], (std::array<std::string, 4>{"UUA Leu ", "UCA Ser ", "UAA Stop", "UGA Stop"}));
  EXPECT_EQ(table[11][3], "AGG Arg ");
  EXPECT_EQ(table[15][0], "GUG Val ");
  EXPECT_EQ(GeneticCodeCellText(3, 1, 4), "AUG Met ");
  for (std::int16_t code = 1; code <= 10; ++code) {
    SetGeneticCode(code);
    for (const auto& row : GeneticCodeTableTexts())
      for (const auto& cell : row) EXPECT_EQ(cell.size(), 8u) << cell;
  }
  const struct {
    std::int16_t code;
    int f, s, t;
    const char* text;
  } cells[] = {{7, 1, 3, 3, "UAA Tyr "}, {1, 1, 3, 3, "UAA Stop"}, {2, 1, 4, 3, "UGA Trp "}, {1, 1, 4, 3, "UGA Stop"},
               {2, 3, 4, 3, "AGA Stop"}, {9, 2, 1, 4, "CUG Ser "}};
  for (const auto& c : cells) {
    SetGeneticCode(c.code);
    EXPECT_EQ(GeneticCodeCellText(c.f, c.s, c.t), c.text) << c.code;
  }
}

TEST_F(GeneticCodeChoiceTest, PreviewThenCancelLeavesTheFileCode) {
  FileGeneticCode[FileSlot()] = 1;
  // The first argument counts entries from 0 and the result from 1: entry 1 selects code 2, where
  // TGA reads as Trp. Entries -1 and 10 lie outside the ten and return the selection passed in.
  EXPECT_EQ(PreviewGeneticCode(1, 1), 2);
  EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TGA")], 'W');
  EXPECT_EQ(PreviewGeneticCode(-1, 2), 2);  // no entry selected: the selection stays
  EXPECT_EQ(PreviewGeneticCode(10, 2), 2);
  EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TGA")], 'W');
  RestoreFileGeneticCode();
  EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TGA")], '*');
  EXPECT_EQ(FileGeneticCode[FileSlot()], 1);
  EXPECT_EQ(CurrentCodonPreferenceTable, other_table);
  EXPECT_TRUE(host.events.empty());
}

TEST_F(GeneticCodeChoiceTest, OkStoresTheCodeAndRebuildsOnlyOnAChange) {
  const struct {
    std::int16_t file_code, selected;
    bool changed;
  } cases[] = {
      {0, 1, true},    // never set: storing 1 counts as a change
      {1, 1, false},   // no change: the table in use stays, nothing is rebuilt
      {1, 2, true},
      {11, 1, true},
  };
  for (const auto& c : cases) {
    // Runs the fixture setup again so that each case starts with a zero callback count, no events
    // and the marker table in place.
    SetUp();
    FileGeneticCode[FileSlot()] = c.file_code;
    AnalysisCode = 8;
    (void)PreviewGeneticCode(c.selected - 1, 1);
    const bool changed = AcceptGeneticCode(c.selected, [this] { ++closed; });
    EXPECT_EQ(changed, c.changed) << c.file_code << " -> " << c.selected;
    EXPECT_EQ(FileGeneticCode[FileSlot()], c.selected);
    EXPECT_EQ(AnalysisCode, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(windows.calls.front(), "BringMainToFront");
    EXPECT_EQ(Rebuilt(), c.changed);
    EXPECT_EQ(CurrentCodonPreferenceTable == other_table, !c.changed);
    if (c.changed) { EXPECT_EQ(CurrentCodonPreferenceTable, CodonPreferenceTables->defaultTable()); }
    // The labels are dimensioned by the rebuild: upper bound 25 afterwards, -1 while they have not
    // been built.
    EXPECT_EQ(SiteCodonLabels.Upper(), c.changed ? 25 : -1);
    EXPECT_EQ(host.StatusText(), "Ready");
    EXPECT_FALSE(host.Busy());
    EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TGA")], c.selected == 2 ? 'W' : '*');
  }
}

TEST_F(GeneticCodeChoiceTest, AChangeRebuildsLabelsAndClassesUnderTheNewCode) {
  // TGA / TGG: a stop against Trp under code 1, both Trp under code 2.
  test::LoadWorkingAlignment({"TGA", "TGG"});
  test::SetCodingPositions({1, 2, 3});
  // The file's code is still 0 here, so storing 1 counts as a change and the labels are built; no
  // callback is passed.
  ASSERT_TRUE(AcceptGeneticCode(1, nullptr));
  EXPECT_EQ(SiteCodonLabels[1].str(), "1*");
  EXPECT_EQ(CodonSiteClass[3], 1);
  ASSERT_TRUE(AcceptGeneticCode(2, nullptr));
  EXPECT_EQ(SiteCodonLabels[1].str(), "1T");
  EXPECT_EQ(CodonSiteClass[3], 2);
  std::vector<std::string> statuses;
  for (const auto& e : host.events)
    if (e.kind == HostEvent::Status) statuses.push_back(e.text);
  EXPECT_EQ(statuses, (std::vector<std::string>{kProcessingInformationStatus, "Ready", kProcessingInformationStatus,
                                                "Ready"}));
}

}  // namespace
}  // namespace velmo
