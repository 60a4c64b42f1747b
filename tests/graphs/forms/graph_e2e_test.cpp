// The graph window end to end through the real windows (offscreen, fixed clock): opened from the
// analyses' Graph button and from Display > Graphs..., its pop-up graph menu, the drawings of
// every graph kind, the colour schemes and dialog, the bitmap, the clipboard and the printouts.
// Pictures are read back from the saved .bmp files (not through Qt) and checked pixel by pixel
// at the places the axes and points must lie (15 twips to a pixel).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPageLayout>
#include <map>
#include <regex>
#include <sstream>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "graphs/forms/graph_forms.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/services.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/qt_printer.hpp"
#include "shell/dialog_table.hpp"
#include "shell/enabling.hpp"
#include "shell/menu_model.hpp"
#include "support/end_to_end.hpp"
#include "support/file_size_limit.hpp"
#include "support/pdf_tools.hpp"

namespace velmo {
namespace {

// A menu caption as a user reads it: without the access-key ampersands and without a trailing
// "...".
std::string PlainCaption(std::string_view caption) {
  std::string out;
  for (char c : caption)
    if (c != '&') out += c;
  if (out.size() >= 3 && out.compare(out.size() - 3, 3, "...") == 0) out.resize(out.size() - 3);
  return out;
}

// A 24-bit bitmap as the file holds it.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
  std::size_t row = 0, offset = 0;
  [[nodiscard]] bool Valid() const { return width > 0; }
  // (r, g, b) of the pixel at (x, y) from the top left.
  [[nodiscard]] std::array<int, 3> At(int x, int y) const {
    const std::size_t at = offset + static_cast<std::size_t>(height - 1 - y) * row + static_cast<std::size_t>(x) * 3;
    return {bytes[at + 2], bytes[at + 1], bytes[at]};
  }
};

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

Bitmap ReadBmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Bitmap bmp;
  bmp.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const auto& b = bmp.bytes;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le(b, 28, 2) != 24) return {};
  bmp.offset = Le(b, 10, 4);
  bmp.width = static_cast<int>(Le(b, 18, 4));
  bmp.height = static_cast<int>(Le(b, 22, 4));
  bmp.row = (static_cast<std::size_t>(bmp.width) * 3 + 3) / 4 * 4;
  if (b.size() < bmp.offset + bmp.row * static_cast<std::size_t>(bmp.height)) return {};
  return bmp;
}

int Px(double twips) { return static_cast<int>(twips / 15); }

// Whether a pixel within one pixel of (x, y) twips has the colour.
bool Near(const Bitmap& b, double x, double y, std::array<int, 3> c) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = Px(x) + dx, py = Px(y) + dy;
      if (px >= 0 && py >= 0 && px < b.width && py < b.height && b.At(px, py) == c) return true;
    }
  return false;
}

constexpr std::array<int, 3> kBlack{0, 0, 0}, kRed{255, 0, 0}, kGrey{128, 128, 128}, kWhite{255, 255, 255};

class GraphEndToEndTest : public test::EndToEndTest {
 protected:
  GraphEndToEndTest() : EndToEndTest("graphs") {}
  void TearDown() override {
    graphs::GraphWindow::load_fault_for_tests = nullptr;
    EndToEndTest::TearDown();
  }
  void Step(const std::string& script, const std::string& log) {
    const auto r = Continue(script, log);
    ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path(log));
  }
  [[nodiscard]] static std::string Pick(const std::string& item) { return "popup " + item + "\nclick Form8.opciones\n"; }
  [[nodiscard]] std::string SaveBmp(const std::string& name) const {
    return "file " + Path(name) + "\nanswer OK\n" + Pick("graf(2)");
  }
  // Plot data set in process, as a run leaves it, with Graphs on.
  static void Publish(std::int16_t kind, std::int16_t output_kind, const std::vector<std::vector<float>>& rows) {
    long columns = 2;
    for (const auto& r : rows) columns = std::max<long>(columns, static_cast<long>(r.size()));
    GraphData.ReDim(columns, static_cast<long>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t c = 0; c < rows[i].size(); ++c) GraphData(static_cast<long>(c) + 1, static_cast<long>(i) + 1) = rows[i][c];
    GraphPointCount = static_cast<std::int32_t>(rows.size());
    OutputKind = output_kind;
    SetToolbarState(57);
    GraphKind = kind;
  }
  [[nodiscard]] static std::string MenuLine(const std::string& dump, const std::string& item) {
    const auto at = dump.find(item + " ");
    if (at == std::string::npos) return {};
    return dump.substr(at, dump.find('\n', at) - at);
  }
};

TEST_F(GraphEndToEndTest, DnaPolymorphismProfileFromTheGridsGraphButton) {
  Start();
  Step(Open("thousand.fas") + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n"
       "popup cancel\nclick Form10.Command3\n"
       "expect-caption Form8 \"Graph from file: thousand.fas\"\n"
       "dump-menus " + Path("menus.txt") + "\n",
       "open.log");
  Form8& f = ui::The<Form8>();
  // Twips as the screen holds them: whole pixels of 15 twips.
  EXPECT_NEAR(f.Top(), 200, 7);
  EXPECT_NEAR(f.Left(), 150, 7);
  const std::string menus = ReadWholeFile(Path("menus.txt"));
  EXPECT_NE(MenuLine(menus, "grtipo(1)").find("\"Pi\" enabled visible"), std::string::npos);
  EXPECT_NE(MenuLine(menus, "grtipo(2)").find("\"Theta\" enabled visible"), std::string::npos);
  EXPECT_NE(MenuLine(menus, "grtipo(3)").find("\"S\" enabled visible"), std::string::npos);
  EXPECT_NE(MenuLine(menus, "grtipo(4)").find("hidden"), std::string::npos);
  for (int i = 0; i <= 3; ++i)
    EXPECT_NE(MenuLine(menus, "graf(" + std::to_string(i) + ")").find("disabled"), std::string::npos) << i;
  EXPECT_NE(MenuLine(menus, "graf(4)").find("hidden"), std::string::npos);
  // The save of the empty frame fails the script: its item is disabled.
  const auto refused = Continue(Pick("graf(2)"), "refused.log");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.reason.find("graf(2) is disabled"), std::string::npos) << refused.reason;

  Step(Pick("grtipo(3)") + "check-text Form8\ndump-controls Form8 " + Path("controls.txt") + "\n" + SaveBmp("s.bmp") +
           "expect-message \"Graph saved on file:\\r\\n\\r\\n" + Path("s.bmp") + "\"\n" + Pick("grtipo(3)") +
           SaveBmp("s_again.bmp") + Pick("grtipo(1)") + Pick("grtipo(3)") + SaveBmp("s_replay.bmp"),
       "s.log");
  const Bitmap s = ReadBmp(Path("s.bmp"));
  ASSERT_TRUE(s.Valid());
  EXPECT_EQ(s.width, 581);
  EXPECT_EQ(s.height, 317);
  // The four frame lines in the axes colour.
  for (double t = 0; t <= 1; t += 0.125) {
    EXPECT_TRUE(Near(s, 700, 300 + 3700 * t, kBlack)) << t;
    EXPECT_TRUE(Near(s, 6900, 300 + 3700 * t, kBlack)) << t;
    EXPECT_TRUE(Near(s, 700 + 6200 * t, 300, kBlack)) << t;
    EXPECT_TRUE(Near(s, 700 + 6200 * t, 4000, kBlack)) << t;
  }
  // x ticks: 1 to 1,000 has 10 intervals of 100 on x = 800 + 600 k.
  for (int k = 0; k <= 10; ++k) EXPECT_TRUE(Near(s, 800 + 600 * k, 4030, kBlack)) << k;
  // Every point of S (the yellow third series) on its place.
  auto& w = f.Graph();
  for (std::int32_t i = 1; i <= GraphPointCount; ++i)
    EXPECT_TRUE(Near(s, w.CacheX(4, i), w.CacheY(4, i), {255, 255, 0})) << i;
  // A point half-way between two windows lies on their joining line.
  for (std::int32_t i = 1; i < GraphPointCount; ++i)
    EXPECT_TRUE(Near(s, (w.CacheX(4, i) + w.CacheX(4, i + 1)) / 2.0, (w.CacheY(4, i) + w.CacheY(4, i + 1)) / 2.0,
                     {255, 255, 0}))
        << i;
  // y labels of S: whole numbers right-aligned in four characters.
  for (int i = 0; i <= 5; ++i)
    if (f.Lv(i).Visible() && !f.Lv(i).Caption().empty()) { EXPECT_EQ(f.Lv(i).Caption().size(), 4u) << i; }
  EXPECT_EQ(ReadWholeFile(Path("s_again.bmp")), ReadWholeFile(Path("s.bmp"))) << "S again draws nothing";
  EXPECT_EQ(ReadWholeFile(Path("s_replay.bmp")), ReadWholeFile(Path("s.bmp"))) << "the replay repeats the pixels";
  // x labels 0, 200, ..., 1000 centred on their ticks at 800 + 1200 j, inside the picture.
  for (int j = 0; j <= 5; ++j) {
    ASSERT_TRUE(f.Lh(j).Visible()) << j;
    EXPECT_EQ(f.Lh(j).Caption(), std::to_string(200 * j));
    EXPECT_NEAR(f.Lh(j).Left() + f.Lh(j).Width() / 2.0, 800 + 1200 * j, 16) << j;
    if (j > 0) { EXPECT_LT(f.Lh(j - 1).Left() + f.Lh(j - 1).Width(), f.Lh(j).Left()) << "labels overlap"; }
  }
  EXPECT_NEAR(f.Lab(8).Left() + f.Lab(8).Width() / 2.0, 3800, 16);
  // The full page of the series, one PDF of one page.
  ui::TheQtPrinter().SetPdfOutput(Path("series_page.pdf"));
  w.PrintPolymorphismGraphPage();
  ui::TheQtPrinter().SetDefaultTarget(ui::QtPrinter::Target::Printer);
  EXPECT_EQ(test::PdfPageCount(Path("series_page.pdf")), 1);
  // The controls dump names the labels inside the picture.
  const std::string controls = ReadWholeFile(Path("controls.txt"));
  EXPECT_NE(controls.find("Lab(8) label"), std::string::npos);
  EXPECT_NE(controls.find("\"Nucleotide Position\""), std::string::npos);
}

TEST_F(GraphEndToEndTest, CaptionsAndCountingFollowTheGraphWindow) {
  Start();
  Step(Open("thousand.fas") + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n"
       "popup cancel\nmenu grafics\n" + Pick("grtipo(1)") +
       "close Form5\nmenu grafics\n"
       "expect-caption printout \"&Print Graph...\"\nexpect-caption salvar \"&Save Graph...\"\n"
       "file " + Path("main.bmp") + "\nanswer OK\nmenu salvar\nexpect-message \"Graph saved on file:\"\n"
       "print " + Path("main.pdf") + "\nanswer OK\nmenu printout\nexpect-message \"Graph sent to the printer\"\n"
       "close Form10\nclose Form8\n"
       "expect-caption printout \"&Print Output...\"\nexpect-caption salvar \"&Save Current Output...\"\n"
       "expect-enabled salvar 0\nexpect-enabled printout 0\nexpect-enabled grafics 0\n",
       "captions.log");
  EXPECT_EQ(OpenOutputWindowCount, 0);
  EXPECT_EQ(GraphWindowOpen, 0);
  EXPECT_TRUE(ReadBmp(Path("main.bmp")).Valid());
  EXPECT_EQ(test::PdfPageCount(Path("main.pdf")), 1);
}

TEST_F(GraphEndToEndTest, TajimasDProfileLabelsTheSymmetricAxis) {
  Start();
  Step(Open("thousand.fas"), "open.log");
  RegionStart = 1;
  RegionEnd = 1000;
  Publish(5, 5, {{100, -0.4f}, {400, 0.7f}, {900, 0.1f}});
  Step("popup cancel\nmenu grafics\n" + Pick("grtipo(1)") + "check-text Form8\n", "tajima.log");
  Form8& f = ui::The<Form8>();
  const std::vector<std::string> texts{" 1.0", " 0.5", " 0.0", "-0.5", "-1.0"};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(f.Lv(i).Caption(), texts[static_cast<std::size_t>(i - 1)]);
    EXPECT_NEAR(f.Lv(i).Top(), 850 + 600 * (i - 1), 7);
  }
  // 0.1 in single precision lies just above 0.1: Int(2150 - 1200 v) is 2029.
  EXPECT_EQ(f.Graph().CacheY(2, 3), 2029);
  EXPECT_EQ(f.Graph().CacheY(2, 1), 2150 + 480);
}

TEST_F(GraphEndToEndTest, EveryKindFromPlotData) {
  struct Case {
    std::int16_t kind, output_kind, option_b, sub_mode;
    std::vector<std::string> selectors;
    std::string x_caption;
    bool significant;
  };
  const std::vector<Case> cases = {
      {1, 2, 0, 0, {"Pi", "Theta", "S"}, "Nucleotide Position", false},
      {2, 3, 0, 0, {"Pi[1]", "Pi[2]", "Dxy", "Da", "Pi[1] & Pi[2]", "Dxy & Da", "Pi[1] & Pi[2] & Dxy", "Pi[1] & Pi[2] & Da"},
       "Nucleotide Position", false},
      {3, 4, 0, 0, {"D", "|D|", "D'", "|D'|", "R", "R^2"}, "Nucleotide distance", true},
      {4, 6, 0, 0, {"Psi"}, "Nucleotide Position", false},
      {6, 11, 0, 0, {"D*", "F*"}, "Nucleotide Position", false},
      {7, 12, 0, 0, {"FL-D", "FL-F", "FW-H"}, "Nucleotide Position", false},
      {15, 15, 11, 0, {"Pairwise Differences"}, "Pairwise Differences", false},
      {15, 15, 21, 0, {"Segregating Sites"}, "Allelic Frequency", false},
      {15, 15, 22, 0, {"Segregating Sites"}, "Time in generations", false},
      {16, 16, 0, 0, {"Pi && K"}, "Nucleotide Position", false},
      {16, 16, 1, 5, {"Pi(a)/Pi(s)"}, "Nucleotide Position", false},
      {16, 16, 10, 1, {"Ka"}, "Nucleotide Position", false},
  };
  Start();
  Step(Open("thousand.fas"), "open.log");
  for (const Case& c : cases) {
    RegionStart = 1;
    RegionEnd = 1000;
    AnalysisOptionB = c.option_b;
    AnalysisSubMode = c.sub_mode;
    AuxResultCount = 5;
    AnalysisSampleSize = 10;
    std::vector<std::vector<float>> rows;
    for (int i = 1; i <= 10; ++i)
      rows.push_back({static_cast<float>(c.kind == 15 ? i : 90 * i), 0.01f * i, 0.02f, 0.03f, 0.04f * (i % 2), 0.5f, 0.6f});
    Publish(c.kind, c.output_kind, rows);
    if (c.kind == 3) {
      LdSignificantFlags.ReDim(10);
      LdSignificantFlags(3) = 1;
      LdRegressionCoefficients.ReDim(4, 1);
    }
    std::string script = "popup cancel\nmenu grafics\ndump-menus " + Path("kind.txt") + "\n";
    for (std::size_t i = 1; i <= c.selectors.size(); ++i) script += Pick("grtipo(" + std::to_string(i) + ")") + "check-text Form8\n";
    Step(script, "kind" + std::to_string(c.kind) + ".log");
    Form8& f = ui::The<Form8>();
    EXPECT_EQ(f.Lab(8).Caption(), c.x_caption) << c.kind;
    EXPECT_NEAR(f.Lab(8).Left() + f.Lab(8).Width() / 2.0, 3800, 16) << c.kind;
    for (int legend : {9, 10, 11})
      if (f.Lab(legend).Visible()) {
        EXPECT_FALSE(f.Lab(legend).Caption().empty()) << c.kind << " Lab(" << legend << ")";
      }
    Step("close Form8\n", "close" + std::to_string(c.kind) + ".log");
    const std::string menus = ReadWholeFile(Path("kind.txt"));
    for (std::size_t i = 1; i <= 8; ++i) {
      const std::string line = MenuLine(menus, "grtipo(" + std::to_string(i) + ")");
      if (i <= c.selectors.size()) {
        std::string shown = c.selectors[i - 1];
        EXPECT_EQ(PlainCaption(line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1)),
                  PlainCaption(shown))
            << c.kind << " " << i;
        EXPECT_NE(line.find("visible"), std::string::npos);
      } else {
        EXPECT_NE(line.find("hidden"), std::string::npos) << c.kind << " " << i;
      }
    }
    EXPECT_EQ(MenuLine(menus, "graf(4)").find("hidden") == std::string::npos, c.kind == 3) << c.kind;
  }
}

TEST_F(GraphEndToEndTest, LinkageDisequilibriumMarksAndColours) {
  Start();
  Step(Open("ld_sites.fas") + "menu MenuDLigamiento\nclick Form9.Option3D1\nset Form9.Check3D1 1\nclick Form9.Command2\n"
       "popup cancel\nclick Form10.Command3\n" + Pick("grtipo(6)") + SaveBmp("r2.bmp"),
       "ld.log");
  Form8& f = ui::The<Form8>();
  if (f.Graph().ld_significant_present == 1) {
    Step(Pick("graf(4)"), "marks.log");
    EXPECT_TRUE(f.Lab(10).Visible());
    EXPECT_TRUE(MainMenu().Item("graf(4)").checked);
    Step(Pick("graf(4)") + SaveBmp("r2_unmarked.bmp"), "unmarked.log");
    EXPECT_EQ(ReadWholeFile(Path("r2_unmarked.bmp")), ReadWholeFile(Path("r2.bmp")));
  } else {
    Step(Pick("graf(4)"), "none.log");
  }
  ui::TheQtPrinter().SetPdfOutput(Path("ld_page.pdf"));
  f.Graph().PrintLdGraphPage();
  ui::TheQtPrinter().SetDefaultTarget(ui::QtPrinter::Target::Printer);
  EXPECT_EQ(test::PdfPageCount(Path("ld_page.pdf")), 1);
  // Black and white: white background, black axes.
  Step(Pick("graf(5)") + SaveBmp("bw.bmp") + Pick("graf(6)") + Pick("graf(6)"), "bw.log");
  const Bitmap bw = ReadBmp(Path("bw.bmp"));
  ASSERT_TRUE(bw.Valid());
  EXPECT_EQ(bw.At(2, 2), kWhite);
  EXPECT_TRUE(Near(bw, 700, 2000, kBlack));
  // The colour dialog: the first row takes colour 9 of the palette (0, 0, 255); Cancel keeps all.
  Step(Pick("graf(7)") + "check-text colores\nclick colores.Label1(5)\nclick colores.Label2(9)\nclick colores.Aceptar\n",
       "colours.log");
  EXPECT_EQ(f.Graph().palette[5], DrawRgb(0, 0, 255));
  const auto before = f.Graph().palette;
  Step(Pick("graf(7)") + "click colores.Label1(0)\nclick colores.Label2(15)\nclick colores.Cancelar\n", "cancel.log");
  EXPECT_EQ(f.Graph().palette, before);
  // Closed by its close button, the dialog acts as Cancel.
  Step(Pick("graf(7)") + "click colores.Label1(0)\nclick colores.Label2(15)\nclose colores\n", "closed.log");
  EXPECT_EQ(f.Graph().palette, before);
}

TEST_F(GraphEndToEndTest, ClipboardHoldsTheSavedPicture) {
  Start();
  Step(Open("thousand.fas") + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n"
       "popup cancel\nclick Form10.Command3\n" + Pick("grtipo(1)") + "answer OK\n" + Pick("graf(3)") +
       "expect-message \"Graph sent to the clipboard\"\n" + SaveBmp("pi.bmp"),
       "clip.log");
  const QImage clip = ui::ClipboardImage();
  ASSERT_FALSE(clip.isNull());
  const Bitmap saved = ReadBmp(Path("pi.bmp"));
  ASSERT_TRUE(saved.Valid());
  EXPECT_EQ(clip.width(), saved.width);
  EXPECT_EQ(clip.height(), saved.height);
  int differ = 0;
  for (int y = 0; y < saved.height; y += 3)
    for (int x = 0; x < saved.width; x += 3) {
      const QColor c = clip.pixelColor(x, y);
      if (std::array<int, 3>{c.red(), c.green(), c.blue()} != saved.At(x, y)) ++differ;
    }
  EXPECT_EQ(differ, 0);
  // Every pixel of Pi in red: the default series colour differs from the grey background.
  Form8& f = ui::The<Form8>();
  for (std::int32_t i = 1; i <= GraphPointCount; ++i)
    EXPECT_TRUE(Near(saved, f.Graph().CacheX(2, i), f.Graph().CacheY(2, i), kRed)) << i;
  EXPECT_EQ(saved.At(2, 2), kGrey);
}

// A graph printed to a PDF file that cannot be written whole (a file-size limit stands for a full
// disk) says "Printer Error", never that it was sent, and the old file stays as it was.
TEST_F(GraphEndToEndTest, AGraphPrintWhoseWritesFailKeepsTheOldFile) {
  Start();
  Step(Open("thousand.fas") + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n"
       "popup cancel\nclick Form10.Command3\n" + Pick("grtipo(1)") + "printer " + Path("old.pdf") + "\nanswer OK\n" +
       Pick("graf(0)") + "expect-message \"Graph sent to the printer\"\n",
       "first.log");
  const std::string old = ReadWholeFile(Path("old.pdf"));
  constexpr rlim_t kLimit = 4096;
  ASSERT_GT(old.size(), kLimit);
  {
    const test::FileSizeLimit limit(kLimit);
    Step("printer " + Path("old.pdf") + "\nanswer OK\n" + Pick("graf(0)") + "expect-message \"Printer Error\"\n",
         "full.log");
  }
  EXPECT_EQ(ReadWholeFile(Path("old.pdf")), old);
}

TEST_F(GraphEndToEndTest, PrintoutsToPdfAndWithoutAPrinter) {
  Start();
  Step(Open("thousand.fas") + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n"
       "popup cancel\nclick Form10.Command3\n" + Pick("grtipo(1)") + "printer " + Path("bw.pdf") + "\nanswer OK\n" +
       Pick("graf(0)") + "expect-message \"Graph sent to the printer\"\nprinter " + Path("colour.pdf") +
       "\nanswer OK\n" + Pick("graf(1)") + "printer none\nanswer OK\n" + Pick("graf(0)") +
       "expect-message \"Printer Error\"\nprinter " + Path("after.pdf") + "\nanswer OK\n" + Pick("graf(0)"),
       "print.log");
  for (const char* name : {"bw.pdf", "colour.pdf", "after.pdf"}) {
    EXPECT_EQ(test::PdfPageCount(Path(name)), 1) << name;
    const std::string text = test::PdfText(Path(name));
    // pdftotext lays runs of blanks out by position: the banner's words, in order, on one line.
    EXPECT_TRUE(std::regex_search(text, std::regex("Velmo +Ver\\. 1\\.00\\.0 +15 - December - 2026 +09:30:00")))
        << text;
    EXPECT_NE(text.find("DNA Polymorphism"), std::string::npos);
    EXPECT_NE(text.find("Input Data File:"), std::string::npos);
  }
  // The frame on the rendered page: its two longest lines measure 6200 twips and lie 3700 apart,
  // 1700 twips right of and 4800 below the printable area's corner (144 dpi: 10 twips a pixel).
  ASSERT_FALSE(test::CommandOutput("pdftoppm -r 144 -png -singlefile " + Path("bw.pdf") + " " + Path("page") +
                                   " && echo done")
                   .empty());
  const QImage rendered(QString::fromStdString(Path("page.png")));
  ASSERT_FALSE(rendered.isNull());
  std::vector<std::pair<int, int>> runs;  // longest dark run of each row: length, start
  for (int y = 0; y < rendered.height(); ++y) {
    int best = 0, best_start = 0, run = 0;
    for (int x = 0; x < rendered.width(); ++x) {
      run = qGray(rendered.pixel(x, y)) < 128 ? run + 1 : 0;
      if (run > best) {
        best = run;
        best_start = x - run + 1;
      }
    }
    runs.emplace_back(best, best_start);
  }
  std::vector<int> rows;
  const int longest = std::max_element(runs.begin(), runs.end())->first;
  for (int y = 0; y < static_cast<int>(runs.size()); ++y)
    if (runs[static_cast<std::size_t>(y)].first >= longest - 2) rows.push_back(y);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_NEAR(longest, 620, 3);
  EXPECT_NEAR(rows.back() - rows.front(), 370, 3);
  const QRectF printable = ui::TheQtPrinter().Device().pageLayout().paintRect(QPageLayout::Point);
  EXPECT_NEAR(runs[static_cast<std::size_t>(rows.front())].second, printable.left() * 2 + 170, 3);
  EXPECT_NEAR(rows.front(), printable.top() * 2 + 480, 3);
  // Ticks and points on the page, in twips from the printable area's corner as on the screen
  // (the page's twip 0 lies 1000 right of and 4500 below the corner): every x tick of 1 to 1,000,
  // and every point of Pi with the line to the next, all black.
  auto dark = [&rendered](double px, double py) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = static_cast<int>(px) + dx, y = static_cast<int>(py) + dy;
        if (x >= 0 && y >= 0 && x < rendered.width() && y < rendered.height() && qGray(rendered.pixel(x, y)) < 128)
          return true;
      }
    return false;
  };
  const double page_x = printable.left() * 2 + 100, page_y = printable.top() * 2 + 450;
  for (int k = 0; k <= 10; ++k) EXPECT_TRUE(dark(page_x + (800 + 600 * k) / 10.0, page_y + 402.5)) << "page x tick " << k;
  graphs::GraphWindow& shown = ui::The<Form8>().Graph();
  for (std::int32_t i = 1; i <= GraphPointCount; ++i) {
    EXPECT_TRUE(dark(page_x + shown.CacheX(2, i) / 10.0, page_y + shown.CacheY(2, i) / 10.0)) << "page point " << i;
    if (i > 1) {
      EXPECT_TRUE(dark(page_x + (shown.CacheX(2, i - 1) + shown.CacheX(2, i)) / 20.0,
                       page_y + (shown.CacheY(2, i - 1) + shown.CacheY(2, i)) / 20.0))
          << "page line to point " << i;
    }
  }
  // Landscape from the page set-up.
  Step("page-setup landscape\nmenu PageSetup\nprinter " + Path("landscape.pdf") + "\nanswer OK\n" + Pick("graf(0)"),
       "landscape.log");
  const std::string info = test::CommandOutput("pdfinfo " + Path("landscape.pdf"));
  std::smatch size;
  ASSERT_TRUE(std::regex_search(info, size, std::regex("Page size: +([0-9.]+) x ([0-9.]+)"))) << info;
  EXPECT_GT(std::stod(size[1]), std::stod(size[2])) << info;
  std::filesystem::remove(Path("landscape.pdf"));
  std::size_t pdfs = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    if (e.path().extension() == ".pdf") ++pdfs;
  EXPECT_EQ(pdfs, 3u) << "no file is left by the failed printout";
}

// ---- The pixels of every kind, from plot data with worked axes

enum class Mark { Line, Circles, Bars };
enum class Style { Solid, Dash, Dot };
enum class YMap { ZeroBased, Symmetric, LdUnit };

// A series as the picture must show it: its plot-data column, its colour, how its points are
// drawn, and its legend line (or swatch) with the line's style and width.
struct SeriesCheck {
  long column;
  std::array<int, 3> colour;
  Mark mark;
  double legend_y, legend_x0, legend_x1;
  Style style;
  int width;
};

struct PixelCase {
  std::string name;
  std::int16_t kind, output_kind, option_b;
  std::int32_t region_start, region_end;
  std::vector<std::vector<float>> rows;
  int graph;  // the grtipo item
  bool black_and_white;
  // The x axis worked out for the fixture: first value, last value, intervals and which
  // ticks are labelled.
  std::int32_t x_start, x_end, x_intervals, x_label_every;
  bool x_is_row;  // x is the row number (spectrum), not column 1
  std::vector<int> y_ticks;  // twips
  int y_label_left;
  YMap y_map;
  double y_scale;  // the maximum (zero-based) or L (symmetric)
  std::vector<SeriesCheck> series;
  std::vector<int> marked;  // LD rows marked as significant (drawn in the marks colour)
};

// One control of a dump-controls file.
struct DumpedControl {
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = false;
  std::array<int, 3> fore{};
  std::string caption;
};

std::map<std::string, DumpedControl> ReadControlDump(const std::string& path) {
  std::map<std::string, DumpedControl> out;
  std::istringstream in(ReadWholeFile(path));
  std::string line;
  const std::regex row("^(\\S+) \\S+ (-?\\d+) (-?\\d+) (\\d+) (\\d+) (visible|hidden) \\S+ fore=(\\d+),(\\d+),(\\d+) "
                       "back=\\S+ \"(.*)\"$");
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    DumpedControl c;
    c.left = std::stoi(m[2]);
    c.top = std::stoi(m[3]);
    c.width = std::stoi(m[4]);
    c.height = std::stoi(m[5]);
    c.visible = m[6] == "visible";
    c.fore = {std::stoi(m[7]), std::stoi(m[8]), std::stoi(m[9])};
    c.caption = m[10];
    out[m[1]] = c;
  }
  return out;
}

bool NearWithin(const Bitmap& b, double x, double y, std::array<int, 3> c, int pixels) {
  for (int dy = -pixels; dy <= pixels; ++dy)
    for (int dx = -pixels; dx <= pixels; ++dx) {
      const int px = Px(x) + dx, py = Px(y) + dy;
      if (px >= 0 && py >= 0 && px < b.width && py < b.height && b.At(px, py) == c) return true;
    }
  return false;
}

// Whether a pixel near some point of the middle part of a segment has the colour (dashed and
// dotted lines have gaps).
bool OnSegment(const Bitmap& b, double x0, double y0, double x1, double y1, std::array<int, 3> c) {
  for (double t = 0.3; t <= 0.7; t += 0.05)
    if (Near(b, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)) return true;
  return false;
}

int ChannelDistance(std::array<int, 3> a, std::array<int, 3> b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// What a legend line shows: the share of its pixels drawn (along the line) and its thickness.
struct LegendTrace {
  double on = 0;
  int thickness = 0;
};
LegendTrace TraceLegend(const Bitmap& b, const SeriesCheck& s) {
  const int y = Px(s.legend_y), x0 = Px(s.legend_x0) + 1, x1 = Px(s.legend_x1) - 1;
  int on = 0;
  LegendTrace t;
  for (int x = x0; x <= x1; ++x) {
    int rows = 0;
    for (int dy = -3; dy <= 3; ++dy)
      if (b.At(x, y + dy) == s.colour) ++rows;
    if (rows > 0) ++on;
    t.thickness = std::max(t.thickness, rows);
  }
  t.on = static_cast<double>(on) / (x1 - x0 + 1);
  return t;
}

// The checks of the picture as saved: frame, ticks, points, labels (placed as the control dump
// reports them), legend lines and colours.
void CheckPicture(const Bitmap& b, const PixelCase& c, const std::map<std::string, DumpedControl>& controls,
                  std::array<int, 3> background) {
  const std::array<int, 3> axes = kBlack;
  const std::string& what = c.name;
  ASSERT_EQ(b.width, 581) << what;
  ASSERT_EQ(b.height, 317) << what;
  EXPECT_EQ(b.At(2, 2), background) << what;
  // The frame.
  for (double t = 0; t <= 1; t += 0.0625) {
    EXPECT_TRUE(Near(b, 700, 300 + 3700 * t, axes)) << what << " left side " << t;
    EXPECT_TRUE(Near(b, 6900, 300 + 3700 * t, axes)) << what << " right side " << t;
    EXPECT_TRUE(Near(b, 700 + 6200 * t, 300, axes)) << what << " top " << t;
    EXPECT_TRUE(Near(b, 700 + 6200 * t, 4000, axes)) << what << " bottom " << t;
  }
  // Every x tick, below the frame; every y tick, left of it.
  std::vector<double> tick_x;
  for (int k = 0; k <= c.x_intervals; ++k) {
    tick_x.push_back(std::floor(800.0 + 6000.0 * k / c.x_intervals));
    EXPECT_TRUE(Near(b, tick_x.back(), 4035, axes)) << what << " x tick " << k;
  }
  for (int y : c.y_ticks) EXPECT_TRUE(Near(b, 670, y, axes)) << what << " y tick " << y;
  // Every point in its series' colour, and the joining lines between neighbouring windows.
  auto x_of = [&](std::size_t row) {
    const double v = c.x_is_row ? static_cast<double>(row + 1) : static_cast<double>(c.rows[row][0]);
    return 800.0 + 6000.0 * (v - c.x_start) / (c.x_end - c.x_start);
  };
  auto y_of = [&](double v) {
    switch (c.y_map) {
      case YMap::Symmetric: return std::floor(2150.0 - 1200.0 * v / c.y_scale);
      case YMap::LdUnit: return std::floor(3650.0 - 3000.0 * v);
      default: return std::floor(3950.0 - 3450.0 * v / c.y_scale);
    }
  };
  for (const SeriesCheck& s : c.series) {
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const double x = x_of(i), y = y_of(c.rows[i][static_cast<std::size_t>(s.column - 1)]);
      const bool marked = std::find(c.marked.begin(), c.marked.end(), static_cast<int>(i + 1)) != c.marked.end();
      const std::array<int, 3> colour = marked ? std::array<int, 3>{0, 0, 255} : s.colour;
      switch (s.mark) {
        case Mark::Line:
          // A dashed or dotted line may end in a gap of its pattern: its last dash lies within
          // three pixels.
          EXPECT_TRUE(s.style == Style::Solid ? Near(b, x, y, colour) : NearWithin(b, x, y, colour, 3))
              << what << " column " << s.column << " point " << i + 1;
          if (i > 0) {
            EXPECT_TRUE(OnSegment(b, x_of(i - 1), y_of(c.rows[i - 1][static_cast<std::size_t>(s.column - 1)]), x, y, colour))
                << what << " column " << s.column << " line to point " << i + 1;
          }
          break;
        case Mark::Circles:
          EXPECT_TRUE(Near(b, x, y - 30, colour) || Near(b, x, y + 30, colour))
              << what << " circle " << i + 1 << (marked ? " (marked)" : "");
          break;
        case Mark::Bars:
          if (y < 3950) {
            EXPECT_TRUE(Near(b, x, y, colour)) << what << " bar top " << i + 1;
            EXPECT_TRUE(Near(b, x - 80, (y + 3950) / 2, colour)) << what << " bar side " << i + 1;
          }
          break;
      }
    }
    // The legend: a line of the series' style and width, a swatch box, or a circle.
    if (s.mark == Mark::Bars) {
      EXPECT_TRUE(Near(b, (s.legend_x0 + s.legend_x1) / 2, s.legend_y - 30, s.colour)) << what << " swatch";
      EXPECT_TRUE(Near(b, (s.legend_x0 + s.legend_x1) / 2, s.legend_y + 30, s.colour)) << what << " swatch";
    } else if (s.mark == Mark::Circles) {
      EXPECT_TRUE(Near(b, 7550, s.legend_y - 50, s.colour)) << what << " legend circle";
    } else {
      const LegendTrace t = TraceLegend(b, s);
      if (s.style == Style::Solid) { EXPECT_GE(t.on, 0.9) << what << " legend " << s.column; }
      if (s.style == Style::Dash) { EXPECT_TRUE(t.on >= 0.5 && t.on < 0.9) << what << " dashed legend " << t.on; }
      if (s.style == Style::Dot) { EXPECT_TRUE(t.on >= 0.2 && t.on < 0.5) << what << " dotted legend " << t.on; }
      EXPECT_EQ(t.thickness, s.width) << what << " legend " << s.column << " width";
    }
  }
  // The colours: in the default palette every series differs from the background, the axes, the
  // captions and every other series by at least 100 in some channel; in black and white the line
  // series differ by style or width along their legend lines.
  if (!c.black_and_white) {
    std::vector<std::array<int, 3>> others{background, axes, {0, 0, 255}};
    for (const SeriesCheck& s : c.series) others.push_back(s.colour);
    for (const SeriesCheck& s : c.series)
      for (const auto& o : others)
        if (o != s.colour) { EXPECT_GE(ChannelDistance(s.colour, o), 100) << what; }
  } else {
    for (std::size_t i = 0; i < c.series.size(); ++i)
      for (std::size_t j = i + 1; j < c.series.size(); ++j)
        EXPECT_TRUE(c.series[i].style != c.series[j].style || c.series[i].width != c.series[j].width) << what;
  }
  // The labels: tick labels inside the picture, text-coloured pixels inside every box, x labels centred on
  // their ticks with the tick's value, y labels at their left edge, no two overlapping.
  std::vector<std::pair<std::string, DumpedControl>> shown;
  for (const auto& [name, l] : controls)
    if (l.visible && !l.caption.empty() && (name.rfind("Lh(", 0) == 0 || name.rfind("Lv(", 0) == 0 || name.rfind("Lab(", 0) == 0))
      shown.emplace_back(name, l);
  for (const auto& [name, l] : shown) {
    if (name[1] != 'a') {  // the tick labels lie inside the picture
      EXPECT_GE(l.left, 0) << what << " " << name;
      EXPECT_GE(l.top, 0) << what << " " << name;
      EXPECT_LE(l.left + l.width, 581 * 15) << what << " " << name;
      EXPECT_LE(l.top + l.height, 317 * 15) << what << " " << name;
    }
    int text = 0;
    for (int y = l.top / 15; y < (l.top + l.height) / 15 && y < b.height; ++y)
      for (int x = l.left / 15; x < (l.left + l.width) / 15 && x < b.width; ++x) {
        // Not the frame and tick lines that may pass the box.
        if (std::abs(x - 700 / 15) <= 4 || std::abs(y - 4000 / 15) <= 4 || std::abs(y - 300 / 15) <= 1) continue;
        if (b.At(x, y) == l.fore) ++text;
      }
    EXPECT_GT(text, 0) << what << " " << name << " \"" << l.caption << "\" shows no text pixel";
  }
  for (int j = 0; j <= 5; ++j) {
    const auto it = controls.find("Lh(" + std::to_string(j) + ")");
    if (it == controls.end() || !it->second.visible) continue;
    const std::size_t k = static_cast<std::size_t>(j * c.x_label_every);
    ASSERT_LT(k, tick_x.size()) << what << " Lh(" << j << ")";
    EXPECT_NEAR(it->second.left + it->second.width / 2.0, tick_x[k], 16) << what << " Lh(" << j << ")";
    if (c.kind != 15 || c.option_b != 22) {
      EXPECT_EQ(it->second.caption, std::to_string(c.x_start + static_cast<std::int32_t>(k) * (c.x_end - c.x_start) / c.x_intervals))
          << what << " Lh(" << j << ")";
    }
  }
  for (int j = 0; j <= 5; ++j) {
    const auto it = controls.find("Lv(" + std::to_string(j) + ")");
    if (it != controls.end() && it->second.visible) {
      EXPECT_NEAR(it->second.left, c.y_label_left, 7) << what << " Lv(" << j << ")";
    }
  }
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const DumpedControl &p = shown[i].second, &q = shown[j].second;
      const bool apart = p.left + p.width <= q.left || q.left + q.width <= p.left || p.top + p.height <= q.top ||
                         q.top + q.height <= p.top;
      EXPECT_TRUE(apart) << what << ": " << shown[i].first << " overlaps " << shown[j].first;
    }
}

TEST_F(GraphEndToEndTest, PixelsOfEveryKind) {
  constexpr std::array<int, 3> kGreen{0, 255, 0}, kYellow{255, 255, 0}, kBlue{0, 0, 255};
  // Windows of 100 sites across 1 to 1,000: Pi up to 0.1, Theta up to 2, S up to 40.
  std::vector<std::vector<float>> thousand;
  for (int i = 0; i < 10; ++i)
    thousand.push_back({50.0f + 100.0f * static_cast<float>(i), i == 6 ? 0.1f : 0.01f * static_cast<float>(i % 7),
                        i == 3 ? 2.0f : 0.15f * static_cast<float>(i), i == 8 ? 40.0f : 3.0f * static_cast<float>(i)});
  // Three bands that never cross, over 125 to 4,400.
  std::vector<std::vector<float>> triple;
  for (int i = 0; i < 10; ++i) {
    const float t = static_cast<float>(i);
    triple.push_back({125.0f + 475.0f * t, i == 4 ? 0.1f : 0.06f + 0.003f * t, 0.03f + 0.002f * t, 0.002f * t});
  }
  // Pi below K over 5,051 to 5,099.
  std::vector<std::vector<float>> poldiv;
  for (int i = 0; i < 10; ++i) {
    const float t = static_cast<float>(i);
    poldiv.push_back({5051.0f + 5.0f * t, 0.004f * t, i == 2 ? 0.1f : 0.06f + 0.002f * t});
  }
  // Tajima's D from -0.4 to 0.7.
  std::vector<std::vector<float>> tajima;
  for (float v : {-0.4f, 0.2f, 0.7f, 0.1f, -0.3f, 0.5f, 0.0f, 0.6f})
    tajima.push_back({static_cast<float>(tajima.size()) * 120.0f + 40.0f, v});
  // LD pairs over distances 1 to 1,000; R^2 in column 5.
  std::vector<std::vector<float>> pairs;
  for (int i = 0; i < 10; ++i) {
    const float t = static_cast<float>(i);
    pairs.push_back({i == 0 ? 1.0f : 111.0f * t, 0.1f, 0.5f, 0.5f, 0.9f - 0.08f * t, 0.2f, 0.8f});
  }
  // Spectrum of 10 classes: observed bars (one of them 0) far above the expected curve.
  std::vector<std::vector<float>> spectrum;
  for (int i = 1; i <= 10; ++i)
    spectrum.push_back({i == 4 ? 0.0f : i == 2 ? 0.3f : 0.1f + 0.01f * static_cast<float>(i), 0.005f * static_cast<float>(i)});
  const std::vector<int> hundredths{3950, 3260, 2570, 1880, 1190, 500};
  const SeriesCheck first{2, kRed, Mark::Line, 720, 7200, 7700, Style::Solid, 1};
  const std::vector<PixelCase> cases = {
      {"kind 1 Pi, 1 to 1,000, maximum 0.1", 1, 2, 0, 1, 1000, thousand, 1, false, 0, 1000, 10, 2, false, hundredths,
       180, YMap::ZeroBased, 0.1, {first}, {}},
      {"kind 1 Theta, maximum 2", 1, 2, 0, 1, 1000, thousand, 2, false, 0, 1000, 10, 2, false,
       {3950, 3087, 2225, 1362, 500}, 280, YMap::ZeroBased, 2, {{3, kGreen, Mark::Line, 720, 7200, 7700, Style::Solid, 1}}, {}},
      {"kind 1 S, maximum 40", 1, 2, 0, 1, 1000, thousand, 3, false, 0, 1000, 10, 2, false,
       {3950, 3518, 3087, 2656, 2225, 1793, 1362, 931, 500}, 180, YMap::ZeroBased, 40,
       {{4, kYellow, Mark::Line, 720, 7200, 7700, Style::Solid, 1}}, {}},
      {"kind 2 three series, 125 to 4,400", 2, 3, 0, 125, 4400, triple, 7, false, 0, 4500, 9, 2, false, hundredths, 180,
       YMap::ZeroBased, 0.1,
       {first, {3, kGreen, Mark::Line, 1320, 7200, 7700, Style::Dash, 1},
        {4, kYellow, Mark::Line, 1920, 7200, 7700, Style::Dot, 2}}, {}},
      {"kind 2 three series in black and white", 2, 3, 0, 125, 4400, triple, 7, true, 0, 4500, 9, 2, false, hundredths,
       180, YMap::ZeroBased, 0.1,
       {{2, kBlack, Mark::Line, 720, 7200, 7700, Style::Solid, 1}, {3, kBlack, Mark::Line, 1320, 7200, 7700, Style::Dash, 1},
        {4, kBlack, Mark::Line, 1920, 7200, 7700, Style::Dot, 2}}, {}},
      {"kind 5 Tajima's D, -0.4 to 0.7", 5, 5, 0, 1, 1000, tajima, 1, false, 0, 1000, 10, 2, false,
       {650, 950, 1250, 1550, 1850, 2150, 2450, 2750, 3050, 3350, 3650}, 200, YMap::Symmetric, 1, {first}, {}},
      {"kind 16 Pi and K, 5,051 to 5,099", 16, 16, 0, 5051, 5099, poldiv, 1, false, 5050, 5100, 10, 2, false, hundredths,
       180, YMap::ZeroBased, 0.1,
       {{3, kGreen, Mark::Line, 1290, 7100, 7600, Style::Solid, 2}, {2, kRed, Mark::Line, 720, 7100, 7600, Style::Solid, 1}},
       {}},
      {"kind 3 R^2 with marks", 3, 4, 0, 1, 1000, pairs, 6, false, 0, 1000, 10, 2, false,
       {650, 950, 1250, 1550, 1850, 2150, 2450, 2750, 3050, 3350, 3650}, 200, YMap::LdUnit, 1,
       {{5, kYellow, Mark::Circles, 690, 7500, 7600, Style::Solid, 1}}, {3, 8}},
      {"kind 15 spectrum bars and expected curve", 15, 15, 21, 1, 1000, spectrum, 1, false, 0, 11, 11, 3, true,
       {3950, 3375, 2800, 2225, 1650, 1075, 500}, 280, YMap::ZeroBased, 0.3,
       {{1, kRed, Mark::Bars, 1310, 7200, 7700, Style::Solid, 1}, {2, kGreen, Mark::Line, 720, 7200, 7700, Style::Solid, 1}},
       {}},
  };
  Start();
  Step(Open("thousand.fas"), "open.log");
  int k = 0;
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "pixels" + std::to_string(++k);
    RegionStart = c.region_start;
    RegionEnd = c.region_end;
    AnalysisOptionB = c.option_b;
    AnalysisSubMode = 0;
    AuxResultCount = static_cast<std::int16_t>(c.rows.size());
    Publish(c.kind, c.output_kind, c.rows);
    if (c.kind == 3) {
      LdSignificantFlags.ReDim(static_cast<long>(c.rows.size()));
      for (int row : c.marked) LdSignificantFlags(row) = 1;
      LdRegressionCoefficients.ReDim(4, 1);
      LdRegressionCoefficients(4, 0) = 0.9;
      LdRegressionCoefficients(4, 1) = -0.8;
    }
    Step("popup cancel\nmenu grafics\n" + Pick("grtipo(" + std::to_string(c.graph) + ")") +
             (c.marked.empty() ? std::string() : Pick("graf(4)")) + (c.black_and_white ? Pick("graf(5)") : std::string()) +
             SaveBmp(name + ".bmp") + "dump-controls Form8 " + Path(name + ".txt") + "\n",
         name + ".log");
    const Bitmap b = ReadBmp(Path(name + ".bmp"));
    ASSERT_TRUE(b.Valid());
    CheckPicture(b, c, ReadControlDump(Path(name + ".txt")), c.black_and_white ? kWhite : kGrey);
    if (c.kind == 3) {
      // The regression line of R^2 (a = 0.9, b = -0.8 per kb) across the x range, and the "Sign"
      // legend circle.
      const double x0 = 800 + 6000.0 * 1 / 1000, x1 = 800 + 6000.0 * 999 / 1000;
      EXPECT_TRUE(OnSegment(b, x0, std::floor(3650 - 3000 * (0.9 - 0.8 * 0.001)), x1,
                            std::floor(3650 - 3000 * (0.9 - 0.8 * 0.999)), kBlue));
      EXPECT_TRUE(Near(b, 7550, 1250, kBlue));
    }
    if (c.black_and_white) {
      // The black-and-white page (144 dpi: 10 twips a pixel, the page's twip 0 at 1000 right of
      // and 4500 below the printable corner): along each legend line the series differ by line
      // style or width, the third printed solid and thick.
      Step("printer " + Path(name + ".pdf") + "\nanswer OK\n" + Pick("graf(0)"), name + "_print.log");
      ASSERT_FALSE(test::CommandOutput("pdftoppm -r 144 -png -singlefile " + Path(name + ".pdf") + " " +
                                       Path(name + "_page") + " && echo done")
                       .empty());
      const QImage page(QString::fromStdString(Path(name + "_page.png")));
      ASSERT_FALSE(page.isNull());
      const QRectF printable = ui::TheQtPrinter().Device().pageLayout().paintRect(QPageLayout::Point);
      struct Trace {
        double on;
        int thickness;
      };
      std::vector<Trace> traces;
      for (const SeriesCheck& l : c.series) {
        const int y = static_cast<int>(printable.top() * 2 + (l.legend_y + 4500) / 10);
        const int x0 = static_cast<int>(printable.left() * 2 + (l.legend_x0 + 1000) / 10) + 2;
        const int x1 = static_cast<int>(printable.left() * 2 + (l.legend_x1 + 1000) / 10) - 2;
        int on = 0, thickness = 0;
        for (int x = x0; x <= x1; ++x) {
          int rows = 0;
          for (int dy = -6; dy <= 6; ++dy) rows += qGray(page.pixel(x, y + dy)) < 128;
          on += rows > 0;
          thickness = std::max(thickness, rows);
        }
        traces.push_back({static_cast<double>(on) / (x1 - x0 + 1), thickness});
      }
      ASSERT_EQ(traces.size(), 3u);
      EXPECT_GE(traces[0].on, 0.9) << "first series solid on the page";
      EXPECT_TRUE(traces[1].on >= 0.4 && traces[1].on < 0.9) << "second series dashed on the page: " << traces[1].on;
      EXPECT_GE(traces[2].on, 0.9) << "third series solid on the page";
      EXPECT_GE(traces[2].thickness, traces[0].thickness + 2) << "third series wider on the page";
    }
    Step("close Form8\n", name + "_close.log");
  }
}

// The saved picture against a golden PNG, outside the boxes of the visible labels (their text is
// checked by the text-pixel rule): at most 0.5 % of the pixels may differ by more than 48 in a
// channel. VELMO_UPDATE_GOLDEN=1 rewrites the golden (and fails).
void ExpectPictureGolden(const std::string& bmp_path, const std::string& golden, bool exact = false) {
  const Bitmap b = ReadBmp(bmp_path);
  ASSERT_TRUE(b.Valid()) << bmp_path;
  const std::string path = std::string(VELMO_TEST_DATA_DIR) + "/graphs/golden/" + golden;
  Form8& f = ui::The<Form8>();
  std::vector<QRect> boxes;
  for (auto* array : {&f.Lh, &f.Lv, &f.Lab})
    array->ForEach([&boxes](int, ui::Label& l) {
      if (l.Visible()) boxes.emplace_back(l.Left() / 15 - 1, l.Top() / 15 - 1, l.Width() / 15 + 3, l.Height() / 15 + 3);
    });
  QImage picture(b.width, b.height, QImage::Format_RGB32);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const auto c = b.At(x, y);
      picture.setPixelColor(x, y, QColor(c[0], c[1], c[2]));
    }
  if (test::UpdatingGoldens()) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
    return test::ReportGoldenWritten(path);
  }
  test::NoteGoldenRead(path);
  const QImage want(QString::fromStdString(path));
  ASSERT_FALSE(want.isNull()) << "no golden " << path;
  ASSERT_EQ(want.size(), picture.size());
  long compared = 0, differ = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      if (std::any_of(boxes.begin(), boxes.end(), [x, y](const QRect& r) { return r.contains(x, y); })) continue;
      ++compared;
      const QColor a = picture.pixelColor(x, y), w = want.pixelColor(x, y);
      if (std::abs(a.red() - w.red()) > 48 || std::abs(a.green() - w.green()) > 48 || std::abs(a.blue() - w.blue()) > 48)
        ++differ;
    }
  if (exact) EXPECT_EQ(differ, 0) << golden << ": " << differ << " of " << compared << " pixels differ";
  else EXPECT_LE(differ * 200, compared) << golden << ": " << differ << " of " << compared << " pixels differ";
}

// Each kind drawn from the plot data its own analysis published, through the menus and dialogs:
// the run with a sliding window (the G+C content window with the internal switch set in the
// test), the grid's Graph button, the first graph of the kind, the saved picture against its
// golden, every pixel outside the labels' boxes.
TEST_F(GraphEndToEndTest, EveryKindFromItsAnalysis) {
  struct Case {
    const char* name;
    std::string run;
    std::int16_t kind, output_kind, internal_mode;
    int graph;
  };
  const std::string fuli_outgroup = "menu MenuFuLiOutgroupNew\nset Form11b.Combo1 0\nset Form11b.Combo2 1\n";
  const std::vector<Case> cases = {
      {"gc_content", Open("thousand.fas") + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n", 1, 2, 10, 1},
      {"divergence", Open("../divergence/gaps.nex") +
                         "menu MenuDnaDiverg2\nclick Form11b.Check3D2\nset Form11b.Text3 50\nset Form11b.Text4 20\n"
                         "set Form11b.Check3D1 1\nclick Form11b.Command2\n",
       2, 3, 0, 7},
      {"gene_conversion", Open("../gene_conversion/conv40.nex") +
                              "menu MenuGeneConversionNew\nclick Form11b.Check3D2\nset Form11b.Text3 10\n"
                              "set Form11b.Text4 5\nclick Form11b.Command2\n",
       4, 6, 0, 1},
      {"tajima", Open("thousand.fas") + "menu MenuTajimaTest\nclick Form9.Check3D2\nclick Form9.Command2\n", 5, 5, 0, 1},
      {"fu_li", Open("../analyses/neutrality/fuli-a-12x300.fas") +
                    "menu MenuFuLi\nclick Form9.Check3D2\nset Form9.Text3 100\nset Form9.Text4 25\nclick Form9.Command2\n",
       6, 11, 0, 2},
      {"fu_li_outgroup", Open("../analyses/neutrality/fuli-b.nex") + fuli_outgroup +
                             "click Form11b.Check3D2\nset Form11b.Text3 100\nset Form11b.Text4 50\nclick Form11b.Command2\n",
       7, 12, 0, 3},
      {"mismatch", Open("../analyses/polymorphism/sizes/mm5.fas") + "menu MenuPairwise\nclick Form9.Command2\n", 15, 15, 0,
       1},
      {"poldiv", Open("../poldiv/genes.nex") +
                     "menu MenuPolDivergenceNew\nset Form11b.Combo1 0\nset Form11b.Combo2 1\nanswer OK\n"
                     "set Form11b.Option3D2 1\nclick Form11b.Check3D2\nset Form11b.Text3 20\nset Form11b.Text4 10\n"
                     "click Form11b.Command2\n",
       16, 16, 0, 1},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InternalMode = c.internal_mode;
    Step(c.run, std::string(c.name) + "_run.log");
    InternalMode = 0;
    EXPECT_EQ(GraphKind, c.kind);
    EXPECT_EQ(OutputKind, c.output_kind);
    EXPECT_GT(GraphPointCount, 1);
    Step("expect-enabled grafics 1\npopup cancel\nclick Form10.Command3\n" + Pick("grtipo(" + std::to_string(c.graph) + ")") +
             "check-text Form8\n" + SaveBmp(std::string(c.name) + ".bmp"),
         std::string(c.name) + "_graph.log");
    ExpectPictureGolden(Path(std::string(c.name) + ".bmp"), std::string("analysis_") + c.name + ".png", true);
    Step("close Form8\nanswer Yes\nmenu del\n", std::string(c.name) + "_close.log");
  }
}

TEST_F(GraphEndToEndTest, GoldenPictures) {
  Start();
  Step(Open("thousand.fas") + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n"
       "popup cancel\nclick Form10.Command3\n" + Pick("grtipo(1)") + SaveBmp("kind1.bmp"),
       "kind1.log");
  ExpectPictureGolden(Path("kind1.bmp"), "kind1_pi.png");
  Step("close Form8\n", "close1.log");
  struct Case {
    std::int16_t kind, output_kind, option_b;
    int graph;
    const char* golden;
  };
  for (const Case& c : {Case{2, 3, 0, 7, "kind2_triple.png"}, Case{3, 4, 0, 6, "kind3_r2.png"},
                        Case{15, 15, 21, 1, "kind15_frequencies.png"}, Case{16, 16, 0, 1, "kind16_both.png"}}) {
    RegionStart = 1;
    RegionEnd = 1000;
    AnalysisOptionB = c.option_b;
    AnalysisSubMode = 0;
    std::vector<std::vector<float>> rows;
    for (int i = 1; i <= 12; ++i) {
      const float t = static_cast<float>(i);
      if (c.kind == 15) rows.push_back({i % 4 == 0 ? 0.0f : 0.3f / t, 0.25f / t});
      else if (c.kind == 3) rows.push_back({80 * t, 0.1f, 0.5f, 0.5f, 0.9f - 0.05f * t, 0.2f, 0.8f});
      else rows.push_back({80 * t, 0.01f * (i % 5), 0.02f + 0.001f * t, 0.03f, 0.005f * (i % 3)});
    }
    Publish(c.kind, c.output_kind, rows);
    if (c.kind == 3) {
      LdSignificantFlags.ReDim(12);
      LdSignificantFlags(2) = LdSignificantFlags(7) = 1;
      LdRegressionCoefficients.ReDim(4, 1);
      LdRegressionCoefficients(4, 0) = 0.9;
      LdRegressionCoefficients(4, 1) = -0.05 / 0.08;
    }
    const std::string name = std::string(c.golden).substr(0, std::string(c.golden).size() - 4);
    Step("popup cancel\nmenu grafics\n" + Pick("grtipo(" + std::to_string(c.graph) + ")") +
             (c.kind == 3 ? Pick("graf(4)") : std::string()) + "check-text Form8\n" + SaveBmp(name + ".bmp"),
         name + ".log");
    ExpectPictureGolden(Path(name + ".bmp"), c.golden);
    Step("close Form8\n", name + "_close.log");
  }
}

// A replay of a graph under the conditions of its first drawing or of an earlier replay puts that
// picture back; it equals, pixel for pixel, the replay drawn again from the kept twips. New
// colours and a resized picture draw again.
TEST_F(GraphEndToEndTest, KeptPicturesComeBackOnlyUnderTheirOwnConditions) {
  struct Case {
    std::int16_t kind, output_kind;
    char graph, other;
  };
  Start();
  Step(Open("thousand.fas"), "open.log");
  for (const Case& c : {Case{1, 2, '3', '1'}, Case{2, 3, '7', '1'}, Case{2, 3, '8', '6'}, Case{2, 3, '5', '2'},
                        Case{4, 6, '1', '1'}, Case{5, 5, '1', '1'}, Case{6, 11, '2', '1'}, Case{7, 12, '3', '2'},
                        Case{3, 4, '6', '2'}, Case{3, 4, '1', '4'}}) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " graph " + c.graph);
    RegionStart = 1;
    RegionEnd = 997;
    // Midpoints that fall between whole twips, values with a sign for kinds 5 to 7.
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < 300; ++i) {
      const float t = static_cast<float>(i);
      const float v = 0.001f * static_cast<float>((i * 7) % 23) - (c.kind >= 5 && c.kind <= 7 ? 0.01f : 0.0f);
      if (c.kind == 3) rows.push_back({3.3f * t + 1, v, 2 * v, v, 0.5f + v, std::fabs(v), 0.5f + v});
      else rows.push_back({3.3f * t + 2.7f, v, v * 0.5f, v * 2, v * 3});
    }
    Publish(c.kind, c.output_kind, rows);
    if (c.kind == 3) {
      LdSignificantFlags.ReDim(300);
      LdSignificantFlags(5) = LdSignificantFlags(77) = 1;
      LdRegressionCoefficients.ReDim(4, 1);
      LdRegressionCoefficients(4, 0) = 0.5;
      LdRegressionCoefficients(4, 1) = 0.01;
    }
    Step("popup cancel\nmenu grafics\n", "open_graph.log");
    Form8& f = ui::The<Form8>();
    const bool single = c.graph == c.other;
    // Shows the graph again (after another graph, or for a kind of one graph after a round trip
    // through black and white); how many pictures that put back.
    auto again = [&] {
      if (single) f.Send("O5");
      else f.Send(std::string("T") + c.other);
      const int before = f.RestoredPictures();
      if (single) f.Send("O6");
      else f.Send(std::string("T") + c.graph);
      return f.RestoredPictures() - before;
    };
    f.Send(std::string("T") + c.graph);
    const QImage kept = f.Pic1.Image().copy();
    EXPECT_EQ(again(), 1) << "the replay puts the first drawing's picture back";
    EXPECT_EQ(GaugePercent(), 100);
    const QImage back = f.Pic1.Image().copy();
    EXPECT_TRUE(back == kept);
    EXPECT_EQ(again(), 1) << "and so does the next";
    EXPECT_TRUE(f.Pic1.Image() == back);
    // Forced to draw from the twips, the replay draws the same pixels.
    f.Surface().ForgetDrawings();
    EXPECT_EQ(again(), 0);
    EXPECT_TRUE(f.Pic1.Image() == back) << "the picture put back is the one the twips draw";
    // Black and white draws in the new colours; the default colours then come back.
    f.Send("O5");
    const QImage white = f.Pic1.Image().copy();
    const QColor series = c.kind == 3 ? QColor(255, 255, 0) : QColor(255, 0, 0);
    bool coloured = false;
    for (int y = 0; y < white.height() && !coloured; ++y)
      for (int x = 0; x < white.width() && !coloured; ++x) coloured = white.pixelColor(x, y) == series;
    EXPECT_FALSE(coloured) << "no pixel of the default series colour in black and white";
    EXPECT_EQ(white.pixelColor(5, 5), QColor(255, 255, 255));
    int before = f.RestoredPictures();
    f.Send("O6");
    EXPECT_EQ(f.RestoredPictures(), before + 1);
    EXPECT_TRUE(f.Pic1.Image() == back);
    if (c.kind == 3) {
      // Marks drawn over the graph shown are no part of what comes back.
      f.Send("O4");
      EXPECT_FALSE(f.Pic1.Image() == back);
      EXPECT_EQ(again(), 1);
      EXPECT_TRUE(f.Pic1.Image() == back);
    }
    // A resized picture draws again.
    f.Pic1.Move(180, 120, 8715 - 300, 4755);
    EXPECT_EQ(again(), 0) << "a resize misses";
    EXPECT_EQ(f.Pic1.Image().width(), back.width() - 20);
    f.Pic1.Move(180, 120, 8715, 4755);
    Step("close Form8\n", "close_graph.log");
  }
}

// The lines of a run are the lines drawn one by one, in every style and width.
TEST_F(GraphEndToEndTest, ALineRunDrawsItsLinesOneByOne) {
  Start();
  Step(Open("thousand.fas"), "open.log");
  RegionStart = 1;
  RegionEnd = 1000;
  Publish(1, 2, {{100, 0.01f}, {500, 0.02f}});
  Step("popup cancel\nmenu grafics\n", "open_graph.log");
  ui::PictureBox& p = ui::The<Form8>().Pic1;
  std::vector<std::int16_t> xs, ys;
  for (int i = 0; i < 400; ++i) {
    xs.push_back(static_cast<std::int16_t>(700 + 17 * i + (i % 3)));
    ys.push_back(static_cast<std::int16_t>(300 + (i * 379) % 3700));
  }
  for (DrawStyle style : {DrawStyle::Solid, DrawStyle::Dash, DrawStyle::Dot, DrawStyle::DashDot})
    for (int width : {1, 2, 3}) {
      p.SetDrawStyle(style);
      p.SetDrawWidth(width);
      p.Cls();
      for (std::size_t i = 1; i < xs.size(); ++i) p.Line(xs[i - 1], ys[i - 1], xs[i], ys[i], QColor(255, 0, 0));
      const QImage one_by_one = p.Image().copy();
      p.Cls();
      p.LineRun(xs.data(), ys.data(), xs.size(), QColor(255, 0, 0));
      EXPECT_TRUE(p.Image() == one_by_one) << static_cast<int>(style) << " " << width;
      EXPECT_EQ(p.current_x, xs.back());
      EXPECT_EQ(p.current_y, ys.back());
    }
  p.SetDrawStyle(DrawStyle::Solid);
  p.SetDrawWidth(1);
  Step("close Form8\n", "close_graph.log");
}

TEST_F(GraphEndToEndTest, OpenersAndHelpAreRegistered) {
  Start();
  for (const char* name : {"Form8", "Form8.grabarbmp", "Form8.OptPrint"}) EXPECT_TRUE(DialogRegistered(name)) << name;
  EXPECT_NE(ui::FindHelpTopic(1105), nullptr);
}

TEST_F(GraphEndToEndTest, AFailedLoadUnloadsTheWindow) {
  Start();
  Step(Open("thousand.fas") + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n", "run.log");
  const std::int16_t count = OpenOutputWindowCount;
  graphs::GraphWindow::load_fault_for_tests = [] { RaiseError(kErrSubscript); };
  Step("answer OK\nclick Form10.Command3\nexpect-message \"Error Displaying Graph\"\n"
       "expect-enabled salvar 1\nexpect-enabled grafics 1\n",
       "fault.log");
  EXPECT_FALSE(ui::IsLoaded<Form8>());
  EXPECT_EQ(OpenOutputWindowCount, count);
  EXPECT_EQ(GraphWindowOpen, 0);
}

TEST_F(GraphEndToEndTest, AFailedSaveSaysSoAndKeepsTheFile) {
  Start();
  std::filesystem::create_directories(Path("folder"));
  {
    std::ofstream keep(Path("kept.bmp"), std::ios::binary);
    keep << "old bytes";
  }
  Step(Open("thousand.fas") + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n"
       "popup cancel\nclick Form10.Command3\n" + Pick("grtipo(1)") +
       "file " + Path("folder") + "\nanswer OK\n" + Pick("graf(2)") + "expect-message \"Can't save file: " + Path("folder") +
       "\"\nfile " + Path("kept.bmp") + "\nanswer No\n" + Pick("graf(2)") + "file cancel\n" + Pick("graf(2)") +
       // A folder that cannot be written, for any user: one whose path runs through a file.
       "file " + Path("kept.bmp/inner.bmp") + "\nanswer OK\n" + Pick("graf(2)") + "expect-message \"Can't save file: " +
       Path("kept.bmp/inner.bmp") + "\"\n",
       "save.log");
  EXPECT_EQ(ReadWholeFile(Path("kept.bmp")), "old bytes");
  // No temporary file (".NAME.NNNNNN.tmp") left beside either target.
  for (const auto& e : std::filesystem::directory_iterator(Path("")))
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
  EXPECT_TRUE(std::filesystem::is_empty(Path("folder")));
}

}  // namespace
}  // namespace velmo
