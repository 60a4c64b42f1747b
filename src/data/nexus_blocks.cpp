// The CODONS, SETS and program blocks of a NEXUS file.
#include <algorithm>
#include <vector>

#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/nexus_reader.hpp"
#include "data/sequence_sets.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"

namespace velmo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// NUL is a separator because command texts gathered over several lines keep each line break as a
// NUL.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == kNul; }

// A run of digits from p; the value is capped above any site or member number.
long long TakeNumber(std::string_view s, std::size_t& p) {
  long long v = 0;
  while (p < s.size() && IsDigit(s[p])) {
    // Digits are still consumed once the value is large enough, so p lands after the whole run and
    // v cannot overflow: 123456789012345 stops at 12345678901, still too large for the callers'
    // range checks.
    if (v < 10'000'000'000LL) v = v * 10 + (s[p] - '0');
    ++p;
  }
  return v;
}

// Moves to the first delimiter at or after the line's start, reading further lines (appended to
// `block` after a NUL); the line becomes what follows the delimiter (one blank when nothing does).
void ReadNexusTextToDelimiter(NexusInput& in, std::string& line, char delimiter, std::string& block) {
  // Only the lines read here are added to `block`, so the caller must have put the current line
  // there first. They are added whole, including what follows the delimiter. A file that ends
  // first raises error 62.
  std::size_t at = line.find(delimiter);
  while (at == std::string::npos) {
    line = in.LineInput();
    block.push_back(kNul);
    block += line;
    at = line.find(delimiter);
  }
  line.erase(0, at + 1);
  if (line.empty()) line.assign(1, ' ');
}

// The command text from the current line through the first line that holds ";".
std::string ReadNexusCommandToSemicolon(NexusInput& in, std::string& line, std::string first) {
  // The ";" is looked for in the whole line, not in `first`. Text after the ";" stays in the
  // result; WalkSetList stops at the ";" and does not read it.
  std::string command = std::move(first);
  while (line.find(';') == std::string::npos) {
    line = in.LineInput();
    command.push_back(kNul);
    command += line;
  }
  return command;
}

void SetCodonPosition(long site, std::int16_t value) { SiteCodonPosition(site) = value; }

// Reads a CODONPOSSET command from its "=" to its ";", whatever its line breaks: label lists
// "N:", "1:", "2:", "3:" and "?:" separated by ",". Returns the number of lists read.
int ReadCodonPosSetCommand(NexusInput& in, std::string& line) {
  std::size_t eq = line.find('=');
  while (eq == std::string::npos) {
    line = in.LineInput();
    eq = line.find('=');
  }
  // Gather the body up to the ";" outside brackets; line breaks separate items.
  std::string body;
  std::size_t i = eq + 1;
  // The depth lives across lines, so a bracket comment may nest or run over several lines, and a
  // ";" inside it does not end the command.
  int depth = 0;
  while (true) {
    for (; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '[') ++depth;
      if (depth > 0) {
        if (c == ']') --depth;
        continue;
      }
      body.push_back(c);
      if (c == ';') break;
    }
    if (!body.empty() && body.back() == ';') break;
    line = in.LineInput();
    // A blank in place of the line break keeps numbers apart: 12 ending one line and 34 starting
    // the next stay two sites instead of becoming 1234.
    body.push_back(' ');
    i = 0;
  }

  for (auto& s : NexusCodonLabelSeen) s = 0;
  const long nchar = NexusDeclaredCharacters;
  auto fail = [] { throw NexusFailure{5}; };
  std::size_t p = 0;
  auto skip = [&] {
    while (p < body.size() && (body[p] == ' ' || body[p] == '\t')) ++p;
  };
  // The optional step is a backslash and a single digit from 1 to 9; without the backslash the
  // step is 1.
  auto step_after = [&]() -> long {
    if (p < body.size() && body[p] == '\\') {
      ++p;
      if (p >= body.size() || !IsDigit(body[p])) fail();
      const long d = body[p++] - '0';
      if (d == 0) fail();  // a zero step would never end
      return d;
    }
    return 1;
  };
  auto set_range = [&](long from, long to, long step, std::int16_t value) {
    for (long s = from; s <= to; s += step) SetCodonPosition(s, value);
  };
  int lists = 0;
  // Each turn reads one label, its colon and its list. For "N: 1-3, 1: 4-10\3;" sites 1 to 3 get
  // 0, sites 4, 7 and 10 get 1, and the result is 2.
  while (true) {
    skip();
    if (p >= body.size()) fail();
    const char label = body[p];
    if (label == ';') return lists;
    std::int16_t value = 0;
    int seen = 0;
    switch (label) {
      case '1': value = 1, seen = 1; break;
      case '2': value = 2, seen = 2; break;
      case '3': value = 3, seen = 3; break;
      case 'N':
      case 'n': value = 0, seen = 0; break;
      // N and ? both store 0 but have their own flags, 0 and 4, so one command may hold both while
      // a repeated label fails.
      case '?': value = 0, seen = 4; break;
      default: fail();
    }
    if (NexusCodonLabelSeen[seen]) fail();
    NexusCodonLabelSeen[seen] = 1;
    ++p;
    skip();
    if (p >= body.size() || body[p] != ':') fail();
    ++p;
    ++lists;
    long range_start = 0;
    bool next_label = false;
    while (!next_label) {
      skip();
      if (p >= body.size()) fail();
      const char c = body[p];
      if (IsDigit(c)) {
        const long long n = TakeNumber(body, p);
        // Compared as long long before the cast, so a huge number is refused and not cut down to a
        // valid site.
        if (n > nchar) fail();
        SetCodonPosition(static_cast<long>(n), value);
        range_start = static_cast<long>(n);
        // A step of 3 after a single number is accepted but has no effect: "5\3" sets site 5
        // alone. Another step fails.
        if (p < body.size() && body[p] == '\\') {
          ++p;
          if (p >= body.size() || body[p] != '3') fail();
          ++p;
        }
      } else if (c == '-') {
        ++p;
        skip();
        long to = 0;
        if (p < body.size() && body[p] == '.') {
          ++p;
          to = nchar;
        } else if (p < body.size() && IsDigit(body[p])) {
          const long long m = TakeNumber(body, p);
          if (m > nchar) fail();
          to = static_cast<long>(m);
        } else {
          fail();
        }
        set_range(range_start, to, step_after(), value);
      } else if ((c == 'A' || c == 'a') && NexusBeginsWith(std::string_view(body).substr(p), "ALL")) {
        p += 3;
        set_range(1, nchar, step_after(), value);
      } else if (c == ',') {
        ++p;
        next_label = true;
      } else if (c == ';') {
        return lists;
      } else {
        fail();
      }
    }
  }
}

void TellCommandNotRead(const std::string& command, const std::string& name, std::string_view rest,
                        const char* kept) {
  std::string item;
  for (char c : rest) {
    if (IsSeparator(c) || item.size() >= 20) break;
    item.push_back(c);
  }
  MsgBox("The " + command + " command of the set " + name + " holds \"" + item +
             "\", which Velmo does not read: " + kept,
         MsgButtons::OK, MsgIcon::Information, "NEXUS");
}

struct SetList {
  std::string name;
  std::string list;  // after the "="
  bool has_list = false;
};

// Takes the command without its keyword: " exon1 = 1-9;" gives the name "exon1" and the list "
// 1-9;".
SetList SplitSetCommand(const std::string& command) {
  SetList out;
  std::size_t p = 0;
  while (p < command.size() && command[p] == ' ') ++p;
  const std::string text = command.substr(p);
  std::size_t e = 0;
  while (e < text.size() && text[e] != ' ' && text[e] != '=') ++e;
  out.name = text.substr(0, e);
  const std::size_t eq = text.find('=');
  if (eq != std::string::npos) {
    if (InStr(UCase(text.substr(0, eq + 1)), "(VECTOR)") > 0) throw NexusFailure{33};
    out.list = text.substr(eq + 1);
    out.has_list = true;
  }
  return out;
}

// Walks a TAXSET or CHARSET list. `add(n)` takes one member; limit is the highest number; a
// number above it or 0 fails with `error`. Returns the position where reading stopped at an item
// it does not know, or npos when the list ended at ";" or at its end.
template <class Add>
std::size_t WalkSetList(std::string_view s, long limit, int error, Add add) {
  std::size_t p = 0;
  long range_start = 0;
  auto check = [&](long long n) {
    if (n > limit || n < 1) throw NexusFailure{error};
    return static_cast<long>(n);
  };
  auto step = [&]() -> long {  // "\d", any number of digits; 0 when malformed
    if (p < s.size() && s[p] == '\\') {
      ++p;
      if (p >= s.size() || !IsDigit(s[p])) return 0;
      const long long d = TakeNumber(s, p);
      // Capped at the limit, so the value fits a long and one step from a start of 1 or more
      // already passes the limit.
      return d > limit ? limit : static_cast<long>(d);
    }
    return 1;
  };
  while (p < s.size()) {
    const char c = s[p];
    if (IsSeparator(c)) {
      ++p;
    } else if (IsDigit(c)) {
      range_start = check(TakeNumber(s, p));
      add(range_start);
    } else if (c == '-') {
      // Kept so that a malformed range is reported from its dash on.
      const std::size_t at = p;
      ++p;
      while (p < s.size() && IsSeparator(s[p])) ++p;
      long to = 0;
      if (p < s.size() && s[p] == '.') {
        ++p;
        to = limit;
      } else if (p < s.size() && IsDigit(s[p])) {
        to = check(TakeNumber(s, p));
      } else {
        return at;
      }
      const long d = step();
      if (d == 0) return at;
      // The start was added when its number was read, so the range goes on one step later:
      // "3-10\3" adds 3 there, then 6 and 9 here.
      for (long n = range_start + d; n <= to; n += d) add(n);
    } else if ((c == 'A' || c == 'a') && NexusBeginsWith(s.substr(p), "ALL")) {
      p += 3;
      for (long n = 1; n <= limit; ++n) add(n);
    } else if (c == '[') {
      const std::size_t close = s.find(']', p);
      p = close == std::string_view::npos ? s.size() : close + 1;
    } else if (c == ';') {
      return std::string_view::npos;
    } else {
      return p;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// Takes the text between the first "=" and the next colon: "CODESET x = Universal: ALL;" gives
// "Universal". Dropping NULs joins a name broken over two lines. Without "=" or colon the result
// is empty.
std::string GetNexusCodeSetName(std::string_view text) {
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return "";
  const std::size_t colon = text.find(':', eq + 1);
  if (colon == std::string_view::npos || colon == eq + 1) return "";
  std::string name;
  for (char c : text.substr(eq + 1, colon - eq - 1))
    if (c != kNul) name.push_back(c);
  return Trim(name);
}

// The caller must pass `name` upper-cased, as the table cells are upper-cased here. A cell matches
// when the name begins with it, and the first match in table order wins; an empty cell is passed
// over because it would match any name.
void LookupGeneticCodeName(std::int16_t slot, const std::string& name) {
  FileGeneticCode(slot) = 0;
  for (long i = 1; i <= GeneticCodeCount; ++i) {
    for (long col = 2; col <= 4; ++col) {
      const std::string cell = UCase(GeneticCodeNames(i, col));
      if (!cell.empty() && name.compare(0, cell.size(), cell) == 0) {
        FileGeneticCode(slot) = static_cast<std::int16_t>(i);
        return;
      }
    }
  }
  MsgBox("Erroneous Genetic Code name. Velmo will assigne the nuclear Universal.", MsgButtons::OK,
         MsgIcon::Information, "Velmo");
  FileGeneticCode(slot) = 1;
}

// Keeps the block as two texts: the opening with its first command line, stored at block_count,
// and the rest through "END;", stored at the next index, which block_count holds on return.
// CODONPOSSET is read before the genetic code because the default code depends on whether it
// defined coding regions.
bool ReadNexusCodonsBlock(NexusInput& in, std::string& line, std::int16_t slot, std::int16_t& block_count) {
  std::string first = line;
  // An opening line of 12 characters or fewer becomes empty here, and the search for ";" then goes
  // on to the next line.
  line = line.size() > 12 ? line.substr(12) : std::string();
  ReadNexusTextToDelimiter(in, line, ';', first);
  std::string comments;
  ReadNexusLine(in, line, comments);
  first.push_back(kNul);
  first += line;
  if (NexusBeginsWith(line, "CODPOSSET") || NexusBeginsWith(line, "CODONPOSSET")) {
    const int lists = ReadCodonPosSetCommand(in, line);
    FileCodingRegionsDefined(slot) = lists > 0 ? 1 : 0;
    // ReadCodonPosSetCommand leaves `line` at the one holding its ";", so the next command has to
    // be fetched here.
    comments.clear();
    ReadNexusLine(in, line, comments);
  } else {
    FileCodingRegionsDefined(slot) = 0;
  }
  auto& texts = NexusBlockText(slot);
  if (block_count + 1 > texts.Upper()) texts.ReDimPreserve(block_count + 5);
  texts(block_count) = first;
  ++block_count;

  std::string second;
  // A block that ends right after its lists: the "END;" line itself is the second entry.
  if (!NexusBeginsWith(line, "END")) {
    second = line;
    ReadNexusTextToDelimiter(in, line, ';', second);
  }
  const std::string nul(1, kNul);
  const std::string gencode = GetNexusOption(second, "GENCODE");
  // GetNexusOption answers a lone NUL for such an absent option. GENCODE is asked first and wins
  // over CODESET.
  if (gencode != nul) {
    LookupGeneticCodeName(slot, UCase(gencode));
  } else if (GetNexusOption(second, "CODESET") != nul) {
    LookupGeneticCodeName(slot, UCase(GetNexusCodeSetName(second)));
  } else {
    // With no code named, a block that defined coding regions gets code 1, the same number the
    // failed lookup falls back to; otherwise the slot gets 0.
    FileGeneticCode(slot) = FileCodingRegionsDefined(slot) == 1 ? 1 : 0;
  }
  if (!StoreNexusBlockText(in, line, "END;", block_count, second, slot, true)) throw NexusFailure{5};
  return true;
}

// Adds one set at the end of SequenceSets. NTAX must have been read by now: it is the limit for
// member numbers, and with 0 taxa any number fails with code 32.
bool ReadNexusTaxset(NexusInput&, const std::string& command) {
  const SetList parts = SplitSetCommand(command);
  SequenceSets.ReDimPreserve(SequenceSets.Upper() + 1);
  PoblacionSecuencias& set = SequenceSets(SequenceSets.Upper());
  set.nombrePop(parts.name);
  set.activePop(1);
  // Each member once, at its first place in the list.
  std::vector<bool> member(static_cast<std::size_t>(NexusDeclaredTaxa) + 1, false);
  const std::size_t stop = WalkSetList(parts.list, NexusDeclaredTaxa, 32, [&](long n) {
    // The list "3 1-4" gives the members 3, 1, 2, 4; the second 3 is passed over.
    if (member[static_cast<std::size_t>(n)]) return;
    member[static_cast<std::size_t>(n)] = true;
    set.secuenciaPop(set.max() + 1, static_cast<double>(n));
  });
  if (!parts.has_list)
    TellCommandNotRead("TAXSET", parts.name, "", "it has no \"=\" and no member was read.");
  else if (stop != std::string::npos)
    TellCommandNotRead("TAXSET", parts.name, std::string_view(parts.list).substr(stop),
                       "the set keeps only the members listed before it.");
  return true;
}

// Adds one set at the end of DomainSets. Site numbers are checked against NumSites, not the
// declared NCHAR, so NumSites must be set before this runs.
bool ReadNexusCharset(NexusInput&, const std::string& command) {
  const SetList parts = SplitSetCommand(command);
  DomainSets.ReDimPreserve(DomainSets.Upper() + 1);
  CharacterSet& cs = DomainSets(DomainSets.Upper());
  cs.Name = parts.name;
  cs.Flag = 1;
  // The sites named, sorted once: the work depends on the sites named, not on the alignment.
  std::vector<std::int32_t> sites;
  const std::size_t stop = WalkSetList(parts.list, NumSites, 34, [&](long n) { sites.push_back(static_cast<std::int32_t>(n)); });
  std::sort(sites.begin(), sites.end());
  // unique drops only equal neighbours, so it needs the sort before it: "5-7 6 1" is gathered as
  // 5, 6, 7, 6, 1 and kept as 1, 5, 6, 7.
  sites.erase(std::unique(sites.begin(), sites.end()), sites.end());
  cs.Sites.ReDim(static_cast<long>(sites.size()));
  // Sites are stored from element 1 on; when none were read, nothing is copied.
  std::copy(sites.begin(), sites.end(), cs.Sites.data() + 1);
  if (!parts.has_list)
    TellCommandNotRead("CHARSET", parts.name, "", "it has no \"=\" and no site was read.");
  else if (stop != std::string::npos)
    TellCommandNotRead("CHARSET", parts.name, std::string_view(parts.list).substr(stop),
                       "the character set keeps only the sites listed before it.");
  return true;
}

// CHARSET and TAXSET go into their set arrays and stay out of the kept text, which holds the
// opening line and the other commands with NUL between lines. Reading stops at the END line, which
// is not kept, or at the empty line ReadNexusLine gives at the end of the file.
bool ReadNexusSetsBlock(NexusInput& in, std::string& line, std::int16_t slot, std::int16_t block_count) {
  std::string kept = line;
  kept.push_back(kNul);
  while (!in.AtEnd()) {
    std::string comments;
    ReadNexusLine(in, line, comments);
    if (NexusBeginsWith(line, "CHARSET")) {
      ReadNexusCharset(in, ReadNexusCommandToSemicolon(in, line, line.substr(7)));
    } else if (NexusBeginsWith(line, "TAXSET")) {
      ReadNexusTaxset(in, ReadNexusCommandToSemicolon(in, line, line.substr(6)));
    } else if (line.empty() || NexusBeginsWith(line, "END")) {
      break;
    } else {
      // Every other command (STATESET, CHARPARTITION, EXSET, ...) is kept as written.
      kept += "   ";
      kept += ReadNexusCommandToSemicolon(in, line, line);
      kept.push_back(kNul);
    }
  }
  // Drops the closing NUL, which is there even when no command was kept.
  kept.pop_back();
  auto& texts = NexusBlockText(slot);
  if (block_count > texts.Upper()) texts.ReDimPreserve(block_count);
  texts(block_count) = std::move(kept);
  return true;
}

// The block text is only searched for options and not stored, hence `keep` is false. An absent
// option leaves its field as it was; an unknown value is told to the user and replaced by 0.
bool ReadNexusProgramBlock(NexusInput& in, std::string& line, std::int16_t slot) {
  std::string text;
  if (!StoreNexusBlockText(in, line, "END;", 0, text, slot, false)) throw NexusFailure{37};
  const std::string nul(1, kNul);
  const std::string genome = GetNexusOption(text, "GENOME");
  if (genome != nul) {
    if (genome == "DIPLOID") {
      FileHaploid(slot) = 0;
    } else if (genome == "HAPLOID") {
      FileHaploid(slot) = 1;
    } else {
      MsgBox(genome + ": erroneous genome type assignation. Velmo will assume that the genome is diploid.",
             MsgButtons::OK, MsgIcon::Information, "Velmo");
      FileHaploid(slot) = 0;
    }
  }
  const std::string where = GetNexusOption(text, "CHROMOSOMALLOCATION");
  if (where != nul) {
    // The index in this list is the value stored, so the order must not change: AUTOSOME is 0 and
    // MITOCHONDRIAL is 6.
    static constexpr std::string_view kLocations[] = {"AUTOSOME",    "XCHROMOSOME", "YCHROMOSOME",
                                                      "ZCHROMOSOME", "WCHROMOSOME", "PROKARYOTIC",
                                                      "MITOCHONDRIAL", "CHLOROPLAST"};
    std::int16_t found = -1;
    for (std::int16_t i = 0; i < 8; ++i)
      if (where == kLocations[i]) found = i;
    if (found < 0) {
      MsgBox(where + ": erroneous chromosomal location. Velmo will assume that the DNA region is located in an "
                     "autosome.",
             MsgButtons::OK, MsgIcon::Information, "Velmo");
      found = 0;
    }
    FileChromosomalLocation(slot) = found;
  }
  return true;
}

}  // namespace velmo
