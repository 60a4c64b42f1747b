// The multi-domain overview end to end (offscreen), reached with `invoke` since its menu item is
// never shown: the three peer files joined by the concatenation (one character set each), a file
// without character sets, and domains.nex with the domain shapes the overview treats apart.
// Goldens in tests/data/multidomain/golden/.
//
// domains.nex: 8 sequences x 24 sites, a codon at 13-15, region 1 to 15 in these tests. Domains:
// ten_to_19 (10-19, so "10-15"), one_two_five (1 2 5, so "1..5"), outside (20-24, no row), gapped
// (6-7, a gap and a missing base: NetSites 0), coding (13-15), empty (no site: no row),
// monomorphic (3-4: no polymorphism) and three_variants (8-9, site 8 with A, C and G).
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <sstream>

#include "data/data_model.hpp"
#include "platform/format.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/main_window.hpp"
#include "shell/forms/output_forms.hpp"
#include "support/end_to_end.hpp"
#include "support/peer_values.hpp"

namespace velmo {
namespace {

class MultiDomainEndToEndTest : public test::EndToEndTest {
 protected:
  MultiDomainEndToEndTest() : EndToEndTest("multidomain") {}

  // The overview over the region, with the grid and the text saved.
  std::string Overview(const std::string& from, const std::string& to, const std::string& name) const {
    std::string s = "invoke MenuMultiBlock\n"
                    "expect-caption Form9 \"Multiblock Analysis. Provisional. Options\"\n";
    if (!from.empty()) s += "set Form9.Text1 " + from + "\nset Form9.Text2 " + to + "\n";
    return s + "click Form9.Command2\n"
               "save-grid Form10.Grid1 " + Path(name + ".tsv") + "\n"
               "save-text Form5.Text1 " + Path(name + ".txt") + "\n";
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  static std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) out.push_back(cell);
    return out;
  }
  std::vector<std::string> DomainNames() const {
    std::vector<std::string> names;
    for (long d = 1; d <= DomainSets.Upper(); ++d) names.push_back(DomainSets(d).Name);
    return names;
  }
};

TEST_F(MultiDomainEndToEndTest, JoinedPeerFilesOneRowPerFile) {
  Start();
  // A main window wide enough for the grid window.
  ui::MainWindowWidget()->setGeometry(0, 0, 1920, 1080);
  QApplication::processEvents();
  // The file the concatenation test writes from p1_001.fas, p1_002.fas and p1_003.fas.
  test::NoteGoldenRead(Fixture("golden/concatenated_out.nex"));
  std::filesystem::copy_file(Fixture("golden/concatenated_out.nex"), Path("out.nex"));
  const auto r = Continue("file " + Path("out.nex") + "\nmenu leer\nclick Form1.Command1\n" + Overview("", "", "joined") +
                              "check-text Form10\n" +
                              "expect-enabled salvar 1\n"
                              "file " + Path("joined.out") + "\nmenu salvar\n",
                          "joined.log");
  ASSERT_SCRIPT_OK(r);
  ExpectGolden(Path("joined.tsv"), "joined_grid.tsv");
  ExpectReportGolden(Path("joined.txt"), "joined_text.txt");
  ExpectGolden(Path("joined.out"), "joined_saved.out",
               {test::DataFileLineMask(), test::LiteralMask(Path("joined.out"), "<out>")});
  const auto lines = Lines(ReadWholeFile(Path("joined.tsv")));
  ASSERT_GE(lines.size(), 5u);
  const char* names[] = {"p1_001.fas", "p1_002.fas", "p1_003.fas", "Total_included"};
  const char* regions[] = {"1-400", "401-800", "801-1200", "1-1200"};
  for (int i = 0; i < 4; ++i) {
    const auto cells = Cells(lines[static_cast<std::size_t>(i + 1)]);
    ASSERT_EQ(cells.size(), 29u);
    EXPECT_EQ(cells[2].substr(0, cells[2].find(' ')), names[i]);
    EXPECT_EQ(cells[3].substr(cells[3].find_first_not_of(' ')), regions[i]);
  }
  EXPECT_EQ(DomainNames(), (std::vector<std::string>{"p1_001.fas", "p1_002.fas", "p1_003.fas"}));
  // Each file's row against an independent library's values for that file, to the decimals shown
  // (no gaps, two variants at every segregating site: Eta = S).
  const auto peer = test::ReadPeerValues();
  ASSERT_GE(peer.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto cells = Cells(lines[i + 1]);
    const test::PeerRow& p = peer[i];
    ASSERT_EQ(p.file, names[i]);
    EXPECT_EQ(cells[7], std::to_string(p.Whole("S"))) << p.file;
    EXPECT_EQ(cells[8], std::to_string(p.Whole("Eta"))) << p.file;
    EXPECT_EQ(cells[9], std::to_string(p.Whole("K"))) << p.file;
    EXPECT_EQ(cells[10], Format(p.Number("Hd"), "0.000")) << p.file;
    EXPECT_EQ(cells[15], Format(p.Number("k"), "0.0000")) << p.file;
    EXPECT_EQ(cells[16], Format(p.Number("thetaW"), "0.0000")) << p.file;
    EXPECT_EQ(cells[19], Format(p.Number("D"), "0.0000")) << p.file;
    EXPECT_EQ(cells[21], Format(p.Number("FuLiDstar"), "0.0000")) << p.file;
    EXPECT_EQ(cells[23], Format(p.Number("FuLiFstar"), "0.0000")) << p.file;
  }
  // The window: 14450 twips wide, 6700 high with a grid of 5390, three fixed columns, no Graph.
  Form10& w = ui::The<Form10>();
  // Sizes in whole pixels: within one pixel (15 twips) of the twips asked for.
  EXPECT_NEAR(w.Width(), 14450, 15);
  EXPECT_NEAR(w.Height(), 6700, 15);
  EXPECT_NEAR(w.Grid1.Height(), 5390, 15);
  EXPECT_EQ(w.Grid1.FixedCols(), 3);
  EXPECT_EQ(w.Grid1.Cols(), 29);
  EXPECT_FALSE(w.Command3.Visible());
  // The dialog's help topic says what the columns hold.
  const ui::HelpTopicText* topic = ui::FindHelpTopic(10033);
  ASSERT_NE(topic, nullptr);
  for (const char* word : {"Total_included", "n.a.", "n.d.", "G+C", "Total"}) EXPECT_NE(topic->body.find(word), std::string::npos) << word;
}

TEST_F(MultiDomainEndToEndTest, FileWithoutCharacterSetsGetsTotalOnce) {
  Start();
  auto r = Continue("file " + std::string(VELMO_TEST_DATA_DIR) + "/peer/p1_001.fas\nmenu leer\nclick Form1.Command1\n" +
                        Overview("", "", "total"),
                    "total.log");
  ASSERT_SCRIPT_OK(r);
  EXPECT_EQ(DomainNames(), std::vector<std::string>{"Total"});
  const auto first = Lines(ReadWholeFile(Path("total.tsv")));
  r = Continue(Overview("", "", "again"), "again.log");
  ASSERT_SCRIPT_OK(r);
  EXPECT_EQ(DomainNames(), std::vector<std::string>{"Total"});
  const auto lines = Lines(ReadWholeFile(Path("again.tsv")));
  EXPECT_EQ(lines, first);
  ASSERT_GE(lines.size(), 3u);
  const auto cells = Cells(lines[1]);
  EXPECT_EQ(cells[2], "Total          ");
  EXPECT_EQ(cells[3], "1-400");  // the grid shows a padded number range without its blanks
  EXPECT_EQ(Cells(lines[2])[0], "");
}

TEST_F(MultiDomainEndToEndTest, DomainShapesOverARegion) {
  Start();
  const auto r = Continue(Open("domains.nex") + Overview("1", "15", "domains"), "domains.log");
  ASSERT_SCRIPT_OK(r);
  ExpectGolden(Path("domains.tsv"), "domains_grid.tsv");
  ExpectReportGolden(Path("domains.txt"), "domains_text.txt");
  const auto lines = Lines(ReadWholeFile(Path("domains.tsv")));
  // Rows follow each other without the domains that have no site in the region.
  std::vector<std::string> domains, regions;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto cells = Cells(lines[i]);
    if (cells.empty() || cells[0].empty()) break;
    domains.push_back(cells[2].substr(0, cells[2].find(' ')));
    regions.push_back(cells[3].substr(cells[3].find_first_not_of(' ')));
  }
  EXPECT_EQ(domains, (std::vector<std::string>{"ten_to_19", "one_two_five", "gapped", "coding", "monomorphic",
                                               "three_variants", "Total_included"}));
  EXPECT_EQ(regions, (std::vector<std::string>{"10-15", "1..5", "6-7", "13-15", "3-4", "8-9", "1-15"}));
  const auto gapped = Cells(lines[3]), mono = Cells(lines[5]);
  EXPECT_EQ(gapped[6], "0");
  EXPECT_EQ(gapped[12], "0.00000");
  const std::vector<std::string> none = {"   n.a.", "0.0000", "  n.a.", "  n.d.", "  n.d.", "   n.d.", "n.d.",
                                         "   n.d.", "n.d.",   "   n.d.", "n.d.", "    n.a."};
  EXPECT_EQ(std::vector<std::string>(mono.begin() + 14, mono.begin() + 26), none);
  // The empty set is still defined; only the temporary union went.
  EXPECT_EQ(DomainNames(), (std::vector<std::string>{"ten_to_19", "one_two_five", "outside", "gapped", "coding",
                                                     "empty", "monomorphic", "three_variants"}));
}

TEST_F(MultiDomainEndToEndTest, OneSequenceFailsWithBothMessages) {
  Start();
  const auto r = Continue(Open("domains.nex") +
                          "invoke MenuMultiBlock\n"
                          "set Form9.Combo1 1\n"
                          "answer OK\nanswer OK\nclick Form9.Command2\n"
                          "expect-message \"Error computing OVE in Domains.\"\n"
                          "expect-enabled salvar 0\n",
                          "one.log");
  ASSERT_SCRIPT_OK(r);
  const std::string log = ReadWholeFile(Path("one.log"));
  const auto hd = log.find("Error computing the Haplotype Diversity in Domains");
  ASSERT_NE(hd, std::string::npos) << log;
  EXPECT_GT(log.find("Error computing OVE in Domains."), hd);
  EXPECT_EQ(DomainNames().back(), "three_variants");
  EXPECT_FALSE(ui::IsLoaded<Form10>() && ui::The<Form10>().Visible());
}

TEST_F(MultiDomainEndToEndTest, PastedTextAndBadRegionsAreRefused) {
  Start();
  const auto r = Continue(Open("domains.nex") +
                              "invoke MenuMultiBlock\n"
                              "answer OK\nset Form9.Text1 30\nclick Form9.Command2\n"
                              "expect-message \" Invalid Selection \"\n"
                              "answer OK\nset Form9.Text1 9\nset Form9.Text2 3\nclick Form9.Command2\n"
                              "expect-message \" Invalid Selection \"\n"
                              "expect-value Form9.Text2 3\n",
                          "refusals.log");
  ASSERT_SCRIPT_OK(r);
}

}  // namespace
}  // namespace velmo
