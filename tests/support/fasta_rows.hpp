#pragma once
// Test helper: the sequences of a plain FASTA file as rows of text (names dropped, line breaks
// LF or CR LF), for fixtures read without the program's reader.
#include <string>
#include <vector>

namespace velmo::test {

[[nodiscard]] std::vector<std::string> ReadFastaRows(const std::string& path);

}  // namespace velmo::test
