// The positions filter end to end through the main window (offscreen): Generate > Filtered
// Positions Data File... and Data > Remove Positions..., the options dialog, the report, the
// written file compared byte for byte with golden files in tests/data/filter/golden/
// (VELMO_UPDATE_GOLDEN=1 rewrites them), the written files opened again, the refusals and Cancel.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Each test here builds one whole script as a string, hands it to Run, and only then looks at the
// files that script saved. Checks made while a dialog is open must therefore be expect- lines
// inside the script, while checks on reports, grids and written data files come afterwards in C++.
class FilterEndToEndTest : public test::EndToEndTest {
 protected:
  FilterEndToEndTest() : EndToEndTest("filter") {}
  // Options of the filter dialog, then OK, for the Generate command writing to `out`.
  std::string Generate(const std::string& set, const std::string& kind, const std::string& gaps,
                       const std::string& out, bool question) const {
    // The answer and file lines stand before the click because the click on Command2 raises the
    // question and asks for the file name, so both replies must already be waiting. The kind is
    // put in quotes since it contains spaces, while set goes in bare. The gaps argument is the
    // name of an option control, which is switched to 1. The region boxes are not touched, so the
    // write uses the range the dialog shows. The brackets round the ?: are needed, as + binds
    // tighter and would swallow the condition.
    return "menu MenuModificaDataFile2\n"
           "set Form9b.Combo2 " + set + "\n"
           "set Form9b.Combo1 \"" + kind + "\"\n"
           "set Form9b." + gaps + " 1\n" +
           (question ? "answer OK\n" : "") + "file " + out + "\n"
           "click Form9b.Command2\n";
  }
};

// Three files are written in one run from the same open data, so each write also depends on the
// earlier ones having left that data alone.
TEST_F(FilterEndToEndTest, GenerateTheFilteredFile) {
  // The first write is spelled out instead of using Generate because it also checks the dialog's
  // starting state, 1 to 49 with SSOption5 disabled, and leaves Combo1 at its initial entry. The
  // information grid is saved before and after this write. The Form2 settings are changed after
  // the four-fold file is written and before the non coding one, so only the last file can show
  // their effect.
  const auto r = Run(Open("coding.nex") +
                     "menu DataInformacion\n"
                     "save-grid Form1.Grid1 " + Path("info_before.txt") + "\n"
                     "click Form1.Command1\n"
                     "menu MenuModificaDataFile2\n"
                     "expect-caption Form9b \"Filtered Positions Data File. Options\"\n"
                     "expect-value Form9b.Text1 1\n"
                     "expect-value Form9b.Text2 49\n"
                     "save-list Form9b.Combo1 " + Path("kinds.txt") + "\n"
                     "expect-value Form9b.Option3D2 1\n"
                     "expect-value Form9b.SSOption6 1\n"
                     "expect-enabled Form9b.SSOption5 0\n"
                     "check-text Form9b\n"
                     "set Form9b.Combo2 1\n"
                     "set Form9b.Option3D1 1\n"
                     "answer OK\n"
                     "file " + Path("popA.nex") + "\n"
                     "click Form9b.Command2\n"
                     "expect-message \"The active Data File contains only 3 sequences. Velmo will generate a Data File with 3 sequences.\"\n"
                     "save-text Form5.Text1 " + Path("popA_report.txt") + "\n"
                     "expect-enabled salvar 1\n"
                     "expect-enabled printout 1\n"
                     "expect-caption zuvodadu.Panel3D2 \"Filter/Remove Positions\"\n"
                     "menu DataInformacion\n"
                     "save-grid Form1.Grid1 " + Path("info_after.txt") + "\n"
                     "click Form1.Command1\n" +
                     Generate("0", "Four-fold Degenerate Positions", "Option3D3", Path("fourfold.nex"), false) +
                     "save-text Form5.Text1 " + Path("fourfold_report.txt") + "\n"
                     "menu MenuSalvarData\n"
                     "set Form2.Check3D1(0) 1\n"
                     "set Form2.Text1 10\n"
                     "click Form2.Command2\n" +
                     Generate("0", "Non Coding Positions", "Option3D2", Path("noncoding.nex"), false));
  // ASSERT ends the test here when the script fails, as the checks below would otherwise read
  // files the script may never have saved. The line and reason point into the script text, and the
  // log shows how far it got.
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  // The whole list is compared, so the order of the entries and the two-character prefix count
  // too, not just the names.
  EXPECT_EQ(ReadWholeFile(Path("kinds.txt")),
            "* Coding Positions\n  Non Coding Positions\n  First Codon Positions\n  Second Codon Positions\n"
            "  Third Codon Positions\n  Zero-fold Degenerate Positions\n  Two-fold Degenerate Positions\n"
            "  Four-fold Degenerate Positions\n");
  // Equal grids show that generating a file for a subset of the sequences leaves the active data
  // as it was.
  EXPECT_EQ(ReadWholeFile(Path("info_before.txt")), ReadWholeFile(Path("info_after.txt")));
  ExpectGolden(Path("popA.nex"), "popA_coding_excluded.nex");
  ExpectReportGolden(Path("popA_report.txt"), "popA_coding_excluded_report.txt");
  ExpectGolden(Path("fourfold.nex"), "fourfold_if_polymorphic.nex");
  ExpectReportGolden(Path("fourfold_report.txt"), "fourfold_if_polymorphic_report.txt");
  ExpectGolden(Path("noncoding.nex"), "noncoding_interleaved.nex");
}

// A FASTA copy given its coding region, set to RNA, the DATA-block layout and LF line ends.
TEST_F(FilterEndToEndTest, FastaCopyAsRnaWithOneBlockAndLineFeeds) {
  // FASTA has no place for a coding region, so it is assigned before the filter is asked for
  // coding positions. Positions 5 to 16 are 12 in all, which makes four whole codons. The format
  // and layout dialogs are also confirmed before Generate, because the file is written during its
  // last click.
  const auto r = Run(Open("coding.fas") +
                     "menu MenuAsignarCodones\n"
                     "set Form14.Text1 5\n"
                     "set Form14.Text2 16\n"
                     "answer No\n"
                     "click Form14.Command2\n"
                     "menu MenuFormat\n"
                     "set Form16.Option3D7 1\n"
                     "click Form16.Command2\n"
                     "menu MenuSalvarData\n"
                     "set Form2.Option3D4 1\n"
                     "set Form2.Option3D3 1\n"
                     "click Form2.Command2\n" +
                     Generate("0", "Coding Positions", "Option3D2", Path("fasta_rna.nex"), false));
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectGolden(Path("fasta_rna.nex"), "fasta_rna_layout1_lf.nex");
  // This check still has force in a run that rewrites the golden files, where the comparison above
  // cannot reject a stray carriage return.
  EXPECT_EQ(ReadWholeFile(Path("fasta_rna.nex")).find('\r'), std::string::npos);
}

// The first file is written, the active data is closed with a waiting Yes, and the written file is
// opened as the new input. The same filter then runs on it again, so anything lost in writing or
// reading shows up as a difference between the two files.
TEST_F(FilterEndToEndTest, WrittenFilesReadBack) {
  // Write, read, write again: the second file equals the first but for the head comments.
  const auto r = Run(Open("coding.nex") +
                     Generate("0", "Coding Positions", "Option3D2", Path("first.nex"), false) +
                     "answer Yes\n"
                     "menu del\n"
                     "file " + Path("first.nex") + "\n"
                     "menu leer\n"
                     "save-grid Form1.Grid1 " + Path("info.txt") + "\n"
                     "click Form1.Command1\n" +
                     Generate("0", "Coding Positions", "Option3D2", Path("second.nex"), false));
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  // The name "seq 1" comes back as seq_1, which the NEXUS names quote for its "_" the second time.
  const auto body = [](std::string text) {
    // The search relies on CRLF line ends and stops at the first blank line.
    const auto at = text.find("\r\n\r\n");  // after the head comments
    // Without a blank line the whole text is kept, so the comparison becomes stricter rather than
    // passing on empty strings.
    text = at == std::string::npos ? text : text.substr(at);
    // Only the first quoted name is replaced. The quoted form takes 7 characters, and seq_1 with
    // two blanks is also 5 + 2 = 7, so the sequence after it stays in the same column and the two
    // bodies can match byte for byte.
    const auto quoted = text.find("'seq_1'");
    if (quoted != std::string::npos) text.replace(quoted, 7, "seq_1  ");
    return text;
  };
  EXPECT_EQ(body(ReadWholeFile(Path("first.nex"))), body(ReadWholeFile(Path("second.nex"))));
  // The grid shows the path of the opened file, which lies in this test's output folder, so that
  // folder is masked to keep the golden file independent of where the test runs.
  ExpectGolden(Path("info.txt"), "first_read_back_info.txt", {test::LiteralMask(Path(""), "<out>/")});
}

// The DNA Polymorphism analysis is run first so that there is a report and a status caption which
// a refused or cancelled filter could wrongly replace.
TEST_F(FilterEndToEndTest, RefusalsAndCancel) {
  // Two kinds of bad range behave differently. A value outside 1 to 49, such as 0 or 99, is put
  // back to the limit, while 30 to 20 has both ends within the limits and stays as typed. The
  // dialog is then left once by Command1 and once by closing the window, and both must keep the
  // old caption. The last request finds no matching positions in 1 to 4; no file line is queued
  // for it, since the refusal is expected instead of a write.
  const auto r = Run(Open("coding.nex") +
                     "menu MenuDnaPol\n"
                     "click Form9.Command2\n"
                     "menu MenuModificaDataFile\n"
                     "expect-caption Form9b \"Remove Positions. Options\"\n"
                     "expect-enabled Form9b.SSOption6 0\n"
                     "expect-value Form9b.SSOption5 1\n"
                     "set Form9b.Text1 0\n"
                     "answer OK\n"
                     "click Form9b.Command2\n"
                     "expect-message \" Invalid Selection \"\n"
                     "expect-value Form9b.Text1 1\n"
                     "expect-value Form9b.Text2 49\n"
                     "set Form9b.Text2 99\n"
                     "answer OK\n"
                     "click Form9b.Command2\n"
                     "expect-value Form9b.Text2 49\n"
                     "set Form9b.Text1 30\n"
                     "set Form9b.Text2 20\n"
                     "answer OK\n"
                     "click Form9b.Command2\n"
                     "expect-value Form9b.Text1 30\n"
                     "expect-value Form9b.Text2 20\n"
                     "click Form9b.Command1\n"
                     "expect-caption zuvodadu.Panel3D2 \"DNA Polymorphism\"\n"
                     "menu MenuModificaDataFile2\n"
                     "close Form9b\n"
                     "expect-caption zuvodadu.Panel3D2 \"DNA Polymorphism\"\n"
                     "save-text Form5.Text1 " + Path("kept.txt") + "\n"
                     "menu MenuModificaDataFile2\n"
                     "set Form9b.Combo1 \"Two-fold Degenerate Positions\"\n"
                     "set Form9b.Text1 1\n"
                     "set Form9b.Text2 4\n"
                     "answer OK\n"
                     "click Form9b.Command2\n"
                     "expect-message \"There are 0 Two-fold Degenerate Positions in the selected region. Velmo can not generate a NEXUS Data file.\"\n"
                     "expect-enabled salvar 1\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  // The text was saved after both ways of cancelling, so finding this phrase shows that neither
  // cleared the polymorphism report.
  EXPECT_NE(ReadWholeFile(Path("kept.txt")).find("Nucleotide diversity"), std::string::npos);
}

// Unlike the Generate command, this one changes the active data itself, so no file line is given
// and the effect is read from later commands.
TEST_F(FilterEndToEndTest, RemovePositions) {
  // The filter dialog offers 1 to 49 for this file in the other tests; after the removal the
  // polymorphism dialog offers 1 to 11. MenuUpdateNEXUS must be off by then, so the shortened data
  // cannot be written over the opened file with it. The second request finds no first codon
  // positions left and must be refused with a message.
  const auto r = Run(Open("coding.nex") +
                     "menu MenuModificaDataFile\n"
                     "expect-enabled Form9b.SSOption6 0\n"
                     "set Form9b.Combo1 \"Third Codon Positions\"\n"
                     "click Form9b.Command2\n"
                     "save-text Form5.Text1 " + Path("third_report.txt") + "\n"
                     "expect-caption zuvodadu.Panel3D2 \"Filter/Remove Positions\"\n"
                     "expect-enabled MenuUpdateNEXUS 0\n"
                     "menu DataInformacion\n"
                     "save-grid Form1.Grid1 " + Path("third_info.txt") + "\n"
                     "click Form1.Command1\n"
                     "menu MenuDnaPol\n"
                     "expect-value Form9.Text1 1\n"
                     "expect-value Form9.Text2 11\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("third_dnapol.txt") + "\n"
                     "menu MenuModificaDataFile\n"
                     "set Form9b.Combo1 \"First Codon Positions\"\n"
                     "answer OK\n"
                     "click Form9b.Command2\n"
                     "expect-message \"There are 0 First Codon Positions in the selected region. Velmo can not delete all nucleotide positions.\"\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("third_report.txt"), "remove_third_report.txt");
  ExpectGolden(Path("third_info.txt"), "remove_third_info.txt");
  // This analysis ran after the removal, so its golden report pins down that later commands work
  // on the shortened data.
  ExpectReportGolden(Path("third_dnapol.txt"), "remove_third_dnapol.txt");
}

TEST_F(FilterEndToEndTest, TheOtherGeneratorsOpenTheirOptions) {
  // Two commands share the haplotype file's code: both open its options.
  const struct {
    // Menu control name as the script takes it, with an index in brackets for an entry of a
    // control array.
    const char* item;
    const char* caption;
  } cases[] = {{"MenuHaplotypeDataFile", "Haplotype Data File. Options"}, {"export(6)", "Haplotype Data File. Options"},
               {"MenuPolimorphicSitesFile", "Polymorphic Sites File. Options"},
               {"MenuReverseComplement", "Reverse Complement Data File. Options"}};
  // The data file is opened anew for each case, and Command1 leaves the dialog before anything is
  // generated.
  for (const auto& c : cases) {
    const auto r = Run(Open("coding.nex") + "menu " + c.item + "\nexpect-caption Form9b \"" + c.caption +
                       "\"\nclick Form9b.Command1\n");
    // EXPECT lets the remaining cases run after a failure, and the item name tells which command
    // failed.
    EXPECT_TRUE(r.ok) << c.item << ", line " << r.line << ": " << r.reason;
  }
}

}  // namespace
}  // namespace velmo
