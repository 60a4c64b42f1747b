// Overview > Intraspecific Data end to end (offscreen): mm5.fas with its figures worked by hand,
// the dialog visible during the run, the degenerate sets (three sequences, no polymorphism, every
// site gapped), the segregating-sites setting with a three-variant site, and the D*, F*, Fs and
// Strobeck lines against Fu and Li's report. Goldens in tests/data/analyses/polymorphism/golden/.
//
// mm5.fas: five sequences of 10 sites; sequences 1-2 carry A and 3-5 G at sites 1-4, sequence 5
// a singleton T at site 5, site 6 a gap column whose bases differ, sites 7-10 invariant (G, C, C,
// A). Net sites 9; S = Eta = 5; k = 4 x 6/10 + 4/10 = 2.8, Pi = 2.8/9 = 0.31111; h = 3
// (AAAAC twice, GGGGC twice, GGGGT), Hd = 5/4 (1 - 9/25) = 0.800; G+C = 31 of 45 nucleotides =
// 0.689; Theta-W = 5/a1(5) = 5/(25/12) = 2.40000, per site 0.26667; Tajima's D = (2.8 - 2.4) /
// sqrt(5 e1 + 20 e2) = 1.12397; Fs from |s(5, k)| = 24, 50, 35, 10, 1 at theta 2.8:
// P(K <= 3) = 0.609409, P(K = 3) = 0.381437, Fs = 1.219796.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class OverviewEndToEndTest : public test::EndToEndTest {
 protected:
  OverviewEndToEndTest() : EndToEndTest("analyses/polymorphism") {}
  static std::string OpenPath(const std::string& path) { return "file " + path + "\nmenu leer\nclick Form1.Command1\n"; }
  void WriteFasta(const std::string& path, const std::vector<std::string>& rows) const {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < rows.size(); ++i) out << ">s" << i + 1 << "\n" << rows[i] << "\n";
  }
  std::string Overview(const std::string& open, const std::string& name) {
    const auto r = Run(open + "menu MenuIntraData\n"
                              "expect-caption Form9 \"DNA Polymorphism Analysis. Options\"\n"
                              "click Form9.Command2\n"
                              "save-text Form5.Text1 " + Path(name) + "\n",
                       name + ".log");
    EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path(name + ".log"));
    return ReadWholeFile(Path(name));
  }
  static bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
  // The text from a line starting with `from` to the end of the line starting with `to`.
  static std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const auto a = text.find(from);
    if (a == std::string::npos) return "<missing " + from + ">";
    const auto b = text.find(to, a);
    if (b == std::string::npos) return "<missing " + to + ">";
    const auto e = text.find('\r', b);
    return text.substr(a, e - a);
  }
};

TEST_F(OverviewEndToEndTest, Mm5WithItsHandWorkedFigures) {
  const std::string text = Overview(Open("sizes/mm5.fas"), "mm5.txt");
  ExpectReportGolden(Path("mm5.txt"), "population_summary_mm5.txt");
  for (const char* line : {" Number of variable sites, S: 5\r\n", " Total number of mutations, Eta: 5\r\n",
                           " G+C content, G+C: 0.689    (9.00 sites)", " Number of Haplotypes, h: 3\r\n",
                           " Haplotype (gene) diversity, Hd: 0.800\r\n", " Nucleotide diversity (per site), Pi: 0.31111\r\n",
                           " Average number of nucleotide differences, k: 2.80000\r\n",
                           " Theta (per sequence) from S, Theta-W: 2.40000\r\n", " Theta (per site) from S, Theta-W: 0.26667\r\n",
                           " Tajima's D: 1.12397\r\n     Statistical significance: Not significant, P > 0.10\r\n",
                           " Fu's Fs statistic: 1.220\r\n", " Strobeck's S statistic: 0.609\r\n",
                           " Probability that [NHap = 3]: 0.381"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(OverviewEndToEndTest, StarAndFsLinesEqualFuAndLisReport) {
  for (const char* mode : {"Form9.Option3D1", "Form9.Option3D2"}) {
    const auto r = Run(Open("sizes/mm5.fas") + "menu MenuFuLi\nclick " + mode +
                           "\nclick Form9.Command2\nsave-text Form5.Text1 " + Path("fuli.txt") +
                           "\nmenu MenuIntraData\nclick Form9.Command2\nsave-text Form5.Text1 " + Path("ove.txt") + "\n");
    ASSERT_SCRIPT_OK(r);
    const std::string fuli = ReadWholeFile(Path("fuli.txt")), ove = ReadWholeFile(Path("ove.txt"));
    EXPECT_EQ(Between(ove, " Fu and Li's D* test statistic: ", " Fu and Li's F* test statistic: "),
              Between(fuli, " Fu and Li's D* test statistic: ", " Fu and Li's F* test statistic: "));
    EXPECT_EQ(Between(ove, " Fu and Li's F* test statistic: ", "     Statistical significance: "),
              Between(fuli, " Fu and Li's F* test statistic: ", "     Statistical significance: "));
    EXPECT_EQ(Between(ove, " Fu's Fs statistic: ", " Probability that [NHap"),
              Between(fuli, " Fu's Fs statistic: ", " Probability that [NHap"));
  }
}

TEST_F(OverviewEndToEndTest, DegenerateSets) {
  WriteFasta(Path("three.fas"), {"AACGT", "AGCGT", "AGCTT"});
  const std::string three = Overview(OpenPath(Path("three.fas")), "three.txt");
  EXPECT_NE(three.find(" Four or more sequences are need to compute Tajima's and Fu and Li's statistics\r\n"), std::string::npos);
  EXPECT_EQ(three.find(" Tajima's D"), std::string::npos);
  EXPECT_NE(three.find(" Strobeck's S statistic: "), std::string::npos);

  WriteFasta(Path("same.fas"), {"ACGT", "ACGT", "ACGT", "ACGT"});
  const std::string same = Overview(OpenPath(Path("same.fas")), "same.txt");
  EXPECT_NE(same.find("    Sampling variance of Pi: "), std::string::npos);
  EXPECT_TRUE(EndsWith(same, "\r\n\r\n No polymorphisms in the selected region !!!")) << same;

  WriteFasta(Path("gaps.fas"), {"A-GT", "AC-T", "ACG?", "?CGT"});
  const std::string gaps = Overview(OpenPath(Path("gaps.fas")), "gaps.txt");
  EXPECT_NE(gaps.find(" G+C content, G+C: 0.000    (0.00 sites)"), std::string::npos);
  EXPECT_NE(gaps.find(" Nucleotide diversity (per site), Pi: 0.00000"), std::string::npos);
  EXPECT_EQ(gaps.find("Sampling variance"), std::string::npos);
}

TEST_F(OverviewEndToEndTest, SegregatingSitesSettingWithAThreeVariantSite) {
  WriteFasta(Path("tri.fas"), {"AACGTA", "AGCGTA", "ATCGTC", "AACTTA", "AACGTA"});
  const auto r = Run(OpenPath(Path("tri.fas")) +
                     "menu MenuTajimaTest\nclick Form9.Option3D2\nclick Form9.Command2\n"
                     "menu MenuIntraData\nclick Form9.Command2\nsave-text Form5.Text1 " + Path("s.txt") + "\n");
  ASSERT_SCRIPT_OK(r);
  const std::string s = ReadWholeFile(Path("s.txt"));
  EXPECT_NE(s.find(" Theta (per sequence) from S, Theta-W: "), std::string::npos);
  EXPECT_TRUE(EndsWith(s, "\r\n\r\n Calculation using the total number of segregating sites")) << s;
  const std::string m = Overview(OpenPath(Path("tri.fas")), "m.txt");
  EXPECT_NE(m.find(" Theta (per sequence) from Eta: "), std::string::npos);
  EXPECT_TRUE(EndsWith(m, "\r\n\r\n Calculation using the total number of mutations")) << m;
}

}  // namespace
}  // namespace velmo
