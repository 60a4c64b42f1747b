/*
 * Builds the heading of the text reports and adapts paths and sequence names for output.
 * FormatOutputHeader reads the chosen set, the selected region and the gap settings from shared
 * globals, and takes its list of sequences from one of the two range functions, which both follow
 * SequenceIncluded. The name functions depend only on their arguments, except GetDataFileTitle,
 * which reads DataFileShortName.
 */
#include "shell/output_header.hpp"

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "data/range_list.hpp"
#include "platform/encoding.hpp"
#include "platform/format.hpp"
#include "platform/paths.hpp"
#include "platform/strings.hpp"
#include "stats/site_tests.hpp"

namespace velmo {
namespace {

// Going through unsigned char keeps bytes of 128 and above positive, which the range tests need
// where plain char is signed.
unsigned char Code(char c) { return static_cast<unsigned char>(c); }

bool InRange(unsigned char c, int lo, int hi) { return c >= lo && c <= hi; }

// Bytes that MakeSafeFileName replaces.
bool UnsafeInFileName(unsigned char c) {
  // The dot (46) and the underscore (95) fall between the ranges, so an extension survives: "a
  // b-1.fas" becomes "a_b_1.fas". A UTF-8 character of two bytes becomes two underscores.
  return c == 9 || c == 32 || c == 34 || InRange(c, 39, 45) || c == 47 || InRange(c, 58, 63) ||
         InRange(c, 91, 94) || c == 96 || InRange(c, 123, 125) || c >= 127;
}

// Bytes that make a NEXUS name need quotes (looked for in the name as passed in).
bool NeedsNexusQuotes(unsigned char c) {
  // The blank (32) is not included but the underscore (95) is: "a b" is written as a_b without
  // quotes, while an original "a_b" gets them.
  return InRange(c, 33, 47) || InRange(c, 58, 63) || InRange(c, 91, 96) || c >= 123;
}

// `name` already has its blanks replaced and is what gets written; `original` serves only the test
// for quotes.
std::string QuoteForNexus(const std::string& name, std::string_view original) {
  const long n = Len(name);
  // Already one quoted token: quotes at both ends and none between them.
  if (n >= 2 && name.front() == '\'' && name.back() == '\'' && name.find('\'', 1) == name.size() - 1) return name;
  // Any other apostrophe: the name is enclosed, each of its own apostrophes doubled, so that a
  // NEXUS reader ends the name at the closing quote and not inside it.
  if (name.find('\'') != std::string::npos) {
    std::string quoted = "'";
    // CutText runs before the doubling, so it cannot split a doubled pair: it's becomes 'it''s'.
    for (char c : CutText(name, 18)) {
      quoted.push_back(c);
      if (c == '\'') quoted.push_back(c);
    }
    return quoted + "'";
  }
  for (char c : original)
    if (NeedsNexusQuotes(Code(c))) return '\'' + CutText(name, 18) + '\'';
  return name;
}

}  // namespace

// The sequence list is written only when some sequences are left out. Below 1, ChosenSet1 means
// the whole file, and the count to compare with comes from the file instead of a set.
std::string FormatOutputHeader(std::int32_t totalSites) {
  std::string h;
  h += NewLine;
  h += " Input Data File: " + DataFileShortName + NewLine;
  bool all_used;
  if (ChosenSet1 < 1) {
    h += " Number of sequences: " + CStr(static_cast<long long>(FileNumSequences)) +
         "    Number of sequences used: " + CStr(static_cast<long long>(Set1SequenceCount)) + NewLine;
    all_used = FileNumSequences == Set1SequenceCount;
  } else {
    const PoblacionSecuencias& set = SequenceSets[ChosenSet1];
    h += " Population used: " + set.nombre() + NewLine;
    h += "    Number of sequences used: " + CStr(static_cast<long long>(Set1SequenceCount)) + NewLine;
    all_used = set.max() == static_cast<double>(Set1SequenceCount);
  }
  if (!all_used) {
    // From ten sequences on, number ranges keep the header short; fewer are listed by name, one to
    // a line.
    if (Set1SequenceCount >= 10) {
      h += "    Sequences used: ";
      h += ChosenSet1 < 1 ? FormatIncludedSequenceRanges() : FormatIncludedSetRanges(ChosenSet1);
      h += NewLine;
    } else {
      h += "    Sequences used: " + NewLine;
      for (std::int32_t i = 1; i <= Set1SequenceCount; ++i) h += Space(7) + Set1Names[i].str() + NewLine;
    }
  }
  // Both ends belong to the region, so 101-200 gives 100 sites. Widening before the subtraction
  // avoids a 32-bit overflow.
  const long long sites = static_cast<long long>(RegionEnd) - RegionStart + 1;
  h += " Selected region: " + CStr(static_cast<long long>(RegionStart)) + "-" + CStr(static_cast<long long>(RegionEnd)) +
       "   Number of sites: " + CStr(sites) + NewLine;
  if (GapExclusionMode[1] == 2) h += "    Sites with gaps in the complete data file were excluded" + NewLine;
  if (AnalysisCode == 1) {
    const std::int32_t missing = CountAllMissingSitesInRegion();
    if (missing > 0)
      h += "    Number of sites (excluding fixed gaps / missing data): " + CStr(sites - missing) + NewLine;
  }
  h += " Total number of sites (excluding sites with gaps / missing data): " + CStr(static_cast<long long>(totalSites)) +
       NewLine;
  return h;
}

// Walks the file once, taking a whole run at a time. With 1, 2, 3 and 5 included out of 6, the
// first run stops at i = 4 and gives " 1-3", the next stops at 6 and gives " 5".
std::string FormatIncludedSequenceRanges() {
  std::string out;
  const long n = FileNumSequences;
  long i = 1;
  while (i <= n) {
    long r = 0;
    while (i <= n && SequenceIncluded[i]) {
      ++r;
      ++i;
    }
    if (r == 1) out += ' ' + CStr(i - 1);
    else if (r > 1) out += ' ' + CStr(i - r) + "-" + CStr(i - 1);
    // Steps over the excluded sequence that ended the run; without it the outer loop would never
    // advance.
    ++i;
  }
  return out;
}

std::string FormatIncludedSetRanges(std::int16_t set) {
  const PoblacionSecuencias& s = SequenceSets[set];
  Array1<std::int32_t> members;
  members.ReDim(0);
  auto& list = members.vector();
  const auto max = static_cast<std::int16_t>(s.max());
  list.reserve(static_cast<std::size_t>(max) + 1);
  for (std::int16_t j = 1; j <= max; ++j) {
    // j is a position within the set, while SequenceIncluded is indexed by file number, so the
    // member has to be translated first.
    const auto file_number = static_cast<std::int32_t>(s.secuencia(j));
    if (SequenceIncluded[file_number]) list.push_back(file_number);
  }
  return FormatRangeList(members);
}

std::string FormatNumberList(const Array1<std::int32_t>& values) {
  const long n = values.Upper();
  const std::string brk = NewLine + Space(13);
  std::string out;
  out.reserve(static_cast<std::size_t>(n > 0 ? n : 0) * 8 + 16);
  if (n > 4) out += brk;
  for (long i = 1; i <= n; ++i) {
    if (i > 1 && i % 14 == 0) out += brk;
    out += CStr(static_cast<long long>(values[i]));
    out += ' ';
  }
  out += NewLine;
  return out;
}

std::string GetDataFileTitle(std::int16_t index) {
  if (index != 0) return {};
  return GetFileNameFromPath(DataFileShortName);
}

std::string GetFileNameFromPath(std::string_view path) { return FileNameOf(path); }

std::string MakeSafeFileName(std::string_view path) {
  std::string name = FileNameOf(path);
  for (char& c : name)
    if (UnsafeInFileName(Code(c))) c = '_';
  return name;
}

std::string ReplaceUnderscoresWithSpaces(std::string_view text) { return Replace(text, "_", " "); }

// Mode 0 drops punctuation and turns blanks into underscores, so "Homo sapiens (1)" becomes
// "Homo_sapiens_1". Mode 2 keeps punctuation and relies on quotes.
std::string MakeExportSequenceName(std::int16_t mode, std::string_view name) {
  std::string out;
  if (mode == 0) {
    // Bytes 146 and 180 are quote marks of the ANSI code page; in a name of UTF-8 text they are
    // parts of characters, which stay whole. "[" and "]" go with the other punctuation: MEGA reads
    // them as a comment, and a label without them is written the same once read back.
    const bool utf8 = IsValidUtf8(name);
    for (std::size_t i = 0; i < name.size(); ++i) {
      const unsigned char u = Code(name[i]);
      if (utf8 && u >= 0x80) {
        const std::size_t n = Utf8SequenceLength(name, i);
        out.append(name.substr(i, n));
        // The loop adds the last step itself, so only the remaining bytes of the character are
        // skipped here.
        i += n - 1;
      } else if (u == 9 || u == 32) {
        out.push_back('_');
      } else if (InRange(u, 33, 47) || u == '[' || u == ']' || u == 96 || u == 146 || u == 180) {
        continue;
      } else {
        out.push_back(name[i]);
      }
    }
  } else if (mode == 2) {
    std::string replaced(name);
    for (char& c : replaced)
      if (c == '\t' || c == ' ') c = '_';
    out = QuoteForNexus(replaced, name);
  }
  // A name made only of dropped characters, such as "---" in mode 0, ends up empty and takes the
  // fallback.
  return out.empty() ? std::string("Seq_XXX") : out;
}

}  // namespace velmo
