// The data-file generators end to end through the main window (offscreen): the Generate menu's
// commands and File > Save / Export > Roehl File Format, the options dialog in each layout, the
// files and reports compared byte for byte with golden files in tests/data/generators/golden/
// (VELMO_UPDATE_GOLDEN=1 rewrites them), the NEXUS files opened again, refusals and Cancel.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "data/run_state.hpp"
#include "export/generator_options.hpp"
#include "platform/ui/help.hpp"
#include "shell/menu_model.hpp"
#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// The cells of each row of a NEXUS file's matrix (the text after the label), rulers left out and
// the match symbol "." replaced by the first row's cell.
std::vector<std::string> MatrixCells(const std::string& nexus) {
  std::vector<std::string> rows;
  const std::size_t start = nexus.find("MATRIX\r\n");
  if (start == std::string::npos) return rows;
  std::size_t at = start + 8;
  while (at < nexus.size()) {
    const std::size_t end = nexus.find("\r\n", at);
    const std::string line = nexus.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line == ";" || end == std::string::npos) break;
    if (!line.empty() && line[0] != '[') rows.push_back(line.substr(line.find_last_of(' ') + 1));
    at = end + 2;
  }
  for (std::string& row : rows)
    for (std::size_t k = 0; k < row.size() && k < rows.front().size(); ++k)
      if (row[k] == '.') row[k] = rows.front()[k];
  return rows;
}

class GeneratorsEndToEndTest : public test::EndToEndTest {
 protected:
  GeneratorsEndToEndTest() : EndToEndTest("generators") {}
  // OK of the dialog writing `out`, with its report saved as `report`.
  std::string Ok(const std::string& out, const std::string& report, bool question = false) const {
    return std::string(question ? "answer OK\n" : "") + "file " + Path(out) + "\nclick Form9b.Command2\nsave-text Form5.Text1 " +
           Path(report) + "\n";
  }
  // The scenarios that write NEXUS files, run by their own tests and again by the read-back test.
  // Polymorphic sites: "excluded" with each class, "included" and "included if there is a
  // polymorphism" with all substitutions.
  std::string PolymorphicSitesScript() const {
    const auto run = [&](const std::string& gaps, const std::string& cls, const std::string& name) {
      return "menu MenuPolimorphicSitesFile\nset Form9b." + gaps + " 1\nset Form9b." + cls + " 1\n" +
             Ok(name + ".nex", name + "_report.txt");
    };
    return Open("gen.nex") +
           "menu MenuPolimorphicSitesFile\n"
           "expect-caption Form9b \"Polymorphic Sites File. Options\"\n"
           "expect-caption Form9b.Frame3D4 \"Sites with Alignment Gaps are...\"\n"
           "expect-caption Form9b.SSFrame2 \"Substitutions Considered\"\n"
           "expect-value Form9b.Option3D1 1\n"
           "expect-value Form9b.SSOption4 1\n"
           "expect-tab-order Form9b.Option3D3 Form9b.SSOption4 Form9b.SSOption1 Form9b.SSOption2 Form9b.SSOption3\n"
           "check-text Form9b\n"
           "set Form9b.Option3D2 1\n"
           "expect-enabled Form9b.SSOption2 0\n"
           "set Form9b.Option3D1 1\n"
           "expect-enabled Form9b.SSOption2 1\n"
           "click Form9b.Command1\n" +
           run("Option3D1", "SSOption4", "ps_excluded_all") + run("Option3D1", "SSOption1", "ps_excluded_silent") +
           run("Option3D1", "SSOption2", "ps_excluded_syn") + run("Option3D1", "SSOption3", "ps_excluded_nonsyn") +
           run("Option3D2", "SSOption4", "ps_included_all") + run("Option3D3", "SSOption4", "ps_ifpoly_all") +
           "expect-enabled salvar 1\n"
           "expect-caption zuvodadu.Panel3D2 \"Polymorphic Sites File\"\n";
  }
  // Haplotypes: the six option pairs, then the popA set (members 7, 2, 5) after the question on
  // the sequence count.
  std::string HaplotypeScript() const {
    const auto run = [&](const std::string& gaps, const std::string& inv, const std::string& name) {
      return "menu MenuHaplotypeDataFile\nset Form9b." + gaps + " 1\nset Form9b." + inv + " 1\n" +
             Ok(name + ".nex", name + "_report.txt");
    };
    return Open("gen.nex") +
           "menu MenuHaplotypeDataFile\n"
           "expect-caption Form9b \"Haplotype Data File. Options\"\n"
           "expect-value Form9b.SSOption1 1\n"
           "expect-value Form9b.SSOption5 1\n"
           "check-text Form9b\n"
           "click Form9b.Command1\n" +
           run("Option3D1", "SSOption5", "hap_notconsidered_removed") +
           run("Option3D1", "SSOption6", "hap_notconsidered_included") +
           run("Option3D2", "SSOption5", "hap_considered_removed") +
           run("Option3D2", "SSOption6", "hap_considered_included") +
           run("Option3D3", "SSOption5", "hap_onlygaps_removed") +
           run("Option3D3", "SSOption6", "hap_onlygaps_included") +
           "menu MenuHaplotypeDataFile\nset Form9b.Combo2 1\n" +
           Ok("hap_popA.nex", "hap_popA_report.txt", true) +
           "expect-message \"The active Data File contains only 3 sequences. Velmo will generate an Haplotype Data File from these 3 sequences.\"\n";
  }
  // Reverse complement of region 5 to 40 of gen.nex.
  std::string ReverseComplementScript() const {
    return Open("gen.nex") +
           "menu MenuReverseComplement\n"
           "expect-caption Form9b \"Reverse Complement Data File. Options\"\n"
           "check-text Form9b\n"
           "set Form9b.Text1 5\nset Form9b.Text2 40\n" +
           Ok("revcomp_5_40.nex", "revcomp_5_40_report.txt");
  }
  // Reverse complement of the whole RNA file, its output format set before to interleaved, width
  // 10, without the match symbol.
  std::string RnaReverseComplementScript() const {
    return Open("gen_rna.fas") +
           "menu MenuFormat\nset Form16.Option3D7 1\nclick Form16.Command2\n"
           "menu MenuSalvarData\nset Form2.Check3D1(0) 1\nset Form2.Text1 10\nset Form2.Check3D2 0\n"
           "click Form2.Command2\n"
           "menu MenuReverseComplement\n" +
           Ok("revcomp_rna.nex", "revcomp_rna_report.txt");
  }
  void ExpectFiles(const std::vector<std::string>& names) const {
    for (const std::string& n : names) {
      if (n.find("_report") != std::string::npos)
        ExpectReportGolden(Path(n), n);
      else
        ExpectGolden(Path(n), n);
    }
  }
};

TEST_F(GeneratorsEndToEndTest, PolymorphicSites) {
  const auto r = Run(PolymorphicSitesScript());
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  for (const char* n : {"ps_excluded_all", "ps_excluded_silent", "ps_excluded_syn", "ps_excluded_nonsyn", "ps_included_all",
                        "ps_ifpoly_all"})
    ExpectFiles({std::string(n) + ".nex", std::string(n) + "_report.txt"});
}

TEST_F(GeneratorsEndToEndTest, HaplotypeFiles) {
  const auto r = Run(HaplotypeScript());
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_EQ(DialogArgument, 0);
  for (const char* n : {"hap_notconsidered_removed", "hap_notconsidered_included", "hap_considered_removed",
                        "hap_considered_included", "hap_onlygaps_removed", "hap_onlygaps_included", "hap_popA"})
    ExpectFiles({std::string(n) + ".nex", std::string(n) + "_report.txt"});
}

TEST_F(GeneratorsEndToEndTest, RoehlFile) {
  // A data file with LF line ends still gives CR LF.
  const auto r = Run(Open("gen.nex") +
                     "menu MenuSalvarData\nset Form2.Option3D3 1\nclick Form2.Command2\n"
                     "menu export(6)\n"
                     "expect-value Form9b.SSOption2 1\n"
                     "set Form9b.SSOption6 1\n"
                     "expect-enabled Form9b.SSOption2 0\n"
                     "expect-value Form9b.SSOption1 1\n"
                     "set Form9b.SSOption5 1\n"
                     "expect-enabled Form9b.SSOption2 1\n"
                     "set Form9b.SSOption2 1\n" +
                     Ok("roehl.rdf", "roehl_report.txt") +
                     // The same file through the haplotype dialog's own Roehl option.
                     "menu MenuHaplotypeDataFile\n"
                     "expect-value Form9b.SSOption1 1\n"
                     "set Form9b.Option3D1 1\nset Form9b.SSOption5 1\nset Form9b.SSOption2 1\n" +
                     Ok("roehl_menu.rdf", "roehl_menu_report.txt"));
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_EQ(DialogArgument, 0);
  ExpectFiles({"roehl.rdf", "roehl_report.txt"});
  ExpectGolden(Path("roehl_menu.rdf"), "roehl.rdf");
  ExpectReportGolden(Path("roehl_menu_report.txt"), "roehl_report.txt");

  // 501 positions: the NETWORK warning, then the file.
  {
    std::ofstream f(Path("wide.fas"), std::ios::binary);
    f << ">a\r\n" << std::string(501, 'A') << "\r\n>b\r\n" << std::string(501, 'C') << "\r\n";
  }
  const auto wide = Run("file " + Path("wide.fas") + "\nmenu leer\nclick Form1.Command1\n"
                        "menu export(6)\n" +
                        std::string("answer OK\n") + Ok("wide.rdf", "wide_report.txt") +
                        "expect-message \"There are 501 polymorphic sites. Velmo will generate the Roehl Data File; nevertheless, current version of the NETWORK software does not accept more than 500 positions.\"\n",
                        "wide.log");
  ASSERT_SCRIPT_OK(wide) << "\n" << ReadWholeFile(Path("wide.log"));
  ExpectFiles({"wide.rdf", "wide_report.txt"});
  const std::string text = ReadWholeFile(Path("wide.rdf"));
  EXPECT_NE(text.find("H_2    " + std::string(501, 'C') + "  1\r\n"), std::string::npos);

  // A haplotype of 1,000 sequences does not fit the frequency field: one warning, no file, the
  // report still written; 999 fit.
  for (const int copies : {999, 1000}) {
    const std::string name = "many" + std::to_string(copies);
    {
      std::ofstream f(Path(name + ".fas"), std::ios::binary);
      for (int k = 0; k <= copies; ++k) f << ">s" << k << "\r\n" << (k == copies ? "CA" : "AA") << "\r\n";
    }
    const bool refused = copies > 999;
    const auto many = Run("file " + Path(name + ".fas") + "\nmenu leer\nclick Form1.Command1\nmenu export(6)\n" +
                              (refused ? "answer OK\nclick Form9b.Command2\n"
                                         "expect-message \"The Roehl Data File cannot hold a haplotype frequency above 999. Velmo will not generate the Roehl Data File.\"\n"
                                       : "file " + Path(name + ".rdf") + "\nclick Form9b.Command2\n") +
                              "save-text Form5.Text1 " + Path(name + "_report.txt") + "\n",
                          name + ".log");
    ASSERT_SCRIPT_OK(many) << "\n" << ReadWholeFile(Path(name + ".log"));
    EXPECT_EQ(std::filesystem::exists(Path(name + ".rdf")), !refused) << copies;
    EXPECT_NE(ReadWholeFile(Path(name + "_report.txt")).find("Hap_1: " + std::to_string(copies)), std::string::npos);
  }
}

TEST_F(GeneratorsEndToEndTest, ProteinFiles) {
  const auto r = Run(Open("gen.nex") +
                     "menu MenuTranslateProteinDataFile\n"
                     "expect-caption Form9b.Label2 \"Genetic Code: Nuclear Universal\"\n"
                     "check-text Form9b\n" +
                     Ok("protein_code1.nex", "protein_code1_report.txt") +
                     "menu MenuGeneticCode\nset Form15.Combo1 mtDNA Mammals\nclick Form15.Command2\n"
                     "menu MenuTranslateProteinDataFile\n"
                     "expect-caption Form9b.Label2 \"Genetic Code: mtDNA Mammals\"\n" +
                     Ok("protein_code2.nex", "protein_code2_report.txt") +
                     "menu MenuTranslateProteinDataFile\nset Form9b.Text1 1\nset Form9b.Text2 6\n"
                     "answer OK\nclick Form9b.Command2\n"
                     "expect-message \"There is no amino acid positions in the selected region.\"\n"
                     "save-text Form5.Text1 " + Path("protein_none_report.txt") + "\n"
                     // The refusal leaves nothing behind: the next run writes the code-2 file again.
                     "menu MenuTranslateProteinDataFile\nset Form9b.Text1 1\nset Form9b.Text2 60\n" +
                     Ok("protein_after_none.nex", "protein_after_none_report.txt"));
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectFiles({"protein_code1.nex", "protein_code1_report.txt", "protein_code2.nex", "protein_code2_report.txt",
               "protein_none_report.txt"});
  ExpectGolden(Path("protein_after_none.nex"), "protein_code2.nex");
  ExpectReportGolden(Path("protein_after_none_report.txt"), "protein_code2_report.txt");

  // The FASTA copy of the same rows, its coding regions (the two exons) assigned and code 2 chosen
  // in the dialogs: the same amino acids as the NEXUS file under code 2, in the layout of a file
  // read from FASTA (taxa block, match symbol).
  const auto fasta = Run(Open("gen_code2.fas") +
                         "menu MenuAsignarCodones\nset Form14.Text1 7\nset Form14.Text2 30\nset Form14.Option3D1 1\n"
                         "answer Yes\nclick Form14.Command2\n"
                         "set Form14.Text1 39\nset Form14.Text2 53\nset Form14.Option3D1 1\n"
                         "answer No\nclick Form14.Command2\n"
                         "expect-message \"The assignation has been successful done.\\r\\n\\r\\nDo you want to assign more regions?\"\n"
                         "menu MenuGeneticCode\nset Form15.Combo1 mtDNA Mammals\nclick Form15.Command2\n"
                         "menu MenuTranslateProteinDataFile\n"
                         "expect-caption Form9b.Label2 \"Genetic Code: mtDNA Mammals\"\n" +
                             Ok("protein_code2_fasta.nex", "protein_code2_fasta_report.txt"),
                         "fasta.log");
  ASSERT_SCRIPT_OK(fasta) << "\n" << ReadWholeFile(Path("fasta.log"));
  ExpectFiles({"protein_code2_fasta.nex", "protein_code2_fasta_report.txt"});
  EXPECT_EQ(MatrixCells(ReadWholeFile(Path("protein_code2_fasta.nex"))), MatrixCells(ReadWholeFile(Path("protein_code2.nex"))));

  // One gap in a codon of one row stops the whole translation.
  {
    std::ofstream f(Path("frame.nex"), std::ios::binary);
    f << "#NEXUS\r\nBEGIN DATA;\r\nDIMENSIONS NTAX=2 NCHAR=6;\r\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\n"
         "a ATGAAG\r\nb ATGA-G\r\n;\r\nEND;\r\nBEGIN CODONS;\r\nCODONPOSSET * P =\r\n1: 1-4\\3,\r\n2: 2-5\\3,\r\n"
         "3: 3-6\\3;\r\nEND;\r\n";
  }
  const auto frame = Run("file " + Path("frame.nex") + "\nmenu leer\nclick Form1.Command1\n"
                         "menu MenuTranslateProteinDataFile\nanswer OK\nclick Form9b.Command2\n"
                         "expect-message \"Some nucleotide sequences have alignment gaps that change the reading frame. Can not create a Protein Data File.\"\n"
                         "save-text Form5.Text1 " + Path("protein_frame_report.txt") + "\n"
                         "expect-enabled salvar 1\n"
                         // The first codon has no gap in either row: that region translates.
                         "menu MenuTranslateProteinDataFile\nset Form9b.Text1 1\nset Form9b.Text2 3\n" +
                         Ok("protein_frame_1_3.nex", "protein_frame_1_3_report.txt"),
                         "frame.log");
  ASSERT_SCRIPT_OK(frame) << "\n" << ReadWholeFile(Path("frame.log"));
  ExpectFiles({"protein_frame_report.txt", "protein_frame_1_3.nex", "protein_frame_1_3_report.txt"});
}

TEST_F(GeneratorsEndToEndTest, ReverseComplementFiles) {
  const auto r = Run(ReverseComplementScript());
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const auto rna = Run(RnaReverseComplementScript(), "rna.log");
  ASSERT_SCRIPT_OK(rna) << "\n" << ReadWholeFile(Path("rna.log"));
  ExpectFiles({"revcomp_5_40.nex", "revcomp_5_40_report.txt", "revcomp_rna.nex", "revcomp_rna_report.txt"});
}

TEST_F(GeneratorsEndToEndTest, SubmissionSheets) {
  const auto r = Run(Open("gen.nex") +
                     "menu MenuGenBank\n"
                     "expect-caption Form9b \"EMBL/GenBank Submission File. Options\"\n"
                     "check-text Form9b\n" +
                     Ok("sheet.txt", "sheet_report.txt"));
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const auto plain = Run(Open("gen_rna.fas") + "menu MenuGenBank\n" + Ok("sheet_noncoding.txt", "sheet_noncoding_report.txt"),
                         "plain.log");
  ASSERT_SCRIPT_OK(plain) << "\n" << ReadWholeFile(Path("plain.log"));
  ExpectFiles({"sheet.txt", "sheet_report.txt", "sheet_noncoding.txt", "sheet_noncoding_report.txt"});
}

// Every NEXUS file the scenarios write (not the protein file, which the reader refuses), and the
// reverse complement of the whole file, opened again: Data Information as shown, and the rows and
// sets as read (taxon sets renumbered, of haplotype numbers in a haplotype file; character sets at
// their renumbered places) written once more by the NEXUS export.
TEST_F(GeneratorsEndToEndTest, WrittenFilesReadBack) {
  const std::pair<std::string, std::string> scenarios[] = {
      {PolymorphicSitesScript(), "ps.log"},
      {HaplotypeScript(), "hap.log"},
      {ReverseComplementScript(), "rc_5_40.log"},
      {RnaReverseComplementScript(), "rna.log"},
      {Open("gen.nex") + "menu MenuReverseComplement\n" + Ok("rc.nex", "rc_r.txt"), "rc.log"},
  };
  for (const auto& [script, log] : scenarios) {
    const auto r = Run(script, log);
    ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path(log));
  }
  for (const char* n : {"ps_excluded_all", "ps_excluded_silent", "ps_excluded_syn", "ps_excluded_nonsyn",
                        "ps_included_all", "ps_ifpoly_all", "hap_notconsidered_removed", "hap_notconsidered_included",
                        "hap_considered_removed", "hap_considered_included", "hap_onlygaps_removed",
                        "hap_onlygaps_included", "hap_popA", "revcomp_5_40", "revcomp_rna", "rc"}) {
    const std::string name(n);
    const auto back = Run("file " + Path(name + ".nex") + "\nmenu leer\nsave-grid Form1.Grid1 " + Path(name + "_info.txt") +
                              "\nclick Form1.Command1\n"
                              "file " + Path(name + "_again.nex") + "\nmenu export(3)\n",
                          name + "_back.log");
    ASSERT_SCRIPT_OK(back) << name << "\n" << ReadWholeFile(Path(name + "_back.log"));
    ExpectGolden(Path(name + "_info.txt"), "readback_" + name + "_info.txt", {test::LiteralMask(Path(""), "<out>/")});
    ExpectGolden(Path(name + "_again.nex"), "readback_" + name + ".nex");
  }
}

TEST_F(GeneratorsEndToEndTest, CancelAndRefusals) {
  const auto r = Run(Open("gen.nex") +
                     // Earlier output stays open when the dialog is cancelled right after opening.
                     "menu MenuDnaPol\nclick Form9.Command2\n"
                     "menu MenuReverseComplement\nclick Form9b.Command1\n"
                     "expect-caption zuvodadu.Panel3D2 \"DNA Polymorphism\"\n"
                     "menu MenuGenBank\nclose Form9b\n"
                     "expect-caption zuvodadu.Panel3D2 \"DNA Polymorphism\"\n"
                     "save-text Form5.Text1 " + Path("kept.txt") + "\n"
                     // Cancel at the sequence-count question and at the save dialog: silent, no file.
                     "menu MenuPolimorphicSitesFile\nset Form9b.Combo2 1\nanswer Cancel\nclick Form9b.Command2\n"
                     "menu MenuPolimorphicSitesFile\nfile cancel\nclick Form9b.Command2\n"
                     // The region boxes.
                     "menu MenuReverseComplement\nset Form9b.Text1 0\nanswer OK\nclick Form9b.Command2\n"
                     "expect-message \" Invalid Selection \"\n"
                     "expect-value Form9b.Text1 1\nexpect-value Form9b.Text2 60\n"
                     "set Form9b.Text2 61\nanswer OK\nclick Form9b.Command2\n"
                     "expect-value Form9b.Text2 60\n"
                     "set Form9b.Text2 \"\"\nanswer OK\nclick Form9b.Command2\n"
                     "expect-value Form9b.Text2 60\n"
                     "set Form9b.Text1 30\nset Form9b.Text2 20\nanswer OK\nclick Form9b.Command2\n"
                     "expect-value Form9b.Text1 30\nexpect-value Form9b.Text2 20\n"

                     "set Form9b.Text1 1\nset Form9b.Text2 60\n" +
                     Ok("rc_after.nex", "rc_after.txt") +
                     // No site of the class.
                     "menu MenuPolimorphicSitesFile\nset Form9b.Text1 1\nset Form9b.Text2 6\nset Form9b.SSOption2 1\n"
                     "answer OK\nclick Form9b.Command2\n"
                     "expect-message \"There are 0 synonymous polymorphic sites in the selected region.\"\n"
                     "menu MenuPolimorphicSitesFile\nset Form9b.Text1 57\nset Form9b.Text2 57\n"
                     "answer OK\nclick Form9b.Command2\n"
                     "expect-message \"There are 0  polymorphic sites in the selected region.\"\n"
                     "menu MenuHaplotypeDataFile\nset Form9b.Text1 57\nset Form9b.Text2 57\n"
                     "answer OK\nclick Form9b.Command2\n"
                     "expect-message \"There are 0 nucleotide polymorphisms (there is an unique haplotype).\"\n"
                     "menu MenuHaplotypeDataFile\nset Form9b.Text1 10\nset Form9b.Text2 20\nset Form9b.Option3D3 1\n"
                     "answer OK\nclick Form9b.Command2\n"
                     "expect-message \"There are 0 insertion/deletion polymorphisms\"\n"
                     "menu MenuHaplotypeDataFile\nset Form9b.Text1 1\nset Form9b.Text2 60\n" +
                     Ok("hap_after.nex", "hap_after.txt"));
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_NE(ReadWholeFile(Path("kept.txt")).find("Nucleotide diversity"), std::string::npos);
  for (const char* gone : {"cancel"}) EXPECT_FALSE(std::filesystem::exists(Path(gone)));
  EXPECT_TRUE(std::filesystem::exists(Path("rc_after.nex")));
  EXPECT_TRUE(std::filesystem::exists(Path("hap_after.nex")));
}

TEST_F(GeneratorsEndToEndTest, TooFewSequences) {
  // A set of one sequence and a set whose members are all excluded.
  {
    std::ofstream f(Path("sets.nex"), std::ios::binary);
    f << "#NEXUS\r\nBEGIN DATA;\r\nDIMENSIONS NTAX=3 NCHAR=6;\r\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\n"
         "a ACGTAC\r\nb ACGTAA\r\nc ACGTAG\r\n;\r\nEND;\r\nBEGIN SETS;\r\nTAXSET one = 1;\r\nTAXSET three = 3;\r\nEND;\r\n";
  }
  const auto r = Run("file " + Path("sets.nex") + "\nmenu leer\nclick Form1.Command1\n"
                     "menu MenuIncluirSeqs\nset Include_seqs.check3d1(3) 0\nclick Include_seqs.Command2\n"
                     "menu MenuPolimorphicSitesFile\nset Form9b.Combo2 1\nanswer OK\nclick Form9b.Command2\n"
                     "expect-message \"Invalid Selection !\\r\\n\\r\\nAt least 2 sequences are needed for the present analysis\"\n"
                     // The dialog stays: the whole file (two sequences included) gives its table.
                     "set Form9b.Combo2 0\n" +
                     Ok("sets_ps.nex", "sets_ps_report.txt", true) +
                     "expect-message \"The active Data File contains only 2 sequences. Velmo will generate a Data File with 2 sequences.\"\n"
                     "menu MenuGenBank\nset Form9b.Combo2 2\nanswer OK\nclick Form9b.Command2\n"
                     "expect-message \"Invalid Selection !\\r\\n\\r\\nAt least 1 sequence is needed for the present analysis\"\n"
                     "set Form9b.Combo2 0\nanswer OK\n" + Ok("sets_sheet.txt", "sets_sheet_report.txt"),
                     "sets.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("sets.log"));
  for (const char* written : {"sets_ps.nex", "sets_sheet.txt"}) EXPECT_TRUE(std::filesystem::exists(Path(written))) << written;
  ExpectFiles({"sets_ps.nex", "sets_ps_report.txt", "sets_sheet.txt", "sets_sheet_report.txt"});
}

TEST_F(GeneratorsEndToEndTest, FailedSavesKeepTheOldFile) {
  // A folder chosen as the file, and (unless root, who writes anyway) a read-only folder.
  std::filesystem::create_directory(dir_ / "folder.nex");
  const std::filesystem::path locked = dir_ / "locked";
  std::filesystem::create_directory(locked);
  { std::ofstream(locked / "old.nex", std::ios::binary) << "old bytes"; }
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool root = ::geteuid() == 0;
  const auto r = Run(Open("gen.nex") + "menu MenuPolimorphicSitesFile\nanswer OK\n" + Ok("folder.nex", "folder_report.txt") +
                     "expect-message \"Error in saving file\"\n" +
                     (root ? std::string()
                           : "menu MenuPolimorphicSitesFile\nanswer OK\n" + Ok("locked/old.nex", "locked_report.txt") +
                                 "expect-message \"Error in saving file\"\n"));
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder.nex"));
  EXPECT_EQ(ReadWholeFile((locked / "old.nex").string()), "old bytes");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), std::filesystem::directory_iterator()), 1);
  // The report is still published after a failed write of this kind.
  EXPECT_NE(ReadWholeFile(Path("folder_report.txt")).find("Number of polymorphic (segregating) sites in table: 6"),
            std::string::npos);
}

// The two commands whose items are never shown, their items shown for the test: their layouts, an
// OK that does nothing (the HBK shuttle) or asks for the output file (the concatenation), and a
// Cancel that closes.
TEST_F(GeneratorsEndToEndTest, HiddenCommandsLayouts) {
  Start();
  ASSERT_SCRIPT_OK(Continue(Open("gen.nex"), "open.log"));
  MainMenu().SetVisible("MenuGenerate", true);
  for (const char* item : {"MenuHBKtest", "MenuConcatenateDataFiles"}) {
    MainMenu().SetVisible(item, true);
    MainMenu().SetEnabled(item, true);
  }
  const auto r = Continue("menu MenuHBKtest\n"
                          "expect-caption Form9b.Frame3D4 \"Sites with Alignment Gaps are...\"\n"
                          "expect-caption Form9b.Option3D2 \"considered (gap as the fifth state)\"\n"
                          "check-text Form9b\n"
                          "click Form9b.Command2\n"
                          "expect-caption Form9b.Option3D3 \"excluded only in pairwise comparisons\"\n"
                          "click Form9b.Command1\n"
                          "menu MenuConcatenateDataFiles\n"
                          "expect-caption Form9b.Command1 \"Finish / Cancel\"\n"
                          "expect-caption Form9b.Command2 \"Generate Output File\"\n"
                          "expect-value Form9b.Text3 5000\n"
                          "expect-enabled Form9b.Text3 0\n"
                          "set Form9b.SSOption5 1\n"
                          "expect-enabled Form9b.Text3 1\n"
                          "check-text Form9b\n"
                          // The concatenation's first step asks for its output file; cancelled, the
                          // step stays, and Finish with nothing appended publishes nothing.
                          "file cancel\n"
                          "click Form9b.Command2\n"
                          "expect-caption Form9b.Command2 \"Generate Output File\"\n"
                          "click Form9b.Command1\n"
                          "expect-enabled salvar 0\n",
                          "hidden.log");
  EXPECT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("hidden.log"));
  EXPECT_EQ(AnalysisFailed, 1);
}

// The help topic of each command's dialog (its context follows from the command's code) says what
// the command writes; the haplotype topic names both gap options under which a missing-data-only
// difference gives two taxa with the same written row.
TEST(GeneratorHelpTest, EachTopicSaysWhatTheFileHolds) {
  const struct {
    std::int16_t code;
    int context;
    std::vector<std::string> words;
  } cases[] = {
      {20, 10020, {"OK does nothing", "alignment gaps"}},
      {21, 10021, {"only the polymorphic sites", "(nt_...)", "SETS block", "nonsynonymous or silent"}},
      {22, 10022, {"reverse complement", "(U in an RNA file)", "renumbered to the reversed places"}},
      {25, 10025, {"PROTEIN", "\"*\" for a stop codon", "codon of three gaps", "no file is written"}},
      {27, 10027, {"strain name", "exon boundaries", "70 a line", "stop codons are"}},
      {30, 10030, {"(Hap_1, Hap_2", "TaxSet lines", "Roehl data file", "frequency", "haplotype diversity",
                   "With gaps considered, or only gaps considered, and invariable sites removed,",
                   "two taxa whose written rows"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GeneratorHelpContext(c.code), c.context);
    const ui::HelpTopicText* topic = ui::FindHelpTopic(c.context);
    ASSERT_NE(topic, nullptr) << c.context;
    EXPECT_FALSE(topic->title.empty()) << c.context;
    for (const std::string& w : c.words) EXPECT_NE(topic->body.find(w), std::string::npos) << c.context << ": " << w;
  }
}

// A codon with more than one evolutionary path (TTT, TTC and TTA at one codon): the report of a
// class that classifies changes carries the note with the sites affected; "All Substitutions"
// run after it carries none.
TEST_F(GeneratorsEndToEndTest, MultiplePathNote) {
  const auto r = Run(Open("multipath.nex") +
                     "menu MenuPolimorphicSitesFile\nset Form9b.Option3D1 1\nset Form9b.SSOption3 1\n" +
                     Ok("ps_multipath_nonsyn.nex", "ps_multipath_nonsyn_report.txt") +
                     "menu MenuPolimorphicSitesFile\nset Form9b.Option3D1 1\nset Form9b.SSOption4 1\n" +
                     Ok("ps_multipath_all.nex", "ps_multipath_all_report.txt"));
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string note = "Some codons with multiple evolutionary paths were detected.";
  EXPECT_NE(ReadWholeFile(Path("ps_multipath_nonsyn_report.txt")).find(note), std::string::npos);
  EXPECT_EQ(ReadWholeFile(Path("ps_multipath_all_report.txt")).find(note), std::string::npos);
  ExpectFiles({"ps_multipath_nonsyn.nex", "ps_multipath_nonsyn_report.txt", "ps_multipath_all.nex",
               "ps_multipath_all_report.txt"});
}

}  // namespace
}  // namespace velmo
