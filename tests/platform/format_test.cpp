#include "platform/format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace velmo {
namespace {

struct MaskCase {
  double value;
  const char* mask;
  const char* expected;
};

// Every mask the reports use, with halves (rounded away from zero after taking the value to 15
// significant digits), negatives, zero and large values.
TEST(FormatTest, NumericMasks) {
  const MaskCase cases[] = {
      {0.0, "0", "0"},
      {2.5, "0", "3"},
      {3.5, "0", "4"},
      {-2.5, "0", "-3"},
      {1234567.0, "0", "1234567"},
      {0.05, "0.0", "0.1"},
      {0.25, "0.0", "0.3"},
      {-0.25, "0.0", "-0.3"},
      {0.125, "0.00", "0.13"},
      {1.005, "0.00", "1.01"},  // binary 1.00499999999999989..., 15 digits give 1.00500000000000
      {2.675, "0.00", "2.68"},
      {0.0005, "0.000", "0.001"},
      {-1.2345, "0.000", "-1.235"},
      {12345.6789, "0.000", "12345.679"},
      {0.00005, "0.0000", "0.0001"},
      {-0.12345, "0.0000", "-0.1235"},
      {0.000005, "0.00000", "0.00001"},
      {0.123456, "0.00000", "0.12346"},
      {1e10, "0.00000", "10000000000.00000"},
      {0.00000005, "0.0000000", "0.0000001"},
      {0.0012345675, "0.0000000", "0.0012346"},
      {0.999999, "0.00000", "1.00000"},
      {9.9995, "0.000", "10.000"},
      {0.5, "#.00", ".50"},
      {0.0, "0.#####", "0."},
      {1.25, "0.#####", "1.25"},
      {2.0, "0.0#", "2.0"},
      // Masks with a sign slot: the negative section carries its own sign.
      {0.1234, " 0.000;-0.000", " 0.123"},
      {-0.1234, " 0.000;-0.000", "-0.123"},
      {0.0, " 0.000;-0.000", " 0.000"},
      {1.5, "0.0000 ", "1.5000 "},
      // Exponent masks: one digit, the decimals, a signed exponent of at least two digits.
      {1.2345678e12, "0.000000E+00", "1.234568E+12"},
      {5e-13, "0.000000E+00", "5.000000E-13"},
      {9.9999999e11, "0.000000E+00", "1.000000E+12"},
      {-2.5e-12, "0.000000E+00", "-2.500000E-12"},
      {0.0, "0.000000E+00", "0.000000E+00"},
      {1.5e100, "0.00E+00", "1.50E+100"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.mask), c.expected) << c.value << " " << c.mask;
}

// A negative value that rounds to zero keeps its minus sign under a one-section mask, as the
// platform's formatting did; with a sign-slot mask it takes the negative section.
TEST(FormatTest, NegativeRoundingToZero) {
  const MaskCase cases[] = {
      {-0.4, "0", "-0"},
      {-0.04, "0.0", "-0.0"},
      {-0.004, "0.00", "-0.00"},
      {-0.0004, "0.000", "-0.000"},
      {-0.00004, "0.0000", "-0.0000"},
      {-0.000004, "0.00000", "-0.00000"},
      {-0.00000004, "0.0000000", "-0.0000000"},
      {-0.0004, " 0.000;-0.000", "-0.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.mask), c.expected) << c.value << " " << c.mask;
}

// A value with no digits is written as its plain text under any numeric mask.
TEST(FormatTest, NotANumberAndInfinity) {
  EXPECT_EQ(Format(std::nan(""), "0.00"), "NaN");
  EXPECT_EQ(Format(std::numeric_limits<double>::infinity(), "0.000000E+00"), "Inf");
  EXPECT_EQ(Format(-std::numeric_limits<double>::infinity(), " 0.000;-0.000"), "-Inf");
  EXPECT_EQ(Format(std::nan(""), "@@@@@"), "  NaN");
}

TEST(FormatTest, TextMasks) {
  EXPECT_EQ(FormatText("12", "@@@@@"), "   12");
  EXPECT_EQ(FormatText("12", "!@@@@@"), "12   ");
  EXPECT_EQ(FormatText("123456", "@@@"), "123456");   // a longer text is written whole
  EXPECT_EQ(FormatText("123456", "!@@@"), "123456");
  EXPECT_EQ(FormatText("", "@@@"), "   ");
  EXPECT_EQ(FormatText("abc", "@@@"), "abc");
  EXPECT_EQ(Format(42, "@@@@@@"), "    42");         // a number through a text mask: its plain text
  EXPECT_EQ(Format(0.5, "!@@@@@"), "0.5  ");
}

TEST(FormatTest, PlainAndLeadingBlankText) {
  EXPECT_EQ(CStr(12LL), "12");
  EXPECT_EQ(CStr(-7), "-7");
  EXPECT_EQ(CStr(0.5), "0.5");
  EXPECT_EQ(CStr(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(CStr(2.0 / 3.0), "0.666666666666667");
  EXPECT_EQ(CStr(123456789012345.0), "123456789012345");
  EXPECT_EQ(CStr(1e15), "1E+15");
  EXPECT_EQ(CStr(0.0001), "0.0001");
  EXPECT_EQ(CStr(0.00001), "1E-05");
  EXPECT_EQ(CStr(0.000015), "1.5E-05");
  EXPECT_EQ(CStr(-0.00012), "-0.00012");
  EXPECT_EQ(CStr(0.0000015), "1.5E-06");
  EXPECT_EQ(CStrSingle(1.0f / 3.0f), "0.3333333");
  EXPECT_EQ(CStrSingle(16290.0f), "16290");
  EXPECT_EQ(CStr(0.0), "0");
}

// The fast fixed-decimal writer gives Format's bytes (through a right-aligning text mask) for
// every value: halves and the values next to them, decimal texts whose binary value lies just
// below a half, single-precision values, negatives, zeros, and values too large for its fast
// road, each in no places, in seven and in the most.
TEST(FormatTest, WriteFixedWritesFormatsBytes) {
  const char* const masks[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000", "0.0000000", "0.00000000", "0.000000000"};
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.005, 2.675, 0.125, 9.9995, 0.999999, 1e10, 1e12, 1e13, 1e15, 1e16,
                                1e300, -1e300, 4.9e-324, -4.9e-324, 1e-5, 123456789012.345, 9999.995, 16290.0,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  std::mt19937_64 gen(20261215);
  // Halves of every number of decimals, exactly (k + 1/2) / 10^d where that is a binary
  // value, as the nearest double otherwise, and one step to either side.
  for (int d = 0; d <= 9; ++d)
    for (int i = 0; i < 400; ++i) {
      const double k = static_cast<double>(gen() % (i < 200 ? 2000 : 100000000));
      const double half = (k + 0.5) / std::pow(10.0, d);
      for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
        values.push_back(v);
        values.push_back(-v);
      }
    }
  // Decimal texts read back: "x.yy5" is often just below its half in binary.
  for (int i = 0; i < 4000; ++i) {
    const std::string text = std::to_string(gen() % 100000) + "." + std::to_string(gen() % 1000) + "5";
    values.push_back(std::stod(text));
  }
  // Single-precision values as the pair tables hold them, and doubles of every magnitude.
  for (int i = 0; i < 10000; ++i) {
    values.push_back(static_cast<float>(std::uniform_real_distribution<double>(0.0, 20000.0)(gen)));
    values.push_back(static_cast<float>(static_cast<double>(gen() % 400000) / 4.0 / 100.0));
    const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-12.0, 17.0)(gen));
    values.push_back((gen() % 2 ? 1 : -1) * magnitude * std::uniform_real_distribution<double>(1.0, 10.0)(gen));
  }
  long compared = 0;
  std::vector<char> room(kFixedTextRoom);
  for (double v : values)
    for (int d = 0; d <= 9; ++d) {
      const std::string expected = Format(v, masks[d]);
      for (std::size_t width : {0, 6, 7, 32}) {
        const char* end = WriteFixed(room.data(), v, d, width);
        const std::string aligned = width ? FormatText(expected, std::string(width, '@')) : expected;
        ASSERT_EQ(std::string(static_cast<const char*>(room.data()), end), aligned) << "value " << v << " decimals " << d << " width " << width;
        ++compared;
      }
    }
  EXPECT_GT(compared, 1'500'000);
  // The four-decimal text of a rounded value below 10 as a number is the writer's text.
  if constexpr (kFourDecimalTextsAsNumbers)
    for (std::uint32_t r = 0; r < 100000; ++r) {
      char* end = WriteRoundedFixed(room.data(), r, 4, 6, false);
      ASSERT_NE(end, nullptr);
      const std::uint64_t text = FourDecimalsBelowTenText(r);
      ASSERT_EQ(std::string(room.data(), end), std::string(reinterpret_cast<const char*>(&text), 6)) << r;
      ASSERT_EQ(text >> 48, 0u);
    }
  EXPECT_THROW(WriteFixed(room.data(), 1.0, 10), std::exception);
  EXPECT_THROW(WriteFixed(room.data(), 1.0, 2, 33), std::exception);
}

}  // namespace
}  // namespace velmo

// Numbers are turned into their digits by the standard library's shortest correctly rounded
// conversion; printf's "%.*e" is the reference it must equal to the byte, ties to even included:
// random bit patterns, decimal fractions, whole numbers up to 2^53 whose digits end in a tie,
// short binary fractions (exact ties at few digits), subnormals and the extremes.
TEST(FormatTest, DigitsEqualPrintfScientific) {
  std::mt19937_64 gen(42);
  std::vector<double> values = {0.5, 1.5, 2.5, 0.125, 0.375, 1e-320, 4.9e-324, 2.2250738585072014e-308,
                                1.7976931348623157e308, 123456789012345.5, 1234567890123455.0, 9007199254740991.0,
                                0.1, 0.7, 2630.333, 1e-13, 9.999999999999995e-5};
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = gen();
    const double v = std::bit_cast<double>(bits & 0x7fffffffffffffffULL);
    if (std::isfinite(v)) values.push_back(v);
    values.push_back(static_cast<double>(gen() % 100000000) / std::pow(10.0, static_cast<double>(gen() % 12)));
    values.push_back(static_cast<double>(gen() % (std::uint64_t{1} << 53)));
    values.push_back(static_cast<double>(gen() % 4096) / static_cast<double>(std::uint64_t{1} << (gen() % 20)));
  }
  for (const double v : values)
    for (int precision = 0; precision <= 20; ++precision) {
      char expected[80], got[80];
      std::snprintf(expected, sizeof expected, "%.*e", precision, v);
      const std::to_chars_result r = std::to_chars(got, got + sizeof got - 1, v, std::chars_format::scientific, precision);
      *r.ptr = '\0';
      ASSERT_STREQ(got, expected) << "precision " << precision;
    }
}
