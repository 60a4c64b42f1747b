// File > Save / Export Data As... and File > Update NEXUS Data File end to end through the main
// window (offscreen, clock fixed): the question about excluded sequences, the save dialog, the
// written files compared byte for byte with golden files in tests/data/export/golden/
// (VELMO_UPDATE_GOLDEN=1 rewrites them), the update in place, failures that leave the old file,
// and every written file opened again through the program's own open road.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <filesystem>
#include <random>

#include "data/data_model.hpp"
#include "data/sequence_sets.hpp"
#include "export/nexus_writer.hpp"
#include "platform/host.hpp"
#include "shell/data_file_commands.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClock = "clock 2027-01-05 10:00\n";
constexpr const char* kSuffix[5] = {"fas", "meg", "pir", "nex", "phy"};
constexpr const char* kFormatName[5] = {"FASTA", "MEGA", "NBRF", "NEXUS", "PHYLIP"};

// The alignment the program holds: names and rows of the included sequences.
struct Alignment {
  std::vector<std::string> names;
  std::vector<std::string> rows;
};
Alignment Held() {
  Alignment a;
  for (std::int32_t i = 1; i <= NumSequences; ++i) {
    a.names.push_back(RTrim(SequenceNames[i].str()));
    std::string row;
    for (std::int32_t j = 1; j <= NumSites; ++j) row.push_back(SequenceMatrix(j, i));
    a.rows.push_back(row);
  }
  return a;
}

class ExportEndToEndTest : public test::EndToEndTest {
 protected:
  ExportEndToEndTest() : EndToEndTest("export") {}
  static std::string Export(int format, const std::string& path, bool question) {
    return std::string(question ? "answer OK\n" : "") + "file " + path + "\nmenu export(" + std::to_string(format) +
           ")\n";
  }
  // Excludes sequence `number` (from 1) in Data > Include / Exclude Sequences.
  static std::string Exclude(int number) {
    return "menu MenuIncluirSeqs\nset Include_seqs.check3d1(" + std::to_string(number) +
           ") 0\nclick Include_seqs.Command2\n";
  }
  // Opens a written file (MEGA through its dialog with the default symbols).
  std::string Reopen(const std::string& path) const {
    std::string s = "answer Yes\nmenu del\nfile " + path + "\nmenu leer\n";
    if (path.size() > 4 && path.substr(path.size() - 4) == ".meg") s += "click Mega_opcion.Command2\n";
    return s + "click Form1.Command1\n";
  }
  std::string Log() const { return ReadWholeFile(Path("run.log")); }
};

TEST_F(ExportEndToEndTest, FiveFormatsWithOneSequenceExcluded) {
  std::string script = std::string(kClock) + Open("mixed.pir") + Exclude(3);
  for (int f = 0; f < 5; ++f) {
    const std::string out = Path(std::string("mixed.") + kSuffix[f]);
    script += "answer Cancel\nmenu export(" + std::to_string(f) + ")\n"
              "expect-message \"The active Data File contains only 7 sequences. Velmo will generate a Data File "
              "with 7 sequences.\"\n" +
              Export(f, out, true) + "expect-caption zuvodadu.Panel3D2 \"\"\n";
  }
  const auto r = Run(script);
  ASSERT_SCRIPT_OK(r) << Log();
  const std::string log = Log();
  for (int f = 0; f < 5; ++f) {
    ExpectGolden(Path(std::string("mixed.") + kSuffix[f]), std::string("mixed_excluded.") + kSuffix[f]);
    EXPECT_NE(log.find(std::string("Save/Export File:  mixed.pir  As ") + kFormatName[f] + " Format"),
              std::string::npos);
  }
  EXPECT_EQ(log.find("not available in this version"), std::string::npos);
  EXPECT_EQ(log.find("Error in saving file"), std::string::npos);
}

// RNA, haploid, mitochondrial; interleaved in blocks of 60 with LF line ends; two sequence sets
// made in Define Sequence Sets and one character set (the program takes character sets only from
// NEXUS files, so the test puts it into the model of the open file).
TEST_F(ExportEndToEndTest, NexusOfChangedSettingsInterleavedWithLineFeeds) {
  Start();
  auto r = Continue(std::string(kClock) + Open("mixed.pir") +
                        "menu MenuFormat\nset Form16.Option3D7 1\nset Form16.Option3D5 1\n"
                        "set Form16.Option3D1(6) 1\nclick Form16.Command2\n"
                        "menu MenuSalvarData\nset Form2.Check3D1(0) 1\nset Form2.Text1 60\n"
                        "set Form2.Option3D3 1\nclick Form2.Command2\n"
                        "menu MenuDefinePopulations\nset GeneFlowOpt1.List1 0 | 1 | 2\nclick GeneFlowOpt1.Command1\n"
                        "click GeneFlowOpt1.Command3\nset DialogGF.Text1 north\nclick DialogGF.OKButton\n"
                        "set GeneFlowOpt1.List1 4 | 5 | 7\nclick GeneFlowOpt1.Command1\n"
                        "click GeneFlowOpt1.Command3\nset DialogGF.Text1 south\nclick DialogGF.OKButton\n"
                        "click GeneFlowOpt1.SSCommand1\n",
                    "settings.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("settings.log"));
  ASSERT_EQ(SequenceSets.Upper(), 2);
  DomainSets.ReDim(1);
  DomainSets(1).Name = "exon";
  DomainSets(1).Flag = 1;
  DomainSets(1).Sites.ReDim(12);
  for (long i = 1; i <= 11; ++i) DomainSets(1).Sites(i) = static_cast<std::int32_t>(9 + i);  // 10 to 20
  DomainSets(1).Sites(12) = 30;
  r = Continue(Export(3, Path("rna.nex"), false), "export.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("export.log"));
  ExpectGolden(Path("rna.nex"), "mixed_rna_interleaved_lf.nex");
  const std::string text = ReadWholeFile(Path("rna.nex"));
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find("\nBEGIN SETS;\n   TaxSet north = 1-3;\n   TaxSet south = 5-6 8;\n"
                      "   CharSet exon = 10-20 30;\nEND;\n\nBEGIN CODONS;"),
            std::string::npos);
}

// Files read as NEXUS: the kept blocks in their places, the kept heads brought up to date.
TEST_F(ExportEndToEndTest, NexusFilesKeepTheirBlocks) {
  const auto r = Run(std::string(kClock) + Open("../nexus/dialect.nex") + Exclude(2) +
                     Export(3, Path("dialect.nex"), true) + "answer Yes\nmenu del\n" +
                     Open("../nexus/kept_blocks.nex") + Exclude(2) + Export(3, Path("kept_blocks.nex"), true) +
                     "answer Yes\nmenu del\n" + Open("data_block.nex") + Exclude(3) + Exclude(4) +
                     "menu MenuSalvarData\nset Form2.Check3D2 0\nclick Form2.Command2\n" +
                     Export(3, Path("data_block.nex"), true));
  ASSERT_SCRIPT_OK(r) << Log();
  ExpectGolden(Path("dialect.nex"), "dialect_excluded.nex");
  ExpectGolden(Path("kept_blocks.nex"), "kept_blocks_excluded.nex");
  ExpectGolden(Path("data_block.nex"), "data_block_excluded.nex");
}

TEST_F(ExportEndToEndTest, UpdateRewritesTheFileInPlace) {
  const std::string copy = Path("dialect.nex");
  fs::copy_file(Fixture("../nexus/dialect.nex"), copy, fs::copy_options::overwrite_existing);
  const std::string before = ReadWholeFile(copy);
  Start();
  auto r = Continue(std::string(kClock) + "file " + copy + "\nmenu leer\nclick Form1.Command1\n" +
                        "answer No\nmenu MenuUpdateNEXUS\nexpect-message \"Update NEXUS Data File:  dialect.nex ?\"\n",
                    "no.log");
  ASSERT_SCRIPT_OK(r);
  EXPECT_EQ(ReadWholeFile(copy), before);
  r = Continue("answer Yes\nmenu MenuUpdateNEXUS\n" + Export(3, Path("exported.nex"), false) + Exclude(1) +
                   "expect-enabled MenuUpdateNEXUS 0\nmenu MenuIncluirSeqs\nclick Include_seqs.cmdall\n"
                   "click Include_seqs.Command2\nexpect-enabled MenuUpdateNEXUS 1\n",
               "yes.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("yes.log"));
  ExpectGolden(copy, "dialect_updated.nex");
  // The update and the export write the same file but for the header comment.
  const auto body = [](const std::string& t) { return t.substr(t.find("]\r\n")); };
  EXPECT_EQ(body(ReadWholeFile(copy)), body(ReadWholeFile(Path("exported.nex"))));
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// An update whose writer fails after its first lines, and an export refused for the table's
// genetic code: the file as it was, no temporary file, busy off, the status back.
TEST_F(ExportEndToEndTest, UpdateThatFailsMidwayAndTheCodeRefusal) {
  const std::string copy = Path("dialect.nex");
  fs::copy_file(Fixture("../nexus/dialect.nex"), copy, fs::copy_options::overwrite_existing);
  const std::string before = ReadWholeFile(copy);
  Start();
  auto r = Continue(std::string(kClock) + "file " + copy + "\nmenu leer\nclick Form1.Command1\n", "open.log");
  ASSERT_SCRIPT_OK(r);
  const DataFileWriterFn nexus = RegisteredDataFileWriter(3);
  RegisterDataFileWriter(3, [](SafeFileWriter& out) {
    WriteNexusFile(out, 1);  // a whole file, then the disk fills up
    throw std::runtime_error("disk full");
  });
  r = Continue("answer Yes\nanswer OK\nmenu MenuUpdateNEXUS\nexpect-message \"Error in saving file\"\n"
               "expect-caption zuvodadu.Panel3D2 \"\"\n",
               "update.log");
  RegisterDataFileWriter(3, nexus);
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("update.log"));
  EXPECT_EQ(ReadWholeFile(copy), before);
  EXPECT_FALSE(host().Busy());

  // The current table is for another code than the file's: nothing is written.
  FileGeneticCode(1) = 1;
  WriteWholeFile(Path("kept.nex"), "kept bytes");
  r = Continue("answer Yes\nanswer OK\n" + Export(3, Path("kept.nex"), false) +
                   "expect-message \"The current Genetic Code does not agree with that assigned in the Pref-UnPref "
                   "Table!\"\n",
               "refused.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("refused.log"));
  EXPECT_EQ(ReadWholeFile(Path("kept.nex")), "kept bytes");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 6) << "a temporary file was left";  // config, dialect.nex, kept.nex and three logs
}

// A data file whose name holds brackets: the header comments write them as parentheses.
TEST_F(ExportEndToEndTest, BracketsInTheFileNameStayOutOfTheComments) {
  const std::string named = Path("a]b[.fas");
  WriteWholeFile(named, ">one\r\nACGT\r\n>two\r\nACGA\r\n");
  const auto r = Run(std::string(kClock) + "file " + named + "\nmenu leer\nclick Form1.Command1\n" +
                     Export(3, Path("out.nex"), false) + Export(0, Path("out.fas"), false));
  ASSERT_SCRIPT_OK(r) << Log();
  EXPECT_NE(ReadWholeFile(Path("out.nex")).find("from file: a)b(.fas     Jan 5, 2027]\r\n"), std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("out.fas")).find(">one   [by Velmo Ver. 1.00.0, from file: a)b(.fas     Jan 5, 2027]"),
            std::string::npos);
}

// A directory as the chosen file, and a read-only folder: the message, the old file as it was,
// no temporary file, busy off.
TEST_F(ExportEndToEndTest, FailedWritesLeaveTheOldFile) {
  fs::create_directories(Path("taken.fas"));
  const bool root = ::geteuid() == 0;
  fs::create_directories(Path("locked"));
  WriteWholeFile(Path("locked/old.nex"), "old bytes");
  if (!root) fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  std::string script = std::string(kClock) + Open("mixed.pir") + "answer OK\n" + Export(0, Path("taken.fas"), false) +
                       "expect-message \"Error in saving file\"\nexpect-caption zuvodadu.Panel3D2 \"\"\n";
  if (!root)
    script += "answer OK\n" + Export(3, Path("locked/old.nex"), false) + "expect-message \"Error in saving file\"\n";
  const auto r = Run(script);
  fs::permissions(Path("locked"), fs::perms::owner_all);
  ASSERT_SCRIPT_OK(r) << Log();
  EXPECT_TRUE(fs::is_directory(Path("taken.fas")));
  EXPECT_TRUE(fs::is_empty(Path("taken.fas")));
  EXPECT_EQ(ReadWholeFile(Path("locked/old.nex")), "old bytes");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(Path("locked"))) ++files;
  EXPECT_EQ(files, 1);
  if (root) GTEST_SKIP() << "run as root: a read-only folder does not refuse the write";
}

// The sequence sets and character sets the program holds, as comparable texts.
std::vector<std::string> HeldSequenceSets() {
  std::vector<std::string> sets;
  for (long k = 1; k <= SequenceSets.Upper(); ++k) {
    std::string t = SequenceSets(k).nombre() + ":";
    for (std::int32_t m = 1; m <= SequenceSets(k).max(); ++m) t += ' ' + std::to_string(SequenceSets(k).secuencia(m));
    sets.push_back(t);
  }
  return sets;
}
std::vector<std::string> HeldCharacterSets() {
  std::vector<std::string> sets;
  for (long k = 1; k <= DomainSets.Upper(); ++k) {
    std::string t = DomainSets(k).Name + ":";
    for (long m = 1; m <= DomainSets(k).Sites.Upper(); ++m) t += ' ' + std::to_string(DomainSets(k).Sites(m));
    sets.push_back(t);
  }
  return sets;
}
// The sequence sets as a file written with `excluded` left out holds them: members renumbered
// among the included sequences, a set without an included member gone.
std::vector<std::string> RenumberedSets(int excluded) {
  std::vector<std::string> sets;
  for (long k = 1; k <= SequenceSets.Upper(); ++k) {
    std::string t;
    for (std::int32_t m = 1; m <= SequenceSets(k).max(); ++m) {
      const std::int32_t n = SequenceSets(k).secuencia(m);
      if (n == excluded) continue;
      t += ' ' + std::to_string(excluded > 0 && n > excluded ? n - 1 : n);
    }
    if (!t.empty()) sets.push_back(SequenceSets(k).nombre() + ":" + t);
  }
  return sets;
}

// Two sequences of 39,991 sites: a PHYLIP row longer than 40,000 characters, and two names that
// PHYLIP's 10 characters make equal.
void WriteLongFasta(const std::string& path) {
  std::mt19937 gen(39991);
  std::string text;
  for (const char* name : {"sequence_001", "sequence_002"}) {
    text += std::string(">") + name + "\r\n";
    for (int j = 0; j < 39991; ++j) {
      text.push_back("ACGT"[std::uniform_int_distribution<int>(0, 3)(gen)]);
      if (j % 60 == 59 || j == 39990) text += "\r\n";
    }
  }
  WriteWholeFile(path, text);
}

// The NEXUS file a file read back writes, from the first one written: a first file written
// from another format gets what a kept TAXA block and a kept head give (the line for the TAXA
// block's comments, empty as it had none, and the blank before the FORMAT's ";"); a label the
// first file wrote unquoted for a name with blanks is read back with its "_" and so written quoted.
std::string WrittenAgain(std::string t, bool fromNexus, const std::vector<std::string>& blanked) {
  if (!fromNexus) {
    const std::size_t taxa = t.find("BEGIN TAXA;\r\nDIMENSIONS NTAX=");
    if (taxa != std::string::npos) t.insert(t.find("\r\n", taxa + 13) + 2, "\r\n");
    const std::size_t matrix = t.find(";\r\nMATRIX\r\n");
    if (matrix != std::string::npos && t[matrix - 1] != ' ') t.insert(matrix, " ");
  }
  for (const std::string& label : blanked)
    for (const std::string after : {"\r\n", ";\r\n", "  "}) {
      const std::string from = "\r\n" + label + after;
      const std::string to = "\r\n'" + label + "'" + (after == "  " ? "" : after);
      for (std::size_t at; (at = t.find(from)) != std::string::npos;) t.replace(at, from.size(), to);
    }
  return t;
}

// Every fixture written in the five formats and opened again: the included sequences cell for
// cell ("N" read back as "?"), the names as written (blanks as "_", MEGA without the characters it
// drops, PHYLIP's 10 characters, NEXUS labels with their quotes undone, equal labels made unique).
// NEXUS files also bring back the sequence sets renumbered and the character sets, empty ones
// included, and a NEXUS file written from the file read back is the one read: the dialect is a
// fixed point.
TEST_F(ExportEndToEndTest, WrittenFilesReadBack) {
  using Names = std::vector<std::string>;
  struct Case {
    std::string fixture;  // "" for the generated long FASTA file
    int excluded;         // number of an excluded sequence, 0 none
    std::array<Names, 5> names;  // read back from FASTA, MEGA, NBRF, NEXUS, PHYLIP
    std::vector<std::string> blanked = {};  // NEXUS labels written unquoted for names with blanks
  };
  const auto same = [](const Names& n) { return std::array<Names, 5>{n, n, n, n, n}; };
  const std::vector<Case> cases = {
      {"mixed.pir", 0,
       {Names{"Seq_1", "Seq_1_2", "D.mel_(2)", "5'UTR_x", "population_A_seq_01", "population_A_seq_02", "abc", "ABC_2"},
        Names{"Seq_1", "Seq_1_2", "Dmel_2", "5UTR_x", "population_A_seq_01", "population_A_seq_02", "abc", "ABC_2"},
        Names{"Seq_1", "Seq_1_2", "D.mel_(2)", "5'UTR_x", "population_A_seq_01", "population_A_seq_02", "abc", "ABC_2"},
        Names{"Seq_1", "Seq_1_2", "D.mel_(2)", "5'UTR_x", "population_A_seq_0", "population_A_seq_2", "abc", "ABC_2"},
        Names{"Seq_1", "Seq_1_2", "D.mel_(2)", "5'UTR_x", "population", "populati_2", "abc", "ABC_2"}},
       {"Seq_1"}},
      // "Seq 1" excluded: "Seq_1" no longer meets an equal label.
      {"mixed.pir", 1,
       {Names{"Seq_1", "D.mel_(2)", "5'UTR_x", "population_A_seq_01", "population_A_seq_02", "abc", "ABC_2"},
        Names{"Seq_1", "Dmel_2", "5UTR_x", "population_A_seq_01", "population_A_seq_02", "abc", "ABC_2"},
        Names{"Seq_1", "D.mel_(2)", "5'UTR_x", "population_A_seq_01", "population_A_seq_02", "abc", "ABC_2"},
        Names{"Seq_1", "D.mel_(2)", "5'UTR_x", "population_A_seq_0", "population_A_seq_2", "abc", "ABC_2"},
        Names{"Seq_1", "D.mel_(2)", "5'UTR_x", "population", "populati_2", "abc", "ABC_2"}}},
      {"../nexus/dialect.nex", 2, same({"seq_1", "seq_3"})},
      {"../nexus/kept_blocks.nex", 0, same({"one", "two", "three"})},
      {"data_block.nex", 3, same({"t01", "t02", "t04", "t05", "t06", "t07", "t08", "t09", "t10", "t11", "t12"})},
      {"../shell/sets.nex", 0, same({"seq1", "seq2", "seq3", "seq4"})},
      {"../shell/two_sets.nex", 3, same({"north1", "north2", "south2"})},
      {"../dialogs/taxsets.nex", 1, same({"seq2", "seq3", "seq4", "seq5", "seq6"})},
      {"../filter/coding.nex", 0,
       {Names{"seq_1", "D.mel", "5'UTR_x", "abcdefghij.klmnopqrs", "s5", "s6"},
        Names{"seq_1", "Dmel", "5UTR_x", "abcdefghijklmnopqrs", "s5", "s6"},
        Names{"seq_1", "D.mel", "5'UTR_x", "abcdefghij.klmnopqrs", "s5", "s6"},
        Names{"seq_1", "D.mel", "5'UTR_x", "abcdefghij.klmnopq", "s5", "s6"},
        Names{"seq_1", "D.mel", "5'UTR_x", "abcdefghij", "s5", "s6"}},
       {"seq_1"}},
      {"empty_charset.nex", 1, same({"a2", "a3"})},
      // A UTF-8 name longer than PHYLIP's 10 bytes, cut before its last whole character; names
      // with brackets, which MEGA drops and the NEXUS file keeps inside quoted labels.
      {"names_utf8_brackets.fas", 0,
       {Names{"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "sp[1]_x", "sp[2]_x", "b"},
        Names{"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "sp1_x", "sp2_x", "b"},
        Names{"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "sp[1]_x", "sp[2]_x", "b"},
        Names{"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "sp[1]_x", "sp[2]_x", "b"},
        Names{"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "sp[1]_x", "sp[2]_x", "b"}}},
      {"", 0,
       {Names{"sequence_001", "sequence_002"}, Names{"sequence_001", "sequence_002"},
        Names{"sequence_001", "sequence_002"}, Names{"sequence_001", "sequence_002"}, Names{"sequence_0", "sequence_2"}}},
  };
  for (const Case& c : cases) {
    for (int f = 0; f < 5; ++f) {
      SCOPED_TRACE((c.fixture.empty() ? "long.fas" : c.fixture) + " " + kSuffix[f]);
      Start();
      std::string open = Open(c.fixture);
      if (c.fixture.empty()) {
        WriteLongFasta(Path("long.fas"));
        open = "file " + Path("long.fas") + "\nmenu leer\nclick Form1.Command1\n";
      }
      const std::string out = Path(std::string("back.") + kSuffix[f]);
      auto r = Continue(std::string(kClock) + open + (c.excluded > 0 ? Exclude(c.excluded) : "") +
                            Export(f, out, c.excluded > 0),
                        "write.log");
      ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("write.log"));
      const Alignment written = Held();
      const std::vector<std::string> sets = RenumberedSets(c.excluded), charsets = HeldCharacterSets();
      r = Continue(Reopen(out), "read.log");
      ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("read.log"));
      const Alignment back = Held();
      ASSERT_EQ(back.rows.size(), written.rows.size());
      for (std::size_t i = 0; i < back.rows.size(); ++i) EXPECT_EQ(back.rows[i], written.rows[i]) << i;
      EXPECT_EQ(back.names, c.names[static_cast<std::size_t>(f)]);
      // Names are unique in every format, ignoring case.
      for (std::size_t i = 0; i < back.names.size(); ++i)
        for (std::size_t k = i + 1; k < back.names.size(); ++k)
          EXPECT_NE(LCase(back.names[i]), LCase(back.names[k])) << back.names[i];
      if (f == 1) {
        // A MEGA file written again from the file read back is the one read, but for the data
        // file's name in its TITLE line: its labels are a fixed point.
        r = Continue(Export(1, Path("second.meg"), false), "again.log");
        ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("again.log"));
        const auto body = [](const std::string& t) { return t.substr(t.find("\r\n", t.find("TITLE: "))); };
        EXPECT_EQ(body(ReadWholeFile(Path("second.meg"))), body(ReadWholeFile(out)));
      }
      if (f == 3) {
        EXPECT_EQ(HeldSequenceSets(), sets);
        EXPECT_EQ(HeldCharacterSets(), charsets);
        // Written again from the file read back, and once more from that: the second file is the
        // first but for the file name in its header comment (and, for a first file not written
        // from a NEXUS file or with names holding blanks, what `WrittenAgain` says); the third is
        // the second.
        r = Continue(Export(3, Path("second.nex"), false) + Reopen(Path("second.nex")) +
                         Export(3, Path("third.nex"), false),
                     "again.log");
        ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("again.log"));
        const auto body = [](const std::string& t) { return t.substr(t.find(']')); };
        const bool fromNexus = c.fixture.size() > 4 && c.fixture.substr(c.fixture.size() - 4) == ".nex";
        EXPECT_EQ(body(ReadWholeFile(Path("second.nex"))), WrittenAgain(body(ReadWholeFile(out)), fromNexus, c.blanked));
        EXPECT_EQ(body(ReadWholeFile(Path("third.nex"))), body(ReadWholeFile(Path("second.nex"))));
      }
      TearDown();
      SetUp();
    }
  }
}

// A writer put in place of a registered one for one test, the registered one back at its end.
class WriterSwap {
 public:
  WriterSwap(std::int16_t format, DataFileWriterFn writer) : format_(format), kept_(RegisteredDataFileWriter(format)) {
    RegisterDataFileWriter(format, std::move(writer));
  }
  ~WriterSwap() { RegisterDataFileWriter(format_, kept_); }
  WriterSwap(const WriterSwap&) = delete;
  WriterSwap& operator=(const WriterSwap&) = delete;
  [[nodiscard]] const DataFileWriterFn& Kept() const { return kept_; }

 private:
  std::int16_t format_;
  DataFileWriterFn kept_;
};

// The files of a folder but the configuration folder and the scripts' logs.
std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n != "config" && !(n.size() > 4 && n.substr(n.size() - 4) == ".log")) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The save dialog cancelled in each format: no message, no file, busy off, the status back.
TEST_F(ExportEndToEndTest, CancelledSaveDialogWritesNothing) {
  std::string script = std::string(kClock) + Open("mixed.pir");
  for (int f = 0; f < 5; ++f)
    script += "file cancel\nmenu export(" + std::to_string(f) + ")\nexpect-caption zuvodadu.Panel3D2 \"\"\n";
  // With a sequence excluded: the question answered OK, then the dialog cancelled.
  script += Exclude(2) + "answer OK\nfile cancel\nmenu export(3)\nexpect-caption zuvodadu.Panel3D2 \"\"\n";
  const auto r = Run(script);
  ASSERT_SCRIPT_OK(r) << Log();
  EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{});
  EXPECT_FALSE(host().Busy());
  const std::string log = Log();
  EXPECT_EQ(log.find("Error in saving file"), std::string::npos);
  EXPECT_EQ(log.find("message ["), log.find("message [Velmo] information OK/Cancel: The active Data File"));
  int dialogs = 0;
  for (std::size_t at = 0; (at = log.find("save dialog \"Save/Export File:", at)) != std::string::npos; ++at) ++dialogs;
  EXPECT_EQ(dialogs, 6);
}

// While a writer writes, the status reads "Saving..." and the program is busy; after it, the
// status shows the analysis name again (none ran: empty) and the busy indicator is off.
TEST_F(ExportEndToEndTest, StatusWhileSaving) {
  std::vector<std::string> seen;
  std::vector<bool> busy;
  std::vector<std::unique_ptr<WriterSwap>> swaps;
  for (std::int16_t f = 0; f < 5; ++f) {
    swaps.push_back(std::make_unique<WriterSwap>(f, nullptr));
    const DataFileWriterFn real = swaps.back()->Kept();
    RegisterDataFileWriter(f, [&seen, &busy, real](SafeFileWriter& out) {
      seen.push_back(host().StatusText());
      busy.push_back(host().Busy());
      real(out);
    });
  }
  const std::string copy = Path("dialect.nex");
  fs::copy_file(Fixture("../nexus/dialect.nex"), copy, fs::copy_options::overwrite_existing);
  std::string script = std::string(kClock) + "file " + copy + "\nmenu leer\nclick Form1.Command1\n";
  for (int f = 0; f < 5; ++f)
    script += Export(f, Path(std::string("status.") + kSuffix[f]), false) + "expect-caption zuvodadu.Panel3D2 \"\"\n";
  script += "answer Yes\nmenu MenuUpdateNEXUS\nexpect-caption zuvodadu.Panel3D2 \"\"\n";
  const auto r = Run(script);
  ASSERT_SCRIPT_OK(r) << Log();
  EXPECT_EQ(seen, std::vector<std::string>(6, "Saving..."));
  EXPECT_EQ(busy, std::vector<bool>(6, true));
  EXPECT_FALSE(host().Busy());
}

// Targets that refuse the write also when run as root: a path under a regular file, for the
// export, and for the update the open file's folder replaced by a regular file; and an export
// whose writer fails after its first lines, over an existing file. Each time "Error in saving
// file", the old bytes as they were, no temporary file, busy off and the status back.
TEST_F(ExportEndToEndTest, ExportAndUpdateThatFail) {
  WriteWholeFile(Path("plain"), "plain bytes");
  WriteWholeFile(Path("old.fas"), "old bytes");
  fs::create_directories(Path("folder"));
  const std::string open = Path("folder/dialect.nex");
  fs::copy_file(Fixture("../nexus/dialect.nex"), open);
  Start();
  auto r = Continue(std::string(kClock) + "file " + open + "\nmenu leer\nclick Form1.Command1\n", "open.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("open.log"));
  for (int f = 0; f < 5; ++f) {
    r = Continue("answer OK\n" + Export(f, Path(std::string("plain/out.") + kSuffix[f]), false) +
                     "expect-message \"Error in saving file\"\nexpect-caption zuvodadu.Panel3D2 \"\"\n",
                 "under_file.log");
    ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("under_file.log"));
    EXPECT_FALSE(host().Busy());
  }
  EXPECT_EQ(ReadWholeFile(Path("plain")), "plain bytes");
  {
    WriterSwap swap(0, nullptr);
    const DataFileWriterFn real = swap.Kept();
    RegisterDataFileWriter(0, [real](SafeFileWriter& out) {
      real(out);  // a whole file, then the disk fills up
      throw std::runtime_error("disk full");
    });
    r = Continue("answer Yes\nanswer OK\n" + Export(0, Path("old.fas"), false) +
                     "expect-message \"Error in saving file\"\nexpect-caption zuvodadu.Panel3D2 \"\"\n",
                 "midway.log");
    ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("midway.log"));
  }
  EXPECT_EQ(ReadWholeFile(Path("old.fas")), "old bytes");
  EXPECT_FALSE(host().Busy());
  fs::remove_all(Path("folder"));
  WriteWholeFile(Path("folder"), "folder bytes");
  r = Continue("answer Yes\nanswer OK\nmenu MenuUpdateNEXUS\nexpect-message \"Error in saving file\"\n"
               "expect-caption zuvodadu.Panel3D2 \"\"\n",
               "update.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("update.log"));
  EXPECT_EQ(ReadWholeFile(Path("folder")), "folder bytes");
  EXPECT_FALSE(host().Busy());
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"folder", "old.fas", "plain"}));
}

// An update of a file whose names hold an apostrophe and a blank: the apostrophe doubled inside
// the quotes, the file read back to the same names, rows and sets, and updated again: the same
// file but for the label of the name with a blank, which was read back with its "_".
TEST_F(ExportEndToEndTest, UpdateOfNamesWithAnApostrophe) {
  const std::string copy = Path("coding.nex");
  fs::copy_file(Fixture("../filter/coding.nex"), copy, fs::copy_options::overwrite_existing);
  Start();
  auto r = Continue(std::string(kClock) + "file " + copy + "\nmenu leer\nclick Form1.Command1\n" +
                        "answer Yes\nmenu MenuUpdateNEXUS\nexpect-message \"Update NEXUS Data File:  coding.nex ?\"\n",
                    "update.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("update.log"));
  ExpectGolden(copy, "coding_updated.nex");
  const std::string first = ReadWholeFile(copy);
  EXPECT_NE(first.find("\r\n'5''UTR_x'  "), std::string::npos);
  const Alignment before = Held();
  const std::vector<std::string> sets = HeldSequenceSets(), charsets = HeldCharacterSets();
  r = Continue(Reopen(copy) + "answer Yes\nmenu MenuUpdateNEXUS\n", "again.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("again.log"));
  const Alignment back = Held();
  EXPECT_EQ(back.names, (std::vector<std::string>{"seq_1", "D.mel", "5'UTR_x", "abcdefghij.klmnopq", "s5", "s6"}));
  EXPECT_EQ(back.rows, before.rows);
  EXPECT_EQ(HeldSequenceSets(), sets);
  EXPECT_EQ(HeldCharacterSets(), charsets);
  EXPECT_EQ(ReadWholeFile(copy), WrittenAgain(first, true, {"seq_1"}));
}

// Names of UTF-8 characters and of brackets written in the three formats that change them, as
// the goldens have them (the peer readers' readings of these goldens are recorded beside them);
// the NEXUS file opened and updated three times, opened again between the updates: every update
// writes the same bytes, and the brackets of the quoted labels stay in them.
TEST_F(ExportEndToEndTest, NamesOfUtf8AndBracketsAndUpdatesOfTheirNexusFile) {
  Start();
  std::string script = std::string(kClock) + Open("names_utf8_brackets.fas");
  for (const int f : {1, 3, 4}) script += Export(f, Path(std::string("names.") + kSuffix[f]), false);
  auto r = Continue(script, "export.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("export.log"));
  ExpectGolden(Path("names.meg"), "names_utf8_brackets.meg");
  ExpectGolden(Path("names.nex"), "names_utf8_brackets.nex");
  ExpectGolden(Path("names.phy"), "names_utf8_brackets.phy");
  std::vector<std::string> updates;
  for (int k = 0; k < 3; ++k) {
    r = Continue(Reopen(Path("names.nex")) + "answer Yes\nmenu MenuUpdateNEXUS\n", "update.log");
    ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("update.log"));
    updates.push_back(ReadWholeFile(Path("names.nex")));
    EXPECT_EQ(updates[static_cast<std::size_t>(k)], updates[0]) << "update " << k + 1;
  }
  ExpectGolden(Path("names.nex"), "names_utf8_brackets_updated.nex");
  EXPECT_NE(updates[0].find("\r\nTAXLABELS\r\n'a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9'\r\n'sp[1]_x'\r\n"),
            std::string::npos);
  EXPECT_EQ(updates[0].find("\r\n[1]"), std::string::npos);
}

// Sets read back by hand: taxsets.nex with its first sequence excluded loses the set of that
// sequence alone and renumbers the others; empty_charset.nex keeps its empty character set.
TEST_F(ExportEndToEndTest, NexusSetsReadBackRenumbered) {
  Start();
  auto r = Continue(std::string(kClock) + Open("../dialogs/taxsets.nex") + Exclude(1) +
                        Export(3, Path("taxsets.nex"), true) + Reopen(Path("taxsets.nex")) + "answer Yes\nmenu del\n" +
                        Open("empty_charset.nex") + Export(3, Path("empty.nex"), false),
                    "sets.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("sets.log"));
  EXPECT_NE(ReadWholeFile(Path("taxsets.nex")).find("\r\nBEGIN SETS;\r\n   TaxSet three = 1-3;\r\n   TaxSet five = 1-5;\r\nEND;\r\n"),
            std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("empty.nex")).find("   CharSet none = ;\r\n   CharSet middle = 2-4;\r\n"), std::string::npos);
  r = Continue(Reopen(Path("empty.nex")), "empty.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("empty.log"));
  EXPECT_EQ(HeldCharacterSets(), (std::vector<std::string>{"none:", "middle: 2 3 4"}));
  EXPECT_EQ(HeldSequenceSets(), (std::vector<std::string>{"both: 2 3"}));
}

}  // namespace
}  // namespace velmo
