// Polymorphism and Divergence, its functional regions and the VOV Aveziz output end to end through
// the main window (offscreen): the menu item, the two-set options dialog, the report in the text
// window and the tables in the grid windows, compared byte for byte with golden files in
// tests/data/poldiv/golden/ (VELMO_UPDATE_GOLDEN=1 rewrites them). The header's file line depends
// on where the checkout lies and is masked.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <string>

#include "analyses/divergence/polymorphic_fixed_table.hpp"
#include "analyses/neutrality/mk_state.hpp"
#include "data/run_state.hpp"
#include "dialogs/forms/form11b.hpp"
#include "platform/host.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/main_window.hpp"
#include "shell/forms/output_forms.hpp"
#include "platform/ui/script.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Drives the dialogs of three related analyses with text scripts and checks the reports, the
// tables, phrases that must or must not appear, and the globals a run leaves behind. PolDiv(),
// Regions() and Vov() return the script lines of one run each, so a test can chain runs and
// refusals in one script. An expected message has its answer queued before the step that raises
// it, and its text is checked afterwards. Some tests also tie the figures to another analysis of
// the same sets or to values from other programs.
class PolDivEndToEndTest : public test::EndToEndTest {
 protected:
  PolDivEndToEndTest() : EndToEndTest("poldiv") {}
  // SpA against SpB with `settings`, the report saved to `report`.
  std::string PolDiv(const std::string& settings, const std::string& report) const {
    // The sets are chosen by list position before the settings are added, so a caller can override
    // the choice. An answer for a message raised by OK also goes into the settings, since they
    // come just before the click.
    return "menu MenuPolDivergenceNew\nset Form11b.Combo1 0\nset Form11b.Combo2 1\n" + settings +
           "click Form11b.Command2\nsave-text Form5.Text1 " + Path(report) + "\n";
  }
};

// Lets a test require that a note appears exactly once, where find() alone would only show that it
// is there.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(PolDivEndToEndTest, EachClassOfSites) {
  Start();
  // The order matters: option k writes class(k+1).txt, which is compared with goldens[k] further
  // down, and k = 3 is the option for all sites.
  const char* const options[] = {"Option3D1", "Option3D2", "Option3d3", "option3d4", "Option3d5", "Option3d6"};
  std::string script = Open("genes.nex") +
                       "menu MenuPolDivergenceNew\n"
                       "expect-caption Form11b \"Polymorphism and Divergence. Options\"\nclick Form11b.Command1\n";
  for (int k = 0; k < 6; ++k) {
    const std::string name = "class" + std::to_string(k + 1) + ".txt";
    // All sites are counted without regard to codons, so this one option raises no stop codon
    // message and gets no queued answer. The noncoding option does raise it.
    const std::string stop = k == 3 ? "" : "answer OK\n";
    script += PolDiv(stop + "set Form11b." + std::string(options[k]) + " 1\n", name);
    if (k != 3) script += "expect-message \"Stop codons have been found in the coding region.\"\n";
  }
  const auto r = Continue(script, "classes.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("classes.log"));
  // Six runs leave a single text window, so the reports share it and each one is saved right after
  // its own run.
  EXPECT_EQ(OpenOutputWindowCount, 1);
  EXPECT_FALSE(ui::IsLoaded<Form11b>());
  EXPECT_FALSE(host().Busy());
  const char* const goldens[] = {"silent.txt", "synonymous.txt", "nonsynonymous.txt", "all.txt", "noncoding.txt",
                                 "ratios.txt"};
  for (int k = 0; k < 6; ++k) ExpectReportGolden(Path("class" + std::to_string(k + 1) + ".txt"), goldens[k]);
  const std::string all = ReadWholeFile(Path("class4.txt"));
  // With all sites the report must not speak of codons at all, neither of stops nor of a genetic
  // code.
  EXPECT_EQ(all.find("Stop codons"), std::string::npos);
  EXPECT_EQ(all.find("Genetic Code"), std::string::npos);
  EXPECT_EQ(Count(ReadWholeFile(Path("class2.txt")), " Stop codons have been found"), 1u);
  // The region's multiple-path codon removes Theta (and the counts of the ratios) but not from
  // all sites and noncoding positions.
  for (int k : {1, 2, 3, 6}) EXPECT_EQ(ReadWholeFile(Path("class" + std::to_string(k) + ".txt")).find("    Theta"), std::string::npos) << k;
  // The ratios report leaves out its substitution counts for the same reason as Theta.
  EXPECT_EQ(ReadWholeFile(Path("class6.txt")).find("Number of synonymous substitutions"), std::string::npos);
  for (int k : {4, 5}) EXPECT_NE(ReadWholeFile(Path("class" + std::to_string(k) + ".txt")).find("    Theta"), std::string::npos) << k;

  // Synonymous sites over the 5' flank: none, so Pi, K and Theta are 0.
  const auto flank = Continue(PolDiv("set Form11b.Text1(1) 1\nset Form11b.Text2(1) 20\nset Form11b.Option3D2 1\n", "flank.txt"),
                              "flank.log");
  ASSERT_SCRIPT_OK(flank) << "\n" << ReadWholeFile(Path("flank.log"));
  const std::string f = ReadWholeFile(Path("flank.txt"));
  EXPECT_NE(f.find(" Total number of synonymous sites analyzed: 0.000"), std::string::npos);
  EXPECT_NE(f.find("    Nucleotide Diversity, Pi (Syn): 0.00000    Pi (JC-Syn): 0.00000"), std::string::npos);
  EXPECT_NE(f.find("    Theta (Syn): 0.00000"), std::string::npos);
  EXPECT_NE(f.find("    Nucleotide Divergence, Ks (Syn): 0.00000"), std::string::npos);
}


TEST_F(PolDivEndToEndTest, FirstSetOnlyAndASingleSequence) {
  // Two opposite cases. With SSCheck1 at 0 the second set is not used and the report has
  // polymorphism only. With the set at position 3, a single sequence, there is no variation within
  // the set to measure, so the ratios report has divergence only.
  const auto r = Run(Open("genes.nex") + PolDiv("set Form11b.SSCheck1 0\nset Form11b.Option3D2 1\n", "first.txt") +
                     "menu MenuPolDivergenceNew\nset Form11b.Combo1 3\nset Form11b.Combo2 1\n"
                     "set Form11b.Option3d6 1\nanswer OK\nclick Form11b.Command2\n"
                     "save-text Form5.Text1 " + Path("one.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("first.txt"), "first_set_only.txt");
  ExpectReportGolden(Path("one.txt"), "one_sequence_ratios.txt");
  const std::string first = ReadWholeFile(Path("first.txt"));
  // These phrases would show that figures of the second set had slipped into a report on the first
  // set alone.
  EXPECT_EQ(first.find("Interspecific"), std::string::npos);
  EXPECT_EQ(first.find(" Divergence"), std::string::npos);
  EXPECT_NE(first.find(" Number of polymorphic (segregating) sites, S: "), std::string::npos);
  const std::string one = ReadWholeFile(Path("one.txt"));
  EXPECT_NE(one.find(" Ka/Ks ratios ========"), std::string::npos);
  EXPECT_EQ(one.find(" Polymorphism"), std::string::npos);
  // Theta is estimated from variation within a sample, so one sequence must not produce a line for
  // it, not even a zero.
  EXPECT_EQ(one.find("Theta"), std::string::npos);
}

TEST_F(PolDivEndToEndTest, SlidingWindows) {
  Start();
  // A window of 20 moved by 10 overlaps the next one by half, so most sites are used in two
  // windows. The box is clicked before the two values are set.
  const std::string window = "click Form11b.Check3D2\nset Form11b.Text3 20\nset Form11b.Text4 10\n";
  const struct {
    const char* option;
    const char* name;
  } runs[] = {{"Option3D2", "window_synonymous"}, {"Option3d5", "window_noncoding"}, {"Option3d6", "window_ratios"}};
  // The name serves for the report, the table, the log and both golden files, so a new case needs
  // a .txt and a .tsv golden under that name. Each pass opens genes.nex again and ends with menu
  // del, its question answered by the queued Yes.
  for (const auto& run : runs) {
    const std::string name = run.name;
    const auto r = Continue(Open("genes.nex") + PolDiv("answer OK\nset Form11b." + std::string(run.option) + " 1\n" + window,
                                                   name + ".txt") +
                                "save-grid Form10.Grid1 " + Path(name + ".tsv") + "\n"
                                "expect-enabled grafics 1\ncheck-text Form10\ncheck-text Form5\n"
                                "answer Yes\nmenu del\n",
                            name + ".log");
    ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path(name + ".log"));
    ExpectReportGolden(Path(name + ".txt"), name + ".txt");
    ExpectReportGolden(Path(name + ".tsv"), name + ".tsv");
    EXPECT_NE(ReadWholeFile(Path(name + ".txt")).find("     (Units: "), std::string::npos);
  }
  // Besides numbers the tables carry text entries: Noncoding with synonymous sites, Coding with
  // noncoding positions, and dashes with the ratios. Data or window sizes that no longer bring
  // these out make the three checks fail.
  EXPECT_NE(ReadWholeFile(Path("window_synonymous.tsv")).find(" Noncoding"), std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("window_noncoding.tsv")).find("    Coding"), std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("window_ratios.tsv")).find("---"), std::string::npos);

  // Saved with its grid (kind 16); two output windows; the Graph commands on.
  const auto saved = Continue(Open("genes.nex") + PolDiv("answer OK\nset Form11b.Option3D2 1\n" + window, "again.txt") +
                                  "expect-enabled grafics 1\nfile " + Path("window.out") + "\nmenu salvar\n",
                              "saved.log");
  ASSERT_SCRIPT_OK(saved) << "\n" << ReadWholeFile(Path("saved.log"));
  EXPECT_EQ(OpenOutputWindowCount, 2);
  EXPECT_EQ(GraphKind, 16);
  EXPECT_EQ(OutputKind, 16);
  // This golden holds what the save command itself writes. The file name is queued before the menu
  // item, just as answers are queued before their messages.
  ExpectReportGolden(Path("window.out"), "window_saved.out");
}

TEST_F(PolDivEndToEndTest, SaturatedDivergence) {
  // Length and step are equal, so the windows do not overlap and saturated sites in one window
  // cannot affect its neighbours.
  const std::string window = "click Form11b.Check3D2\nset Form11b.Text3 10\nset Form11b.Text4 10\n";
  const auto r = Run(Open("saturated.nex") +
                     PolDiv("set Form11b.option3d4 1\n" + window, "saturated_window.txt") +
                     "save-grid Form10.Grid1 " + Path("saturated_window.tsv") + "\n" +
                     PolDiv("set Form11b.option3d4 1\n", "saturated.txt"));
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("saturated_window.txt"), "saturated_window.txt");
  ExpectReportGolden(Path("saturated_window.tsv"), "saturated_window.tsv");
  // The Jukes-Cantor correction has no value from a proportion of 0.75 on. Such a window carries
  // an @ directly after a number, and the report explains the mark.
  EXPECT_NE(ReadWholeFile(Path("saturated_window.tsv")).find("5.00000@"), std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("saturated_window.txt")).find(" @, Some JC-uncorrected"), std::string::npos);
  // Taken over the whole region, the same data need no mark: the saturated stretch is pooled with
  // the other sites.
  EXPECT_EQ(ReadWholeFile(Path("saturated.txt")).find(" @, "), std::string::npos);
}

TEST_F(PolDivEndToEndTest, SetsTheAnalysisRefuses) {
  Start();
  // Out's one sequence excluded: an empty set.
  const std::string refuse = "answer OK\nclick Form11b.Command2\nexpect-message \"";
  // By position the sets are 0 SpA, 1 SpB, 2 Out, now empty, and 3, a single sequence. One
  // sequence in the first set is refused here because SSCheck1 is off; with a second set in use,
  // the test of a single sequence shows it accepted. The menu line is repeated for each case
  // because a refusal closes the dialog.
  const auto r = Continue(Open("genes.nex") +
                              "menu MenuIncluirSeqs\nset Include_seqs.check3d1(11) 0\nclick Include_seqs.Command2\n"
                              "menu MenuPolDivergenceNew\nset Form11b.Combo1 3\nset Form11b.SSCheck1 0\n" + refuse +
                              "There is only one sequence on the intraspecific data. Can't analyze Polymorphism.\"\n"
                              "menu MenuPolDivergenceNew\nset Form11b.Combo1 2\nset Form11b.Combo2 1\n" + refuse +
                              "There are 0 included sequences on the intraspecific data. Can't analyze the "
                              "Polymorphism and Divergence.\"\n"
                              "menu MenuPolDivergenceNew\nset Form11b.Combo1 0\nset Form11b.Combo2 2\n" + refuse +
                              "There is 0 included sequences on the interspecific data. Can't analyze Divergence.\"\n"
                              "expect-enabled salvar 0\n",
                          "refused.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("refused.log"));
  EXPECT_FALSE(ui::IsLoaded<Form11b>());
  EXPECT_EQ(OpenOutputWindowCount, 0);
  EXPECT_FALSE(host().Busy());
  // The failure flag outlives the refusal, while the busy state checked above is already cleared.
  EXPECT_EQ(AnalysisFailed, 1);
}

// --- Functional regions ---

std::string Regions(const std::string& settings) {
  // Saves nothing itself, unlike PolDiv(): a run here has a report and two grids, and each caller
  // adds the save lines it needs.
  return "menu MenuDnaFRegionesNew\nset Form11b.Combo1 0\nset Form11b.Combo2 1\n" + settings + "click Form11b.Command2\n";
}

TEST_F(PolDivEndToEndTest, FunctionalRegionsOfTheWholeGene) {
  Start();
  // The dialog is first opened only to check its caption and is closed with Command1; Regions()
  // then opens it again for the real run. The queued OK is for a message whose text this test does
  // not check.
  const auto r = Continue(Open("genes.nex") +
                              "menu MenuDnaFRegionesNew\n"
                              "expect-caption Form11b \"Polym. and Divergence in Functional Regions. Options\"\n"
                              "click Form11b.Command1\n" +
                              Regions("answer OK\n") + "save-text Form5.Text1 " + Path("regions.txt") + "\n"
                              "save-grid Form10.Grid1 " + Path("regions.tsv") + "\n"
                              "save-grid Form10b.Grid1 " + Path("regions_counts.tsv") + "\n"
                              "check-text Form10\ncheck-text Form10b\ncheck-text Form5\n",
                          "regions.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("regions.log"));
  EXPECT_EQ(ui::The<Form10>().tag, "8");
  // The text report and the two grids, Form10 and Form10b.
  EXPECT_EQ(OpenOutputWindowCount, 3);
  // Asserted because the pointer is used in the next check. That check accepts Form10's window
  // either as the subwindow itself or as the widget inside it.
  ASSERT_NE(ui::MainMdiArea()->activeSubWindow(), nullptr);
  // The first grid ends on top.
  EXPECT_TRUE(ui::MainMdiArea()->activeSubWindow() == ui::The<Form10>().Window() ||
              ui::MainMdiArea()->activeSubWindow()->widget() == ui::The<Form10>().Window());
  ExpectReportGolden(Path("regions.txt"), "regions.txt");
  ExpectReportGolden(Path("regions.tsv"), "regions.tsv");
  ExpectReportGolden(Path("regions_counts.tsv"), "regions_counts.tsv");
  const std::string text = ReadWholeFile(Path("regions.txt"));
  const auto complex = text.find(" #, Some codons with complex");
  const auto multiple = text.find(" !, Some codons with multiple");
  // Both positions are asserted before they are compared, because npos is the largest size_t: if
  // the second note were missing, the comparison would still hold and the test would pass.
  ASSERT_NE(complex, std::string::npos);
  ASSERT_NE(multiple, std::string::npos);
  EXPECT_LT(complex, multiple);

  // The save comes before any new run, so regions.out holds the output of the run above. The two
  // later runs reuse the open data, one with the region cut to sites 25 to 60 and one without the
  // second set.
  const auto saved = Continue("file " + Path("regions.out") + "\nmenu salvar\n" +
                                  Regions("set Form11b.Text1(1) 25\nset Form11b.Text2(1) 60\n") +
                                  "save-grid Form10.Grid1 " + Path("exon.tsv") + "\n" +
                                  Regions("set Form11b.SSCheck1 0\n") + "save-grid Form10.Grid1 " + Path("first.tsv") + "\n",
                              "saved.log");
  ASSERT_SCRIPT_OK(saved) << "\n" << ReadWholeFile(Path("saved.log"));
  ExpectReportGolden(Path("regions.out"), "regions_saved.out");
  ExpectReportGolden(Path("exon.tsv"), "regions_exon.tsv");
  const std::string first = ReadWholeFile(Path("first.tsv"));
  // The header starts with a tab because its first cell is empty. Without the second set the
  // columns end with Theta and none is left for divergence.
  EXPECT_EQ(first.substr(0, first.find('\n')), "\tRegion\tSites\tPi(Total)\tPi(Silent)\tTheta(Tot)\tTheta(Sil)");
}

TEST_F(PolDivEndToEndTest, FunctionalRegionsSaturatedAndWithoutCodingRegions) {
  Start();
  // The second run starts at site 31, and its report must have no @ note, so what saturates the
  // first run lies in sites 1 to 30. For nocoding.nex the OK is queued ahead of Regions() because
  // its message appears when the menu item opens the dialog, before any setting is made.
  const auto r = Continue(Open("saturated.nex") + Regions("") + "save-text Form5.Text1 " + Path("saturated.txt") +
                              "\nsave-grid Form10.Grid1 " + Path("saturated.tsv") + "\n" + Regions("set Form11b.Text1(1) 31\n") +
                              "save-text Form5.Text1 " + Path("clean.txt") + "\nanswer Yes\nmenu del\n" +
                              Open("nocoding.nex") + "answer OK\n" + Regions("") + "expect-message \"No Protein Coding\"\n"
                              "save-grid Form10.Grid1 " + Path("nocoding.tsv") + "\n",
                          "run.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_NE(ReadWholeFile(Path("saturated.tsv")).find("@ "), std::string::npos);
  ExpectReportGolden(Path("saturated.tsv"), "regions_saturated.tsv");
  EXPECT_NE(ReadWholeFile(Path("saturated.txt")).find(" @, Uncorrected divergence"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(Path("clean.txt")).find(" @, "), std::string::npos);
  // Without coding regions the tag is 2, where genes.nex gives 8.
  EXPECT_EQ(ui::The<Form10>().tag, "2");
  ExpectReportGolden(Path("nocoding.tsv"), "regions_nocoding.tsv");
}

TEST_F(PolDivEndToEndTest, FunctionalRegionsRefusals) {
  Start();
  const std::string refuse = "answer OK\nclick Form11b.Command2\nexpect-message \"";
  // A first set with one sequence is refused here although the second set is in use. The
  // Polymorphism and Divergence analysis accepts that pairing and reports divergence only, so the
  // two checks must not be merged into one.
  const auto r = Continue(Open("genes.nex") +
                              "menu MenuIncluirSeqs\nset Include_seqs.check3d1(11) 0\nclick Include_seqs.Command2\n"
                              "menu MenuDnaFRegionesNew\nset Form11b.Combo1 2\n" + refuse +
                              "There are 0 included sequences on the intraspecific data. Can't analyze the "
                              "Polymorphism and Divergence.\"\n"
                              "menu MenuDnaFRegionesNew\nset Form11b.Combo1 3\n" + refuse +
                              "There is only one sequence on the intraspecific data. Can't analyze Polymorphism.\"\n"
                              "menu MenuDnaFRegionesNew\nset Form11b.Combo1 0\nset Form11b.Combo2 2\n" + refuse +
                              "There is 0 included sequences on the interspecific data. Can't analyze Divergence.\"\n"
                              "expect-enabled salvar 0\n",
                          "refused.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("refused.log"));
  EXPECT_FALSE(ui::IsLoaded<Form11b>());
  // Form10 must not be loaded either: the refusal has to come before any grid is put up.
  EXPECT_FALSE(ui::IsLoaded<Form10>());
  EXPECT_EQ(OpenOutputWindowCount, 0);
  EXPECT_FALSE(host().Busy());
}

// --- VOV Aveziz ---

std::string Vov(const std::string& settings) {
  // Position 2 is Out, the one-sequence outgroup this analysis requires. The message about saving
  // belongs to a completed run, so the helper suits only runs that succeed; the refusals below
  // write their own lines.
  return "menu MenuDNASlider\nset Form11b.Combo1 0\nset Form11b.Combo2 2\n" + settings +
         "answer OK\nclick Form11b.Command2\n"
         "expect-message \"Save this output to create the Input Data File for the VOV Aveziz program.\"\n";
}

TEST_F(PolDivEndToEndTest, VovAvezizAllSubstitutions) {
  Start();
  // The save item changes its caption for this output, and the file it writes has a form of its
  // own. Report, grid and saved file therefore each have a golden.
  const auto r = Continue(Open("genes.nex") + "menu MenuDNASlider\nexpect-caption Form11b \"VOV Aveziz. Options\"\n"
                              "click Form11b.Command1\n" + Vov("") +
                              "save-text Form5.Text1 " + Path("all.txt") + "\nsave-grid Form10.Grid1 " + Path("all.tsv") +
                              "\nexpect-caption salvar \"&Save Output for VOV Aveziz...\"\ncheck-text Form10\n"
                              "file " + Path("out.dsf") + "\nmenu salvar\n",
                          "all.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("all.log"));
  EXPECT_EQ(OpenOutputWindowCount, 2);
  ExpectReportGolden(Path("all.txt"), "vov_all.txt");
  ExpectReportGolden(Path("all.tsv"), "vov_all.tsv");
  ExpectReportGolden(Path("out.dsf"), "vov_all.dsf");
  // With all substitutions no codon has to be interpreted, so the note about evolutionary paths
  // must be absent; the silent run below does have it.
  EXPECT_EQ(ReadWholeFile(Path("all.txt")).find("multiple evolutionary paths"), std::string::npos);
  // The three-state site 38 whose outgroup carries the fourth base: two changes, one fixed.
  const std::string dsf = ReadWholeFile(Path("out.dsf"));
  // A carriage return comes directly before each site number, so the pattern runs from one record
  // into the next: a P row for site 38 followed by another row for the same site. The leading
  // return also keeps "10" from matching the end of "110".
  EXPECT_NE(dsf.find("\r38 P\r38 "), std::string::npos);
  EXPECT_NE(dsf.find("\r10 F\r"), std::string::npos);

  // The next ordinary analysis must bring the usual caption back, or its output would be offered
  // as VOV Aveziz data.
  const auto next = Continue(PolDiv("answer OK\n", "next.txt") + "expect-caption salvar \"&Save Current Output...\"\n",
                             "next.log");
  ASSERT_SCRIPT_OK(next) << "\n" << ReadWholeFile(Path("next.log"));
}

TEST_F(PolDivEndToEndTest, VovAvezizSilentAndSynonymous) {
  Start();
  // The option names mean something else here than in PolDiv(): in this dialog Option3D2 is silent
  // and Option3d3 synonymous, while there Option3D2 is synonymous and Option3d3 nonsynonymous.
  const auto r = Continue(Open("genes.nex") + Vov("set Form11b.Option3D2 1\n") + "save-text Form5.Text1 " +
                              Path("silent.txt") + "\nfile " + Path("silent.dsf") + "\nmenu salvar\n" +
                              Vov("set Form11b.Option3d3 1\n") + "save-text Form5.Text1 " + Path("synonymous.txt") +
                              "\nfile " + Path("synonymous.dsf") + "\nmenu salvar\n",
                          "modes.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("modes.log"));
  ExpectReportGolden(Path("silent.txt"), "vov_silent.txt");
  ExpectReportGolden(Path("silent.dsf"), "vov_silent.dsf");
  ExpectReportGolden(Path("synonymous.txt"), "vov_synonymous.txt");
  ExpectReportGolden(Path("synonymous.dsf"), "vov_synonymous.dsf");
  // Site 26 (CTT against the outgroup's CTC) is a synonymous fixed difference; site 28 (CTT against
  // CAT) a nonsynonymous one; site 10 a noncoding fixed difference.
  const std::string synonymous = ReadWholeFile(Path("synonymous.dsf"));
  EXPECT_NE(synonymous.find("\r26 F\r"), std::string::npos);
  // The pattern stops after the site number, so a row of either kind, P or F, would make the check
  // fail.
  EXPECT_EQ(synonymous.find("\r28 "), std::string::npos);
  EXPECT_EQ(synonymous.find("\r10 "), std::string::npos);
  // Silent changes take in noncoding positions, so site 10 is expected in this file though it is
  // absent from the synonymous one.
  const std::string silent = ReadWholeFile(Path("silent.dsf"));
  EXPECT_NE(silent.find("\r26 F\r"), std::string::npos);
  EXPECT_NE(silent.find("\r10 F\r"), std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("silent.txt")).find(" Some codons with multiple evolutionary paths were detected."),
            std::string::npos);

  // The totals tie with the McDonald and Kreitman rows of the same sets (the outgroup has no
  // polymorphism of its own): silent with option 1411, synonymous with 1421.
  struct Tie {
    const char* vov_option;
    // The same class of changes sits under another option in the McDonald and Kreitman dialog,
    // which is why each case names both.
    const char* mk_option;
    // True where the noncoding counts must be added to the synonymous ones to get the same total.
    bool noncoding;
  } ties[] = {{"Option3D2", "Option3D2", true}, {"Option3d3", "Option3D1", false}};
  for (const Tie& t : ties) {
    const auto vov = Continue(Vov("set Form11b." + std::string(t.vov_option) + " 1\n"), "vov.log");
    ASSERT_SCRIPT_OK(vov) << "\n" << ReadWholeFile(Path("vov.log"));
    // Form10's tag holds the number of rows as text. Each row is one change, polymorphic or fixed,
    // so taking away the polymorphic ones below leaves the fixed ones. Both numbers are read
    // before the next script runs another analysis.
    const long rows = std::stol(ui::The<Form10>().tag);
    const long polymorphic = PolymorphicChangeTotal;
    const auto mk = Continue("menu MenuMcDonadlKreitman2\nset Form11b.Combo1 0\nset Form11b.Combo2 2\nset Form11b." +
                                 std::string(t.mk_option) + " 1\nclick Form11b.Command2\n",
                             "mk.log");
    ASSERT_SCRIPT_OK(mk) << "\n" << ReadWholeFile(Path("mk.log"));
    // The other test counts noncoding changes apart from synonymous ones; silent is their sum,
    // while synonymous takes the first count alone.
    const long mk_polymorphic = MkPolymorphicSynonymous + (t.noncoding ? MkNoncodingPolymorphic : 0);
    const long mk_fixed = MkFixedSynonymous + (t.noncoding ? MkNoncodingFixed : 0);
    EXPECT_EQ(polymorphic, mk_polymorphic) << t.vov_option;
    EXPECT_EQ(rows - polymorphic, mk_fixed) << t.vov_option;
  }
}

TEST_F(PolDivEndToEndTest, VovAvezizWithoutCodingRegionsAndItsRefusals) {
  Start();
  // The message about coding regions appears as the dialog opens, so an OK is queued before each
  // opening; the answer inside Vov() is for the message about saving. Option3d3, synonymous
  // changes, must be disabled without codons.
  const auto r = Continue(Open("nocoding.nex") + "answer OK\nmenu MenuDNASlider\n"
                              "expect-message \"No Protein Coding region defined.\"\n"
                              "expect-enabled Form11b.Option3d3 0\nclick Form11b.Command1\n"
                              "answer OK\n" + Vov("") + "save-grid Form10.Grid1 " + Path("nocoding.tsv") + "\n",
                          "nocoding.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("nocoding.log"));
  // Compared with the golden of genes.nex: the table of all substitutions must not depend on
  // whether coding regions are defined.
  ExpectReportGolden(Path("nocoding.tsv"), "vov_all.tsv");

  const std::string refuse = "answer OK\nclick Form11b.Command2\nexpect-message \"";
  // The exclusions add up, so the order of the cases matters. First SpB is refused as an outgroup
  // of several sequences, then a single sequence as the first set. Next, sequence 11 is switched
  // off and Out is empty; at last sequence 12 goes as well, so neither chosen set has any sequence
  // left.
  const auto refused = Continue(
      "answer Yes\nmenu del\n" + Open("genes.nex") +
          "menu MenuDNASlider\nset Form11b.Combo1 0\nset Form11b.Combo2 1\n" + refuse +
          "Only one sequence (the outgroup) must be included as interspecific data.\"\n"
          "menu MenuDNASlider\nset Form11b.Combo1 3\nset Form11b.Combo2 2\n" + refuse +
          "Two or more sequences are needed in the intraspecific Data to compute the McDonald and Kreitman Test.\"\n"
          "menu MenuIncluirSeqs\nset Include_seqs.check3d1(11) 0\nclick Include_seqs.Command2\n"
          "menu MenuDNASlider\nset Form11b.Combo1 0\nset Form11b.Combo2 2\n" + refuse +
          "There is only one population with included sequences. Can't compute the McDonald and Kreitman Test.\"\n"
          "menu MenuIncluirSeqs\nset Include_seqs.check3d1(12) 0\nclick Include_seqs.Command2\n"
          "menu MenuDNASlider\nset Form11b.Combo1 3\nset Form11b.Combo2 2\n" + refuse +
          "There are 0 included sequences. Can't compute the McDonald and Kreitman Test.\"\n"
          "expect-enabled salvar 0\n",
      "refused.log");
  ASSERT_SCRIPT_OK(refused) << "\n" << ReadWholeFile(Path("refused.log"));
  EXPECT_FALSE(ui::IsLoaded<Form11b>());
  EXPECT_EQ(OpenOutputWindowCount, 0);
  EXPECT_FALSE(host().Busy());
}

// --- Cross-checks with other programs and ties with the other analyses ---

// The number after `label` in the text.
double ValueAfter(const std::string& text, const std::string& label) {
  // Takes the first occurrence, so a label has to be long enough to be unique up to that point:
  // "Pi" alone would stop at the wrong line.
  const auto at = text.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  // A missing label has already been recorded as a failure; -1.0 lets the test go on without
  // cutting the text at npos. stod() stops at the first character that is not part of the number,
  // so text after it does no harm, but it throws if no number follows.
  return at == std::string::npos ? -1.0 : std::stod(text.substr(at + label.size()));
}

TEST_F(PolDivEndToEndTest, RatiosOfTwoSequencesAgreeWithNeiAndGojobori) {
  // Sequences c1 and c2 of tests/data/syn/crosscheck/crosscheck.fas (43 sense codons with no stop
  // one change away), one set each: divergence only. Nei and Gojobori (1986) Ks and Ka of the pair,
  // as tests/data/syn/crosscheck/ng86_pairs.tsv records them (generate.py there):
  //   PAML yn00 (Debian paml 4.9j), yn00.ctl, section (A): dS 0.2800, dN 0.3338;
  //   Biopython 1.80, Bio.codonalign.codonseq.cal_dn_ds(c1, c2, method="NG86"): 0.280016, 0.333831.
  const auto r = Run(Open("pair.nex") + "menu MenuPolDivergenceNew\nset Form11b.Combo1 0\nset Form11b.Combo2 1\n"
                     "set Form11b.Option3d6 1\nclick Form11b.Command2\nsave-text Form5.Text1 " + Path("pair.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string text = ReadWholeFile(Path("pair.txt"));
  EXPECT_NE(text.find(" Ka/Ks ratios ========"), std::string::npos);
  const double ks = ValueAfter(text, "Ks(JC): "), ka = ValueAfter(text, "Ka(JC): ");
  // The report rounds to five decimals (at most 5e-6 off) and this reference to six (5e-7),
  // together 5.5e-6, just inside the tolerance.
  EXPECT_NEAR(ks, 0.280016, 6e-6);
  EXPECT_NEAR(ka, 0.333831, 6e-6);
  // The same reckoning for a reference of four decimals: 5e-5 + 5e-6 = 5.5e-5, under 6e-5.
  EXPECT_NEAR(ks, 0.2800, 6e-5);
  EXPECT_NEAR(ka, 0.3338, 6e-5);
}

TEST_F(PolDivEndToEndTest, AllSitesOfOneSetAgreeWithDendroPy) {
  // tests/data/poldiv/dendropy.tsv (crosscheck.py there): DendroPy 4.5.2,
  // popgenstat.nucleotide_diversity and popgenstat.wattersons_theta on biallelic.nex.
  const double pi = 0.1136904762, theta_l = 5.3994490358;
  // The OK is queued before the menu item because the message comes up while the dialog opens. No
  // sets are chosen, and the check below makes sure the report has no interspecific part.
  const auto r = Run(Open("biallelic.nex") + "answer OK\nmenu MenuPolDivergenceNew\nset Form11b.option3d4 1\n"
                     "click Form11b.Command2\nsave-text Form5.Text1 " + Path("one.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string text = ReadWholeFile(Path("one.txt"));
  EXPECT_EQ(text.find("Interspecific"), std::string::npos);
  EXPECT_NEAR(ValueAfter(text, "Nucleotide Diversity, Pi (Total): "), pi, 6e-6);
  // The report gives Theta per site and the reference gives it for the whole sequence, so the
  // value is multiplied by the 60 sites: 5.39945 / 60 = 0.08999. The rounding error grows by the
  // same factor, hence 60 * 6e-6.
  EXPECT_NEAR(ValueAfter(text, "Theta (Total): ") * 60, theta_l, 60 * 6e-6);
}

TEST_F(PolDivEndToEndTest, AllSitesTieWithDnaPolymorphismAndDivergence) {
  // A part of genes.nex without gaps or missing data in either set (SpB misses site 49): Pi of
  // class 3 is DNA Polymorphism's Pi of SpA, and K is DNA Divergence's Dxy between SpA and SpB.
  const std::string region = "set Form11b.Text1(1) 50\nset Form11b.Text2(1) 140\n";
  // All three analyses get the same sites, 50 to 140, so their figures rest on the same 91
  // positions. In Form9's list SpA is at position 1, while in Form11b it is at 0.
  const auto r = Run(Open("genes.nex") + PolDiv(region + "set Form11b.option3d4 1\n", "all.txt") +
                     "menu MenuDnaPol\nset Form9.Combo1 1\nset Form9.Text1 50\nset Form9.Text2 140\nclick Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("dnapol.txt") + "\n"
                     "menu MenuDnaDiverg2\nset Form11b.Combo1 0\nset Form11b.Combo2 1\n" + region +
                     "click Form11b.Command2\nsave-text Form5.Text1 " + Path("dxy.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string all = ReadWholeFile(Path("all.txt"));
  // Exact equality is meant: both numbers are read back from printed text, so equal digits give
  // equal doubles and any difference is one a user would see.
  EXPECT_EQ(ValueAfter(all, "Nucleotide Diversity, Pi (Total): "),
            ValueAfter(ReadWholeFile(Path("dnapol.txt")), " Nucleotide diversity, Pi: "));
  // K of the one report and Dxy of the other are the same mean number of differences per site
  // between SpA and SpB, worked out by two analyses.
  EXPECT_EQ(ValueAfter(all, "Nucleotide Divergence, K (Total): "),
            ValueAfter(ReadWholeFile(Path("dxy.txt")), "between populations, Dxy: "));
}

}  // namespace
}  // namespace velmo
