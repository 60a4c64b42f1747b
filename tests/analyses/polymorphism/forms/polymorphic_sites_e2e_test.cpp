// Polymorphic Sites end to end through the main window (offscreen): the menu item, the single-set
// options dialog and the report, compared byte for byte with golden files in
// tests/data/analyses/polymorphism/golden/ (VELMO_UPDATE_GOLDEN=1 rewrites them); the coding block,
// a one-sequence set, a set with every member excluded, the listing cap and the session log.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class PolymorphicSitesEndToEndTest : public test::EndToEndTest {
 protected:
  PolymorphicSitesEndToEndTest() : EndToEndTest("analyses/polymorphism") {}
  // The header's file line depends on where the checkout lies and is masked.
  void WriteFasta(const std::string& path, const std::vector<std::string>& rows) const {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < rows.size(); ++i) out << ">s" << i + 1 << "\n" << rows[i] << "\n";
  }
  static std::string OpenPath(const std::string& path) { return "file " + path + "\nmenu leer\nclick Form1.Command1\n"; }
  std::string RunPolisite(const std::string& open, const std::string& extra = "") {
    const auto r = Run(open + "menu MenuPolisite\n"
                              "expect-caption Form9 \"Polymorphic Sites. Options\"\n" +
                       extra + "click Form9.Command2\nsave-text Form5.Text1 " + Path("out.txt") + "\n");
    EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
    return ReadWholeFile(Path("out.txt"));
  }
};

TEST_F(PolymorphicSitesEndToEndTest, WorkedExampleAndCodingBlock) {
  const auto r = Run("file " + Path("session.out") + "\n"
                     "answer OK\n"
                     "menu MenuSendAllOutput\n"
                     "expect-message All Output (except graphs) will be saved on file: \n" +
                     Open("sites/worked.fas") +
                     "menu MenuPolisite\n"
                     "expect-caption Form9 \"Polymorphic Sites. Options\"\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("worked.txt") + "\n"
                     "expect-enabled salvar 1\n"
                     "expect-enabled printout 1\n"
                     "expect-caption zuvodadu.Panel3D2 \"Polymorphic Sites\"\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("worked.txt"), "polisite_worked.txt");
  const std::string text = ReadWholeFile(Path("worked.txt"));
  const std::string log = ReadWholeFile(Path("session.out"));
  EXPECT_NE(log.find(" Protein Coding Region assignation:  No"), std::string::npos);
  EXPECT_EQ(log.find(" Protein Coding Region assignation:  No"), log.rfind(" Protein Coding Region assignation:  No"));
  EXPECT_EQ(text.substr(text.size() - 43), "\r\n\r\n Protein Coding Region assignation:  No");

  EXPECT_EQ(RunPolisite(Open("sites/coding.nex")).empty(), false);
  ExpectReportGolden(Path("out.txt"), "polisite_coding.txt");
}

TEST_F(PolymorphicSitesEndToEndTest, TinyAndEmptySetsRun) {
  const std::string nex =
      "#NEXUS\nBEGIN DATA;\n DIMENSIONS NTAX=3 NCHAR=6;\n FORMAT DATATYPE=DNA MISSING=? GAP=-;\nMATRIX\n"
      "a ACGTAC\nb ACGTAA\nc ACGTTA\n;\nEND;\nBEGIN SETS;\n TAXSET one = 1;\n TAXSET two = 2-3;\nEND;\n";
  std::ofstream(Path("sets.nex"), std::ios::binary) << nex;
  const std::string one = RunPolisite(OpenPath(Path("sets.nex")), "set Form9.Combo1 1\n");
  EXPECT_NE(one.find("   Invariable (monomorphic) sites: 6"), std::string::npos) << one;
  // Both members of the second set excluded: the set has no sequence and is refused at the
  // dialog with the minimum-sequences message; the dialog stays and runs on the whole data.
  const auto r = Run(OpenPath(Path("sets.nex")) +
                     "menu MenuIncluirSeqs\n"
                     "set Include_seqs.check3d1(3) 0\n"
                     "set Include_seqs.check3d1(2) 0\n"
                     "click Include_seqs.Command2\n"
                     "menu MenuPolisite\n"
                     "set Form9.Combo1 2\n"
                     "answer OK\nclick Form9.Command2\n"
                     "expect-message \"Invalid Selection !\\r\\n\\r\\nAt least 1 sequence is needed for the present "
                     "analysis\"\n"
                     "expect-enabled salvar 0\n"
                     "set Form9.Combo1 0\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("none.txt") + "\n");
  EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  const std::string none = ReadWholeFile(Path("none.txt"));
  EXPECT_NE(none.find("   Invariable (monomorphic) sites: 6"), std::string::npos) << none;
}

TEST_F(PolymorphicSitesEndToEndTest, PositionListsUpToOneThousandVariableSites) {
  for (int variable : {1000, 1001}) {
    std::vector<std::string> rows(2, std::string(1200, 'A'));
    for (int s = 0; s < variable; ++s) rows[0][static_cast<std::size_t>(s)] = 'C';
    WriteFasta(Path("v.fas"), rows);
    const std::string text = RunPolisite(OpenPath(Path("v.fas")));
    EXPECT_EQ(text.find("Site positions") != std::string::npos, variable == 1000) << variable;
    EXPECT_NE(text.find("(two variants): " + std::to_string(variable)), std::string::npos);
  }
}

}  // namespace
}  // namespace velmo
