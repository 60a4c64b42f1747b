#include "shell/data_file_format.hpp"

#include "data/reader_services.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"

namespace velmo {

namespace {
// The longest prefix a test reads after the leading blanks (the PHYLIP look-up reads six columns).
constexpr std::size_t kProbeLength = 8;
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool PhylipHeaderTest(std::string_view line) {
  std::size_t p = 0;
  while (p < line.size() && line[p] == ' ') ++p;
  bool verdict = false;
  for (std::size_t k = 0; k < 6; ++k) {
    if (p + k >= line.size()) return false;  // the line ends inside the look-up
    const char c = line[p + k];
    if (c == ' ') return verdict;
    if (!IsDigit(c)) return false;
    verdict = k < 5;
  }
  return verdict;
}

FirstLineFormat ChooseFormat(std::string_view line) {
  if (UCase(Left(line, 4)) == ">DL;") return FirstLineFormat::Nbrf;
  if (Left(line, 1) == ">") return FirstLineFormat::Fasta;
  if (Left(line, 2) == "#M" || Left(line, 2) == "#m") return FirstLineFormat::Mega;
  if (UCase(Left(line, 6)) == "#NEXUS") return FirstLineFormat::Nexus;
  if (PhylipHeaderTest(line)) return FirstLineFormat::Phylip;
  return FirstLineFormat::Refused;
}

std::string ReadFormatProbe(TextReader& in) {
  std::string probe;
  std::size_t lead = 0;
  bool leading = true;
  while (true) {
    const std::string c = in.ReadBytes(1);
    if (c.empty()) break;
    if (c[0] == kCr || c[0] == kLf) {
      if (LineHasContent(probe)) break;
      // A line without content does not decide the format: the next line is probed.
      probe.clear();
      lead = 0;
      leading = true;
      continue;
    }
    probe += c;
    if (leading && c[0] == ' ')
      ++lead;
    else
      leading = false;
    if (!leading && probe.size() >= lead + kProbeLength) break;
  }
  return probe;
}

}  // namespace velmo
