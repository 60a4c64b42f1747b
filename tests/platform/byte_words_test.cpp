#include <gtest/gtest.h>

#include <string>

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
        std::int64_t expected = 0;
        int first = -1;
        for (int k = 0; k < 8; ++k) {
          if (static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]) != sought) continue;
          ++expected;
          if (first < 0) first = k;
        }
        ASSERT_EQ(SumOfByteLanes(marks), expected) << sought << " " << value << " " << place;
        if (first >= 0) {
          ASSERT_EQ(FirstMarkedByte(marks), first) << sought << " " << value << " " << place;
        }
      }
    }
  }
  EXPECT_EQ(FirstMarkedByte(EqualByteMarks(LoadByteWord("abcdefgh"), 'c')), 2);
  EXPECT_EQ(SumOfByteLanes(0xFFFFFFFFFFFFFFFFull), 8 * 255);
}

}  // namespace
}  // namespace velmo
