/*
 * Checks the NEXUS reader from single lines and options up to whole files. Most tests build a file
 * as text and pass it to ReadText, which writes it to a temporary folder, resets the program
 * state, reads it and returns the result, the boxes and the host's state. The matrix, sets, codon
 * positions and kept block texts end up in globals under file number 1, so they hold the outcome
 * of the latest read and must be checked before the next one. Refused files are compared by their
 * exact message, accepted ones by the data they leave. Two tests read stored files, for the texts
 * kept for writing back and for the program's own dialect.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/nexus_fixture.hpp"
#include "data/nexus_reader.hpp"
#include "data/sequence_sets.hpp"
#include "platform/output_file.hpp"
#include "platform/recording_host.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

using testing::Row;
using testing::StartRead;
using testing::TempFolder;
using testing::WithEol;

// Follows the message for R and S, which are ambiguity codes, but not the one for X or N.
const std::string kNote = "\r\n\r\nNOTE: Velmo does not accept DNA ambiguity codes!";

// Stops right after MATRIX, so a case adds the two rows, the closing ";" and whatever blocks it
// needs. It is a char pointer, hence the std::string around it wherever text is added to it.
const char* kData2x4 =
    "BEGIN DATA;\n"
    "DIMENSIONS NTAX=2 NCHAR=4;\n"
    "FORMAT DATATYPE=DNA MISSING=? GAP=-;\n"
    "MATRIX\n";

// The outcome that is not in the data model. busy and status are taken after the read, while
// ReadText sets both before it, so a reader that leaves them alone is noticed.
struct Read {
  bool ok = false;
  std::vector<MessageRequest> messages;
  bool busy = false;
  std::string status;
};

// Reads body as the file f.nex; `before` (when given) runs after the program's start, just before
// the read.
Read ReadText(const std::string& body, const std::string& eol = "\r\n", const std::function<void()>& before = {}) {
  // The folder is removed when ReadText returns; later checks work on the globals and do not need
  // the file.
  TempFolder dir;
  const std::string path = dir.Write("f.nex", WithEol(body, eol));
  StartRead(path);
  // Placed after StartRead because that resets the program state; what the callback sets up is
  // therefore still there when the reader runs.
  if (before) before();
  RecordingHost rec;
  // A busy host with a status text is the state in which an open reaches the reader. Without it
  // the checks that a refused read clears both would pass for a reader that does nothing.
  host().SetBusy(true);
  host().SetStatusText("Reading File: f.nex");
  Read r;
  r.ok = ReadNexusFile(path, 1);
  r.messages = rec.Messages();
  r.busy = host().Busy();
  r.status = host().StatusText();
  return r;
}

// Adds the first line that the reader demands. The case that tests this very line passes its text
// without the helper.
std::string Nexus(const std::string& blocks) { return "#NEXUS\n" + blocks; }

TEST(NexusReaderTest, Refusals) {
  // Each file is read with CR LF line ends and must give one box with exactly this message. For a
  // faulty row the message names the taxon, counted from 1, and what was found: "b ACG" with
  // NCHAR=4 gives sequence 2 and "Characters: 3 of NCHAR=4". The oversized case asks for 30000 x
  // 2000000000 cells and still has to end in an ordinary box. In the NUL case the byte is added as
  // a string of its own, since a literal would end there.
  struct {
    const char* name;
    std::string file;
    std::string message;
  } cases[] = {
      {"no #NEXUS", "NEXUS\nBEGIN DATA;\n", "Error Reading the #NEXUS token"},
      {"no NTAX", Nexus("BEGIN DATA;\nDIMENSIONS NCHAR=4;\nFORMAT DATATYPE=DNA;\nMATRIX\na ACGT\nb ACGT\n;\nEND;\n"),
       "Error Reading the NTAX command"},
      {"NTAX 0", Nexus("BEGIN DATA;\nDIMENSIONS NTAX=0 NCHAR=4;\nFORMAT DATATYPE=DNA;\nMATRIX\n;\nEND;\n"),
       "Error Reading the NTAX command"},
      {"no NCHAR", Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2;\nFORMAT DATATYPE=DNA;\nMATRIX\na ACGT\nb ACGT\n;\nEND;\n"),
       "Error Reading the NCHAR command"},
      {"TAXA without END", Nexus("BEGIN TAXA;\nDIMENSIONS NTAX=2;\nTAXLABELS a b;\n"), "Error Reading the NTAX command"},
      {"CODONS label 4",
       Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN CODONS;\nCODONPOSSET * UNTITLED =\n4: 1-4;\nEND;\n"),
       "Error Reading the CODONS block"},
      {"CODONS label twice",
       Nexus(std::string(kData2x4) +
             "a ACGT\nb ACGT\n;\nEND;\nBEGIN CODONS;\nCODONPOSSET * UNTITLED =\n1: 1,\n1: 2;\nEND;\n"),
       "Error Reading the CODONS block"},
      {"CODONS site beyond NCHAR",
       Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN CODONS;\nCODONPOSSET * UNTITLED =\n1: 1-5;\nEND;\n"),
       "Error Reading the CODONS block"},
      {"CODONS step 0",
       Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN CODONS;\nCODONPOSSET * U =\n1: 1-4\\0;\nEND;\n"),
       "Error Reading the CODONS block"},
      {"CODONS without END",
       Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN CODONS;\nCODESET * U = Universal: all;\n"),
       "Error Reading the CODONS block"},
      {"no MATRIX", Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4;\nFORMAT DATATYPE=DNA;\na ACGT\nb ACGT\n"),
       "Error Reading the CHARLABELS command"},
      {"MATRIX after CHARLABELS",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4;\nFORMAT DATATYPE=DNA;\nCHARLABELS x y MATRIX\na ACGT\n"),
       "Error Reading the CHARLABELS command"},
      {"text between blocks", Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nhello\nBEGIN NOTES;\nEND;\n"),
       "Invalid or Erroneous Nexus File"},
      {"no DIMENSIONS", Nexus("BEGIN DATA;\nFORMAT DATATYPE=DNA;\nMATRIX\n"), "Invalid or Erroneous Nexus File"},
      {"PROTEIN", Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4;\nFORMAT DATATYPE=PROTEIN;\nMATRIX\na ACGT\nb ACGT\n;\nEND;\n"),
       "Velmo can not read NEXUS files with PROTEIN sequence data"},
      {"no DATATYPE", Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4;\nFORMAT MISSING=?;\nMATRIX\na ACGT\nb ACGT\n;\nEND;\n"),
       "Invalid or Erroneous Nexus File"},
      {"DIMENSIONS and FORMAT on one line",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4; FORMAT DATATYPE=DNA;\nMATRIX\na ACGT\nb ACGT\n;\nEND;\n"),
       "Error Reading the FORMAT command"},
      {"TAXSET beyond NTAX",
       Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN SETS;\nTAXSET p = 3;\nEND;\n"),
       "Error in the sequence number in TAXSET command of SETS block"},
      {"TAXSET member 0",
       Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN SETS;\nTAXSET p = 0 1;\nEND;\n"),
       "Error in the sequence number in TAXSET command of SETS block"},
      {"VECTOR",
       Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN SETS;\nTAXSET p (VECTOR) = 1 0;\nEND;\n"),
       "Velmo does not accept the VECTOR format in the TAXSET or CHARSET command of SETS block"},
      {"CHARSET beyond NCHAR",
       Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN SETS;\nCHARSET c = 2-5;\nEND;\n"),
       "Error in the position number in CHARSET command of SETS block"},
      {"CHARSET site 0",
       Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN SETS;\nCHARSET c = 0;\nEND;\n"),
       "Error in the position number in CHARSET command of SETS block"},
      {"program block without END",
       Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN Velmo;\n   Genome= Haploid;\n"),
       "Invalid or Erroneous Nexus File"},
      {"R", Nexus(std::string(kData2x4) + "a ACGT\nb ACRT\n;\nEND;\n"),
       "Invalid character detected in sequence: 2\r\n\r\nCharacter: R" + kNote},
      {"X", Nexus(std::string(kData2x4) + "a ACGT\nb ACXT\n;\nEND;\n"),
       "Invalid character detected in sequence: 2\r\n\r\nCharacter: X"},
      {"N with missing ?", Nexus(std::string(kData2x4) + "a ACGT\nb ACNT\n;\nEND;\n"),
       "Invalid character detected in sequence: 2\r\n\r\nCharacter: N"},
      {"match in the first taxon",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4;\nFORMAT DATATYPE=DNA MATCHCHAR=.;\nMATRIX\na AC.T\nb ACGT\n;\nEND;\n"),
       "Match character in sequence: 1\r\n\r\nThe character '.' is not allowed in the first sequence"},
      // A ";" before the last taxon's row ends the matrix too early, in either layout.
      {"; closing a row before the last taxon",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=3 NCHAR=4;\nFORMAT DATATYPE=DNA;\nMATRIX\na ACGT\nb ACGT;\nc ACGT\nEND;\n"),
       "Matrix ended (;) in sequence: 2\r\n\r\nSequence 2 of NTAX=3"},
      {"an interleaved block one row short, closed by ;",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=3 NCHAR=8;\nFORMAT DATATYPE=DNA INTERLEAVE;\nMATRIX\n"
             "a ACGT\nb ACGT\nc ACGT\na ACGT\nb ACGT;\nEND;\n"),
       "Matrix ended (;) in sequence: 2\r\n\r\nSequence 2 of NTAX=3"},
      {"an interleaved block one row short, ; in the last taxon's place",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=3 NCHAR=4;\nFORMAT DATATYPE=DNA INTERLEAVE;\nMATRIX\na ACGT\nb ACGT\n;  \nEND;\n"),
       "Missing character in sequence: 3"},
      {"an interleaved matrix of no row", Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4;\nFORMAT DATATYPE=DNA INTERLEAVE;\nMATRIX\n;\nEND;\n"),
       "Matrix ended (;) in sequence: 1\r\n\r\nSequence 1 of NTAX=2"},
      {"an interleaved first row of a name alone",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4;\nFORMAT DATATYPE=DNA INTERLEAVE;\nMATRIX\na [none]\nb ACGT\n;\nEND;\n"),
       "Too few characters in sequence: 1\r\n\r\nCharacters: 0 of NCHAR=4"},
      // A row longer than NCHAR names the first symbol past the row's end, as the file has it.
      {"one symbol too many", Nexus(std::string(kData2x4) + "a ACGTA\nb ACGT\n;\nEND;\n"),
       "Invalid character detected in sequence: 1\r\n\r\nCharacter: A"},
      {"one lower-case u too many", Nexus(std::string(kData2x4) + "a ACGT\nb ACGTu\n;\nEND;\n"),
       "Invalid character detected in sequence: 2\r\n\r\nCharacter: U"},
      {"a match symbol past the row's end",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4;\nFORMAT DATATYPE=DNA MATCHCHAR=.;\nMATRIX\na ACGT\nb AC..  .\n;\nEND;\n"),
       "Invalid character detected in sequence: 2\r\n\r\nCharacter: ."},
      {"an interleaved row longer than NCHAR",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=6;\nFORMAT DATATYPE=DNA INTERLEAVE;\nMATRIX\n"
             "a ACGT\nb ACGT\n\na GGG\nb GG\n;\nEND;\n"),
       "Invalid character detected in sequence: 1\r\n\r\nCharacter: G"},
      {"quoted genus and species",
       Nexus(std::string(kData2x4) + "\"Homo sapiens\" ACGT\nb ACGT\n;\nEND;\n"),
       "Invalid character detected in sequence: 1\r\n\r\nCharacter: S" + kNote},
      // A row that ends before NCHAR symbols: at the end of the file, at a ";" of its own line or
      // of the row's, or with no symbol at all; the message counts what the row holds.
      {"short last row at the end of the file",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=8;\nFORMAT DATATYPE=DNA;\nMATRIX\na ACGTACGT\nb ACGT"),
       "Too few characters in sequence: 2\r\n\r\nCharacters: 4 of NCHAR=8"},
      {"short last row before the closing ;", Nexus(std::string(kData2x4) + "a ACGT\nb ACG\n;\nEND;\n"),
       "Too few characters in sequence: 2\r\n\r\nCharacters: 3 of NCHAR=4"},
      {"short first row closed by ;", Nexus(std::string(kData2x4) + "a AC;\nb ACGT\n;\nEND;\n"),
       "Too few characters in sequence: 1\r\n\r\nCharacters: 2 of NCHAR=4"},
      {"a last row of a name alone", Nexus(std::string(kData2x4) + "a ACGT\nb"),
       "Too few characters in sequence: 2\r\n\r\nCharacters: 0 of NCHAR=4"},
      {"interleaved cell unfilled",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=10;\nFORMAT DATATYPE=DNA INTERLEAVE;\nMATRIX\n"
             "a ACGTAC\nb ACGTAC\n\na GGGG\n;\nEND;\n"),
       "Missing character in sequence: 2"},
      {"NOTES before DATA", Nexus("BEGIN NOTES;\nTEXT x;\nEND;\n" + std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\n"),
       "Error Reading the DATA block"},
      {"CODONS before DATA", Nexus("BEGIN CODONS;\nCODESET * U = Universal: all;\nEND;\n" + std::string(kData2x4) +
                                    "a ACGT\nb ACGT\n;\nEND;\n"),
       "Error Reading the DATA block"},
      {"TAXA then DATA",
       Nexus("BEGIN TAXA;\nDIMENSIONS NTAX=2;\nEND;\n" + std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\n"),
       "Error Reading the DATA block"},
      {"TAXA not first", Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN TAXA;\nDIMENSIONS NTAX=2;\nEND;\n"),
       "Error Reading the TAXA block"},
      {"CHARACTERS first", Nexus("BEGIN CHARACTERS;\nDIMENSIONS NCHAR=4;\nEND;\n"), "Error Reading the CHARACTERS block"},
      {"DATA then CHARACTERS",
       Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN CHARACTERS;\nDIMENSIONS NCHAR=4;\nEND;\n"),
       "Error Reading the CHARACTERS block"},
      {"NTAX too large", Nexus("BEGIN DATA;\nDIMENSIONS NTAX=40000 NCHAR=4;\nFORMAT DATATYPE=DNA;\nMATRIX\n;\nEND;\n"),
       "Error Reading Nexus File"},
      {"matrix larger than the file",
       Nexus("BEGIN DATA;\nDIMENSIONS NTAX=30000 NCHAR=2000000000;\nFORMAT DATATYPE=DNA;\nMATRIX\n;\nEND;\n"),
       "Error Reading Nexus File"},
      {"option without value", Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4;\nFORMAT DATATYPE=DNA MISSING"),
       "Error Reading Nexus File"},
      {"past the end of the file", Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4;\n"), "Error Reading Nexus File"},
      {"foreign block without END", Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\nBEGIN TREES;\nTREE t = (a,b);\n"),
       "Error Reading Nexus File"},
      {"no data block", Nexus("BEGIN NOTES;\nTEXT x;\nEND;\n"), "Invalid or Erroneous Nexus File"},
      {"TAXA alone", Nexus("BEGIN TAXA;\nDIMENSIONS NTAX=2;\nEND;\n"), "Invalid or Erroneous Nexus File"},
      {"NUL byte", Nexus(std::string(kData2x4) + "a AC") + std::string(1, '\0') + "GT\nb ACGT\n;\nEND;\n",
       "Invalid or Erroneous Nexus File"},
  };
  // Lives outside the loop, so the log's folder lasts through all the reads and is apart from the
  // folder that ReadText makes and removes.
  TempFolder other;
  for (const auto& c : cases) {
    // The session output log's kind of file, open during the read.
    std::int16_t log = 0;
    // The log is opened inside the callback, after the state has been reset and just before the
    // read. The lambda captures log by reference, so its number is known here once ReadText
    // returns.
    const Read r =
        ReadText(c.file, "\r\n", [&] { log = OpenOutputFile(other.Path() + "/session.out", OutputFileKind::Stream); });
    EXPECT_FALSE(r.ok) << c.name;
    // ASSERT, because the lines below read messages[0].
    ASSERT_EQ(r.messages.size(), 1u) << c.name;
    EXPECT_EQ(r.messages[0].text, c.message) << c.name;
    EXPECT_EQ(r.messages[0].title, "NEXUS") << c.name;
    EXPECT_EQ(r.messages[0].icon, MsgIcon::Information) << c.name;
    EXPECT_FALSE(r.busy) << c.name;
    EXPECT_EQ(r.status, "") << c.name;
    // A refused read may close its own input but not files that others hold open. The number still
    // has to be open, and writing to it has to work.
    EXPECT_TRUE(IsOutputFileOpen(log)) << c.name;
    EXPECT_NO_THROW(PrintLineToFile(log, "still writable")) << c.name;
    // Closed in each round, because the next one opens the same session.out again.
    CloseOutputFile(log);
  }
}

TEST(NexusReaderTest, CommentLineBeforeBlock) {
  TempFolder dir;
  // Written directly with its CR LF ends, as this test calls the line reader itself and not
  // ReadNexusFile.
  const auto path = dir.Write("c.nex", "   [first] [second [nested]]   BEGIN DATA;\r\n[open\r\nmore\r\nstill\r\nclosed] x\r\n");
  NexusInput in;
  in.Open(path);
  std::string line, comments;
  ReadNexusLine(in, line, comments);
  EXPECT_EQ(line, "BEGIN DATA;");
  // Comments in front of a command are taken off the line and collected with a NUL between them.
  // The nested pair stays inside its outer comment, so two entries come out and not three.
  EXPECT_EQ(comments, std::string("[first]") + '\0' + "[second [nested]]");
  // Emptied so that the next check sees what the second call collects and nothing from the first.
  comments.clear();
  ReadNexusLine(in, line, comments);
  // One call goes through four lines here: it follows the open comment to its "]" and returns what
  // stands after it. Each line of the comment becomes an entry of its own, without its line end.
  EXPECT_EQ(line, "x");
  EXPECT_EQ(comments, std::string("[open") + '\0' + "more" + '\0' + "still" + '\0' + "closed]");
}

TEST(NexusReaderTest, OptionValues) {
  // Stands for "not given". MATCHCHAR and INTERLEAVE give it when absent, whereas an absent GAP
  // gives "-" and an absent MISSING gives "?".
  const std::string nul(1, '\0');
  // The sign may be "=" or ":", with blanks or a tab around it, and the value comes back in upper
  // case: "missing=n" gives "N". INTERLEAVE is a switch: standing alone or with YES it gives "S",
  // with NO the same NUL as when it is absent.
  struct {
    const char* command;
    const char* key;
    std::string value;
  } cases[] = {
      {" DATATYPE=DNA MISSING=? GAP=- MATCHCHAR=.", "MATCHCHAR", "."},
      {" DATATYPE=DNA", "MATCHCHAR", nul},
      {" DATATYPE=DNA", "GAP", "-"},
      {" DATATYPE=DNA", "MISSING", "?"},
      {" datatype=dna missing=n", "MISSING", "N"},
      {" DATATYPE=DNA MISSING = ?", "MISSING", "?"},
      {" NTAX\t=  12 NCHAR=500", "NTAX", "12"},
      {" DATATYPE=DNA MATCHCHAR = . MISSING=?", "MATCHCHAR", "."},
      {" DATATYPE=DNA MISSING:?", "MISSING", "?"},
      {" DATATYPE=DNA MISSING= ?", "MISSING", "?"},
      {" DATATYPE=RNA INTERLEAVE", "INTERLEAVE", "S"},
      {" DATATYPE=RNA INTERLEAVE=YES", "INTERLEAVE", "S"},
      {" DATATYPE=RNA INTERLEAVE = no", "INTERLEAVE", nul},
      {" DATATYPE=RNA INTERLEAVE=NO", "INTERLEAVE", nul},
      {" DATATYPE=RNA", "INTERLEAVE", nul},
  };
  for (const auto& c : cases) EXPECT_EQ(GetNexusOption(c.command, c.key), c.value) << c.command << " " << c.key;
  // A key at the very end with no value cannot be answered and throws. The Refusals case "option
  // without value" shows the box that such a file ends in.
  EXPECT_THROW((void)GetNexusOption(" DATATYPE=DNA MISSING", "MISSING"), std::exception);
}

TEST(NexusReaderTest, SequentialMatrixWithMatchesLowerCaseAndU) {
  // Row one runs over two lines until it has its 8 symbols: ACGT, then TTGA. In row two the four
  // dots copy ACGT from row one and "ttgu" becomes TTGT, which gives ACGTTTGT.
  const Read r = ReadText(Nexus(
      "BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=8;\nFORMAT DATATYPE=DNA MATCHCHAR=.;\nMATRIX\n"
      "first ACGT\nTTGA\nsecond ....ttgu;\nEND;\n"));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(NumSequences, 2);
  EXPECT_EQ(NumSites, 8);
  EXPECT_EQ(Row(1), "ACGTTTGA");
  EXPECT_EQ(Row(2), "ACGTTTGT");
  // Names are held at a fixed width of 20, filled up with blanks; other checks trim them with
  // RTrim first.
  EXPECT_EQ(SequenceNames(1).str(), "first               ");
  EXPECT_EQ(FileInterleaved(1), 0);
  // The width noted for a sequential matrix, whatever the length of its lines.
  EXPECT_EQ(FileBlockWidth(1), 60);
  EXPECT_EQ(FileUseMatchChar(1), 1);
  EXPECT_EQ(FileMatchChar(1).str(), ".");
  // 1 for a file with a DATA block; files with TAXA and CHARACTERS blocks give 2 in the tests
  // below.
  EXPECT_EQ(FileNexusLayout(1), 1);
  // Three values are told apart: -1 without a CODONS block, as here, 0 for a CODONS block without
  // position lists, and 1 once lists have been read.
  EXPECT_EQ(FileCodingRegionsDefined(1), -1);
  EXPECT_EQ(FileGeneticCode(1), 1);
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "None");
}

TEST(NexusReaderTest, RowRules) {
  // matrix starts at the FORMAT command and ends with the ";" of the matrix; the loop puts a
  // heading with NTAX=2 and NCHAR=4 before it and END; after it. Inside a quoted name two quotes
  // stand for one, so 'it''s' is kept as it's.
  struct {
    const char* name;
    std::string matrix;
    std::vector<std::string> rows;
    std::vector<std::string> names;
    int rna = 0;  // FileIsRna after the read
  } cases[] = {
      {"N declared missing", "FORMAT DATATYPE=DNA MISSING=N;\nMATRIX\na ACGT\nb ANNT\n;\n", {"ACGT", "A??T"}, {"a", "b"}},
      {"note after four sites", "FORMAT DATATYPE=DNA;\nMATRIX\na ACGT [note]\nb ACGT\n;\n", {"ACGT", "ACGT"}, {"a", "b"}},
      // A tab ends a name as a blank does; the M and R of the next name are never read as sequence.
      {"tab after the name", "FORMAT DATATYPE=DNA;\nMATRIX\nMus\tACGT\nRattus\t\tAC GT\n;\n", {"ACGT", "ACGT"},
       {"Mus", "Rattus"}},
      {"a name alone, the sequence on the next line", "FORMAT DATATYPE=DNA;\nMATRIX\na\nACGT\nb ACGT\n;\n",
       {"ACGT", "ACGT"}, {"a", "b"}},
      {"a note over two lines after a full row",
       "FORMAT DATATYPE=DNA;\nMATRIX\na ACGT [a note\nthat goes on]\nb ACGT [and\none\nmore] \n;\n", {"ACGT", "ACGT"},
       {"a", "b"}},
      {"NUCLEOTIDE read as DNA", "FORMAT DATATYPE=Nucleotide;\nMATRIX\na ACGU\nb ACGT\n;\n", {"ACGT", "ACGT"}, {"a", "b"}},
      {"name of 25", "FORMAT DATATYPE=DNA;\nMATRIX\nabcdefghijklmnopqrstuvwxy ACGT\nb ACGT\n;\n", {"ACGT", "ACGT"},
       {"abcdefghijklmnopqrst", "b"}},
      {"quoted names", "FORMAT DATATYPE=DNA;\nMATRIX\n'seq 1' ACGT\n'it''s' ACGT\n;\n", {"ACGT", "ACGT"},
       {"seq 1", "it's"}},
      {"RNA in lower case", "FORMAT DATATYPE=rna;\nMATRIX\na ACGU\nb UUUU\n;\n", {"ACGT", "TTTT"}, {"a", "b"}, 1},
  };
  for (const auto& c : cases) {
    const Read r = ReadText(Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=4;\n" + c.matrix + "END;\n"));
    ASSERT_TRUE(r.ok) << c.name << (r.messages.empty() ? "" : r.messages[0].text);
    for (long t = 1; t <= 2; ++t) {
      // Taxa count from 1 in the data model and from 0 in the expected lists.
      EXPECT_EQ(Row(t), c.rows[t - 1]) << c.name;
      EXPECT_EQ(RTrim(SequenceNames(t).str()), c.names[t - 1]) << c.name;
    }
    // The flag follows the declared DATATYPE and not the symbols: the NUCLEOTIDE case holds a U
    // and still expects 0.
    EXPECT_EQ(FileIsRna(1), c.rna) << c.name;
  }
  // NCHAR 8: the note is skipped and the sequence goes on on the next line.
  const Read r = ReadText(Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=8;\nFORMAT DATATYPE=DNA;\nMATRIX\n"
                                "a ACGT [note]\nTTTT\nb ACGTAAAA\n;\nEND;\n"));
  ASSERT_TRUE(r.ok);
  // With 4 of 8 sites read, the row is not yet full at the note, so TTTT on the next line is
  // sequence and not a name. In the table above, NCHAR=4 makes the same note the end of the row.
  EXPECT_EQ(Row(1), "ACGTTTTT");
}

TEST(NexusReaderTest, InterleavedMatrices) {
  const Read r = ReadText(Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=10;\nFORMAT DATATYPE=DNA INTERLEAVE;\nMATRIX\n"
                                "a ACGTAC\nb ACGTAA\n\na GGGG\nb CCCC\n;\nEND;\n"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(Row(1), "ACGTACGGGG");
  EXPECT_EQ(Row(2), "ACGTAACCCC");
  // The width of the first block is the one kept: 6 here, although the second block has 4.
  EXPECT_EQ(FileBlockWidth(1), 6);
  EXPECT_EQ(FileInterleaved(1), 1);

  // Blocks of one width: the ";" may close the last row, also with blanks after it, or stand on a
  // line of its own.
  const std::string head = "BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=12;\nFORMAT DATATYPE=DNA INTERLEAVE;\nMATRIX\n";
  // The last ending has no ";" at all: the matrix is full at 6 + 6 = 12 symbols per taxon, and
  // END; follows at once.
  for (const char* end : {";\n", "; \t \n", "\n;\n", "\n;   \n", "\n"}) {
    const Read even = ReadText(Nexus(head + "a ACGTAC\nb ACGTAC\na GGGGGG\nb CCCCCC" + end + "END;\n"));
    ASSERT_TRUE(even.ok) << "[" << end << "] " << (even.messages.empty() ? "" : even.messages[0].text);
    EXPECT_EQ(Row(1), "ACGTACGGGGGG");
    EXPECT_EQ(Row(2), "ACGTACCCCCCC");
  }
  // One taxon: its row closed by ";" is the whole matrix.
  const Read one = ReadText(Nexus("BEGIN DATA;\nDIMENSIONS NTAX=1 NCHAR=4;\nFORMAT DATATYPE=DNA INTERLEAVE;\nMATRIX\n"
                                  "a ACGT;\nEND;\n"));
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(Row(1), "ACGT");
}

// Blocks of any width: each taxon's line goes on where that taxon's line of the block before
// ended, and every taxon must end with NCHAR characters.
TEST(NexusReaderTest, InterleavedBlocksOfDifferentWidths) {
  // A block ends after one line for each of the three taxa, and each taxon keeps its own count of
  // symbols. In "a taxon one character long" b has 5 + 8 = 13 of 15, so AAG overruns the row at
  // its third symbol and the G is named. In "a taxon one character short" b ends with 5 + 6 + 3 =
  // 14 and is reported as missing one. A block that starts when every taxon is full is refused as
  // beyond NCHAR, as with 4 + 3 = 7.
  struct {
    const char* name;
    int nchar;
    std::string rows;               // the lines after MATRIX, for taxa a, b and c
    std::vector<std::string> want;  // the three rows read; empty when refused
    std::string message;
  } cases[] = {
      {"widths 5, 7 and 3, the last row closed by ;", 15,
       "a ACGTA\nb ACGTT\nc ACGTC\n\na CCCCCCC\nb GGGGGGG\nc TTTTTTT\n\na AAC\nb AAG\nc AAT;\n",
       {"ACGTACCCCCCCAAC", "ACGTTGGGGGGGAAG", "ACGTCTTTTTTTAAT"}, ""},
      {"blocks narrower than the first before the end, a last block of one", 14,
       "a ACGTAC\nb ACGTAG\nc ACGTAT\na GG\nb CC\nc TT\na ACGTA\nb ACGTC\nc ACGTG\na T\nb G\nc C\n;\n",
       {"ACGTACGGACGTAT", "ACGTAGCCACGTCG", "ACGTATTTACGTGC"}, ""},
      {"a last block wider than the first, closed by ;", 14,
       "a ACG\nb ACG\nc ACG\na TTTTT\nb CCCCC\nc GGGGG\na AAAAAA\nb CCCCCC\nc GGGGGG;\n",
       {"ACGTTTTTAAAAAA", "ACGCCCCCCCCCCC", "ACGGGGGGGGGGGG"}, ""},
      // Whatever the widths, the block that fills every taxon is the last.
      {"a last block as wide as the first after a wider one, closed by ;", 14,
       "a ACGT\nb ACGT\nc ACGT\na TTTTTT\nb CCCCCC\nc GGGGGG\na AAAA\nb CCCC\nc GGGG;\n",
       {"ACGTTTTTTTAAAA", "ACGTCCCCCCCCCC", "ACGTGGGGGGGGGG"}, ""},
      // A comment line between blocks, comments after the name, inside a row and over two lines
      // are passed over; one after the row's last column ends the line.
      {"comments", 12,
       "a ACGT\nb [before] ACGA\nc AC[inside]GC\n[locus 2]\na [x] TTTT GGGG\nb TTTT [mid] CCCC [after the end]\n"
       "c TTTT[a note\nover two lines]AAAA\n;\n",
       {"ACGTTTTTGGGG", "ACGATTTTCCCC", "ACGCTTTTAAAA"}, ""},
      {"a taxon one character short in one block, the last row closed by ;", 15,
       "a ACGTA\nb ACGTT\nc ACGTC\na CCCCCCC\nb GGGGGG\nc TTTTTTT\na AAC\nb AAG\nc AAT;\n", {},
       "Missing character in sequence: 2"},
      {"the first taxon one character short in one block, ; on its own line", 15,
       "a ACGTA\nb ACGTT\nc ACGTC\na CCCCCC\nb GGGGGGG\nc TTTTTTT\na AAC\nb AAG\nc AAT\n;\n", {},
       "Missing character in sequence: 1"},
      // Taxon a is filled a block early by one symbol too many: the blocks are read on while b
      // and c lack symbols, and a's next row is refused.
      {"the first taxon one character long in one block", 13,
       "a ACGTA\nb ACGTT\nc ACGTC\na CCCCCCCC\nb GGGGGGG\nc TTTTTTT\na A\nb G\nc T\n;\n", {},
       "Invalid character detected in sequence: 1\r\n\r\nCharacter: A"},
      {"a taxon one character long in one block", 15,
       "a ACGTA\nb ACGTT\nc ACGTC\na CCCCCCC\nb GGGGGGGG\nc TTTTTTT\na AAC\nb AAG\nc AAT\n;\n", {},
       "Invalid character detected in sequence: 2\r\n\r\nCharacter: G"},
      {"a tab after the names, the later blocks without names", 8,
       "a\tACGT\nb\t\tACGA\nc\tACGC\nTTTT\nGGGG\nCCCC\n;\n", {"ACGTTTTT", "ACGAGGGG", "ACGCCCCC"}, ""},
      {"a note over two lines after the last block's full rows", 8,
       "a ACGT\nb ACGA\nc ACGC\na TTTT [a note\nthat goes on]\nb GGGG\nc CCCC [one\nmore];\n",
       {"ACGTTTTT", "ACGAGGGG", "ACGCCCCC"}, ""},
      // Later blocks name the taxa in the first block's order, compared as names are kept.
      {"swapped names in a later block", 8, "a ACGT\nb ACGA\nc ACGC\nb TTTT\na GGGG\nc CCCC\n;\n", {},
       "Sequence name out of order in sequence: 1\r\n\r\nBlock 2: b\r\nBlock 1: a"},
      {"a name of 25 characters given by its first 20 in a later block", 8,
       "a ACGT\nabcdefghijklmnopqrstuvwxy ACGA\nc ACGC\na TTTT\nabcdefghijklmnopqrstXYZ\tGGGG\nc CCCC\n;\n",
       {"ACGTTTTT", "ACGAGGGG", "ACGCCCCC"}, ""},
      {"a later block's name in another letter case", 8, "a ACGT\nb ACGA\nc ACGC\na TTTT\nB GGGG\nc CCCC\n;\n",
       {}, "Sequence name out of order in sequence: 2\r\n\r\nBlock 2: B\r\nBlock 1: b"},
      {"a later block one block beyond NCHAR, even widths", 8,
       "a ACGT\nb ACGA\nc ACGC\na TTTT\nb GGGG\nc CCCC\na AAAA\nb AAAA\nc AAAA\n;\n", {},
       "Block beyond NCHAR in sequence: 1\r\n\r\nBlock 3 after all NCHAR=8 characters"},
      {"a later block one block beyond NCHAR, uneven widths", 7,
       "a ACGT\nb ACGA\nc ACGC\na TTT\nb GGG\nc CCC\na AAAA\nb AAAA\nc AAAA\n;\n", {},
       "Block beyond NCHAR in sequence: 1\r\n\r\nBlock 3 after all NCHAR=7 characters"},
  };
  for (const auto& c : cases) {
    const Read r = ReadText(Nexus("BEGIN DATA;\nDIMENSIONS NTAX=3 NCHAR=" + std::to_string(c.nchar) +
                                  ";\nFORMAT DATATYPE=DNA INTERLEAVE;\nMATRIX\n" + c.rows + "END;\n"));
    // An empty list of rows marks a case that must be refused, so this one line checks both
    // outcomes.
    EXPECT_EQ(r.ok, c.want.size() == 3) << c.name;
    if (!r.ok) {
      ASSERT_EQ(r.messages.size(), 1u) << c.name;
      EXPECT_EQ(r.messages[0].text, c.message) << c.name;
      // A refused read has no rows to compare.
      continue;
    }
    EXPECT_TRUE(r.messages.empty()) << c.name;
    for (long t = 1; t <= 3; ++t) EXPECT_EQ(Row(t), c.want[t - 1]) << c.name << " taxon " << t;
    EXPECT_EQ(RTrim(SequenceNames(3).str()), "c") << c.name;
    EXPECT_EQ(FileInterleaved(1), 1) << c.name;
    // The first line without its one-letter name and the blank or tab after it: "a ACGTA" has 7
    // characters, so the width is 5.
    const long first = static_cast<long>(c.rows.find('\n')) - 2;
    EXPECT_EQ(FileBlockWidth(1), first) << c.name;
  }
}

// A matrix put together locus by locus, one block per locus with a comment line naming it and
// the symbols in groups of ten, reads as the same matrix written one line per taxon.
TEST(NexusReaderTest, LocusByLocusBlocksReadAsOneLinePerTaxon) {
  // Very uneven on purpose: blocks of one and two symbols stand between wide ones. They add up to
  // 3590 sites.
  const int widths[] = {1510, 37, 1, 999, 64, 2, 977};
  // Two of the names have 21 characters, so the check further down compares with their first 20.
  // The names stay distinct after the cut.
  const char* names[] = {"Geospiza_fortis", "Geospiza_magnirostris", "Camarhynchus_parvulus", "Certhidea_olivacea"};
  const long ntax = 4;
  long nchar = 0;
  for (const int w : widths) nchar += w;
  std::vector<std::string> seqs(ntax);
  // A fixed start makes the same sequences on every run. The arithmetic is unsigned and wraps
  // round, which is well defined.
  unsigned state = 12345;
  for (auto& s : seqs)
    for (long i = 0; i < nchar; ++i) {
      state = state * 1103515245u + 12345u;
      // The upper bits are used because the low bits of such a generator repeat after few steps.
      // The remainder by 6 picks one of the four bases, the gap or the missing symbol.
      s.push_back("ACGT-?"[(state >> 16) % 6]);
    }
  // Puts a blank between groups of ten. The last group takes what is left, so 37 symbols give
  // groups of 10, 10, 10 and 7.
  auto grouped = [](const std::string& part) {
    std::string out;
    for (std::size_t i = 0; i < part.size(); i += 10) {
      if (i > 0) out += ' ';
      out.append(part, i, 10);
    }
    return out;
  };
  // Leaves the FORMAT command open, so each version adds its own options and the closing ";".
  const std::string head = "BEGIN DATA;\nDIMENSIONS NTAX=4 NCHAR=" + std::to_string(nchar) + ";\nFORMAT DATATYPE=DNA";
  std::string interleaved = head + " INTERLEAVE=YES GAP=- MISSING=?;\nMATRIX\n";
  // Where the current locus starts in the full sequences. It moves on only after all four taxa
  // have been written, so they are cut at the same place.
  long at = 0;
  for (std::size_t k = 0; k < std::size(widths); ++k) {
    interleaved += "[locus " + std::to_string(k + 1) + ", " + std::to_string(widths[k]) + " sites]\n";
    for (long t = 0; t < ntax; ++t)
      interleaved += std::string(names[t]) + "    " + grouped(seqs[t].substr(at, widths[k])) + "\n";
    interleaved += "\n";
    at += widths[k];
  }
  interleaved += ";\nEND;\n";
  std::string sequential = head + " GAP=- MISSING=?;\nMATRIX\n";
  for (long t = 0; t < ntax; ++t) sequential += std::string(names[t]) + " " + seqs[t] + "\n";
  sequential += ";\nEND;\n";

  // The sequential file comes last, because the layout check after the loop looks at the globals
  // of the latest read.
  for (const std::string& file : {interleaved, sequential}) {
    const Read r = ReadText(Nexus(file));
    ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages[0].text);
    EXPECT_EQ(NumSites, nchar);
    for (long t = 1; t <= ntax; ++t) {
      EXPECT_EQ(Row(t), seqs[t - 1]) << "taxon " << t;
      EXPECT_EQ(RTrim(SequenceNames(t).str()), std::string(names[t - 1]).substr(0, 20));
    }
  }
  EXPECT_EQ(FileInterleaved(1), 0);
  // Read once more to see the layout of the interleaved version, which the sequential read has
  // replaced. The width is that of the first locus, 1510.
  const Read again = ReadText(Nexus(interleaved));
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(FileInterleaved(1), 1);
  EXPECT_EQ(FileBlockWidth(1), 1510);
}

TEST(NexusReaderTest, InterleaveNoIsSequential) {
  std::string a(60, 'A'), c(60, 'C'), g(60, 'G'), t(60, 'T');
  // Each taxon has 60 + 60 symbols on two lines, the second without a name. Read as blocks, the
  // line of Cs would belong to another taxon; INTERLEAVE=NO has to keep it in the first.
  const Read r = ReadText(Nexus("BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=120;\nFORMAT DATATYPE=DNA INTERLEAVE=NO;\nMATRIX\n"
                                "one " + a + "\n" + c + "\ntwo " + g + "\n" + t + "\n;\nEND;\n"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(Row(1), a + c);
  EXPECT_EQ(Row(2), g + t);
  EXPECT_EQ(RTrim(SequenceNames(2).str()), "two");
  EXPECT_EQ(FileInterleaved(1), 0);
}

// One taxon of 330 sites, with the text ending inside an open CODONS block. The caller adds its
// lists and the END; that closes it.
std::string Codons330() {
  return std::string("BEGIN DATA;\nDIMENSIONS NTAX=1 NCHAR=330;\nFORMAT DATATYPE=DNA;\nMATRIX\na ")
      .append(330, 'A')
      .append("\n;\nEND;\nBEGIN CODONS;\n");
}

TEST(NexusReaderTest, CodonPositions) {
  // Sites 1 to 9 and 301 to 330 are non-coding and expected as 0. From site 10 on the positions go
  // 1, 2, 3: site 10 gives 0 % 3 + 1 = 1, site 12 gives 3, and site 300 gives 290 % 3 + 1 = 3.
  auto check = [](const char* name) {
    EXPECT_EQ(FileCodingRegionsDefined(1), 1) << name;
    for (long s = 1; s <= 330; ++s) {
      const int want = (s <= 9 || s > 300) ? 0 : (s - 10) % 3 + 1;
      ASSERT_EQ(SiteCodonPosition(s), want) << name << " site " << s;
    }
  };
  ASSERT_TRUE(ReadText(Nexus(Codons330() +
                             "   CODONPOSSET * UNTITLED = \n       N: 1-9 301-330,\n       1: 10-300\\3,\n"
                             "       2: 11-300\\3,\n       3: 12-300\\3;\n   CODESET * UNTITLED = Universal: all;\nEND;\n"))
                  .ok);
  check("lists on their lines");
  EXPECT_EQ(FileGeneticCode(1), 1);
  // One line, and two lists on a line: read whole.
  ASSERT_TRUE(ReadText(Nexus(Codons330() +
                             "CODONPOSSET * UNTITLED = N: 1-9 301-330, 1: 10-300\\3,\n2: 11-300\\3, 3: 12-300\\3;\n"
                             "CODESET * UNTITLED = mtDNA.Mam: all;\nEND;\n"))
                  .ok);
  check("one line");
  // The code is taken from CODESET, so mtDNA.Mam gives 2 where Universal gave 1 above.
  EXPECT_EQ(FileGeneticCode(1), 2);
  // The positions filter's whole-range lists.
  ASSERT_TRUE(ReadText(Nexus(Codons330() + "CODONPOSSET * UNTITLED =\n       1: 1-.\\3,\n       2: 2-.\\3,\n"
                                           "       3: 3-.\\3;\nEND;\n"))
                  .ok);
  // The "." stands for the last site, so the list 3-.\3 runs up to 330. Site 4 is the second step
  // of the first list, 1 + 3.
  EXPECT_EQ(SiteCodonPosition(330), 3);
  EXPECT_EQ(SiteCodonPosition(4), 1);
  EXPECT_EQ(FileGeneticCode(1), 1);  // no GENCODE or CODESET after read lists
  // No CODONPOSSET: no coding regions, no code given.
  ASSERT_TRUE(ReadText(Nexus(Codons330() + "END;\n")).ok);
  EXPECT_EQ(FileCodingRegionsDefined(1), 0);
  // Different from the 1 expected for a file without a CODONS block: here the block was there and
  // named no code.
  EXPECT_EQ(FileGeneticCode(1), 0);
}

TEST(NexusReaderTest, GeneticCodeNames) {
  struct {
    const char* name;
    int code;
    bool message;
  } cases[] = {{"UNIVNUC", 1, false},          {"UNIVMTDNA", 2, false},      {"univmtdna", 2, false},
               {"mtDNA.MoldProt.EXT", 5, false}, {"UNIVERSAL.EXT", 1, false}, {"mtDNA.Mam", 2, false},
               {"Universal", 1, false},          {"Martian", 1, true}};
  for (const auto& c : cases) {
    // No file is read in this test; the lookup needs the name tables that the start-up fills.
    testing::StartUp();
    RecordingHost rec;
    // The name is put in upper case before the lookup, which is why "univmtdna" and "UNIVMTDNA"
    // give the same code. An unknown name such as "Martian" falls back to code 1 and tells the
    // user.
    LookupGeneticCodeName(1, UCase(c.name));
    EXPECT_EQ(FileGeneticCode(1), c.code) << c.name;
    ASSERT_EQ(rec.Messages().size(), c.message ? 1u : 0u) << c.name;
    if (c.message) {
      EXPECT_EQ(rec.Messages()[0].text, "Erroneous Genetic Code name. Velmo will assigne the nuclear Universal.");
      EXPECT_EQ(rec.Messages()[0].icon, MsgIcon::Information);
    }
  }
}

// Six taxa of 40 sites, which sets the bounds for the sets: members from 1 to 6, sites from 1 to
// 40. sets goes into an open SETS block that is closed here, so a caller gives the commands alone.
std::string Data6(const std::string& sets) {
  return Nexus("BEGIN DATA;\nDIMENSIONS NTAX=6 NCHAR=40;\nFORMAT DATATYPE=DNA;\nMATRIX\n"
               "a " + std::string(40, 'A') + "\nb " + std::string(40, 'A') + "\nc " + std::string(40, 'A') +
               "\nd " + std::string(40, 'A') + "\ne " + std::string(40, 'A') + "\nf " + std::string(40, 'A') +
               "\n;\nEND;\nBEGIN SETS;\n" + sets + "END;\n");
}

// Copies the members of one set in their stored order, so that a test can compare the order too.
// Sets and members are both counted from 1.
std::vector<double> Members(long set) {
  std::vector<double> m;
  for (std::int16_t i = 1; i <= SequenceSets(set).max(); ++i) m.push_back(SequenceSets(set).secuencia(i));
  return m;
}

// The sites of one CHARSET in stored order; an empty set gives an empty list.
std::vector<std::int32_t> Sites(long set) {
  std::vector<std::int32_t> s;
  for (long i = 1; i <= DomainSets(set).Sites.Upper(); ++i) s.push_back(DomainSets(set).Sites(i));
  return s;
}

TEST(NexusReaderTest, SetsBlock) {
  // "." ends a range at the last taxon, so 4-. gives 4, 5 and 6, and \2 takes every second number:
  // 1-6\2 gives 1, 3 and 5, and the 6 after the note is added. "2 2 1-3" gives 2, 1, 3, since a
  // member stays where it is first named. In c1 the 15 already lies in 10-20 and adds nothing, and
  // c2 goes on to the next line until its ";".
  const Read r = ReadText(Data6("TAXSET pop1 = 1-3 5;\nTAXSET p2 = 4-.;\nTAXSET all = ALL;\ntaxset twice = 2 2 1-3;\n"
                                "TAXSET step = 1-6\\2 [a note] 6;\nCHARSET c1 = 10-20 15 [note] 30;\n"
                                "CHARSET c2 = 3-30\\3\n 40;\nCHARSET empty = ;\n"));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.messages.empty());
  ASSERT_EQ(SequenceSets.Upper(), 5);
  EXPECT_EQ(SequenceSets(1).nombre(), "pop1");
  EXPECT_EQ(SequenceSets(1).active(), 1);
  EXPECT_EQ(Members(1), (std::vector<double>{1, 2, 3, 5}));
  EXPECT_EQ(Members(2), (std::vector<double>{4, 5, 6}));
  EXPECT_EQ(Members(3), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Members(4), (std::vector<double>{2, 1, 3}));  // each member once
  EXPECT_EQ(Members(5), (std::vector<double>{1, 3, 5, 6}));
  // The CHARSET without sites counts as a set, so there are three and not two.
  ASSERT_EQ(DomainSets.Upper(), 3);
  EXPECT_EQ(DomainSets(1).Name, "c1");
  EXPECT_EQ(DomainSets(1).Flag, 1);
  EXPECT_EQ(Sites(1), (std::vector<std::int32_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 30}));
  EXPECT_EQ(Sites(2), (std::vector<std::int32_t>{3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 40}));
  EXPECT_TRUE(Sites(3).empty());
  EXPECT_EQ(FileHasSetsBlock, 1);

  // Taxon 7 of 6 refuses the whole file and not just this set.
  const Read fail = ReadText(Data6("TAXSET bad = 7;\n"));
  EXPECT_FALSE(fail.ok);
}

TEST(NexusReaderTest, SetsNotUnderstoodAreToldAndTheRestIsRead) {
  // Two kinds of trouble in one block. EXSET and CHARPARTITION are commands the reader has no use
  // for, and they are kept as text. TAXSET p is read up to the "x" it cannot take, so it holds 1
  // and 2 but not the 3 behind it, and the box names the set.
  const Read r = ReadText(Data6("EXSET * bad = 3;\nTAXSET p = 1 2 x 3;\nCHARPARTITION parts = one: 1-20, two: 21-40;\n"
                                "TAXSET q = 4;\n"));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].title, "NEXUS");
  EXPECT_EQ(r.messages[0].icon, MsgIcon::Information);
  EXPECT_NE(r.messages[0].text.find("TAXSET"), std::string::npos);
  // Searched with a blank on either side, since a bare "p" could match inside some other word.
  EXPECT_NE(r.messages[0].text.find(" p "), std::string::npos);
  ASSERT_EQ(SequenceSets.Upper(), 2);
  EXPECT_EQ(Members(1), (std::vector<double>{1, 2}));
  EXPECT_EQ(Members(2), (std::vector<double>{4}));
  // Entry 0 is the DATA block and entry 1 the SETS block. The TAXSET lines that were read are
  // absent from the kept text, and so is END;. The kept commands are indented by three blanks
  // although the source had none.
  const std::string kept = NexusBlockText(1)(1);
  EXPECT_EQ(kept, std::string("BEGIN SETS;") + '\0' + "   EXSET * bad = 3;" + '\0' +
                      "   CHARPARTITION parts = one: 1-20, two: 21-40;");
}

TEST(NexusReaderTest, ProgramBlockAndCodonUsage) {
  // The smallest matrix that reads, as the test is about the blocks after it.
  const std::string data = "BEGIN DATA;\nDIMENSIONS NTAX=1 NCHAR=3;\nFORMAT DATATYPE=DNA;\nMATRIX\na ACG\n;\nEND;\n";
  // Two tables for two genetic codes, the mitochondrial one last. The last table decides which one
  // becomes current, and its code must agree with the code of the file.
  const std::string usage =
      "BEGIN CODONUSAGE;\n    PREFUNPREFCODONS GENETICCODE=Universal first = \n        PREF*: UUU;\n"
      "    PREFUNPREFCODONS GENETICCODE=mtDNA.Mam mito = \n        PREF*: UUC;\nEND;\n\n";
  const std::string program = "BEGIN Velmo;\n   Genome= Haploid;\n   ChromosomalLocation= Mitochondrial;\n"
                              "   Velmoversion= Ver. 1.00.0;\nEND;";
  const std::string codons2 = "BEGIN CODONS; \n   CODESET * UNTITLED = mtDNA.Mam: all;\nEND;\n\n";
  Read r = ReadText(Nexus(data + codons2 + usage + program));
  ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages[0].text);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(FileHaploid(1), 1);
  // 6 is the number under which Mitochondrial is stored.
  EXPECT_EQ(FileChromosomalLocation(1), 6);
  EXPECT_EQ(FileGeneticCode(1), 2);
  // The file's code is mtDNA.Mam and so is that of the last table, so that table becomes the
  // current one.
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "mito");
  // The file's two tables come after eight others, with "first" at place 9. The second read below
  // again expects 10, so the tables of an earlier file must not pile up.
  ASSERT_EQ(CodonPreferenceTables->numGC(), 10);
  EXPECT_EQ(CodonPreferenceTables->GiveMeTables(9)->name(), "first");
  // The current table is an object of its own and not the entry in the list.
  EXPECT_NE(CodonPreferenceTables->GiveMeTables(10), CurrentCodonPreferenceTable);
  EXPECT_EQ(NexusLastBlockIndex(1), 2);  // DATA and the two CODONS entries

  const std::string codons1 = "BEGIN CODONS; \n   CODESET * UNTITLED = Universal: all;\nEND;\n\n";
  // The same tables with the Universal code: the last one is for mtDNA.Mam, so it does not become
  // current and a critical box says so. The read still succeeds, and both tables stay in the list.
  r = ReadText(Nexus(data + codons1 + usage));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].text, "The Genetic Code defined does not agree with the Codon Preference Table!");
  EXPECT_EQ(r.messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "None");
  EXPECT_EQ(CodonPreferenceTables->numGC(), 10);
  EXPECT_EQ(FileHaploid(1), 0);  // no program block: diploid, autosome
  EXPECT_EQ(FileChromosomalLocation(1), 0);

  // Wrong values do not refuse the file. Each is told in its own box, in the order of the lines,
  // with the value in upper case.
  r = ReadText(Nexus(data + "BEGIN VELMO;\n Genome= Triploid;\n ChromosomalLocation= Moon;\nEND;\n"));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[0].text, "TRIPLOID: erroneous genome type assignation. Velmo will assume that the genome is diploid.");
  EXPECT_EQ(r.messages[1].text,
            "MOON: erroneous chromosomal location. Velmo will assume that the DNA region is located in an autosome.");

  // A parse error ends the read with the parser's message alone, and the busy state off.
  r = ReadText(Nexus(data + "BEGIN CODONUSAGE;\n    PREFUNPREFCODONS a b =\nEND;\n"));
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.messages.size(), 1u);
  // One box and no more: the general message for a failed read must not follow the parser's own.
  EXPECT_EQ(r.messages[0].text, "Parser error in # 0");
  EXPECT_FALSE(r.busy);
  EXPECT_EQ(r.status, "");
  // The file ends inside an unfinished table: the parser error of its last line.
  r = ReadText(Nexus(data + "BEGIN CODONUSAGE;\n    PREFUNPREFCODONS a =\n  PREF*: UUU,\n"));
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].text, "Parser error in # 1");
  // The file ends between tables: accepted.
  r = ReadText(Nexus(data + "BEGIN CODONUSAGE;\n    PREFUNPREFCODONS a =\n  PREF*: UUU;\n"));
  // The table was closed by its ";", so the end of the file cuts nothing off and the absent END;
  // is accepted. In the text before, the "," promised another line.
  EXPECT_TRUE(r.ok);
}

TEST(NexusReaderTest, PassedOverBlocksAreToldAndTakeNoNumber) {
  // The CODONS block stands between TAXA and CHARACTERS, before there is a matrix to apply it to.
  // It is skipped with a box, unlike a file that opens with CODONS and is refused.
  const Read r = ReadText(Nexus("BEGIN TAXA;\nDIMENSIONS NTAX=2;\nTAXLABELS a b;\nEND;\n"
                                "BEGIN CODONS;\nCODONPOSSET * U =\n1: 1-4;\nEND;\n"
                                "BEGIN CHARACTERS;\nDIMENSIONS NCHAR=4;\nFORMAT DATATYPE=DNA;\nMATRIX\na ACGT\nb ACGT\n;\nEND;\n"));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_NE(r.messages[0].text.find("CODONS"), std::string::npos);
  // The same value as for a file without a CODONS block, since nothing of the skipped one is taken
  // over.
  EXPECT_EQ(FileCodingRegionsDefined(1), -1);
  EXPECT_EQ(NexusTaxaBlockIndex(1), 0);
  // TAXA is 0 and CHARACTERS 1: the skipped block leaves no gap in the numbering.
  EXPECT_EQ(NexusDataBlockIndex(1), 1);
  EXPECT_EQ(NexusLastBlockIndex(1), 1);
  EXPECT_EQ(FileNexusLayout(1), 2);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The texts kept for writing the file back: what a later NEXUS write copies into the file.
TEST(NexusKeptTextTest, ForeignBlocksCommentsAndLabels) {
  // The stored file goes through ReadText, which writes it anew with each of the three line ends.
  const std::string source = ReadWholeFile(std::string(VELMO_TEST_DATA_DIR) + "/nexus/kept_blocks.nex");
  const std::string nul(1, '\0');
  // Joins lines the way the reader keeps them, with a NUL between two lines and none before the
  // first or after the last.
  auto join = [&nul](std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : nul) + l;
    return out;
  };
  // In the order of the block numbers: 0 is TAXA, 2 the CHARACTERS block up to and including
  // MATRIX, and 5 the last. The comment lines before FORMAT are kept in their place, and the SETS
  // entry holds the one command that the program does not use itself.
  const std::vector<std::string> expected = {
      join({"BEGIN TAXA;", "DIMENSIONS NTAX=3;", "   TAXLABELS one two three;", "END;"}),
      join({"BEGIN NOTES;", "   TEXT TAXON=one TEXT='a note';", "END;"}),
      join({"BEGIN CHARACTERS;", "DIMENSIONS NCHAR=8;", "[before format]", "[second]",
            "FORMAT DATATYPE=DNA MISSING=? GAP=-", "      MATCHCHAR=.;", "CHARLABELS c1 c2 c3 c4 c5 c6 c7 c8;",
            "MATRIX"}),
      join({"BEGIN TREES;", "   TREE t1 = (one,(two,three));", "END;"}),
      join({"BEGIN SETS;", "   STATESET x = 1;"}),
      join({"BEGIN ASSUMPTIONS;", "   OPTIONS DEFTYPE=unord;", "END;"}),
  };
  for (const char* eol : {"\r\n", "\r", "\n"}) {
    const Read r = ReadText(source, eol);
    ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages[0].text);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(Row(1), "ACGTACGT");
    EXPECT_EQ(Row(2), "ACGTTTTT");
    EXPECT_EQ(Row(3), "ACGT-?AA");
    EXPECT_EQ(RTrim(SequenceNames(3).str()), "three");
    ASSERT_EQ(SequenceSets.Upper(), 1);
    EXPECT_EQ(Members(1), (std::vector<double>{2, 3}));
    EXPECT_EQ(Sites(1), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(FileNexusLayout(1), 2);
    EXPECT_EQ(FileUseMatchChar(1), 1);
    if (std::string(eol) == "\n") continue;  // LF files lose leading blanks in the line conversion
    // eol[1] is 10 for CR LF and 0, the end of the literal, for CR alone, so a failure tells which
    // of the two it was.
    EXPECT_EQ(NexusLastBlockIndex(1), 5) << "eol " << int(eol[1]);
    EXPECT_EQ(NexusDataBlockIndex(1), 2);
    EXPECT_EQ(NexusTaxaBlockIndex(1), 0);
    EXPECT_EQ(FileHasSetsBlock, 1);
    for (long i = 0; i < 6; ++i) EXPECT_EQ(NexusBlockText(1)(i), expected[static_cast<std::size_t>(i)]) << i;
  }
  // The next file keeps nothing of this one: only its own block is kept.
  const Read next = ReadText(Nexus(std::string(kData2x4) + "a ACGT\nb ACGT\n;\nEND;\n"));
  ASSERT_TRUE(next.ok);
  // The DATA block is number 0 and the last one. The TAXA index goes back to -1, which means that
  // the file has no such block.
  EXPECT_EQ(NexusLastBlockIndex(1), 0);
  EXPECT_EQ(NexusTaxaBlockIndex(1), -1);
  EXPECT_EQ(FileHasSetsBlock, 0);
  // The array may keep its size from the file before; what counts is that the entries past the
  // first are empty.
  for (long i = 1; i <= NexusBlockText(1).Upper(); ++i) EXPECT_EQ(NexusBlockText(1)(i), "") << i;
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The program's own dialect, as its NEXUS writer puts it out (also opened end to end).
TEST(NexusDialectTest, OwnDialectReadsWhole) {
  const std::string source = ReadWholeFile(std::string(VELMO_TEST_DATA_DIR) + "/nexus/dialect.nex");
  Read r = ReadText(source, "\n");  // kept as written (CR LF)
  ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages[0].text);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(NumSequences, 3);
  EXPECT_EQ(NumSites, 25);
  // 25 sites in blocks of 10, so the last block is shorter than the first, and the width kept is
  // 10.
  EXPECT_EQ(Row(1), "AAAATGAAACCCGGGTTTAAATAAA");
  EXPECT_EQ(Row(2), "AAGATGCAACCCGGGTATAAATAAA");
  EXPECT_EQ(Row(3), "AAAA-GAAACCC?GGTTTAAATCAA");
  EXPECT_EQ(RTrim(SequenceNames(1).str()), "seq_1");
  EXPECT_EQ(FileInterleaved(1), 1);
  EXPECT_EQ(FileBlockWidth(1), 10);
  EXPECT_EQ(FileNexusLayout(1), 2);
  EXPECT_EQ(FileIsRna(1), 0);
  EXPECT_EQ(FileHaploid(1), 1);
  EXPECT_EQ(FileChromosomalLocation(1), 6);
  EXPECT_EQ(FileCodingRegionsDefined(1), 1);
  EXPECT_EQ(FileGeneticCode(1), 2);
  // Samples from inside and outside the coding region: site 21 ends a codon and site 22 is already
  // non-coding.
  EXPECT_EQ(SiteCodonPosition(4), 1);
  EXPECT_EQ(SiteCodonPosition(20), 2);
  EXPECT_EQ(SiteCodonPosition(21), 3);
  EXPECT_EQ(SiteCodonPosition(22), 0);
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "myMito");
  EXPECT_EQ(SequenceSets.Upper(), 2);
  EXPECT_EQ(DomainSets.Upper(), 3);
  EXPECT_EQ(NexusTaxaBlockIndex(1), 0);
  EXPECT_EQ(NexusDataBlockIndex(1), 1);
  EXPECT_EQ(NexusLastBlockIndex(1), 5);  // TAXA, CHARACTERS, TREES, SETS and the two CODONS entries
  // The sets the program understands went into SequenceSets and DomainSets above; the partition it
  // does not use stays as text under the SETS heading.
  EXPECT_EQ(NexusBlockText(1)(3), std::string("BEGIN SETS;") + '\0' + "   CharPartition parts = one: 1-10, two: 11-25;");

  // The last table made for the nuclear code while the file's code is mtDNA Mammals.
  std::string other = source;
  // 28 is the length of the text searched for, which ends with the table's name, so just that
  // table changes its code. If the stored file no longer held this text, replace would throw and
  // the test would fail instead of passing on an unchanged file.
  other.replace(other.find("GENETICCODE=mtDNA.Mam myMito"), 28, "GENETICCODE=Universal myMito");
  r = ReadText(other, "\n");
  // The disagreement is a warning: the file is read, but no table becomes current.
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].text, "The Genetic Code defined does not agree with the Codon Preference Table!");
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "None");
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

TEST(NexusReaderTest, UnreadableFile) {
  TempFolder dir;
  // The path is a folder that exists, so the failure comes from reading it as a file and not from
  // a wrong name.
  StartRead(dir.Path());
  RecordingHost rec;
  host().SetBusy(true);
  EXPECT_FALSE(ReadNexusFile(dir.Path(), 1));  // a folder
  const auto boxes = rec.Messages();
  // Two boxes are expected, which differ in the case of "file": the first reports the failure
  // itself, the second is the general message also seen in Refusals.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Error Reading Nexus file");
  EXPECT_EQ(boxes[1].text, "Error Reading Nexus File");
  EXPECT_EQ(boxes[1].title, "NEXUS");
  EXPECT_FALSE(host().Busy());
  // The failed read must not leave a file of its own in the folder.
  EXPECT_EQ(dir.FileCount(), 0u);
}

}  // namespace
}  // namespace velmo
