/*
 * Checks how TextReader splits bytes into lines under each LineBreaks rule, and also covers bool
 * arrays and the order of state resets. LinesOf sends bytes through a temporary file and the real
 * reader; its result is compared with fixed lists or with PlainLines, a simple second
 * implementation. The random texts are large enough to make the reader refill its buffer.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/array.hpp"
#include "platform/paths.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

// Besides the lines, this checks that the reader ends with its position at the file length, so a
// final break must be consumed too.
std::vector<std::string> LinesOf(const std::string& bytes, LineBreaks rule) {
  const std::string path = UniqueTempPath("lines", ".txt");
  WriteWholeFile(path, bytes);
  TextReader in;
  in.Open(path);
  in.SetLineBreaks(rule);
  std::vector<std::string> lines;
  std::string line;
  while (in.ReadLine(line)) lines.push_back(line);
  EXPECT_TRUE(in.Eof());
  EXPECT_EQ(in.Loc(), in.Lof());
  in.Close();
  DeleteFile(path);
  return lines;
}

TEST(LineInputTest, LineBreakRules) {
  // The "\r\r\n" after c is two breaks, a CR and then a CR LF, with an empty line between them.
  // AnySkipBlanks swallows that empty line and the spaces before d and e. The closing CR adds no
  // empty line under any rule.
  const std::string bytes = "a\r\nb\nc\r\r\n  d\n\n e\r";
  EXPECT_EQ(LinesOf(bytes, LineBreaks::CrOrCrLf), (std::vector<std::string>{"a", "b\nc", "", "  d\n\n e"}));
  EXPECT_EQ(LinesOf(bytes, LineBreaks::Any), (std::vector<std::string>{"a", "b", "c", "", "  d", "", " e"}));
  EXPECT_EQ(LinesOf(bytes, LineBreaks::AnySkipBlanks), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(LinesOf("", LineBreaks::Any), std::vector<std::string>{});
  EXPECT_EQ(LinesOf("x", LineBreaks::CrOrCrLf), std::vector<std::string>{"x"});
}

// The line rules written out plainly, to compare the reader with.
std::vector<std::string> PlainLines(const std::string& bytes, LineBreaks rule) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  const bool lf_ends = rule != LineBreaks::CrOrCrLf;
  while (i < bytes.size()) {
    std::size_t b = i;
    while (b < bytes.size() && bytes[b] != '\r' && !(lf_ends && bytes[b] == '\n')) ++b;
    lines.push_back(bytes.substr(i, b - i));
    // Text without a final break ends here, after its last line is stored. Text that ends in a
    // break leaves through the loop condition instead, so "a\r" gives one line.
    if (b == bytes.size()) break;
    i = b + 1;
    if (bytes[b] == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
    // Blanks are skipped only after a break, so spaces at the very start of the text stay in the
    // first line.
    if (rule == LineBreaks::AnySkipBlanks)
      while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  }
  return lines;
}

// Breaks at every offset of the words the reader tests at once, next to bytes that differ from
// CR and LF only in their high bit, over several read buffers.
TEST(LineInputTest, BreaksFoundWhereverTheyFall) {
  std::mt19937 gen(11);
  // The NUL is appended as a char because building a string from a literal stops at the first NUL.
  const std::string alphabet = std::string("AC \x8d\x8a\xff\x0c\x0e\x0b") + '\0';
  for (int round = 0; round < 6; ++round) {
    std::string bytes;
    while (bytes.size() < 200000) {
      const std::size_t run = gen() % (round < 3 ? 20 : 3000);
      for (std::size_t k = 0; k < run; ++k) bytes.push_back(alphabet[gen() % alphabet.size()]);
      // Picks one or two characters from a random offset, giving CR, LF, CR LF, LF CR or LF LF; at
      // the last offset the length is cut to one.
      bytes += std::string("\r\n\r\n\n").substr(gen() % 5, 1 + gen() % 2);
    }
    for (const LineBreaks rule : {LineBreaks::CrOrCrLf, LineBreaks::Any, LineBreaks::AnySkipBlanks})
      ASSERT_EQ(LinesOf(bytes, rule), PlainLines(bytes, rule)) << "round " << round;
  }
}

// A line far longer than the read buffer comes whole, and its break is found across buffers.
TEST(LineInputTest, LongLinesAcrossTheBuffer) {
  const std::string long_line(300000, 'A');
  EXPECT_EQ(LinesOf(long_line + "\r\n" + long_line + "C", LineBreaks::CrOrCrLf),
            (std::vector<std::string>{long_line, long_line + "C"}));
  const std::string path = UniqueTempPath("bytes", ".txt");
  WriteWholeFile(path, "ab\r\n" + long_line);
  TextReader in;
  in.Open(path);
  std::string line;
  in.LineInput(line);
  EXPECT_EQ(line, "ab");
  // Asking for five bytes more than remain returns the rest without raising an error.
  EXPECT_EQ(in.ReadBytes(long_line.size() + 5), long_line);
  EXPECT_TRUE(in.Eof());
  EXPECT_FALSE(in.ReadLine(line));
  in.Close();
  DeleteFile(path);
}

TEST(ArrayTest, ArraysOfBoolHoldRealBools) {
  Array1<bool> flags(3);
  // Binding a bool& needs a real bool element; the proxy that std::vector<bool> returns would not
  // compile here.
  bool& second = flags(2);
  second = true;
  EXPECT_TRUE(flags(2));
  EXPECT_FALSE(flags(1));
  flags.ReDimPreserve(5);
  EXPECT_TRUE(flags(2));
  flags.Fill(true);
  EXPECT_TRUE(flags(5));
  flags.ReDim(1);
  EXPECT_FALSE(flags(1));
}

int g_cleared = 0;
int g_filled = 0;
// Registered before the clear on purpose: the start-up round still runs after every clear.
StateReset g_fill([] { g_filled = g_cleared + 1; }, ResetPhase::StartUp);
StateReset g_clear([] { g_cleared = 0; });

TEST(StateTest, StartUpResetsRunAfterEveryClear) {
  // With the clear first, the fill sees 0 and stores 1; in registration order it would see 5 and
  // store 6.
  g_cleared = 5;
  ResetProgramState();
  EXPECT_EQ(g_cleared, 0);
  EXPECT_EQ(g_filled, 1);
}

}  // namespace
}  // namespace velmo
