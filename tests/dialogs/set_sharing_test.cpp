// Every analysis of the single-set and two-set roads reads the analysed sets without copying
// their cells: a set of all included sequences keeps sharing the alignment's cells, site classes
// and site values through the run, and no matrix or per-site array un-shares on the way.
#include <string>
#include <vector>

#include "codon/codon_site_classes.hpp"
#include "data/analysed_sets.hpp"
#include "dialogs/two_set_run.hpp"
#include "dialogs_fixture.hpp"
#include "platform/array.hpp"

namespace velmo {
namespace {

using test::AppendSet;

// Eight coding sequences of 150 sites, polymorphic at a site in ten with two or three
// nucleotides, a gap and a missing cell among them, and fixed differences between the first four
// and the last four.
std::vector<std::string> Alignment() {
  const std::string codons = "ATGGCTAAACTGGAATTTCGTGGCCAGACC";
  std::string base;
  while (base.size() < 150) base += codons;
  base.resize(150);
  std::vector<std::string> rows(8, base);
  for (std::size_t s = 4; s < 150; s += 10)
    for (std::size_t q = 0; q < 8; ++q) {
      if ((q + s / 10) % 3 == 0) rows[q][s] = rows[q][s] == 'A' ? 'G' : 'A';
      if (s % 20 == 4 && q >= 4) rows[q][s] = 'T';
    }
  rows[2][61] = '-';
  rows[5][93] = '?';
  return rows;
}

class SetSharingTest : public test::DialogsTest {
 protected:
  static void OpenCoding(std::int16_t code) {
    Open(Alignment(), code);
    for (long s = 1; s <= NumSites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
    FileCodingRegionsDefined[FileSlot()] = 1;
    FileGeneticCode[FileSlot()] = 1;
    RefreshCodonSiteClasses(0);
    AppendSet("one", {1, 2, 3});
    AppendSet("two", {4, 5, 6, 7, 8});
    AppendSet("outgroup", {8});
  }
};

TEST_F(SetSharingTest, SingleSetAnalysesReadTheAlignmentsCells) {
  for (std::int16_t code : {1, 2, 4, 5, 7, 8, 11, 15, 24}) {
    OpenCoding(code);
    host_.Clear();
    const long before = SiteMatrixCellCopies(), arrays_before = SharedArrayCopies();
    SingleSetOk(Choice("1", "150"));
    EXPECT_EQ(SiteMatrixCellCopies() - before, 0) << "code " << code;
    // The set's site classes and values stay those of the working alignment, not copies.
    EXPECT_EQ(SharedArrayCopies() - arrays_before, 0) << "code " << code;
    EXPECT_TRUE(SiteClassSet1.SharesElementsWith(SiteClass)) << "code " << code;
    EXPECT_TRUE(SiteDiversitySet1.SharesElementsWith(SiteDiversity)) << "code " << code;
    EXPECT_EQ(AnalysisFailed, 0) << "code " << code;
    EXPECT_TRUE(Set1Matrix.SharesCellsWith(SequenceMatrix)) << "code " << code;
    EXPECT_EQ(Set1SequenceCount, 8) << "code " << code;
  }
}

TEST_F(SetSharingTest, TwoSetAnalysesReadTheirSetsWithoutCopies) {
  for (std::int16_t code : {1003, 1006, 1009, 1012, 1014, 1016, 1017, 1018}) {
    OpenCoding(code);
    host_.Clear();
    TwoSetDialogChoice c;
    c.Set1 = 0;
    c.Set2 = code == 1012 || code == 1018 ? 2 : 1;
    c.From1 = "1";
    c.To1 = "150";
    c.From2 = '1';  // the second locus of HKA
    c.To2 = "75";
    c.WindowLength = "30";
    c.StepSize = "15";
    const long before = SiteMatrixCellCopies(), arrays_before = SharedArrayCopies();
    TwoSetOk(c);
    EXPECT_EQ(SiteMatrixCellCopies() - before, 0) << "code " << code;
    EXPECT_EQ(SharedArrayCopies() - arrays_before, 0) << "code " << code;
    EXPECT_EQ(AnalysisFailed, 0) << "code " << code << " " << testing::PrintToString(MessageTexts());
    EXPECT_EQ(Set1SequenceCount, 3) << "code " << code;
    EXPECT_EQ(Set2SequenceCount, c.Set2 == 2 ? 1 : 5) << "code " << code;
  }
}

}  // namespace
}  // namespace velmo
