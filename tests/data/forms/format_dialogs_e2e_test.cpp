// The two per-file format dialogs end to end through the script driver (offscreen): the NEXUS
// output options (File > Options for Saving) and the sequence format (Data > Format), read back
// by reopening them and through Data Information. Fixtures are in tests/data/format_dialogs/.
#include <gtest/gtest.h>

#include <sstream>

#include "data/data_model.hpp"
#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class FormatDialogsTest : public test::EndToEndTest {
 protected:
  FormatDialogsTest() : EndToEndTest("format_dialogs") {}

  // Script lines that show Data Information and keep its grid as `name`.
  [[nodiscard]] std::string Info(const std::string& name) const {
    return "menu DataInformacion\nsave-grid Form1.Grid1 " + Path(name) + "\nclick Form1.Command1\n";
  }
  // The value of a row of a kept Data Information grid (rows read "<blank>\tname\tvalue").
  [[nodiscard]] std::string Row(const std::string& grid, const std::string& name) const {
    std::istringstream in(ReadWholeFile(Path(grid)));
    std::string line;
    while (std::getline(in, line)) {
      const auto tab = line.find('\t');
      const auto tab2 = line.find('\t', tab + 1);
      if (tab != std::string::npos && tab2 != std::string::npos && line.substr(tab + 1, tab2 - tab - 1) == name)
        return line.substr(tab2 + 1);
    }
    return "<no row " + name + ">";
  }
};

// --- NEXUS output options ---------------------------------------------------------------------

TEST_F(FormatDialogsTest, NexusOptionsStoreWhatOkAccepts) {
  Start();
  auto r = Continue(Open("three.fas") +
                        "menu MenuSalvarData\n"
                        "expect-caption Form2 \"Nexus File Format. Options\"\n"
                        "expect-enabled Form2.Frame3D3 1\n"
                        "expect-value Form2.Option3D5 1\n"  // a FASTA file (layout 0) shows "NEXUS v. 1"
                        "set Form2.Check3D1(0) 1\n"
                        "expect-enabled Form2.Text1 1\n"
                        "set Form2.Text1 4a 0\n"  // the width box takes digits only
                        "expect-value Form2.Text1 40\n"
                        "click Form2.Command2\n" +
                        Info("info.tsv"),
                    "width.log");
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(Row("info.tsv", "   Type"), "Interleaved (Block = 40)");
  EXPECT_EQ(FileNexusLayout(1), 2);

  // Enter in a text box and Esc both cancel: nothing typed before them is stored.
  r = Continue("menu MenuSalvarData\nset Form2.Text1 77\nkey Form2.Text1 13\n"
               "menu MenuSalvarData\nset Form2.Text2(2) N\nkey Form2.Text2(2) 27\n"
               "menu MenuSalvarData\nexpect-value Form2.Text1 40\nexpect-value Form2.Text2(2) ?\n"
               "click Form2.Command1\n",
               "cancel.log");
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(FileBlockWidth(1), 40);
  EXPECT_EQ(FileMissingChar(1), "?");

  // A width of zeros and an empty symbol box are refused; every field returns to the stored
  // settings. "?" typed into the gap box while the missing box shows "?" is dropped, which
  // leaves the gap box empty.
  r = Continue("menu MenuSalvarData\n"
               "set Form2.Text2(2) n\nexpect-value Form2.Text2(2) n\n"
               "set Form2.Check3D2 0\nexpect-enabled Form2.Text2(1) 0\n"
               "set Form2.Text1 000\nanswer OK\nclick Form2.Command2\n"
               "expect-message The minimum number of nucleotides per block is 1\n"
               "expect-value Form2.Text1 40\nexpect-value Form2.Text2(2) ?\nexpect-value Form2.Check3D2 1\n"
               "set Form2.Text2(0) ?\nexpect-value Form2.Text2(0) \"\"\n"
               "answer OK\nclick Form2.Command2\nexpect-message Missing data\n"
               "expect-value Form2.Text2(0) -\n"
               "set Form2.Text2(0) \"\"\nanswer OK\nclick Form2.Command2\nexpect-message Missing data\n"
               "click Form2.Command1\n",
               "refused.log");
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(FileGapChar(1), "-");
  EXPECT_EQ(FileBlockWidth(1), 40);

  // Clearing the interleave box disables the width box; OK keeps the width and stores
  // sequential.
  r = Continue("menu MenuSalvarData\nset Form2.Check3D1(0) 0\nexpect-enabled Form2.Text1 0\n"
               "set Form2.Option3D3 1\nclick Form2.Command2\n" +
                   Info("sequential.tsv"),
               "sequential.log");
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(Row("sequential.tsv", "   Type"), "Sequential");
  EXPECT_EQ(FileBlockWidth(1), 40);
  EXPECT_EQ(FileLineEnding(1), 3);

  // Default sets the controls only; OK then stores interleaved, 60, "-", ".", "?", the matching
  // symbol and CR LF, and keeps the layout chosen (here the old version).
  r = Continue("menu MenuSalvarData\n"
               "set Form2.Option3D4 1\nset Form2.Check3D2 0\nset Form2.Text2(2) N\nset Form2.Text2(0) _\n"
               "click Form2.Command3\n"
               "expect-value Form2.Check3D1(0) 1\nexpect-enabled Form2.Text1 1\nexpect-value Form2.Text1 60\n"
               "expect-value Form2.Option3D4 1\n"
               "click Form2.Command1\n"
               "expect-enabled MenuSalvarData 1\n",
               "default_cancel.log");
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(FileInterleaved(1), 0);  // Default stored nothing
  r = Continue("menu MenuSalvarData\nset Form2.Option3D4 1\nset Form2.Check3D2 0\nset Form2.Text2(2) N\n"
               "click Form2.Command3\nclick Form2.Command2\n"
               "menu MenuSalvarData\n"
               "expect-value Form2.Check3D1(0) 1\nexpect-value Form2.Text1 60\n"
               "expect-value Form2.Text2(0) -\nexpect-value Form2.Text2(1) .\nexpect-value Form2.Text2(2) ?\n"
               "expect-value Form2.Check3D2 1\nexpect-enabled Form2.Text2(1) 1\n"
               "expect-value Form2.Option3D1 1\nexpect-value Form2.Option3D3 0\n"
               "expect-value Form2.Option3D4 1\nexpect-value Form2.Option3D5 0\n"
               "click Form2.Command1\n",
               "default.log");
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(FileNexusLayout(1), 1);
  EXPECT_EQ(FileLineEnding(1), 1);

  // Enter on the focused OK button presses OK, although Cancel is the default button.
  r = Continue("menu MenuSalvarData\nset Form2.Text1 55\nkey Form2.Command2 13\n", "enter_ok.log");
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(FileBlockWidth(1), 55);
}

TEST_F(FormatDialogsTest, NexusFileKeepsTheLayoutItWasReadWith) {
  // plain.nex has one DATA block (the old layout); the layout frame is disabled, and Default
  // and OK keep that layout.
  const auto r = Run(Open("plain.nex") +
                     "menu MenuSalvarData\n"
                     "expect-enabled Form2.Frame3D3 0\n"
                     "expect-value Form2.Option3D4 1\n"
                     "click Form2.Command3\nexpect-value Form2.Option3D4 1\n"
                     "click Form2.Command2\n"
                     "menu MenuSalvarData\nexpect-value Form2.Option3D4 1\nexpect-value Form2.Text1 60\n"
                     "click Form2.Command1\n");
  EXPECT_SCRIPT_OK(r);
}

// --- Sequence format --------------------------------------------------------------------------

TEST_F(FormatDialogsTest, SequenceFormatReachesDataInformation) {
  Start();
  // RNA, haploid, mitochondrial: no question, and Data Information shows them. Changing DNA to
  // RNA marks the data view for its next rebuild.
  auto r = Continue(Open("three.fas") +
                        "menu MenuFormat\n"
                        "expect-caption Form16 \"Nucleotide Sequence Format\"\n"
                        "expect-value Form16.Option3D6 1\nexpect-value Form16.Option3D4 1\n"
                        "expect-value Form16.Option3D1(0) 1\n"
                        "expect-caption Form16.Option3D1(6) Mitochondrial\n"
                        "set Form16.Option3D7 1\nset Form16.Option3D5 1\nset Form16.Option3D1(6) 1\n"
                        "click Form16.Command2\n" +
                        Info("rna.tsv"),
                    "rna.log");
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(Row("rna.tsv", "Nucleotide Sequence"), "RNA");
  EXPECT_EQ(Row("rna.tsv", "Genome"), "Haploid");
  EXPECT_EQ(Row("rna.tsv", "Chromosomal Location"), "Mitochondrial");
  EXPECT_EQ(DataViewStale(1), 1);

  // Diploid with a mitochondrial location asks first. Cancel keeps the dialog open with the
  // choice already stored, and Cancel of the dialog then leaves it stored.
  r = Continue("menu MenuFormat\n"
               "expect-value Form16.Option3D7 1\nexpect-value Form16.Option3D5 1\nexpect-value Form16.Option3D1(6) 1\n"
               "set Form16.Option3D4 1\n"
               "answer Cancel\nclick Form16.Command2\n"
               "expect-message Are you sure that the genome is Diploid ?\n"
               "expect-caption Form16 \"Nucleotide Sequence Format\"\n"
               "click Form16.Command1\n" +
                   Info("diploid.tsv"),
               "diploid.log");
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(Row("diploid.tsv", "Genome"), "Diploid");
  EXPECT_EQ(Row("diploid.tsv", "Chromosomal Location"), "Mitochondrial");

  // OK to the question closes the dialog; a sex chromosome with a diploid genome asks nothing.
  r = Continue("menu MenuFormat\nset Form16.Option3D1(7) 1\nanswer OK\nclick Form16.Command2\n"
               "expect-message Input data file: " + DataFileShortName + "\n"
               "menu MenuFormat\nset Form16.Option3D6 1\nset Form16.Option3D1(1) 1\nclick Form16.Command2\n" +
                   Info("x.tsv"),
               "x.log");
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(Row("x.tsv", "Nucleotide Sequence"), "DNA");
  EXPECT_EQ(Row("x.tsv", "Chromosomal Location"), "X chromosome");
}

// The settings of a closed file do not reach the next one: a FASTA file made haploid and
// mitochondrial, closed, then a NEXUS file without the program's block opens diploid, autosome.
TEST_F(FormatDialogsTest, ClosedFileLeavesNoGenomeToTheNextNexusFile) {
  const auto r = Run(Open("three.fas") +
                     "menu MenuFormat\nset Form16.Option3D5 1\nset Form16.Option3D1(6) 1\nclick Form16.Command2\n"
                     "answer Yes\nmenu del\n" +
                     "file " + Fixture("plain.nex") + "\nmenu leer\nsave-grid Form1.Grid1 " + Path("nexus.tsv") +
                     "\nclick Form1.Command1\n");
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(Row("nexus.tsv", "File Format"), "NEXUS");
  EXPECT_EQ(Row("nexus.tsv", "Genome"), "Diploid");
  EXPECT_EQ(Row("nexus.tsv", "Chromosomal Location"), "Autosome");
}

}  // namespace
}  // namespace velmo
