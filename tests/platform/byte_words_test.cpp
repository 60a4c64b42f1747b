#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/byte_words.hpp"

namespace velmo {
namespace {

// Every byte value at every place of a word, next to neighbours one below and one above (where a
// borrow or carry would spill into the next byte), marks exactly the bytes equal to the one sought.
TEST(ByteWordsTest, MarksExactlyTheEqualBytes) {
  for (int sought : {0x00, 0x0A, 0x0D, 0x41, 0x7F, 0x80, 0xFF}) {
    for (int value = 0; value < 256; ++value) {
      for (int place = 0; place < 8; ++place) {
        std::string bytes(8, static_cast<char>(sought ^ 0x80));
        bytes[static_cast<std::size_t>(place)] = static_cast<char>(value);
        if (place > 0) bytes[static_cast<std::size_t>(place - 1)] = static_cast<char>(sought + 1);
        if (place < 7) bytes[static_cast<std::size_t>(place + 1)] = static_cast<char>(sought - 1);
        const std::uint64_t marks = EqualByteMarks(LoadByteWord(bytes.data()), static_cast<char>(sought));
        std::uint64_t want = 0;
        std::int64_t expected = 0;
        for (int k = 0; k < 8; ++k) {
          if (static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]) != sought) continue;
          want |= std::uint64_t{1} << (8 * k);
          ++expected;
        }
        ASSERT_EQ(marks, want) << sought << " " << value << " " << place;
        ASSERT_EQ(SumOfByteLanes(marks), expected) << sought << " " << value << " " << place;
      }
    }
  }
  EXPECT_EQ(EqualByteMarks(LoadByteWord("abcdefgh"), 'c'), std::uint64_t{1} << 16);
  EXPECT_EQ(SumOfByteLanes(0xFFFFFFFFFFFFFFFFull), 8 * 255);
}

// The bit-count instruction allowed or not, given back as the test found it.
class BitCountPathTest : public ::testing::Test {
 protected:
  void TearDown() override { detail::bit_count_instruction_allowed = allowed_; }
  // The bits of every word, one word after another, counted by the path WithBitCounts takes.
  static std::vector<std::int64_t> Counts(const std::vector<std::uint64_t>& words, bool instruction) {
    detail::bit_count_instruction_allowed = instruction;
    std::vector<std::int64_t> counts(words.size());
    WithBitCounts([&]<BitCounts how>() {
      for (std::size_t k = 0; k < words.size(); ++k) counts[k] = CountSetBitsBy<how>(words[k]);
    });
    return counts;
  }

 private:
  bool allowed_ = detail::bit_count_instruction_allowed;
};

// Both paths, and the path WithBitCounts takes with the instruction allowed or not, count every
// bit of random words of every density, and of the extremes, as one bit at a time does.
TEST_F(BitCountPathTest, BothPathsCountEveryBit) {
  std::mt19937_64 random(42);
  std::vector<std::uint64_t> words = {0, ~std::uint64_t{0}, 1, std::uint64_t{1} << 63, 0x8000000000000001ull,
                                      0x5555555555555555ull, 0xAAAAAAAAAAAAAAAAull, 0x00FF00FF00FF00FFull};
  for (int k = 0; k < 4000; ++k) {
    std::uint64_t x = random();
    // Sparser and denser words too: AND or OR a few random words together.
    for (int extra = k % 4; extra > 0; --extra) x = k % 8 < 4 ? x & random() : x | random();
    words.push_back(x);
  }
  std::vector<std::int64_t> expected;
  for (std::uint64_t x : words) {
    std::int64_t bits = 0;
    for (int b = 0; b < 64; ++b) bits += static_cast<std::int64_t>((x >> b) & 1);
    expected.push_back(bits);
  }
  for (std::size_t k = 0; k < words.size(); ++k) {
    ASSERT_EQ(CountSetBitsBy<BitCounts::Portable>(words[k]), expected[k]) << std::hex << words[k];
    ASSERT_EQ(CountSetBitsBy<BitCounts::Instruction>(words[k]), expected[k]) << std::hex << words[k];
  }
  EXPECT_EQ(Counts(words, true), expected);
  EXPECT_EQ(Counts(words, false), expected);
}

// With the instruction not allowed the portable path runs; allowed, the instruction's path runs
// exactly where the processor has it.
TEST_F(BitCountPathTest, TakesTheInstructionOnlyWhereAllowedAndPresent) {
  const auto taken = [](bool instruction) {
    detail::bit_count_instruction_allowed = instruction;
    return WithBitCounts([]<BitCounts how>() { return how; });
  };
  EXPECT_EQ(taken(false), BitCounts::Portable);
  EXPECT_EQ(taken(true), HasBitCountInstruction() ? BitCounts::Instruction : BitCounts::Portable);
}

}  // namespace
}  // namespace velmo
