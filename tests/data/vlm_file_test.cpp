/*
 * Drives VLMFile, the reader of codon preference tables, through its tokenizer, its lookup of
 * genetic code names and its two sources of input: lines handed over by a callback, as from a
 * NEXUS block, and a table file opened by path. In both modes the caller loops over readLine and
 * lexyacc, passing a line number it counts itself, and then asks final_fd whether the input ended
 * at an acceptable place. Finished tables join the parser's GC() collection after eight built-in
 * ones, so the first table read has number 9. Errors are checked through the message boxes that a
 * RecordingHost collects.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "data/vlm_file.hpp"
#include "platform/recording_host.hpp"

namespace velmo {
namespace {

// Gives the index that prefUnPref expects. The inputs may spell a codon with U while the checks
// use T: UUU in a table is looked up as TTT.
int Codon(const char* c) { return VLMFile::CodonToIndex(c); }

// Runs the block-mode loop of the NEXUS reader over the lines after "BEGIN CODONUSAGE;".
struct BlockRun {
  // The first callback hands out the next line and returns false once none are left; the second
  // just records that it was called. Both hold a pointer to this object, so a BlockRun must not be
  // copied or moved after construction.
  explicit BlockRun(std::vector<std::string> lines) : rest(lines.begin(), lines.end()) {
    parser.changePar({[this](std::string& l) {
                        if (rest.empty()) return false;
                        l = rest.front();
                        rest.pop_front();
                        return true;
                      },
                      [this] { closed = true; }},
                     2, 1);
  }
  // Lines are numbered from 0, and the first line refused ends the run at once, leaving the later
  // ones in rest.
  bool Run() {
    std::string text;
    std::int16_t n = 0;
    while (parser.readLine(text)) {
      if (!parser.lexyacc(text, n)) return false;
      ++n;
    }
    // The loop ends in the same way after END; and when the lines run out, so final_fd has to tell
    // the cases apart: it accepts an end between tables and refuses one inside a table.
    return parser.final_fd();
  }
  std::deque<std::string> rest;
  bool closed = false;
  VLMFile parser;
};

TEST(VlmFileTest, TokenizerCutsRunsAndPunctuation) {
  // getToken takes its tokens off the front of the view. The star belongs to the keyword, the
  // hyphen in "na-me" is dropped without splitting the word, and "#" ends the line's content.
  std::string_view s = " PREF*: uuu,CCC; na-me # rest\r";
  std::vector<std::string> got;
  std::string tok;
  while (VLMFile::getToken(s, tok)) got.push_back(tok);
  EXPECT_EQ(got, (std::vector<std::string>{"PREF*", ":", "uuu", ",", "CCC", ";", "name"}));
}

// Several spellings lead to one code, with or without the ".EXT" ending. "2" gives 10, so a digit
// is not taken as the number of a code.
TEST(VlmFileTest, GeneticCodeNames) {
  struct {
    const char* name;
    int code;
  } cases[] = {{"UNIVNUC", 1},          {"UNIVERSAL.EXT", 1}, {"MTDNA.MAM", 2},   {"UNIVMTDNA", 2},
               {"MTDNA.MOLDPROT.EXT", 5}, {"MTDNA.ASCIDIAN", 10}, {"2", 10},      {"NUCLEAR.CANDIDA.EXT", 9}};
  for (const auto& c : cases) EXPECT_EQ(VLMFile::GeneticCodeFromName(c.name), c.code) << c.name;
}

TEST(VlmFileTest, BlockReadsTablesAndStopsAfterEnd) {
  RecordingHost rec;
  BlockRun run({"    PREFUNPREFCODONS GENETICCODE=mtDNA.Mam mine = ",
                "        PREF*: UUU UUC UUA,",
                "          UUG,",
                "        PREF**: CCC,",
                "        PREF***: GGG,",
                "        UNKNOWN: AAA;",
                "    prefunprefcodons two =",
                "  unknown : ; ",
                "    PREFUNPREFCODONS Escherichia_coli =",
                "  PREF*: TTT;",
                "END;",
                "BEGIN TREES;"});
  EXPECT_TRUE(run.Run());
  EXPECT_TRUE(rec.Messages().empty());
  ASSERT_EQ(run.rest.size(), 1u);  // the line after END; is left to the NEXUS reader
  const auto& gc = run.parser.GC();
  // Eight built-in tables plus "mine" and "two"; the third header repeats a built-in name and adds
  // nothing.
  ASSERT_EQ(gc->numGC(), 10);
  const auto mine = gc->GiveMeTables(9);
  EXPECT_EQ(mine->name(), "mine");
  EXPECT_EQ(mine->GC(), 2);
  EXPECT_TRUE(mine->File());
  // The "," after UUA keeps the section open, so UUG on the next line is also a PREF* codon. PREF*
  // is stored as 4, PREF** as 5, PREF*** as 6 and UNKNOWN as 1.
  for (const char* c : {"TTT", "TTC", "TTA", "TTG"}) EXPECT_EQ(mine->prefUnPref(Codon(c)), 4) << c;
  EXPECT_EQ(mine->prefUnPref(Codon("CCC")), 5);
  EXPECT_EQ(mine->prefUnPref(Codon("GGG")), 6);
  EXPECT_EQ(mine->prefUnPref(Codon("AAA")), 1);
  // AGA is not listed, yet it is 3 and not the 0 of an ordinary unlisted codon. It is a stop codon
  // in the mammalian mitochondrial code, which the header of this table names.
  EXPECT_EQ(mine->prefUnPref(Codon("AGA")), 3);
  EXPECT_EQ(gc->GiveMeTables(10)->name(), "two");
  // The built-in name is ignored but is still the last table's name.
  EXPECT_EQ(gc->GiveMeTables(7)->prefUnPref(Codon("TTT")), 0);
  EXPECT_EQ(run.parser.nameLastTable(), "Escherichia_coli");
  EXPECT_FALSE(run.closed);
}

// Tokens with skipped characters inside reach the grammar joined (name, code name and codon), and
// a table read again under its name is rebuilt in place, not added a second time.
TEST(VlmFileTest, JoinedTokensAndATableReadTwice) {
  RecordingHost rec;
  // Dropping the hyphens from the first name and "$", "%" and "&" from the second gives
  // "aratherlongtablename" both times, so the second header means the same table.
  BlockRun run({"PREFUNPREFCODONS GENETICCODE=mtDNA.M-am a-rather-long-table-name =",
                "  PREF*: U-UU UUC;",
                "PREFUNPREFCODONS arather$long%table&name =",
                "  pref* : CCC ;",
                "end;"});
  EXPECT_TRUE(run.Run());
  EXPECT_TRUE(rec.Messages().empty());
  const auto& gc = run.parser.GC();
  ASSERT_EQ(gc->numGC(), 9);
  const auto t = gc->GiveMeTables(9);
  EXPECT_EQ(t->name(), "aratherlongtablename");
  EXPECT_EQ(t->GC(), 1);  // the second header names no code
  // UUU was in the first reading only. Its 0 shows that the second reading starts from an empty
  // table and does not merge the lists.
  EXPECT_EQ(t->prefUnPref(Codon("TTT")), 0);
  EXPECT_EQ(t->prefUnPref(Codon("CCC")), 4);
  std::int16_t id = 0;
  CodPrefUnPrefRef found;
  EXPECT_EQ(gc->CodPrefUnPref(id, "aratherlongtablename", found), 1);
  EXPECT_EQ(found, t);
}

TEST(VlmFileTest, ErrorsShowTheirLineNumber) {
  struct {
    std::vector<std::string> lines;
    const char* message;
  } cases[] = {
      {{"PREFUNPREFCODONS two words ="}, "Parser error in # 0"},
      {{"PREFUNPREFCODONS t =", ";"}, "Parser error in # 1"},
      {{"PREFUNPREFCODONS t =", "PREF*: acg;"}, "Lexical error in # 1"},
      {{"PREFUNPREFCODONS t =", "PREF*: ACG", "PREF**: CCC;"}, "Parser error in # 2"},
      {{"PREFUNPREFCODONS t =", "PREF*: ACT,", "UNKNOWN: ACU;"}, "Parser error in # 2"},
      {{"PREFUNPREFCODONS t =", "PREF*: ACGT;"}, "Parser error in # 1"},
      {{"PREFUNPREFCODONS t =", "PREF*: ACG; UUU"}, "Parser error in # 1"},
      // The input ends inside a table: the table is not dropped silently.
      {{"PREFUNPREFCODONS t =", "PREF*: ACG,"}, "Parser error in # 1"},
  };
  for (const auto& c : cases) {
    RecordingHost rec;
    BlockRun run(c.lines);
    EXPECT_FALSE(run.Run()) << c.message;
    // Parsing stops at the first error, so exactly one message is due; the ASSERT also guards the
    // reads of element 0 below.
    ASSERT_EQ(rec.Messages().size(), 1u) << c.message;
    EXPECT_EQ(rec.Messages()[0].text, c.message);
    EXPECT_EQ(rec.Messages()[0].title, "Velmo");
    EXPECT_EQ(rec.Messages()[0].icon, MsgIcon::Exclamation);
  }
}

TEST(VlmFileTest, SectionRules) {
  RecordingHost rec;
  // A list closed by "," lets the next line's codons join that section.
  BlockRun run({"PREFUNPREFCODONS t =", "PREF*: UUU,", "CCC UNKNOWN", "UNKNOWN:", "AAA;"});
  // "UNKNOWN" as an item is a keyword: parser error on line 2.
  EXPECT_FALSE(run.Run());
  BlockRun ok({"PREFUNPREFCODONS t =", "PREF*: UUU,", "CCC,", "UNKNOWN:", "AAA;"});
  // The failed run above left its message in the same host, which would spoil the check for none.
  rec.Clear();
  EXPECT_TRUE(ok.Run());  // end of input between tables is accepted
  EXPECT_TRUE(rec.Messages().empty());
  const auto t = ok.parser.GC()->GiveMeTables(9);
  EXPECT_EQ(t->prefUnPref(Codon("CCC")), 4);
  EXPECT_EQ(t->prefUnPref(Codon("AAA")), 1);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The table-file loop of the table editor over a file written for the case.
struct FileRun {
  // Binary mode keeps the line ends of the content as written, which the cases with CR, LF and
  // CRLF rely on. The temporary stream is closed at the end of its statement, so the file is
  // complete before Run opens it.
  explicit FileRun(const std::string& name, const std::string& content) {
    const std::filesystem::path dir = std::filesystem::path(VELMO_BUILD_DIR) / "test-output" / "vlm-file";
    std::filesystem::create_directories(dir);
    path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << content;
  }
  bool Run() {
    if (!parser.openFile(path, 1)) return false;
    std::string text;
    // Counting starts at 1 here, unlike in BlockRun, so a message gives the line's place in the
    // file. The counter has 32 bits because a file may have more than 32767 lines.
    std::int32_t n = 1;
    bool ok = true;
    while (parser.readLine(text)) {
      if (!parser.lexyacc(text, n)) {
        // Leaving by break rather than return lets closeFile run after an error too; final_fd is
        // then skipped, as ok is already false.
        ok = false;
        break;
      }
      ++n;
    }
    parser.closeFile();
    return ok && parser.final_fd();
  }
  std::string path;
  VLMFile parser;
};

TEST(VlmFileTest, TableFileMode) {
  const std::string table = "BEGIN CODONUSAGE;\r\nPREFUNPREFCODONS GENETICCODE=mtDNA.Mam T1 =\r\n  PREF*: TTT;\r\nEND;\r\n";
  const struct {
    const char* name;
    std::string content;
    bool ok;
    const char* message;  // "" when none
    int user_tables;
  } cases[] = {
      {"empty.vlm", "", true, "", 0},
      {"comments.vlm", "# only\n\n  # comments\n", true, "", 0},
      {"nexus_comment.vlm", "#NEXUS\r" + table, true, "", 1},
      {"data_block.vlm", "BEGIN DATA;\r\n", false, "Parser error in # 1", 0},
      {"lf_lines.vlm", "BEGIN CODONUSAGE;\nPREFUNPREFCODONS T2 =\n UNKNOWN: AAA;\nEND;\n", true, "", 1},
      {"cr_lines.vlm", "BEGIN CODONUSAGE;\rPREFUNPREFCODONS T2 =\r UNKNOWN: AAA;\rEND;\r", true, "", 1},
      {"after_end.vlm", table + "\r\n# fine\r\nBEGIN\r\n", false, "Parser error in # 7", 1},
      // The end of the file inside a table fails rather than drop the table, as in a NEXUS block.
      {"open_table.vlm", "BEGIN CODONUSAGE;\r\nPREFUNPREFCODONS T3 =\r\n PREF*: TTT,\r\n", false,
       "Parser error in # 3", 0},
      {"binary.vlm", std::string("\x01\x02PK\x03\x04\xff;\r\n", 10), false, "Parser error in # 1", 0},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    FileRun run(c.name, c.content);
    EXPECT_EQ(run.Run(), c.ok) << c.name;
    const auto messages = host.Messages();
    if (*c.message == '\0') {
      EXPECT_TRUE(messages.empty()) << c.name;
    } else {
      ASSERT_EQ(messages.size(), 1u) << c.name;
      EXPECT_EQ(messages[0].text, c.message) << c.name;
    }
    EXPECT_EQ(run.parser.GC()->numGC(), 8 + c.user_tables) << c.name;
  }
}

TEST(VlmFileTest, TableFileReadsItsCodeAndCountsLinesPast32767) {
  RecordingHost host;
  std::string content = "BEGIN CODONUSAGE;\r\nPREFUNPREFCODONS GENETICCODE=mtDNA.Mam T1 =\r\n  PREF*: TTT;\r\n";
  for (int line = 4; line < 40000; ++line) content += "# filler\r\n";
  content += "PREF*: ;\r\n";
  FileRun run("long.vlm", content);
  EXPECT_FALSE(run.Run());
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text, "Parser error in # 40000");
  CodPrefUnPrefRef t;
  std::int16_t id = 0;
  ASSERT_EQ(run.parser.GC()->CodPrefUnPref(id, "T1", t), 1);
  EXPECT_EQ(t->GC(), 2);
  EXPECT_EQ(t->prefUnPref(1), 4);
}

TEST(VlmFileTest, UnreadableTableFileIsNotOpened) {
  VLMFile parser;
  // A missing file is reported through the return value, with a non-zero OpenError to tell the
  // caller why.
  EXPECT_FALSE(parser.openFile(std::string(VELMO_BUILD_DIR "/test-output/vlm-file/no such file.vlm"), 1));
  EXPECT_NE(parser.OpenError(), 0);
}

}  // namespace
}  // namespace velmo
