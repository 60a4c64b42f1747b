// The MATRIX rows of a NEXUS DATA or CHARACTERS block, sequential or interleaved.
#include <cmath>

#include "data/data_model.hpp"
#include "data/nexus_reader.hpp"
#include "platform/convert.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"

namespace velmo {

namespace {

int g_gauge = 0;

void RaiseGauge(double value) {
  const int v = static_cast<int>(std::floor(value));
  if (v > g_gauge) {
    g_gauge = v;
    host().SetGauge(v);
  }
}

void SetSequenceName(long taxon, const std::string& name) { SequenceNames(taxon) = name; }

// The name at the start of a row and where its symbols start. An unquoted name ends at the first
// blank (a tab does not end it); a name in single quotes runs to its closing quote and is read
// without them, a doubled quote inside standing for one quote.
struct RowName {
  std::string name;
  std::size_t scan = 0;  // index where the symbols start
  bool ended = false;    // false: the line has no blank after an unquoted name
};

RowName TakeRowName(const std::string& line) {
  RowName r;
  if (!line.empty() && line[0] == '\'') {
    std::size_t i = 1;
    for (; i < line.size(); ++i) {
      if (line[i] != '\'') {
        r.name.push_back(line[i]);
      } else if (i + 1 < line.size() && line[i + 1] == '\'') {
        r.name.push_back('\'');
        ++i;
      } else {
        break;
      }
    }
    r.scan = std::min(i + 1, line.size());
    r.ended = true;
    return r;
  }
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) {
    r.name = line;
    r.scan = line.size();
    return r;
  }
  r.name = line.substr(0, blank);
  r.scan = blank;
  r.ended = true;
  return r;
}

bool IsBase(char c) { return c == 'A' || c == 'C' || c == 'T' || c == 'G'; }

// Reads the symbols of one row from index i of the current line. Stores through store(symbol)
// (false when beyond NCHAR). Returns the outcome of one line.
enum class LineEnd { UsedUp, Semicolon, Failed, Rest };

template <class Store>
LineEnd ScanRow(NexusInput& in, std::string& line, std::string& upper, std::size_t i, long taxon,
                long& column, long comment_stop_a, long comment_stop_b, Store store) {
  while (i < upper.size()) {
    const char c = upper[i];
    char symbol = 0;
    if (IsBase(c)) {
      symbol = c;
    } else if (c == NexusMatchSymbol) {
      if (taxon == 1) return LineEnd::Failed;
      if (column > NexusDeclaredCharacters) return LineEnd::Failed;
      symbol = FileSequenceMatrix(column, 1);
    } else if (c == NexusGapSymbol) {
      symbol = '-';
    } else if (c == ' ' || c == '\t') {
      ++i;
      continue;
    } else if (c == NexusMissingSymbol) {
      symbol = '?';
    } else if (c == '[') {
      if (column == comment_stop_a || column == comment_stop_b) return LineEnd::Rest;
      line.erase(0, i);
      std::string scratch, dropped;
      SkipNexusCommentInFile(in, line, false, scratch, 2, dropped);
      upper = UCase(line);
      i = 0;
      continue;
    } else if (c == 'U') {
      symbol = 'T';
    } else if (c == ';') {
      return LineEnd::Semicolon;
    } else {
      NexusBadCharacter = std::string(1, c);
      return LineEnd::Failed;
    }
    if (!store(symbol)) return LineEnd::Failed;
    ++i;
  }
  return LineEnd::UsedUp;
}

bool ReadNexusSequentialTaxon(NexusInput& in, std::string& line, long t) {
  const long nchar = NexusDeclaredCharacters;
  const RowName rn = TakeRowName(line);
  SetSequenceName(t, rn.name);
  std::string upper = UCase(line);
  std::size_t i = rn.scan;
  long column = 1;
  auto store = [&](char s) {
    if (column > nchar) return false;
    FileSequenceMatrix(column, t) = s;
    ++column;
    return true;
  };
  while (true) {
    const LineEnd e = ScanRow(in, line, upper, i, t, column, nchar + 1, nchar + 1, store);
    if (e == LineEnd::Failed) return false;
    if (e == LineEnd::Semicolon) return column - 1 == nchar && t == NexusDeclaredTaxa;
    if (e == LineEnd::Rest || column > nchar) return column - 1 == nchar;
    // More symbols are needed: the sequence goes on on the next lines.
    do {
      if (!in.ReadLine(line)) return false;
    } while (line.empty());
    upper = UCase(line);
    i = 0;
  }
}

// 0 failed, 2 end of the matrix met, -1 row read.
int ReadNexusInterleavedLine(NexusInput& in, std::string& line, long t, long& start, long end) {
  const long nchar = NexusDeclaredCharacters;
  RowName rn = TakeRowName(line);
  if (!rn.ended) {
    rn.name.clear();
    rn.scan = 0;
  }
  if (start == 1) SetSequenceName(t, rn.name);
  std::string upper = UCase(line);
  long column = start;
  auto store = [&](char s) {
    if (column > nchar) return false;
    FileSequenceMatrix(column, t) = s;
    ++column;
    return true;
  };
  const LineEnd e = ScanRow(in, line, upper, rn.scan, t, column, nchar + 1, end != 0 ? end + 1 : -1, store);
  if (e == LineEnd::Failed) return 0;
  const bool first_block = start == 1;
  if (first_block) start = column - 1;
  if (e == LineEnd::Semicolon) {
    if (t == 1) return 2;
    if (t != NexusDeclaredTaxa) return 0;
  }
  return -1;
}

}  // namespace

bool ReadNexusMatrix(NexusInput& in, std::string& line, std::int16_t slot, const std::string& interleave) {
  const long ntax = NexusDeclaredTaxa;
  const long nchar = NexusDeclaredCharacters;
  g_gauge = 1;
  std::string comments;
  if (interleave != "S") {
    for (long t = 1; t <= ntax; ++t) {
      if (!ReadNexusSequentialTaxon(in, line, t)) throw NexusFailure{64, t};
      RaiseGauge(static_cast<double>(t) / static_cast<double>(ntax) * 100.0);
      if (t < ntax) {
        comments.clear();
        ReadNexusLine(in, line, comments);
      }
    }
    FileInterleaved(slot) = 0;
    FileBlockWidth(slot) = 60;
    return true;
  }

  long k = 0, b = 0, c = 0, t = 1;
  while (t <= ntax) {
    long start = k * b + 1;
    const long end = k * b + c;
    const int r = ReadNexusInterleavedLine(in, line, t, start, end);
    if (r == 0) throw NexusFailure{64, t};
    if (k == 0 && t == 1) {
      b = start;
      // A first row with no symbol gives no block width to read the matrix by.
      if (b == 0) throw NexusFailure{64, 1};
    }
    if (r == 2) break;
    if (end == nchar) {
      ++t;
      if (t <= ntax) {
        comments.clear();
        ReadNexusLine(in, line, comments);
      }
    } else {
      ++t;
      if (t > ntax) {
        t = 1;
        ++k;
        if ((k + 1) * b > nchar) c = nchar % b;
      }
      comments.clear();
      ReadNexusLine(in, line, comments);
    }
    if (t == 1) RaiseGauge(static_cast<double>(k) / static_cast<double>(nchar) * static_cast<double>(b) * 100.0);
  }
  FileBlockWidth(slot) = b;
  FileInterleaved(slot) = 1;

  // The first sequence with a cell that no row filled.
  long missing = 0;
  for (long site = 1; site <= NumSites && missing != 1; ++site) {
    const char* cells = FileSequenceMatrix.Site(site);
    const long upto = missing ? missing - 1 : NumSequences;
    for (long s = 1; s <= upto; ++s)
      if (cells[s] == kNul) {
        missing = s;
        break;
      }
  }
  if (missing) throw NexusFailure{65, missing};
  return true;
}

}  // namespace velmo
