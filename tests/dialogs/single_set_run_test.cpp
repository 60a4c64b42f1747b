// The run road of the single-set options dialog for DNA Polymorphism and Tajima's Test: refusals,
// the minimum sample, failed and published runs.
#include "dialogs/single_set_run.hpp"

#include "analyses/polymorphism/summary.hpp"
#include "data/analysed_sets.hpp"
#include "dialogs_fixture.hpp"
#include "shell/menu_model.hpp"

namespace velmo {
namespace {

using test::AppendSet;

// Lines of a CR LF text.
std::vector<std::string> Lines(const std::string& text) {
  // Cuts at each CR LF and then appends whatever follows the last one, so a text that ends in a
  // line break gives an empty last element, and an empty text gives one empty element. The tests
  // below depend on this when they compare back() with the end of a report.
  std::vector<std::string> out;
  std::size_t start = 0, p;
  while ((p = text.find("\r\n", start)) != std::string::npos) {
    out.push_back(text.substr(start, p - start));
    start = p + 2;
  }
  out.push_back(text.substr(start));
  return out;
}

// Six sequences of 80 sites with five polymorphic sites.
std::vector<std::string> Six() {
  // The base row repeats ACGT, so zero-based column s holds "ACGT"[s % 4]. The edits touch columns
  // 4, 9, 19, 29 and 39, which are sites 5, 10, 20, 30 and 40. An edit must differ from the base
  // letter to make a site polymorphic: 9 % 4 = 1 is a C, which becomes G in two rows. The other
  // four columns change in one row each.
  std::vector<std::string> rows(6, std::string(80, 'A'));
  for (int s = 0; s < 80; ++s)
    for (auto& r : rows) r[static_cast<std::size_t>(s)] = "ACGT"[s % 4];
  rows[0][4] = 'T';
  rows[1][9] = 'G';
  rows[2][9] = 'G';
  rows[3][19] = 'A';
  rows[4][29] = 'A';
  rows[5][39] = 'C';
  return rows;
}

class SingleSetRunTest : public test::DialogsTest {};

TEST_F(SingleSetRunTest, RegionRefusals) {
  struct Case {
    const char* from;
    const char* to;
    // Whether the refusal leaves RegionEnd at 0. A start of 0, an empty box or an end past site 80
    // does; the reversed range 50 to 10 and the non-numeric x do not.
    bool cleared;
  } cases[] = {
      {"0", "10", true}, {"50", "10", false}, {"", "10", true}, {"1", "", true},
      {"1", "81", true}, {"81", "81", true},  {"x", "10", false},
  };
  for (const Case& c : cases) {
    Open(Six(), 2);
    // Nonzero bounds are stored beforehand, so that a RegionEnd of 0 afterwards shows that the
    // call cleared it.
    RegionStart = 3;
    RegionEnd = 40;
    host_.Clear();
    dialog.clear();
    SingleSetOk(Choice(c.from, c.to));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{" Invalid Selection "}) << c.from << "-" << c.to;
    EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(dialog, std::vector<std::string>{"relayout"}) << c.from << "-" << c.to;
    EXPECT_EQ(RegionEnd == 0, c.cleared) << c.from << "-" << c.to;
    EXPECT_EQ(InputRejected, 0);
    EXPECT_EQ(AnalysisCode, 2);  // the dialog stays open for the same analysis
  }
  // The region from 50 to 10 stays stored for the next layout.
  EXPECT_FALSE(host_.Busy());
}

TEST_F(SingleSetRunTest, WindowTestsInTheirOrder) {
  // On 80 sites the rows try in turn a zero length, a zero step, a window of 81 sites, a step of
  // 11 over a window of 10, and a window of 41 in the 40 sites from 1 to 40. The last row leaves
  // the length box empty.
  struct Case {
    const char* length;
    const char* step;
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"0", "25", "1", "80", " Invalid Selection "},
      {"10", "0", "1", "80", " Invalid Selection "},
      {"81", "1", "1", "80", " Invalid Selection "},
      {"10", "11", "1", "80", " Invalid Selection "},
      {"41", "10", "1", "40", " Invalid Selection "},
      // From after To is refused by the last window test, before the region check.
      {"10", "5", "40", "20", " Invalid Selection "},
      {"", "5", "1", "80", " Invalid Selection "},
  };
  for (const Case& c : cases) {
    Open(Six(), 2);
    host_.Clear();
    SingleSetDialogChoice choice = Choice(c.from, c.to);
    choice.SlidingWindow = 1;
    choice.WindowLength = c.length;
    choice.StepSize = c.step;
    SingleSetOk(choice);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message}) << c.length << " " << c.step;
  }
}

TEST_F(SingleSetRunTest, TooManyWindows) {
  // Two rows are the minimum for code 2, and the one difference, at site 101, keeps the data from
  // being monomorphic.
  std::vector<std::string> rows(2, std::string(16350, 'A'));
  rows[1][100] = 'C';
  const std::string too_many =
      " Invalid Selection \r\n\r\n There are too many windows to analyze. Try to increase the step size (Sliding window)";
  Open(rows, 2);
  SingleSetDialogChoice c = Choice("1", "16350");
  c.SlidingWindow = 1;
  c.WindowLength = "20000";  // also longer than the file: the count of windows is tested first
  c.StepSize = "1";
  SingleSetOk(c);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{too_many});
  host_.Clear();
  // One site less with length 1 and step 1 gives (16349 - 1) / 1 + 1 = 16349 windows, which is
  // accepted, while 16350 sites with step 1 were refused. The refusal left the analysis open, so
  // the changed choice is sent again without another Open.
  c.ToSite = "16349";
  c.WindowLength = "1";
  SingleSetOk(c);
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(OutputKind, 2);
  EXPECT_EQ(GraphPointCount, 16349);
}

TEST_F(SingleSetRunTest, WindowAsLongAsStepAndRegionRuns) {
  Open(Six(), 2);
  SingleSetDialogChoice c = Choice("11", "50");
  c.SlidingWindow = 1;
  // Sites 11 to 50 are 40 sites, so length, step and region are all equal and give (40 - 40) / 40
  // + 1 = 1 window. Equality is the edge of the window tests and has to pass.
  c.WindowLength = c.StepSize = "40";
  SingleSetOk(c);
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(GraphPointCount, 1);
  EXPECT_EQ(OutputHasGrid, 1);
  EXPECT_EQ(GraphKind, 1);
  // A sliding-window run opens two output windows; the same analysis without a window opens one,
  // as DnaPolymorphismWithItsOptions expects.
  EXPECT_EQ(OpenOutputWindowCount, 2);
  EXPECT_EQ(dialog, std::vector<std::string>{"unload"});
}

TEST_F(SingleSetRunTest, TooFewSequencesInTheSet) {
  struct Case {
    std::int16_t code;
    std::vector<int> members;
    const char* message;
  } cases[] = {
      {2, {3}, "Invalid Selection !\r\n\r\nAt least 2 sequences are needed for the present analysis"},
      {2, {}, "Invalid Selection !\r\n\r\nAt least 2 sequences are needed for the present analysis"},
      {5, {1, 2, 3}, "Invalid Selection !\r\n\r\nAt least 4 sequences are needed for the present analysis"},
      // A set without members is too small for the codes without a minimum of their own.
      {1, {}, "Invalid Selection !\r\n\r\nAt least 1 sequence is needed for the present analysis"},
      {33, {}, "Invalid Selection !\r\n\r\nAt least 1 sequence is needed for the present analysis"},
  };
  for (const Case& c : cases) {
    Open(Six(), c.code);
    // Emptying the list first makes the appended set number 1, the number that DataSet selects
    // below.
    ClearSequenceSets();
    AppendSet("small", c.members);
    host_.Clear();
    dialog.clear();
    SingleSetDialogChoice choice = Choice("1", "80");
    choice.DataSet = 1;
    SingleSetOk(choice);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    // The order counts in this comparison: the dialog is shown again before its layout is redone.
    // The region refusals above record the relayout alone.
    EXPECT_EQ(dialog, (std::vector<std::string>{"show again", "relayout"}));
    EXPECT_FALSE(host_.Busy());
    EXPECT_EQ(AnalysisCode, c.code);
    EXPECT_EQ(Form9Choice.DataSet, 1);  // the set stays chosen
  }
}

TEST_F(SingleSetRunTest, AFailureAfterTheResetIsAFailedRun) {
  // A data set that names no set: the extraction raises after the reset.
  Open(Six(), 2);
  // Text left from before, so that the empty output expected below proves that the reset has run.
  result_output().SetText("earlier output");
  SingleSetDialogChoice c = Choice("1", "80");
  c.DataSet = 7;
  SingleSetOk(c);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error computing DNA Polymorphism"});
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_FALSE(host_.Busy());
  EXPECT_EQ(result_output().Text(), "");
  EXPECT_EQ(dialog, std::vector<std::string>{"unload"});
  // A refusal keeps the code for another try; a failed run unloads the dialog and sets the code
  // back to 0.
  EXPECT_EQ(AnalysisCode, 0);
  EXPECT_EQ(OutputKind, 0);
  EXPECT_EQ(OpenOutputWindowCount, 0);
}

TEST_F(SingleSetRunTest, DnaPolymorphismWithItsOptions) {
  Open(Six(), 2);
  SingleSetDialogChoice c = Choice("1", "80");
  c.VarianceOfPi = 1;
  c.JukesCantor = 1;
  SingleSetOk(c);
  EXPECT_TRUE(MessageTexts().empty());
  const auto lines = Lines(result_output().Text());
  // Gives the index of the first line that begins with the text, or -1. Calling rfind with
  // position 0 tests just the start of the line. Both returns have to be long, because the
  // lambda's return type is deduced from them.
  auto at = [&](const std::string& start) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(start, 0) == 0) return static_cast<long>(i);
    return -1L;
  };
  const long pi = at(" Nucleotide diversity, Pi: ");
  // The checks below are offsets from this line, so the test stops if it is missing: with pi at
  // -1, a missing line could match an expected index by accident.
  ASSERT_GT(pi, 0);
  EXPECT_EQ(at("    Sampling variance of Pi: "), pi + 1);
  EXPECT_EQ(at("       Standard deviation of Pi: "), pi + 2);
  EXPECT_EQ(at(" Nucleotide diversity (Jukes and Cantor), Pi(JC): "), pi + 3);
  EXPECT_EQ(at(" Theta (per site) from Eta: "), pi + 4);
  EXPECT_EQ(lines.back(), "");  // the theta block ends with its line break
  EXPECT_EQ(OutputKind, 2);
  EXPECT_EQ(OpenOutputWindowCount, 1);
  EXPECT_EQ(host_.StatusText(), "DNA Polymorphism");
  EXPECT_FALSE(host_.Busy());
  EXPECT_EQ(AnalysisCode, 0);
  EXPECT_EQ(RegionStart, 1);
  EXPECT_EQ(RegionEnd, 80);
  EXPECT_EQ(dialog, std::vector<std::string>{"unload"});
}

TEST_F(SingleSetRunTest, MissingDataOptionRunsThePairwiseDeletionWithoutAWindow) {
  Open(Six(), 2);
  SingleSetDialogChoice c = Choice("1", "80");
  c.MissingData = 1;
  SingleSetOk(c);
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_NE(result_output().Text().find(" Analysis at Individual Sites"), std::string::npos);
  // The haplotype line serves as the mark of the ordinary report, so its absence shows that the
  // pairwise deletion report took its place.
  EXPECT_EQ(result_output().Text().find(" Number of Haplotypes"), std::string::npos);
  EXPECT_EQ(OutputKind, 2);
  EXPECT_EQ(dialog, std::vector<std::string>{"unload"});

  // The first run unloaded the dialog, so it is opened again. The choice still carries MissingData
  // = 1, and the sliding window has to take precedence over it.
  Open(Six(), 2);
  c.SlidingWindow = 1;
  c.WindowLength = c.StepSize = "40";
  SingleSetOk(c);
  EXPECT_EQ(result_output().Text().find("Pairwise Deletion"), std::string::npos);
  EXPECT_EQ(OutputKind, 2);
}

TEST_F(SingleSetRunTest, TajimaStoresItsOptionAndNeverTurnsBusyOnWithoutWindow) {
  Open(Six(), 5);
  SingleSetDialogChoice c = Choice("1", "80");
  c.FirstOption = 0;  // "Segregating sites"
  SingleSetOk(c);
  // The option is stored inverted: FirstOption 0 sets the flag to 1, and FirstOption 1 sets it to
  // 0 in the second run.
  EXPECT_EQ(UseSegregatingSites, 1);
  EXPECT_EQ(Lines(result_output().Text()).back(), " Calculation using the total number of segregating sites");
  // The whole event log is searched, because a final Busy() of false would not reveal a busy state
  // that was turned on and off again during the run.
  for (const HostEvent& e : host_.events) EXPECT_FALSE(e.kind == HostEvent::Busy && e.value == 1);
  EXPECT_EQ(OutputKind, 5);
  EXPECT_EQ(OpenOutputWindowCount, 1);

  host_.Clear();
  Open(Six(), 5);
  c.FirstOption = 1;
  c.SlidingWindow = 1;
  c.WindowLength = "20";
  c.StepSize = "10";
  SingleSetOk(c);
  EXPECT_EQ(UseSegregatingSites, 0);
  EXPECT_EQ(Lines(result_output().Text()).back(),
            "   n.d., not determined;  # P<0.10;  * P<0.05;  ** P<0.01;  *** P<0.001");
  EXPECT_EQ(OutputHasGrid, 1);
  EXPECT_EQ(GraphKind, 5);
  EXPECT_EQ(OpenOutputWindowCount, 2);
}

TEST_F(SingleSetRunTest, TajimaWithoutPolymorphismPublishesTheSummary) {
  // Five sequences pass the minimum of four for code 5, so the run gets as far as finding no
  // polymorphism.
  std::vector<std::string> same(5, "ACGTACGTAC");
  Open(same, 5);
  SingleSetOk(Choice("1", "10"));
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{
                                "Input data file: /data/test.fas\r\rNo polymorphisms in the data\rCan't compute Tajima's test"});
  EXPECT_EQ(Lines(result_output().Text()).back(), " Total number of mutations, Eta: 0");
  // The message does not make this a failed run: the summary is still published under its own
  // code, and AnalysisFailed stays 0.
  EXPECT_EQ(OutputKind, 5);
  EXPECT_EQ(AnalysisFailed, 0);
}

}  // namespace
}  // namespace velmo
