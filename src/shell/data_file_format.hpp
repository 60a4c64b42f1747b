#pragma once
// Which reader a data file goes to, decided by its first line with content.
#include <string>
#include <string_view>

namespace velmo {

class TextReader;

enum class FirstLineFormat { Nbrf, Fasta, Mega, Nexus, Phylip, Refused };

// True when the line, after its leading blanks, starts with one to five digits followed by a blank.
[[nodiscard]] bool PhylipHeaderTest(std::string_view line);
// The format chosen from the first line, tested in this order: ">DL;" (any case), ">", "#M" or
// "#m", "#NEXUS" (any case), the PHYLIP header; anything else is refused.
[[nodiscard]] FirstLineFormat ChooseFormat(std::string_view first_line);

// Reads from the start of the file only as much of the first line with content as the format
// tests need: the lines of blanks and tabs before it are passed over, and of that line it reads up
// to its line break (CR or LF), never more than the leading blanks plus a few characters.
[[nodiscard]] std::string ReadFormatProbe(TextReader& in);

}  // namespace velmo
