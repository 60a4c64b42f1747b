/*
 * Pins number parsing, rounding, checked arithmetic and runtime errors to exact results. Good
 * inputs are compared with their value, while bad ones run in a lambda under ErrorOf, whose result
 * is compared with an error number. The casts to void in those lambdas discard a result that is
 * not wanted.
 */
#include "platform/convert.hpp"

#include <gtest/gtest.h>

#include "platform/error.hpp"
#include "platform/keys.hpp"
#include "support/error_of.hpp"

namespace velmo {
namespace {

using test::ErrorOf;

// Reading stops at the first character that cannot extend the number: "1.2.3" gives 1.2, and "12E"
// gives 12 because no exponent digits follow. D marks an exponent as E does, so "1D2" is 100.
TEST(ConvertTest, ValReadsTheLeadingNumber) {
  struct {
    const char* text;
    double value;
  } cases[] = {{"12", 12},      {"  12abc", 12}, {"-3.5", -3.5}, {"+4", 4},    {"1.2.3", 1.2},
               {"abc", 0},      {"", 0},         {".5", 0.5},    {"\t7", 7},   {"1e3", 1000},
               {"12E", 12},     {"- 3", 0},      {"3,5", 3},     {"0010", 10}, {"1D2", 100}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
  EXPECT_TRUE(IsNumeric(" 12 "));
  EXPECT_FALSE(IsNumeric("12a"));
  EXPECT_FALSE(IsNumeric(""));
}

// The range applies to the rounded value: 32767.4 becomes 32767 and fits, while 32767.5 ties to
// the even 32768 and overflows. At the low end -32768.5 would tie to -32768, so the overflow case
// needs -32768.6.
TEST(ConvertTest, IntegerConversionsRoundHalfToEven) {
  struct {
    double v;
    int expected;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {32767.4, 32767},
               {-32768.4, -32768}};
  for (const auto& c : cases) {
    EXPECT_EQ(CInt(c.v), c.expected) << c.v;
    EXPECT_EQ(CLng(c.v), c.expected) << c.v;
  }
  EXPECT_EQ(CLng(2147483647.4), 2147483647);
  EXPECT_EQ(ErrorOf([] { (void)CInt(32767.5); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { (void)CInt(-32768.6); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { (void)CLng(2147483647.5); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { (void)CLng(1.0 / 0.0); }), kErrOverflow);
  EXPECT_EQ(CLngText(" 42 "), 42);
  EXPECT_EQ(ErrorOf([] { (void)CLngText("4x"); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { (void)CLngText(""); }), kErrTypeMismatch);
}

TEST(ConvertTest, NumberBoxTextsAndKeys) {
  EXPECT_EQ(CLngWholeText("25"), 25);
  EXPECT_EQ(CLngWholeText(" 0010 "), 10);
  EXPECT_EQ(CLngWholeText("-3"), -3);
  EXPECT_EQ(CLngWholeText("9999999"), 9999999);
  // Stricter than Val: exponents, decimals and a leading tab are refused here, although spaces
  // around the digits are accepted.
  for (const char* text : {"", " ", "1.5", "1e3", "12a", "a", "+", "- 3", "1 2", "3,5", "\t7"})
    EXPECT_EQ(ErrorOf([text] { (void)CLngWholeText(text); }), kErrTypeMismatch) << text;
  EXPECT_EQ(ErrorOf([] { (void)CLngWholeText("99999999999"); }), kErrOverflow);

  std::string accepted;
  for (int key = 0; key < 256; ++key)
    if (NumberBoxKeyAccepted(key)) accepted += static_cast<char>(key);
  EXPECT_EQ(accepted, "\b\r0123456789");
}

TEST(ConvertTest, FloorAndSingle) {
  // Int goes down to the next whole number, so -2.5 gives -3 where CInt gives -2.
  EXPECT_EQ(Int(-2.5), -3);
  EXPECT_EQ(Int(2.5), 2);
  EXPECT_EQ(CSng(0.1), 0.1f);
  EXPECT_EQ(ErrorOf([] { (void)CSng(1e39); }), kErrOverflow);
}

TEST(ConvertTest, CheckedArithmetic) {
  EXPECT_DOUBLE_EQ(Divide(1, 4), 0.25);
  EXPECT_EQ(ErrorOf([] { (void)Divide(1, 0); }), kErrDivisionByZero);
  // Zero over zero counts as overflow, unlike one over zero.
  EXPECT_EQ(ErrorOf([] { (void)Divide(0, 0); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { (void)Divide(1e308, 1e-10); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { (void)CheckInt16(32768); }), kErrOverflow);
  EXPECT_EQ(CheckInt32(-2147483648LL), -2147483647 - 1);
  EXPECT_EQ(ErrorOf([] { (void)CheckInt32(2147483648LL); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { (void)Sqr(-1); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { (void)Log(0); }), kErrInvalidCall);
}

TEST(ConvertTest, ErrorNumbersAndTexts) {
  EXPECT_EQ(ErrorNumberOf(RuntimeError(kErrSubscript)), 9);
  EXPECT_EQ(ErrorNumberOf(std::bad_alloc()), 7);
  EXPECT_STREQ(RuntimeError(kErrOverflow).what(), "Overflow");
  EXPECT_STREQ(RuntimeError(kErrDivisionByZero).what(), "Division by zero");
}

}  // namespace
}  // namespace velmo
