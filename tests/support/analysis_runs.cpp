#include "support/analysis_runs.hpp"

namespace velmo::test {

namespace {

using Outputs = std::vector<std::string>;
using PerFixture = std::array<std::string, kAnalysisFixtures>;
using OutputsPerFixture = std::array<Outputs, kAnalysisFixtures>;

PerFixture Same(const std::string& s) { return {s, s, s}; }
OutputsPerFixture Same(const Outputs& o) { return {o, o, o}; }

const Outputs kText = {"Form5.Text1"};
const Outputs kTextAndGrid = {"Form5.Text1", "Form10.Grid1"};

// The region of the single-set dialog: the whole alignment of the first entry (all included
// sequences).
const std::string kForm9 = "set Form9.Combo1 0\nset Form9.Text1 1\nset Form9.Text2 {sites}\n";
// The two-set dialog: the first set against the second over the whole alignment.
const std::string kForm11b =
    "set Form11b.Combo1 0\nset Form11b.Combo2 1\nset Form11b.Text1(1) 1\nset Form11b.Text2(1) {sites}\n";

// genes.nex has stop codons in its coding region, nocoding.nex no coding region: each shows its
// notice once.
const PerFixture kStopOrNoCoding = {"answer OK\n", "answer OK\n", ""};

// The preferred/unpreferred analysis reads the current codon-preference table, which none of the
// fixtures names and which closing a file resets: the run chooses a built-in one of the standard
// code in the table editor before its menu item.
const std::string kChooseTable =
    "menu MenuGCPreferentTable\nset TBPrefUnPref.Combo1 Drosophila_melanogaster\nclick TBPrefUnPref.Command2\n";

void Replace(std::string& text, const std::string& what, const std::string& with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

const std::array<AnalysisFixture, kAnalysisFixtures>& AnalysisFixtures() {
  static const std::array<AnalysisFixture, kAnalysisFixtures> fixtures = {{
      {"poldiv/genes.nex", 150},
      {"poldiv/nocoding.nex", 150},
      {"session/outgroup.nex", 60},
  }};
  return fixtures;
}

const std::vector<AnalysisRun>& AnalysisRuns() {
  static const std::vector<AnalysisRun> runs = {
      {"polisite", "MenuPolisite", "Form9", kForm9, Same(""), Same(kText)},
      {"polisite_set", "MenuPolisite", "Form9", kForm9 + "set Form9.Combo1 1\n", Same(""), Same(kText)},
      {"dnapol", "MenuDnaPol", "Form9", kForm9 + "set Form9.Check3D1 1\nset Form9.Check1JC 1\n", Same(""), Same(kText)},
      {"dnapol_window", "MenuDnaPol", "Form9", kForm9 + "click Form9.Check3D2\nset Form9.Text3 20\nset Form9.Text4 10\n",
       Same(""), Same(kTextAndGrid)},
      {"synonymous", "MenuSynonymous", "Form9", kForm9, kStopOrNoCoding, Same(kTextAndGrid)},
      {"ld", "MenuDLigamiento", "Form9", kForm9 + "set Form9.Check3D1 1\nset Form9.Check3D3 1\n", Same(""),
       Same(kTextAndGrid)},
      {"recombination", "MenuRecombination", "Form9", kForm9, Same(""), Same(kText)},
      {"size_changes", "MenuPairwise", "Form9", kForm9 + "click Form9.SSOption1\nclick Form9.Option3D1\n", Same(""),
       Same(kTextAndGrid)},
      {"fu_li", "MenuFuLi", "Form9", kForm9 + "set Form9.Option3D1 1\n", Same(""), Same(kText)},
      {"tajima", "MenuTajimaTest", "Form9", kForm9 + "click Form9.Check3D2\nset Form9.Text3 30\nset Form9.Text4 15\n",
       Same(""), Same(kTextAndGrid)},
      {"intraspecific", "MenuIntraData", "Form9", kForm9, Same(""), Same(kText)},
      // Hidden from the menus. Files without character sets: one domain, the whole file.
      {"multi_domain", "MenuMultiBlock", "Form9", kForm9, Same(""), Same(kTextAndGrid), "", true},
      // Without coding regions codon usage offers to define them; declined, it ends.
      {"codon_usage", "MenuCodonUsage", "Form9", kForm9 + "set Form9.Option3D1 1\nset Form9.Check3D1 0\nset Form9.Text6 50\n",
       {"", "answer No\n", ""},
       {Outputs{"Form5.Text1", "Form10.Grid1", "Form10b.Grid1"}, {}, Outputs{"Form5.Text1", "Form10.Grid1", "Form10b.Grid1"}}},
      // One outgroup with the noncoding positions; without coding regions the command offers to
      // define them; declined, it ends.
      {"preferred", "MenuPrefUnprefCodons", "UnPrefPrefOptions",
       "set UnPrefPrefOptions.SSOption1 1\nset UnPrefPrefOptions.SSCheck1 1\nset UnPrefPrefOptions.Combo1 0\n"
       "set UnPrefPrefOptions.Combo2 2\nset UnPrefPrefOptions.Text1 1\nset UnPrefPrefOptions.Text2 {sites}\n",
       {kChooseTable, kChooseTable + "answer No\n", kChooseTable},
       {Outputs{"Form5.Text1", "Form10.Grid1", "Form10b.Grid1"}, {}, Outputs{"Form5.Text1", "Form10.Grid1", "Form10b.Grid1"}}},
      // The polymorphic-sites generator writes its report before it asks for the file; the save
      // dialog cancelled, the report is what the run leaves.
      {"polymorphic_sites_file", "MenuPolimorphicSitesFile", "Form9b",
       "set Form9b.Combo2 0\nset Form9b.Text1 1\nset Form9b.Text2 {sites}\nset Form9b.Option3D1 1\nset Form9b.SSOption4 1\n",
       Same("file cancel\n"), Same(kText)},
      {"gene_flow", "MenuGeneFlowNew", "Form9c", "set Form9c.Option3D1(1) 1\nset Form9c.Text1 1\nset Form9c.Text2 {sites}\n",
       Same(""), Same(Outputs{"Form5.Text1", "Output_form.Grid1"})},
      {"divergence", "MenuDnaDiverg2", "Form11b", kForm11b + "set Form11b.Check3D1 1\n", Same(""), Same(kText)},
      {"poldiv", "MenuPolDivergenceNew", "Form11b", kForm11b + "set Form11b.option3d4 1\n", {"", "answer OK\n", ""},
       Same(kText)},
      {"regions", "MenuDnaFRegionesNew", "Form11b", kForm11b, kStopOrNoCoding,
       Same({"Form5.Text1", "Form10.Grid1", "Form10b.Grid1"})},
      {"gene_conversion", "MenuGeneConversionNew", "Form11b", kForm11b, Same(""), Same(kTextAndGrid)},
      {"fu_li_outgroup", "MenuFuLiOutgroupNew", "Form11b",
       "set Form11b.Combo1 0\nset Form11b.Combo2 2\nset Form11b.Text1(1) 1\nset Form11b.Text2(1) {sites}\n", Same(""),
       Same(kText)},
      {"hka", "MenuHKANew", "Form11b",
       "set Form11b.Combo1 0\nset Form11b.Combo2 1\nset Form11b.Text1(1) 1\nset Form11b.Text2(1) {half}\n"
       "set Form11b.Text1(2) {half+1}\nset Form11b.Text2(2) {sites}\n",
       Same(""), Same(kTextAndGrid)},
      // Without coding regions the test offers to define them; declined, it ends.
      {"mk", "MenuMcDonadlKreitman2", "Form11b", kForm11b, {"answer OK\n", "answer No\n", ""}, {kText, {}, kText}},
      {"vov_aveziz", "MenuDNASlider", "Form11b", kForm11b + "set Form11b.Combo2 2\n",
       {"answer OK\n", "answer OK\nanswer OK\n", "answer OK\n"}, Same(kTextAndGrid)},
      {"hka_direct", "MenuHKADirecto", "Form13",
       "set Form13.Text1(1) 9\nset Form13.Text2(1) 414\nset Form13.Text5(1) 81\nset Form13.Text3(1) 210\n"
       "set Form13.Text4(1) 4052\nset Form13.Text1(2) 8\nset Form13.Text2(2) 79\nset Form13.Text5(2) 81\n"
       "set Form13.Text3(2) 18\nset Form13.Text4(2) 324\nset Form13.Option3D1(0) 1\nset Form13.Option3D3(0) 1\n",
       Same(""), Same(kTextAndGrid)},
      // It reads no data file: the same on every fixture. Its results stay in its dialog, which
      // Cancel then closes.
      {"coalescent", "MenuGeneCoal", "frmArbolDLL",
       "set frmArbolDLL.SSOption1 1\nset frmArbolDLL.txttheta 5\nset frmArbolDLL.txtSampleSize 10\n"
       "set frmArbolDLL.SSOption5 1\nset frmArbolDLL.TextRec 10\nset frmArbolDLL.TextSites 2000\n"
       "set frmArbolDLL.Combo1 \"Raggedness, r\"\nset frmArbolDLL.txtTajima 0.05\nset frmArbolDLL.txtPerTajima 95\n"
       "set frmArbolDLL.txtNumSimul 200\nset frmArbolDLL.txtActualSeed 3\n",
       Same(""),
       Same(Outputs{"frmArbolDLL.txtPerTajimaInf", "frmArbolDLL.txtPerTajimaSup", "frmArbolDLL.txtCanTajima",
                    "frmArbolDLL.txtResTajima", "frmArbolDLL.txtMediaPI", "frmArbolDLL.txtActualSeed"}),
       "click frmArbolDLL.Command1(1)\n"},
  };
  return runs;
}

std::string AnalysisRunScript(const AnalysisRun& run, std::size_t fixture) {
  const int sites = AnalysisFixtures()[fixture].sites;
  std::string settings = run.settings;
  Replace(settings, "{sites}", std::to_string(sites));
  Replace(settings, "{half+1}", std::to_string(sites / 2 + 1));
  Replace(settings, "{half}", std::to_string(sites / 2));
  const std::string menu = run.answers[fixture] + (run.hidden ? "invoke " : "menu ") + run.menu + "\n";
  if (run.outputs[fixture].empty()) return menu;
  return menu + settings + "click " + run.dialog + ".Command2\n";
}

std::string SaveOutputsScript(const AnalysisRun& run, std::size_t fixture, const std::string& prefix) {
  std::string script;
  for (const std::string& output : run.outputs[fixture]) {
    const bool grid = output.find(".Grid") != std::string::npos;
    script += (grid ? "save-grid " : "save-text ") + output + " " + prefix + output + "\n";
  }
  return script + run.close;
}

int OutputWindowCount(const AnalysisRun& run, std::size_t fixture) {
  int windows = 0;
  for (const std::string& output : run.outputs[fixture])
    if (output.rfind(run.dialog + ".", 0) != 0) ++windows;
  return windows;
}

}  // namespace velmo::test
