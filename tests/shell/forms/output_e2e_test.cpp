// The output services end to end through the main window (offscreen, script driver): an output
// published as an analysis publishes it, then saved, printed to a PDF file and sent to the session
// log; a long output paginated; the Save and Print states as the output windows close; the VOV
// Aveziz file. The clock is fixed at 7 March 2024 14:03:07 and the page at A4 portrait with 5 mm
// margins. Goldens are in tests/data/output/golden/ (VELMO_UPDATE_GOLDEN=1 rewrites them); the
// shortened data-file path of the report header depends on the checkout and is written there as
// "<data file>".
//
// The analyses that publish these kinds of output are not all in the program yet, so the test
// publishes them itself, step by step as a single-set analysis does (see PublishKind2).
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/clock.hpp"
#include "platform/format.hpp"
#include "platform/paths.hpp"
#include "platform/printer.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/qt_printer.hpp"
#include "seqsets/extraction.hpp"
#include "shell/commands.hpp"
#include "shell/enabling.hpp"
#include "shell/forms/output_forms.hpp"
#include "shell/output_header.hpp"
#include "shell/output_writers.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/tool_reports.hpp"
#include "shell/window_geometry.hpp"
#include "stats/region_scans.hpp"
#include "support/end_to_end.hpp"
#include "support/pdf_tools.hpp"

namespace velmo {
namespace {

// The installed printer with a record of every line it places: its page, its position from the
// printable area's top left and its height. Everything else goes to the printer as it is.
class LayoutRecorder final : public Printer {
 public:
  struct Line {
    int page;
    double x, y, h;
    std::string text;
  };
  explicit LayoutRecorder(Printer& p) : p_(p) { InstallPrinter(this); }
  ~LayoutRecorder() override { InstallPrinter(&p_); }

  bool Available() const override { return p_.Available(); }
  bool SelectFont(const std::string& name, double points) override { return p_.SelectFont(name, points); }
  void SelectFixedPitchFont() override { p_.SelectFixedPitchFont(); }
  std::string FontName() const override { return p_.FontName(); }
  double FontSize() const override { return p_.FontSize(); }
  void SetOrientation(PageOrientation o) override { p_.SetOrientation(o); }
  PageOrientation Orientation() const override { return p_.Orientation(); }
  double PageHeight() const override { return p_.PageHeight(); }
  double PageWidth() const override { return p_.PageWidth(); }
  double PaperHeight() const override { return p_.PaperHeight(); }
  void SetOrigin(double x, double y) override {
    ox_ = x;
    oy_ = y;
    p_.SetOrigin(x, y);
  }
  double CurrentX() const override { return p_.CurrentX(); }
  double CurrentY() const override { return p_.CurrentY(); }
  void SetCurrentX(double cm) override { p_.SetCurrentX(cm); }
  void SetCurrentY(double cm) override { p_.SetCurrentY(cm); }
  double TextHeight(const std::string& t) const override { return p_.TextHeight(t); }
  double TextWidth(const std::string& t) const override { return p_.TextWidth(t); }
  void PrintLine(const std::string& text) override {
    lines.push_back({p_.Page(), p_.CurrentX() - ox_, p_.CurrentY() - oy_, p_.TextHeight(text), text});
    p_.PrintLine(text);
  }
  void NewPage() override { p_.NewPage(); }
  void EndDoc() override {
    pages = p_.Page();
    ended = true;
    p_.EndDoc();
  }
  void KillDoc() override {
    killed = true;
    p_.KillDoc();
  }
  int Page() const override { return p_.Page(); }

  void Clear() {
    lines.clear();
    pages = 0;
    ended = killed = false;
  }
  // The record as text: the page geometry, then one line per printed line.
  [[nodiscard]] std::string Layout() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "paper %.2f cm, printable %.2f x %.2f cm, limit %.3f cm, font %s %.0f, pages %d\n",
                  p_.PaperHeight(), p_.PageWidth(), p_.PageHeight(), Limit(), p_.FontName().c_str(), p_.FontSize(),
                  pages);
    std::string out = buf;
    for (const auto& l : lines) {
      std::snprintf(buf, sizeof buf, "%d %.2f %.3f |", l.page, l.x, l.y);
      out += buf + l.text + "\n";
    }
    return out;
  }
  // The page limit of the grid rows, computed here from the paper's height.
  [[nodiscard]] double Limit() const { return (static_cast<float>(p_.PaperHeight() * 567) - 850.0f) / 567.0f; }

  std::vector<Line> lines;
  int pages = 0;
  bool ended = false, killed = false;

 private:
  Printer& p_;
  double ox_ = 0, oy_ = 0;
};

// --- Publishing as an analysis does -------------------------------------------------------------

// Before the computation: the output reset, busy on, the analysed set 1 (all included sequences)
// over the whole alignment.
void BeginRun(std::int16_t code) {
  AnalysisCode = code;
  RegionStart = 1;
  RegionEnd = NumSites;
  ResetOutputForNewAnalysis();
  SetBusyIndicator(1);
  ChosenSet1 = 0;
  ExtractSequenceSetForAnalysis(ChosenSet1);
}

// After it: the kind, Save and Print on (which also sends the output to the log), the text
// window's title panel, busy off, the count of output windows.
void EndRun(std::int16_t kind) {
  OutputKind = kind;
  SetToolbarState(53);
  if (shell_hooks.SetTextOutputTitle) shell_hooks.SetTextOutputTitle(AnalysisTitles(kind));
  SetBusyIndicator(0);
  TrackOutputWindows(0);
  ShowAnalysisNameInStatus();
  AnalysisCode = 0;
}

// A table for the grid window: a header row, then `rows`, padded to the grid's minimum rows.
ResultGrid Table(const std::vector<std::string>& header, std::vector<std::vector<std::string>> rows, long width) {
  ResultGrid g;
  const long n = static_cast<long>(rows.size());
  g.Resize(1 + std::max<long>(n, MinGridRows), static_cast<long>(header.size()));
  g.width = width;
  g.fixed_cols = 1;
  for (auto& w : g.col_widths) w = width / static_cast<long>(header.size());
  g.scroll_bars = n >= MinGridRows ? 2 : 0;
  g.cells[0] = header;
  for (long r = 0; r < n; ++r) g.cells[static_cast<std::size_t>(r + 1)] = std::move(rows[static_cast<std::size_t>(r)]);
  return g;
}

// A sliding-window table of kind 2 over the analysed set: window, midpoint, Pi, Theta and S. `extra`
// text lines follow the report (to make it long).
void PublishKind2(std::int32_t length, std::int32_t step, int extra = 0) {
  BeginRun(2);
  Form9Choice.SlidingWindow = 1;
  SlidingWindowLength = length;
  SlidingWindowStep = step;
  const std::int32_t net = CountNetSitesAndDiversity(RegionStart, RegionEnd);
  AppendOutputText(FormatOutputHeader(net));
  AppendOutputText(NewLine + " Number of polymorphic (segregating) sites, S: " + CStr(RegionPolymorphicSites) + NewLine +
                   " Nucleotide diversity, Pi: " + Format(RegionDiversitySum / net, "0.00000") + NewLine);
  for (int i = 1; i <= extra; ++i) AppendOutputText(" Report line " + CStr(i) + NewLine);
  double a1 = 0;
  for (std::int32_t i = 1; i < Set1SequenceCount; ++i) a1 += 1.0 / i;
  std::vector<std::vector<std::string>> rows;
  const WindowWalk walk(RegionStart, RegionEnd);
  for (std::int32_t first = RegionStart;;) {
    float l = 0;
    const std::int32_t last = walk.FindEnd(first, SlidingWindowLength, l);
    const std::int32_t mid = walk.Midpoint(first, last, l);
    double sum = 0;
    std::int32_t s = 0;
    for (std::int32_t site = first; site <= last; ++site) {
      if (SiteClassSet1(site) == 5) continue;
      sum += SiteDiversitySet1(site);
      if (SiteClassSet1(site) >= 1) ++s;
    }
    rows.push_back({CStr(first) + "-" + CStr(last), CStr(mid), Format(l != 0 ? sum / l : 0.0, "0.00000"),
                    Format(l != 0 ? s / (a1 * l) : 0.0, "0.00000"), CStr(s)});
    if (last >= RegionEnd) break;
    first = walk.Advance(first, SlidingWindowStep);
  }
  result_output().SetGrid(Table({"Window", "Midpoint", "Pi", "Theta", "S"}, std::move(rows), 5310));
  AppendOutputText(FormatSlidingWindowHeader());
  OutputHasGrid = 1;
  EndRun(2);
}

// The VOV Aveziz shuttle (kind 18): the polymorphic sites of set 1 with their type; the grid's Tag
// holds their count.
void PublishVovAveziz() {
  BeginRun(18);
  AppendOutputText(FormatOutputHeader(CountNetSitesAndDiversity(RegionStart, RegionEnd)) + NewLine +
                   " Polymorphic sites for VOV Aveziz" + NewLine);
  std::vector<std::vector<std::string>> rows;
  for (std::int32_t site = RegionStart; site <= RegionEnd; ++site)
    if (SiteClassSet1(site) >= 1 && SiteClassSet1(site) <= 4)
      rows.push_back({CStr(static_cast<long long>(rows.size() + 1)), CStr(site), "Polymorphic"});
  const long n = static_cast<long>(rows.size());
  result_output().SetGrid(Table({"", "Site", "Type"}, std::move(rows), 3000));
  ui::The<Form10>().tag = CStr(n);
  OutputHasGrid = 1;
  EndRun(18);
}

class OutputEndToEndTest : public test::EndToEndTest {
 protected:
  OutputEndToEndTest() : EndToEndTest("output") {}
  void SetUp() override {
    EndToEndTest::SetUp();
    FixClock({2024, 3, 7, 14, 3, 7});
  }
  void TearDown() override {
    recorder_.reset();
    if (saved_layout_) ui::TheQtPrinter().Device().setPageLayout(*saved_layout_);
    EndToEndTest::TearDown();
  }
  // Starts the program with the page fixed and the printer recorded, and opens the fixture.
  void StartWithData() {
    Start();
    QPrinter& device = ui::TheQtPrinter().Device();
    saved_layout_ = device.pageLayout();
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                     QPageLayout::Millimeter));
    recorder_.emplace(printer());
    const auto r = Continue(Open("twelve.fas"), "open.log");
    ASSERT_SCRIPT_OK(r);
    data_file_ = DataFileShortName;
    ASSERT_FALSE(data_file_.empty());
  }
  // Runs a part of the script in the started program.
  void Step(const std::string& script, const std::string& log) {
    const auto r = Continue(script, log);
    EXPECT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path(log));
  }
  void ExpectGolden(const std::string& written, const std::string& golden) const {
    EndToEndTest::ExpectGolden(written, golden, {test::LiteralMask(data_file_, "<data file>")});
  }
  // Every printed line lies on its page: 0.5 cm right of the printable edge, above the printable
  // bottom; each page's first line at 1.5 cm (page 1) or 1.0 cm.
  void ExpectPlacement() const {
    const LayoutRecorder& p = *recorder_;
    ASSERT_FALSE(p.lines.empty());
    int page = 0;
    for (const auto& l : p.lines) {
      EXPECT_NEAR(l.x, 0.5, 1e-9) << l.text;
      EXPECT_LE(l.y + l.h, ui::TheQtPrinter().PageHeight() + 1e-9) << l.text;
      if (l.page != page) {
        EXPECT_EQ(l.page, page + 1) << l.text;
        EXPECT_NEAR(l.y, page == 0 ? 1.5 : 1.0, 1e-9) << "page " << l.page;
        page = l.page;
      }
    }
    EXPECT_TRUE(p.ended);
    EXPECT_FALSE(p.killed);
    EXPECT_EQ(page, p.pages);
  }
  // The record's lines that start with `prefix`.
  [[nodiscard]] long Count(const std::string& prefix) const {
    return std::count_if(recorder_->lines.begin(), recorder_->lines.end(),
                         [&](const auto& l) { return l.text.compare(0, prefix.size(), prefix) == 0; });
  }

  std::optional<LayoutRecorder> recorder_;
  std::optional<QPageLayout> saved_layout_;
  std::string data_file_;
};

// Scenario 1: publish, save, print and log.
TEST_F(OutputEndToEndTest, PublishSavePrintAndLog) {
  StartWithData();
  Step("file " + Path("session.out") + "\nanswer OK\nmenu MenuSendAllOutput\n"
       "expect-message All Output (except graphs) will be saved on file:\n"
       "expect-caption MenuSendAllOutput \"Send All Output to File: session.out\"\n"
       "expect-enabled MenuSendAllOutput 0\n"
       "expect-caption MenuCloseOutput \"Close &Output File: session.out\"\n"
       "expect-enabled MenuCloseOutput 1\n"
       "expect-enabled salvar 0\n",
       "log.log");
  PublishKind2(45, 15);
  ASSERT_EQ(ui::The<Form10>().Grid1.Rows(), 31);  // the header row and 30 windows
  Step("expect-enabled salvar 1\nexpect-enabled printout 1\n"
       "expect-caption Form5.Panel3D1 \"DNA Polymorphism\"\n"
       "file " + Path("kind2.out") + "\nmenu salvar\n"
       "print " + Path("kind2.pdf") + "\nmenu printout\n",
       "save_print.log");
  ExpectGolden(Path("kind2.out"), "kind2-saved.out");
  ExpectPlacement();
  // The page limit and the line positions hold only for the font the layout was made with:
  // "Courier New", which the font system gives as Liberation Mono.
  EXPECT_EQ(ui::TheQtPrinter().FontName(), "Liberation Mono");
  WriteWholeFile(Path("print-layout.txt"), recorder_->Layout());
  ExpectGolden(Path("print-layout.txt"), "print-layout.txt");
  EXPECT_EQ(test::PdfPageCount(Path("kind2.pdf")), recorder_->pages);
  const std::string pdf = test::PdfText(Path("kind2.pdf"));
  // pdftotext lays the words out with blanks of its own, so the words are looked for.
  EXPECT_NE(pdf.find("Ver. 1.00.0"), std::string::npos) << pdf.substr(0, 400);
  EXPECT_NE(pdf.find("07 - March - 2024"), std::string::npos);
  EXPECT_NE(pdf.find("14:03:07"), std::string::npos);
  const std::string last_row = ui::The<Form10>().Grid1.Bytes(30, 0);
  EXPECT_NE(pdf.find(last_row), std::string::npos) << last_row;

  // Codon usage (kind 23) on the file's first 498 sites made coding (its last codon, TAA, kept).
  Step("menu MenuAsignarCodones\nset Form14.Text1 1\nset Form14.Text2 498\nset Form14.Option3D1 1\n"
       "answer No\nanswer No\nclick Form14.Command2\n"
       "menu MenuCodonUsage\nclick Form9.Command2\nexpect-enabled salvar 1\n",
       "codon.log");
  AnalysisCode = 40;
  ReportText = " Test of independence: 2 x 2 table" + NewLine + " Chi-square: 3.841   P = 0.0500" + NewLine;
  if (OutputLogActive == 1) LogDialogResult(OutputLogFileNumber);
  AnalysisCode = 0;
  Step("file " + Path("session.out") + "\nanswer Yes\nanswer OK\nmenu salvar\n"
       "expect-message Velmo is using this file to save all the output\n"
       "menu MenuCloseOutput\n"
       "expect-caption MenuSendAllOutput \"Send &All Output to File...\"\n"
       "expect-enabled MenuSendAllOutput 1\n"
       "expect-caption MenuCloseOutput \"Close &Output File\"\n"
       "expect-enabled MenuCloseOutput 0\n",
       "close.log");
  ExpectGolden(Path("session.out"), "session.out");
}

// The toolbar's print button prints on the default printer without a dialog: never again into
// the PDF file that the last print dialog chose. On a machine without printers that is a printer
// failure, and like every printer failure it aborts the job and leaves the printer usable.
TEST_F(OutputEndToEndTest, ToolbarPrintAndPrinterFailures) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  StartWithData();
  PublishKind2(45, 15);
  Step("print " + Path("menu.pdf") + "\nmenu printout\n", "menu.log");
  const std::string pdf = ReadWholeFile(Path("menu.pdf"));
  ASSERT_FALSE(pdf.empty());
  recorder_->Clear();
  Step("answer OK\nclick zuvodadu.SSCommand1(3)\nexpect-message Printer Error\n", "toolbar.log");
  EXPECT_EQ(ReadWholeFile(Path("menu.pdf")), pdf);
  EXPECT_FALSE(recorder_->ended);
  EXPECT_TRUE(recorder_->killed);
  // A failed job leaves the printer usable: an unwritable PDF path fails, the next path prints.
  Step("print " + Path("missing/folder/out.pdf") + "\nanswer OK\nmenu printout\nexpect-message Printer Error\n"
       "print " + Path("after.pdf") + "\nmenu printout\n",
       "after.log");
  EXPECT_EQ(test::PdfPageCount(Path("after.pdf")), 1);
  EXPECT_FALSE(FileExists(Path("missing/folder/out.pdf")));
  // A printable area lower than one line fails in mid-job (on the first page break): the job is
  // aborted and the part already written to the PDF file is removed.
  ui::TheQtPrinter().Device().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                        QMarginsF(5, 142, 5, 142), QPageLayout::Millimeter));
  recorder_->Clear();
  Step("print " + Path("low.pdf") + "\nanswer OK\nmenu printout\nexpect-message Printer Error\n", "low.log");
  EXPECT_TRUE(recorder_->killed);
  EXPECT_FALSE(FileExists(Path("low.pdf")));
}

// Scenario 2: a 400-line report and a 250-row grid, printed without and with the grid.
TEST_F(OutputEndToEndTest, LongTextAndGridContinueAcrossPages) {
  StartWithData();
  PublishKind2(232, 1, 388);
  const int rows = ui::The<Form10>().Grid1.Rows();
  ASSERT_EQ(rows, 250);  // the header row and 249 windows
  const long text_lines = static_cast<long>(std::count(ui::The<Form5>().Text1.Text().begin(),
                                                       ui::The<Form5>().Text1.Text().end(), '\n'));
  ASSERT_EQ(text_lines, 400);
  const std::string last_row = " " + ui::The<Form10>().Grid1.Bytes(249, 0) + "  ";
  for (const bool only_final : {true, false}) {
    SCOPED_TRACE(only_final ? "Yes: only the final results" : "No: every row");
    recorder_->Clear();
    const std::string pdf = Path(only_final ? "final.pdf" : "all.pdf");
    Step(std::string("answer ") + (only_final ? "Yes" : "No") + "\nprint " + pdf + "\nmenu printout\n" +
             "expect-message Output too big. There are 249 rows of data !!!\n",
         only_final ? "final.log" : "all.log");
    ExpectPlacement();
    EXPECT_EQ(Count(" Report line "), 388);
    EXPECT_EQ(Count(" Report line 388"), 1);
    EXPECT_EQ(Count(last_row), only_final ? 0 : 1);
    EXPECT_EQ(Count("      Window  Midpoint  Pi"), only_final ? 0 : 1);
    EXPECT_EQ(test::PdfPageCount(pdf), recorder_->pages);
    const std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find("Report line 388"), std::string::npos);
    EXPECT_EQ(text.find(last_row.substr(1, last_row.size() - 3)) != std::string::npos, !only_final);
    // The report alone runs past its first page: the printer continues it.
    const auto& lines = recorder_->lines;
    const auto first_report = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.text == " Report line 1"; });
    const auto last_report = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.text == " Report line 388"; });
    ASSERT_NE(first_report, lines.end());
    ASSERT_NE(last_report, lines.end());
    EXPECT_GE(last_report->page - first_report->page, 2);
    if (only_final) continue;
    // A grid row starts a new page when the position before it was past the limit, and otherwise
    // only when it would not fit above the printable bottom.
    const double limit = recorder_->Limit();
    const double bottom = ui::TheQtPrinter().PageHeight();
    bool in_grid = false;
    int limit_breaks = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto& l = lines[i];
      if (l.text == " ") {
        in_grid = true;
        continue;
      }
      if (!in_grid) continue;
      const auto& before = lines[i - 1];
      const double position = before.y + before.h;
      const bool past = position > limit;
      const bool full = position + l.h > bottom + 1e-9;
      EXPECT_EQ(l.page != before.page, past || full) << l.text;
      limit_breaks += past;
    }
    EXPECT_GT(limit_breaks, 0);  // with 5 mm margins the limit comes before the printable bottom
  }
}

// Scenario 3, in this process: closing the windows of a two-window output one by one; the VOV
// Aveziz grid; typing into the text window.
TEST_F(OutputEndToEndTest, WindowsAndMenuStates) {
  StartWithData();
  Step("menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n"
       "expect-caption Form5.Panel3D1 \"DNA Polymorphism\"\n"
       "expect-enabled salvar 1\nexpect-enabled printout 1\n"
       "close Form5\n"
       "expect-enabled salvar 1\nexpect-enabled printout 1\n"
       "close Form10\n"
       "expect-enabled salvar 0\nexpect-enabled printout 0\n",
       "dnapol.log");
  EXPECT_EQ(OpenOutputWindowCount, 0);
  PublishVovAveziz();
  EXPECT_EQ(OpenOutputWindowCount, 2);
  const std::string report = ui::The<Form5>().Text1.Text();
  Step("expect-enabled salvar 1\n"
       "key Form5.Text1 120\n"
       "key Form5.Text1 13\n"
       "key Form5.Text1 8\n"
       "save-text Form5.Text1 " + Path("typed.txt") + "\n"
       "close Form10\n"
       "expect-enabled salvar 0\n"
       "expect-enabled printout 1\n",
       "vov.log");
  EXPECT_EQ(ReadWholeFile(Path("typed.txt")), report);
  EXPECT_EQ(ui::The<Form5>().Text1.Text(), report);
  EXPECT_EQ(TextOutputOpen, 1);
  EXPECT_EQ(GridOutputOpen, 0);
}

// Scenario 3, in a process of its own: exiting with the log open and an output shown writes the
// log's closing line after the output.
TEST_F(OutputEndToEndTest, ExitWithTheLogOpenWritesItsClosingLine) {
  const std::string log = Path("session.out");
  EXPECT_EQ(RunProcess("clock 2024-03-07 14:03\nfile " + log + "\nanswer OK\nmenu MenuSendAllOutput\n" +
                           Open("twelve.fas") + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n" +
                           "answer Yes\nmenu salir\n",
                       "exit"),
            0)
      << ReadWholeFile(Path("exit.log"));
  const std::string text = ReadWholeFile(log);
  const std::string closing = " Velmo Session Terminated on  07 - March - 2024  14:03:00\r\n";
  ASSERT_GE(text.size(), closing.size());
  EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
  const auto title = text.find(" DNA Polymorphism\r\n ----------------\r\n");
  const auto grid = text.find("     Window  Midpoint  Pi     Theta      S\r\n");
  const auto separator = text.find(std::string(38, '<') + std::string(38, '>'));
  EXPECT_NE(title, std::string::npos);
  EXPECT_LT(title, grid);
  EXPECT_LT(grid, separator);
  EXPECT_LT(separator, text.size() - closing.size());
}

// Scenario 4: the VOV Aveziz output saved as a ".dsf" file (its block first, entries ended by CR)
// and in the log (the block after the title block, entries ended by CR LF).
TEST_F(OutputEndToEndTest, VovAvezizFileAndLog) {
  StartWithData();
  Step("file " + Path("session.out") + "\nanswer OK\nmenu MenuSendAllOutput\n", "log.log");
  PublishVovAveziz();
  Step("file " + Path("vov.dsf") + "\nmenu salvar\nmenu MenuCloseOutput\n", "save.log");
  ExpectGolden(Path("vov.dsf"), "kind18.dsf");
  const std::string dsf = ReadWholeFile(Path("vov.dsf"));
  const long sites = RowCountFromTag(ui::The<Form10>().tag);
  std::string block = "Velmo_File:_twelve.fas\r" + CStr(sites) + "\r";
  std::string logged = "Velmo_File:_twelve.fas\r\n" + CStr(sites) + "\r\n";
  for (long r = 1; r <= sites; ++r) {
    block += ui::The<Form10>().Grid1.Bytes(static_cast<int>(r), 1) + " P\r";
    logged += ui::The<Form10>().Grid1.Bytes(static_cast<int>(r), 1) + " P\r\n";
  }
  EXPECT_EQ(dsf.substr(0, block.size() + 1), block + "\r");
  EXPECT_EQ(dsf.substr(block.size() + 1, 8), "\r\n Velmo");
  const std::string log = ReadWholeFile(Path("session.out"));
  const std::string title = " Shuttle to: VOV Aveziz\r\n " + std::string(22, '-') + "\r\n";
  const auto at = log.find(title);
  ASSERT_NE(at, std::string::npos);
  const std::string after = log.substr(at + title.size());
  const std::string text = ui::The<Form5>().Text1.Text();
  EXPECT_EQ(after.substr(0, text.size()), text);
  EXPECT_EQ(after.substr(text.size(), logged.size() + 2), "\r\n" + logged);
}

}  // namespace
}  // namespace velmo
