/*
 * Checks the services the sequence file readers share: the boxes that report a refused file, and
 * the opening of a file as a stream of lines whatever its line breaks. The box tests set the
 * global path and error flag, call one reporter and compare what a RecordingHost saw, so the
 * recorder must exist before the call. The line tests write small files, open them in one of two
 * ways and read them to the end. One way drops blanks and empty lines after a lone LF, the other
 * keeps every line.
 */
#include "data/reader_services.hpp"

#include <filesystem>
#include <set>

#include "data/data_model.hpp"
#include "data/reader_fixture.hpp"

namespace velmo {
namespace {

using testing::DataFileBox;
using testing::ReaderTest;

// Runs each reporter from the same starting state and compares the whole text of the box. The
// expected flag is 1 for the MEGA errors and for unequal lengths; the general read errors and the
// missing file leave it at 0.
TEST_F(ReaderTest, RefusalBoxesAreExact) {
  const std::string path = "/data/my file.fas";
  const std::string note = "\r\n\r\nNOTE: Velmo does not accept DNA ambiguity codes!";
  // The NUL case passes std::string(1, '\0') because a plain "\0" would become an empty string. It
  // expects the code \x00 in the text and no ambiguity note, while 'R', a two-base code, gets the
  // note.
  struct {
    const char* what;
    std::function<void()> show;
    std::string text;
    MsgIcon icon;
    int flag;
  } cases[] = {
      {"code 0", [] { ReportMegaFileError(0, "."); }, DataFileBox(path, "The character '.' is not allowed in the first sequence"),
       MsgIcon::Exclamation, 1},
      {"code 1 R", [] { ReportMegaFileError(1, "R"); }, DataFileBox(path, "Invalid character detected:  'R'" + note),
       MsgIcon::Exclamation, 1},
      {"code 1 NUL, named by its code", [] { ReportMegaFileError(1, std::string(1, '\0')); },
       DataFileBox(path, "Invalid character detected:  '\\x00'"), MsgIcon::Exclamation, 1},
      {"code 3", [] { ReportMegaFileError(3, ""); },
       DataFileBox(path, "Bad or unknown file format. Velmo can not read MEGA Data Files with Genetic Distances Information."),
       MsgIcon::Exclamation, 1},
      {"code 30", [] { ReportMegaFileError(30, ""); },
       DataFileBox(path, "Blocks of sequences (interleaved format) are of unequal lengths."), MsgIcon::Exclamation, 1},
      {"no error", [] { ReportDataFileReadError(0); }, DataFileBox(path, "Bad or unknown file format"), MsgIcon::Exclamation, 0},
      {"error 62", [] { ReportDataFileReadError(62); }, DataFileBox(path, "Bad or unknown file format"), MsgIcon::Exclamation, 0},
      {"error 8888", [] { ReportDataFileReadError(8888); },
       DataFileBox(path, "Bad or unknown file format. Velmo can not read PHYLIP Data Files with Genetic Distances Information."),
       MsgIcon::Exclamation, 0},
      {"error 7", [] { ReportDataFileReadError(7); },
       "        Out of memory !!!\r\n\r\nTry to reduce the number of programs running, or try to increase the RAM or virtual memory.",
       MsgIcon::Critical, 0},
      {"not found", [] { ReportDataFileNotFound(); },
       "        Data File Error !\r\n\r\nInput data file:  " + path + "\r\r File not found or already open", MsgIcon::Exclamation, 0},
      {"unequal", [] { ReportUnequalSequenceLengths(); }, DataFileBox(path, "Sequences are of unequal lengths"),
       MsgIcon::Exclamation, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The reporters take no path; they name the file held in this global, so it must be set before
    // each call.
    DataFilePath = path;
    ReadErrorFlag = 0;
    RecordingHost rec;
    // Busy and status are set first so that the checks below prove the reporter cleared them; on a
    // fresh host they could pass with nothing done.
    host().SetBusy(true);
    host().SetStatusText("Reading File: my file.fas...");
    c.show();
    // Must stop the test here, as the next lines index the first message.
    ASSERT_EQ(rec.Messages().size(), 1u);
    EXPECT_EQ(rec.Messages()[0].text, c.text);
    EXPECT_EQ(rec.Messages()[0].icon, c.icon);
    EXPECT_EQ(rec.Messages()[0].title, "Velmo");
    EXPECT_EQ(rec.Messages()[0].buttons, MsgButtons::OK);
    EXPECT_EQ(ReadErrorFlag, c.flag);
    EXPECT_FALSE(rec.Busy());
    EXPECT_EQ(rec.StatusText(), "");
    testing::ExpectBoxProtocol(rec);
  }
  // An unknown code shows nothing, and still refuses.
  RecordingHost rec;
  // The last case above leaves the flag at 1, so without this reset the final check would hold
  // whatever the call did.
  ReadErrorFlag = 0;
  ReportMegaFileError(2, "x");
  EXPECT_TRUE(rec.Messages().empty());
  EXPECT_EQ(ReadErrorFlag, 1);
}

// Codes for exactly two bases get the note in either case of letter. Codes for three or four bases
// (B, D, H, V, N), plain bases, other symbols and the empty string get none.
TEST(AmbiguityNoteTest, OnlyTwoBaseCodes) {
  const std::string note = "\r\n\r\nNOTE: Velmo does not accept DNA ambiguity codes!";
  for (const char* c : {"M", "R", "W", "S", "Y", "K", "m", "r", "w", "s", "y", "k"}) EXPECT_EQ(CheckAmbiguityCode(c), note) << c;
  for (const char* c : {"N", "X", "B", "D", "H", "V", "A", "?", ".", "1", ""}) EXPECT_EQ(CheckAmbiguityCode(c), "") << c;
}

// Reads until ReadLine fails, so the reader is used up afterwards and each test can call this once
// per opening.
std::vector<std::string> AllLines(TextReader& in) {
  std::vector<std::string> lines;
  std::string line;
  while (in.ReadLine(line)) lines.push_back(line);
  return lines;
}

// The lines a reader gets are those of the CR LF copy the readers have always read: with LF first,
// any break ends a line and the blanks, CRs and LFs after it are skipped; the first line is whole.
TEST_F(ReaderTest, UnixLineEndingsGiveTheLinesOfTheCopy) {
  // The result is 1 when the first break is an LF or there is none, and 2 when it is a CR or CR
  // LF. In "a\r\nb\n  \r\n\n c\r\n\r\n" the LF after b swallows everything up to c, while the CR
  // LF after c swallows nothing, so the last CR LF yields an empty line.
  struct {
    const char* what;
    std::string bytes;
    int result;
    std::vector<std::string> lines;
  } cases[] = {
      {"two empty lines between records, indented lines", ">a\nACGT\n  ACGT\n\n\n>b\n   AC GT\n", 1,
       {">a", "ACGT", "ACGT", ">b", "AC GT"}},
      {"the first line keeps its leading blanks", "   4 60\n  a\n", 1, {"   4 60", "a"}},
      {"CR and CR LF after an LF first also end lines", "x\ny\rz\r\n\r\n w\n", 1, {"x", "y", "z", "w"}},
      {"blank-only lines vanish, tabs stay", "x\n   \n\t y\n", 1, {"x", "\t y"}},
      {"CR LF first: a stray LF ends its line too", "a\r\nb\nc\r\n\r\n  d\r\n", 2, {"a", "b", "c", "", "  d"}},
      {"CR LF first: after an LF alone, as in an LF file, blanks and empty lines vanish", "a\r\nb\n  \r\n\n c\r\n\r\n", 2,
       {"a", "b", "c", ""}},
      {"CR first: read unchanged", "a\rb\r\r", 2, {"a", "b", ""}},
      {"no line break at all: one line", "  >a ACGT", 1, {"  >a ACGT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WriteFile("lines.txt", c.bytes);
    RecordingHost rec;
    host().SetStatusText("Reading File: lines.txt...");
    TextReader in;
    EXPECT_EQ(ConvertUnixLineEndings(path, in), c.result);
    EXPECT_EQ(AllLines(in), c.lines);
    EXPECT_TRUE(rec.Messages().empty());
    // The status shows the conversion, then comes back.
    ASSERT_GE(rec.events.size(), 3u);
    // The last event is the restored status, so the conversion text is the one before it. With the
    // status set by this test that makes the three events asked for above.
    EXPECT_EQ(rec.events[rec.events.size() - 2].text, "Transforming UNIX file. Please wait...");
    EXPECT_EQ(rec.StatusText(), "Reading File: lines.txt...");
  }
}

// No file is written for an LF file: not in the temporary folder, the working folder or the
// program's folder.
TEST_F(ReaderTest, ConversionWritesNoFile) {
  namespace fs = std::filesystem;
  // On Linux this link names the running program, whose folder may differ from the working folder.
  const fs::path program_folder = fs::read_symlink("/proc/self/exe").parent_path();
  auto listing = [&] {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(program_folder)) names.insert(e.path().filename().string());
    return names;
  };
  // Taken before the conversion, so files that already lie beside the program do not count.
  const auto before = listing();
  const std::string path = WriteFile("unix.fas", ">a\nACGT\n>b\nACGT\n");
  TextReader in;
  EXPECT_EQ(ConvertUnixLineEndings(path, in), 1);
  // The lines are read to the end before the folders are checked, so a file written only during
  // reading would be found too.
  EXPECT_EQ(AllLines(in).size(), 4u);
  EXPECT_TRUE(StrayFiles().empty());
  EXPECT_EQ(listing(), before);
}

TEST_F(ReaderTest, ConversionOfAnUnreadablePathFails) {
  RecordingHost rec;
  TextReader in;
  // Nothing creates none.fas, so the opening fails: the result is 0, the reader stays closed and
  // exactly one box is shown.
  EXPECT_EQ(ConvertUnixLineEndings((root_ / "files" / "none.fas").string(), in), 0);
  EXPECT_FALSE(in.IsOpen());
  ASSERT_EQ(rec.Messages().size(), 1u);
  EXPECT_EQ(rec.Messages()[0].text, "Error Reading Nexus file");
  EXPECT_EQ(rec.Messages()[0].icon, MsgIcon::Information);
}

// NBRF/PIR and MEGA files keep every line, empty ones included.
TEST_F(ReaderTest, KeepingEveryLine) {
  // The first case shows the difference from the conversion above, which would drop the empty line
  // and the two blanks before ACGT. In NBRF/PIR the line after the header is the description, so
  // losing an empty one would make the first symbols take its place.
  struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {{">DL;a\n\n  ACGT*\n", {">DL;a", "", "  ACGT*"}},
               {">DL;a\r\n\r\nAC\nGT*\r\n", {">DL;a", "", "AC", "GT*"}},  // a stray LF ends a line
               {">DL;a\r\rAC\n\nGT*\r\n", {">DL;a", "", "AC", "", "GT*"}}};
  for (const auto& c : cases) {
    const std::string path = WriteFile("every.pir", c.bytes);
    TextReader in;
    // Gives no result to check here, so the lines alone show that the file was opened.
    OpenKeepingEveryLine(path, in);
    EXPECT_EQ(AllLines(in), c.lines);
  }
}

}  // namespace
}  // namespace velmo
