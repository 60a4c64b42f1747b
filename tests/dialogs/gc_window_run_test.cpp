// The G+C window of the DNA Polymorphism run, reached only with InternalMode 10: the content of
// invariable and variable sites, windows of gap sites only, and the zero column.
#include "dialogs_fixture.hpp"

namespace velmo {
namespace {

class GcWindowRunTest : public test::DialogsTest {
 protected:
  void RunWindow(const std::vector<std::string>& rows, const std::string& length) {
    Open(rows, 2);
    InternalMode = 10;
    SingleSetDialogChoice c = Choice("1", std::to_string(NumSites));
    c.SlidingWindow = 1;
    c.WindowLength = c.StepSize = length;
    SingleSetOk(c);
  }
  static const ResultGrid& Grid() { return *result_output().Grid(); }
};

TEST_F(GcWindowRunTest, ContentOfEachWindow) {
  // Window 1: 100 invariable sites, 50 of them G or C; window 2: site 101 class 1 with one G in
  // four, then 99 A sites; window 3: gap sites only.
  std::vector<std::string> rows(4, std::string(300, 'A'));
  for (auto& r : rows) {
    for (int s = 0; s < 50; ++s) r[static_cast<std::size_t>(s * 2)] = s % 2 ? 'G' : 'C';
    for (int s = 200; s < 300; ++s) r[static_cast<std::size_t>(s)] = 'A';
  }
  rows[3][100] = 'G';
  for (int s = 200; s < 300; ++s) rows[0][static_cast<std::size_t>(s)] = '-';
  RunWindow(rows, "100");
  ASSERT_EQ(AnalysisFailed, 0);
  ASSERT_NE(result_output().Grid(), nullptr);
  EXPECT_EQ(Grid().Cell(0, 2), "G+C");
  EXPECT_EQ(Grid().Cell(0, 3), "A+T");
  EXPECT_EQ(Grid().Cell(1, 2), "0.50000");
  EXPECT_EQ(Grid().Cell(1, 3), "0.50000");
  EXPECT_EQ(Grid().Cell(2, 2), "0.00250");  // 1 of 400 nucleotides
  EXPECT_EQ(Grid().Cell(3, 2), "0.00000");
  EXPECT_EQ(Grid().Cell(3, 3), "0.00000");
  for (long r = 1; r <= 3; ++r) EXPECT_EQ(Grid().Cell(r, 4), "   0");
  EXPECT_EQ(GraphKind, 1);
  EXPECT_EQ(GraphPointCount, 3);
  EXPECT_FLOAT_EQ(GraphData(2, 1), 0.5f);
  EXPECT_EQ(result_output().Text().find("Pairwise"), std::string::npos);
}

}  // namespace
}  // namespace velmo
