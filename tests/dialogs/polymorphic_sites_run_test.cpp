// The Polymorphic Sites run without the windows: no minimum sample, and a failure of the coding
// block ends the run with its message and nothing published.
#include "codon/codon_site_classes.hpp"
#include "dialogs_fixture.hpp"

namespace velmo {
namespace {

class PolymorphicSitesRunTest : public test::DialogsTest {};

TEST_F(PolymorphicSitesRunTest, OneSequenceRunsAndPublishes) {
  Open({"ACGTAC"}, 1);
  SingleSetOk(Choice("1", "6"));
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(OutputKind, 1);
  EXPECT_NE(result_output().Text().find("   Invariable (monomorphic) sites: 6"), std::string::npos);
  EXPECT_FALSE(host_.Busy());
  EXPECT_EQ(dialog, std::vector<std::string>{"unload"});
}

TEST_F(PolymorphicSitesRunTest, AFailingCodingBlockFailsTheRun) {
  Open({"GCTGCT", "GCCGCT"}, 1);
  for (long s = 1; s <= NumSites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
  FileCodingRegionsDefined[FileSlot()] = 1;
  FileGeneticCode[FileSlot()] = 1;
  RefreshCodonSiteClasses(0);
  CodonSiteClass.ReDim(3);  // too short for the region: the codon pass fails
  result_output().SetText("earlier output");
  SingleSetOk(Choice("1", "6"));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error computing Polymorphic Sites"});
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(result_output().Text(), "");
  EXPECT_EQ(OutputKind, 0);
  EXPECT_FALSE(host_.Busy());
}

}  // namespace
}  // namespace velmo
