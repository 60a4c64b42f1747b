// The View Data window end to end (offscreen): the first page, scrolling, the selection labels, the
// site filter and the display options, compared with golden files in tests/data/filter/golden/.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/run_state.hpp"
#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Drives the program's windows through text scripts and checks what the viewer shows. A test joins
// the commands into one string and Run plays it; expectations inside the script check labels,
// while its save commands write grids to files under Path. After the run the C++ code reads those
// files, mostly to compare them with golden copies. A command's place in the string is its place
// in time, so a label is checked right after the action that changes it.
class DataViewEndToEndTest : public test::EndToEndTest {
 protected:
  DataViewEndToEndTest() : EndToEndTest("filter") {}
};

TEST_F(DataViewEndToEndTest, PagesScrollsSelectsAndRebuilds) {
  // Bar position 2 is the first page, so position 3 shows 2-29, and the position label empties
  // because the selected site 1 is off the page. The first click selects site 3 of s5, the click
  // in the header row leaves that unchanged, and the drag to 20 puts site 19 first. Back at 2 the
  // same labels return: scrolling hides a selection without dropping it. "answer Yes" stands
  // before "menu del" so that the reply is ready when the question comes up.
  const auto r = Run(Open("coding.nex") +
                     "menu verf1\n"
                     "expect-caption mulpop1 \"Display Data of: coding.nex\"\n"
                     "expect-caption mulpop1.lblRango 1-28\n"
                     "expect-caption mulpop1.lblPosicion 1\n"
                     "check-text mulpop1\n"
                     "save-grid mulpop1.grdPob " + Path("names.tsv") + "\n"
                     "save-grid-colours mulpop1.grdPs " + Path("page.tsv") + "\n"
                     "set mulpop1.hsbHoriz 3\n"
                     "expect-caption mulpop1.lblRango 2-29\n"
                     "expect-caption mulpop1.lblPosicion \"\"\n"
                     "set mulpop1.hsbHoriz 2\n"
                     "expect-caption mulpop1.lblPosicion 1\n"
                     "click mulpop1.grdPs(2) 5 0\n"
                     "expect-caption mulpop1.lblPosicion 3\n"
                     "expect-caption mulpop1.lblSecuencia s5\n"
                     "expect-caption mulpop1.lblEstado \"Variable (polymorphic), 2 variants\\r\\n NonParsimony Informative Site\"\n"
                     "expect-caption mulpop1.pan3Nuc g\n"
                     "click mulpop1.grdPs(4) 0 0\n"
                     "expect-caption mulpop1.lblPosicion 3\n"
                     "drag mulpop1.hsbHoriz 20\n"
                     "expect-caption mulpop1.lblRango 19-46\n"
                     "expect-caption mulpop1.lblPosicion \"\"\n"
                     "save-grid-colours mulpop1.grdPs " + Path("dragged.tsv") + "\n"
                     "set mulpop1.hsbHoriz 2\n"
                     "expect-caption mulpop1.lblPosicion 3\n"
                     "expect-caption mulpop1.lblSecuencia s5\n"
                     "set mulpop1.cboCodon 6\n"
                     "save-grid-colours mulpop1.grdPs " + Path("gaps.tsv") + "\n"
                     "menu configuracion\n"
                     "expect-caption Form4 \"Display Data Options\"\n"
                     "check-text Form4\n"
                     "click Form4.Panel3D1\n"
                     "expect-value Form4.Check3D1 0\n"
                     "click Form4.Command2\n"
                     "expect-caption mulpop1.lblRango 1-28\n"
                     "save-grid mulpop1.grdPs " + Path("bases.tsv") + "\n"
                     "menu configuracion\n"
                     "click Form4.Check3D2\n"
                     "key Form4.Check3D2 13\n"
                     "expect-enabled verf1 1\n"
                     "answer Yes\n"
                     "menu del\n");
  // The saved files are complete only if the script got to its end, so a failed run stops here
  // with the script line, the reason and the log.
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectGolden(Path("names.tsv"), "view_names.tsv");
  ExpectGolden(Path("page.tsv"), "view_page.tsv");
  ExpectGolden(Path("gaps.tsv"), "view_gaps.tsv");
  ExpectGolden(Path("dragged.tsv"), "view_dragged.tsv");
  ExpectGolden(Path("bases.tsv"), "view_bases.tsv");
}

TEST_F(DataViewEndToEndTest, RemovePositionsRebuildsTheViewer) {
  // The script has no "menu verf1": the viewer is expected to show its first page straight after
  // the removal.
  const auto r = Run(Open("coding.nex") +
                     "menu MenuModificaDataFile\n"
                     "set Form9b.Combo1 \"Coding Positions\"\n"
                     "click Form9b.Command2\n"
                     "expect-caption mulpop1.lblRango 1-28\n"
                     "save-grid mulpop1.grdPs " + Path("coding.tsv") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectGolden(Path("coding.tsv"), "view_after_coding_removal.tsv");
}

// The sites whose columns a saved page (save-grid-colours) shows marked: row 1 not white.
std::string MarkedSites(const std::string& page, std::int32_t first) {
  // The first saved line is the grid's header row and is dropped. In the next one the
  // tab-separated cells stand for consecutive sites, so with `first` 43 a third cell that is not
  // white adds " 45". The result is empty when nothing is marked.
  std::istringstream in(page);
  std::string header, row1;
  std::getline(in, header);
  std::getline(in, row1);
  std::istringstream cells(row1);
  std::string cell, out;
  for (std::int32_t site = first; std::getline(cells, cell, '\t'); ++site)
    if (cell.find("#ffffff/") == std::string::npos) out += ' ' + std::to_string(site);
  return out;
}

// view.nex: the two pages of every filter entry, the vertical bar and the header row.
TEST_F(DataViewEndToEndTest, FilterEntriesOnBothPages) {
  std::string script = Open("view.nex") + "menu verf1\n"
                       "expect-caption mulpop1.lblRango 1-28\n"
                       "save-grid mulpop1.grdPs " + Path("first.tsv") + "\n"
                       "set mulpop1.vsbVertical 3\n"
                       "save-grid mulpop1.grdPob " + Path("names3.tsv") + "\n";
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass shows other sites in the same columns: position 44 puts site 44 - 1 = 43
    // first. The range is checked because MarkedSites is later told to count from 43.
    if (pass == 1) script += "drag mulpop1.hsbHoriz 44\nexpect-caption mulpop1.lblRango 43-70\n";
    for (int entry = 0; entry <= 10; ++entry)
      script += "set mulpop1.cboCodon " + std::to_string(entry) + "\nsave-grid-colours mulpop1.grdPs " +
                Path('e' + std::to_string(pass) + "_" + std::to_string(entry) + ".tsv") + "\n";
  }
  const auto r = Run(script);
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  std::string table;
  // Each entry becomes one line, first page left of the bar and second page right of it: sites 3,
  // 9 and 45 for entry 6 would read "6: 3 9 | 45".
  for (int entry = 0; entry <= 10; ++entry) {
    table += std::to_string(entry) + ":";
    for (int pass = 0; pass < 2; ++pass)
      table += MarkedSites(ReadWholeFile(Path('e' + std::to_string(pass) + "_" + std::to_string(entry) + ".tsv")),
                           pass == 0 ? 1 : 43) + (pass == 0 ? " |" : "");
    table += "\n";
  }
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // compared; binary mode keeps the line ends as single line feeds.
  std::ofstream(Path("entries.txt"), std::ios::binary) << table;
  ExpectGolden(Path("entries.txt"), "view_filter_entries.txt");
  ExpectGolden(Path("first.tsv"), "view_first_page.tsv");
  ExpectGolden(Path("names3.tsv"), "view_names_at_3.tsv");
}

// Every change of what the viewer shows rebuilds an open viewer from site 1.
TEST_F(DataViewEndToEndTest, ChangesOfTheDataRebuildAnOpenViewer) {
  // Going from position 2 to 5 moves three sites, hence 4-31. Leaving site 1 before a change gives
  // the later 1-28 its meaning: a viewer that was not rebuilt would still show 4-31.
  const std::string scrolled = "set mulpop1.hsbHoriz 5\nexpect-caption mulpop1.lblRango 4-31\n";
  const auto r = Run(Open("coding.nex") + "menu verf1\n" + scrolled +
                     // the gap rule of the sequence sets
                     "menu MenuGapsSeqSets\n"
                     "set Form17.SSOption2 1\n"
                     "click Form17.Command2\n"
                     "expect-caption mulpop1.lblRango 1-28\n" + scrolled +
                     // DNA to RNA in the sequence format dialog
                     "menu MenuFormat\n"
                     "set Form16.Option3D7 1\n"
                     "click Form16.Command2\n"
                     "expect-caption mulpop1.lblRango 1-28\n"
                     "expect-caption mulpop1.pan3Nuc A\n"
                     "save-grid mulpop1.grdPs " + Path("rna.tsv") + "\n" + scrolled +
                     // Include/Exclude Sequences: the second sequence excluded
                     "menu MenuIncluirSeqs\n"
                     "set Include_seqs.check3d1(2) 0\n"
                     "click Include_seqs.Command2\n"
                     "expect-caption mulpop1.lblRango 1-28\n"
                     "save-grid mulpop1.grdPob " + Path("included.tsv") + "\n" + scrolled +
                     // Close Data File unloads it
                     "answer Yes\n"
                     "menu del\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  const std::string rna = ReadWholeFile(Path("rna.tsv"));
  EXPECT_EQ(rna.find('T'), std::string::npos);
  // Looking for U as well rules out an empty page, which would hold no T either.
  EXPECT_NE(rna.find('U'), std::string::npos);
  EXPECT_EQ(DataViewOpen, 0);
  EXPECT_EQ(ReadWholeFile(Path("included.tsv")).find("D.mel"), std::string::npos);
}

}  // namespace
}  // namespace velmo
