#pragma once
// The CODONUSAGE block of the NEXUS files the program writes: the codon-preference tables that
// came from a file, then the current table, in the grammar of the table files, so that the NEXUS
// reader gets every written table back.
#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

class CodPrefUnPref;
class SafeFileWriter;

// 1 "U", 2 "C", 3 "A", 4 "G"; "" for any other number.
[[nodiscard]] std::string BaseIndexToRnaLetter(int i);
// One section of a table: the codons in `state`, in index order, after `label`; three codons on
// the first line (eight blanks and the label), four on each further line (ten blanks), the
// terminator straight after the last codon. A state no codon has writes the label line alone.
void WriteCodonListLine(SafeFileWriter& file, std::int16_t state, std::string_view label, const CodPrefUnPref& table,
                        std::string_view lineEnd, std::string_view terminator);
// The whole block: "BEGIN CODONUSAGE;", the tables of the collection read from a file other than
// the current one, the current table unless it is the collection's "None", "END;", an empty line.
void WriteNexusCodonUsageBlock(SafeFileWriter& file, std::string_view lineEnd);

}  // namespace velmo
