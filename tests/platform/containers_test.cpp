#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "support/error_of.hpp"

#include "platform/array.hpp"
#include "platform/fixed_text.hpp"
#include "platform/strings.hpp"

namespace velmo {
namespace {

using test::ErrorOf;

TEST(ArrayTest, IndexedFromOneWithPreserveAndBounds) {
  Array1<int> a(3);
  a(1) = 10;
  a(3) = 30;
  a.ReDimPreserve(5);
  EXPECT_EQ(a(1), 10);
  EXPECT_EQ(a(3), 30);
  EXPECT_EQ(a(5), 0);
  EXPECT_EQ(a.Upper(), 5);
  a.ReDim(2);
  EXPECT_EQ(a(1), 0);
  EXPECT_EQ(ErrorOf([&] { (void)a(3); }), kErrSubscript);
  EXPECT_EQ(ErrorOf([&] { (void)a(-1); }), kErrSubscript);
}

TEST(SiteMatrixTest, SequencesOfASiteAreContiguous) {
  SiteMatrix<char> m(3, 4);
  for (long s = 1; s <= 3; ++s)
    for (long q = 1; q <= 4; ++q) m(s, q) = static_cast<char>('a' + s * 4 + q);
  const char* site2 = m.Site(2);
  for (long q = 1; q <= 4; ++q) EXPECT_EQ(site2[q], m(2, q));
  EXPECT_EQ(&m(2, 4) + 1, &m(3, 0));
  m.ReDimPreserve(5, 4);  // more sites keep the cells
  EXPECT_EQ(m(3, 4), 'a' + 16);
  EXPECT_EQ(m(5, 4), 0);
  m.ReDimPreserve(5, 6);  // more sequences keep them too
  EXPECT_EQ(m(3, 4), 'a' + 16);
  EXPECT_EQ(m(1, 6), 0);
  EXPECT_EQ(ErrorOf([&] { (void)m(6, 1); }), kErrSubscript);
  EXPECT_EQ(ErrorOf([&] { (void)m(1, 7); }), kErrSubscript);
}

// A matrix past the size that takes huge-page storage behaves as a small one: cells kept over
// both kinds of re-dimensioning, zero after ReDim, and empty after Erase.
TEST(SiteMatrixTest, LargeMatrixKeepsItsCellsAndIsGivenBack) {
  SiteMatrix<char> m(3000, 2000);  // about 6 MB
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(m.Site(0)) % (std::uintptr_t{2} << 20), 0u);
  m(1, 1) = 'a';
  m(3000, 2000) = 'z';
  m(1500, 700) = 'm';
  m.ReDimPreserve(3100, 2000);
  EXPECT_EQ(m(3000, 2000), 'z');
  EXPECT_EQ(m(3100, 2000), 0);
  m.ReDimPreserve(3100, 2100);
  EXPECT_EQ(m(1, 1), 'a');
  EXPECT_EQ(m(1500, 700), 'm');
  EXPECT_EQ(m(3000, 2000), 'z');
  // Fewer sequences: every site moves to its new place in the same storage.
  m(3100, 1000) = 'e';
  m(2999, 999) = 'q';
  const char* storage = std::as_const(m).Site(0);
  m.ReDimPreserve(3100, 1000);
  EXPECT_EQ(std::as_const(m).Site(0), storage);
  EXPECT_EQ(m(1, 1), 'a');
  EXPECT_EQ(m(1500, 700), 'm');
  EXPECT_EQ(m(2999, 999), 'q');
  EXPECT_EQ(m(3100, 1000), 'e');
  EXPECT_EQ(m(3100, 1), 0);
  EXPECT_EQ(ErrorOf([&] { (void)m(1, 1001); }), kErrSubscript);
  SiteMatrix<char> copy = m;
  EXPECT_TRUE(copy == m);
  m.ReDim(3000, 2000);
  EXPECT_EQ(m(1500, 700), 0);
  m.Erase();
  EXPECT_EQ(m.Sites(), -1);
  EXPECT_EQ(ErrorOf([&] { (void)m(1, 1); }), kErrSubscript);
  EXPECT_EQ(copy(1500, 700), 'm');
  SiteMatrix<std::int16_t> wide(2, 3);  // small blocks come from the ordinary heap
  wide(2, 3) = -5;
  EXPECT_EQ(wide(2, 3), -5);
}

// A copy reads the cells of its source until one of the two is written; the write goes to that
// matrix alone, whichever of the two it is and whichever way it writes. ReDim keeps the storage
// of a matrix that owns it alone, and gives a shared one storage of its own.
TEST(SiteMatrixTest, CopiesShareCellsUntilOneIsWritten) {
  struct Write {
    const char* how;
    void (*write)(SiteMatrix<char>&);
  };
  const Write writes[] = {
      {"cell", [](SiteMatrix<char>& m) { m(2, 3) = 'x'; }},
      {"site", [](SiteMatrix<char>& m) { m.Site(2)[3] = 'x'; }},
      {"fill", [](SiteMatrix<char>& m) { m.Fill('x'); }},
      {"more sites", [](SiteMatrix<char>& m) { m.ReDimPreserve(3, 4); m(2, 3) = 'x'; }},
      {"more sequences", [](SiteMatrix<char>& m) { m.ReDimPreserve(2, 5); m(2, 3) = 'x'; }},
      {"fewer sequences", [](SiteMatrix<char>& m) { m.ReDimPreserve(2, 3); m(2, 3) = 'x'; }},
  };
  for (const Write& w : writes) {
    for (bool write_copy : {true, false}) {
      SCOPED_TRACE(std::string(w.how) + (write_copy ? " in the copy" : " in the source"));
      SiteMatrix<char> source(2, 4);
      source.Fill('a');
      SiteMatrix<char> copy = source;
      EXPECT_TRUE(copy.SharesCellsWith(source));
      EXPECT_EQ(std::as_const(copy).Site(2), std::as_const(source).Site(2));
      w.write(write_copy ? copy : source);
      const SiteMatrix<char>& written = write_copy ? copy : source;
      const SiteMatrix<char>& kept = write_copy ? source : copy;
      EXPECT_FALSE(copy.SharesCellsWith(source));
      EXPECT_EQ(written(2, 3), 'x');
      EXPECT_EQ(kept(2, 3), 'a');
      EXPECT_EQ(kept.Sites(), 2);
      EXPECT_EQ(kept.Sequences(), 4);
    }
  }
  SiteMatrix<char> m(2, 4);
  const char* storage = std::as_const(m).Site(0);
  m(1, 1) = 'q';
  m.ReDim(1, 6);  // fewer cells: the same storage, cleared
  EXPECT_EQ(std::as_const(m).Site(0), storage);
  EXPECT_EQ(m(1, 1), 0);
  SiteMatrix<char> shared = m;
  shared.ReDim(1, 6);
  EXPECT_FALSE(shared.SharesCellsWith(m));
  SiteMatrix<char> moved = std::move(m);
  EXPECT_EQ(m.Sites(), -1);
  EXPECT_EQ(ErrorOf([&] { (void)std::as_const(m)(1, 1); }), kErrSubscript);
  EXPECT_EQ(moved.Sequences(), 6);
  SiteMatrix<char> empty_a, empty_b(-1, -1);
  EXPECT_TRUE(empty_a == empty_b);
}

TEST(SharedArrayTest, CopiesShareElementsUntilOneIsWritten) {
  struct Write {
    const char* how;
    void (*write)(SharedArray1<double>&);
  };
  const Write writes[] = {
      {"element", [](SharedArray1<double>& a) { a(2) = 9; }},
      {"bracket", [](SharedArray1<double>& a) { a[2] = 9; }},
      {"add", [](SharedArray1<double>& a) { a(2) += 8; }},
      {"increment", [](SharedArray1<double>& a) { ++a(2); ++a(2); ++a(2); ++a(2); ++a(2); ++a(2); ++a(2); ++a(2); }},
      {"fill", [](SharedArray1<double>& a) { a.Fill(9); }},
      {"own", [](SharedArray1<double>& a) { a.Own()(2) = 9; }},
      {"more", [](SharedArray1<double>& a) { a.ReDimPreserve(5); a(2) = 9; }},
  };
  for (const Write& w : writes) {
    for (bool write_copy : {true, false}) {
      SCOPED_TRACE(std::string(w.how) + (write_copy ? " in the copy" : " in the source"));
      SharedArray1<double> source(3);
      source.Own().Fill(1);
      SharedArray1<double> copy = source;
      const long copies = SharedArrayCopies();
      // Reading through the array that is not const leaves the elements shared.
      double sum = 0;
      for (long i = 0; i <= copy.Upper(); ++i) sum += copy(i) + copy[i];
      EXPECT_EQ(sum, 8);
      EXPECT_TRUE(copy.SharesElementsWith(source));
      EXPECT_EQ(SharedArrayCopies(), copies);
      w.write(write_copy ? copy : source);
      const SharedArray1<double>& written = write_copy ? copy : source;
      const SharedArray1<double>& kept = write_copy ? source : copy;
      EXPECT_FALSE(copy.SharesElementsWith(source));
      EXPECT_EQ(SharedArrayCopies(), copies + 1);
      EXPECT_EQ(written(2), 9);
      EXPECT_EQ(kept(2), 1);
      EXPECT_EQ(kept.Upper(), 3);
    }
  }
  // Written afresh, re-dimensioned or erased: the copies keep their elements, none is copied.
  SharedArray1<std::int16_t> a(4);
  a(4) = 7;
  const long copies = SharedArrayCopies();
  for (void (*replace)(SharedArray1<std::int16_t>&) :
       {+[](SharedArray1<std::int16_t>& x) { x.ReDim(2); }, +[](SharedArray1<std::int16_t>& x) { x.Erase(); },
        +[](SharedArray1<std::int16_t>& x) { x.Rewrite().ReDim(1); }}) {
    SharedArray1<std::int16_t> b = a;
    replace(b);
    EXPECT_FALSE(b.SharesElementsWith(a));
    EXPECT_EQ(a(4), 7);
    EXPECT_EQ(a.Upper(), 4);
  }
  EXPECT_EQ(SharedArrayCopies(), copies);
  SharedArray1<std::int16_t> moved = std::move(a);
  EXPECT_EQ(a.Upper(), -1);
  EXPECT_EQ(moved(4), 7);
  EXPECT_EQ(ErrorOf([&] { (void)std::as_const(a)(1); }), kErrSubscript);
  // A moved-from or never dimensioned array has no element to write.
  EXPECT_EQ(ErrorOf([&] { a(0) = 3; }), kErrSubscript);
  EXPECT_EQ(ErrorOf([] { SharedArray1<std::int16_t> none; none(0) = 1; }), kErrSubscript);
  const Array1<std::int16_t>& read = moved;
  EXPECT_EQ(read(4), 7);
  EXPECT_TRUE(moved == read);
}

TEST(FixedTextTest, PaddedAndCut) {
  FixedText20 a("abc");
  EXPECT_EQ(a.str(), "abc                 ");
  a = "abcdefghijklmnopqrstuvwxy";
  EXPECT_EQ(a.str(), "abcdefghijklmnopqrst");
  FixedText1 one;
  EXPECT_EQ(one.str(), " ");
  FixedText2 two("xyz");
  EXPECT_EQ(two.str(), "xy");
  FixedText20 bytes(std::string("\xe9t\xe9"));  // 8-bit names are kept as bytes
  EXPECT_EQ(bytes.str().substr(0, 3), "\xe9t\xe9");
}

TEST(StringsTest, OneBasedHelpers) {
  EXPECT_EQ(UCase("acgt-?\xe9"), "ACGT-?\xe9");
  EXPECT_EQ(LCase("ACGT"), "acgt");
  EXPECT_EQ(Trim("  a b\t "), "a b\t");
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim("  a "), "  a");
  EXPECT_EQ(InStr("abcabc", "c"), 3);
  EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
  EXPECT_EQ(InStr(7, "abcabc", "c"), 0);
  EXPECT_EQ(InStr("abc", "x"), 0);
  EXPECT_EQ(InStr(2, "abc", ""), 2);
  EXPECT_EQ(Left("abc", 2), "ab");
  EXPECT_EQ(Left("abc", 5), "abc");
  EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Mid("abcdef", 5), "ef");
  EXPECT_EQ(Mid("abc", 9, 2), "");
  EXPECT_EQ(CharAt("abc", 3), "c");
  EXPECT_EQ(StringOf(3, '-'), "---");
  EXPECT_EQ(Space(0), "");
  EXPECT_EQ(Replace("a\r\nb\r\n", "\r\n", "|"), "a|b|");
}

// Names cut to N bytes keep every UTF-8 character whole: a character of 1 to 4 bytes that would
// be split at the cut is dropped whole; bytes that do not form UTF-8 are cut as single bytes.
TEST(StringsTest, CutsEndOnACharacterBoundary) {
  struct {
    const char* what;
    std::string name;
    std::size_t n;
    std::string cut;
  } cases[] = {
      {"ASCII", "abcdefghijkl", 10, "abcdefghij"},
      {"shorter than the cut", "ab\xc3\xbc", 10, "ab\xc3\xbc"},
      {"2 bytes ending at the cut", "abcdefgh\xc3\xbcxyz", 10, "abcdefgh\xc3\xbc"},
      {"2 bytes across the cut", "abcdefghi\xc3\xbcxyz", 10, "abcdefghi"},
      {"3 bytes, one past the cut", "abcdefgh\xe2\x82\xac", 10, "abcdefgh"},
      {"3 bytes, two past the cut", "abcdefghi\xe2\x82\xac", 10, "abcdefghi"},
      {"3 bytes ending at the cut", "abcdefg\xe2\x82\xacz", 10, "abcdefg\xe2\x82\xac"},
      {"4 bytes, three past the cut", "abcdefghi\xf0\x9f\x98\x80", 10, "abcdefghi"},
      {"4 bytes, one past the cut", "abcdefg\xf0\x9f\x98\x80", 10, "abcdefg"},
      {"4 bytes ending at the cut", "abcdef\xf0\x9f\x98\x80z", 10, "abcdef\xf0\x9f\x98\x80"},
      {"several characters", "M\xc3\xbcller_\xc3\xb1" "and\xc3\xba", 9, "M\xc3\xbcller_"},
      {"a Latin-1 byte is one character", "abcdefghi\xfcxyz", 10, "abcdefghi\xfc"},
      {"stray continuation bytes", "abcdefghi\xbc\xbcxyz", 10, "abcdefghi\xbc"},
      {"a lead byte without its continuation", "abcdefghi\xc3xyz", 10, "abcdefghi\xc3"},
      {"an overlong form is not UTF-8", "abcdefghi\xc0\xafz", 10, "abcdefghi\xc0"},
      {"a surrogate is not UTF-8", "abcdefgh\xed\xa0\x80z", 10, "abcdefgh\xed\xa0"},
      {"a cut of 0", "\xc3\xbc", 0, ""},
      {"a cut inside the only character", "\xc3\xbc", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CutText(c.name, c.n), c.cut);
    // Padded back to the bytes a plain cut takes, for columns laid out by bytes.
    const std::string padded = CutTextKeepingWidth(c.name, c.n);
    EXPECT_EQ(padded.size(), std::min(c.name.size(), c.n));
    EXPECT_EQ(padded, c.cut + std::string(padded.size() - std::min(padded.size(), c.cut.size()), ' '));
    // A fixed text of that size holds the same cut, padded with blanks.
    if (c.n == 10) { EXPECT_EQ(FixedText<10>(c.name).str(), c.cut + std::string(10 - c.cut.size(), ' ')); }
  }
  EXPECT_EQ(FixedText20("abcdefghijklmnopqrs\xc3\xbc").str(), "abcdefghijklmnopqrs ");
}

TEST(StringsTest, BytesThatDoNotPrintAreShownByTheirCode) {
  EXPECT_EQ(ShowUnprintable(std::string(1, '\0')), "\\x00");
  EXPECT_EQ(ShowUnprintable("a\tb\r\n\x7f"), "a\\x09b\\x0d\\x0a\\x7f");
  EXPECT_EQ(ShowUnprintable("X"), "X");
  EXPECT_EQ(ShowUnprintable("M\xc3\xbcller \xe2\x82\xac"), "M\xc3\xbcller \xe2\x82\xac");  // UTF-8 prints
  EXPECT_EQ(ShowUnprintable("\xc3"), "\\xc3");  // half a character
  EXPECT_EQ(ShowUnprintable("\xff"), "\\xff");
}

}  // namespace
}  // namespace velmo
