#pragma once
// The frame every derived NEXUS file shares (the files made from the analysed set 1: kept
// positions, polymorphic sites, haplotypes, protein translation, reverse complement, joined data
// files): the head with its comment block, the TAXA and CHARACTERS (or DATA) header, the CODONS
// block, the SETS block and the program's block, around the matrix block
// (data/nexus_matrix_writer.hpp). Each kind passes its own comments; the bytes follow the file
// slot's settings and line end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmo {

class SafeFileWriter;

// "#NEXUS" and the comment block in one line: the generated-by line, `comments` each on its
// line (already bracketed), and one empty line (two with extra_empty_line).
void WriteDerivedNexusHead(SafeFileWriter& file, const std::string& lineEnd, const std::vector<std::string>& comments,
                           bool extra_empty_line = false);
// Layout 1: "BEGIN DATA;" with NTAX and NCHAR; otherwise (and always with `taxa_block`) the TAXA
// block with the names (1..ntax) and "BEGIN CHARACTERS;" with NCHAR. The matrix block closes either.
void WriteDerivedNexusTaxaHeader(SafeFileWriter& file, std::int16_t slot, const std::vector<std::string>& names,
                                 std::int32_t ntax, std::int32_t nchar, const std::string& lineEnd,
                                 bool taxa_block = false);
// "BEGIN CODONS; ", the position lines, the CODESET line of the slot's code, "END;", an empty line.
void WriteDerivedNexusCodons(SafeFileWriter& file, std::int16_t slot, const std::string& lineEnd,
                             const std::vector<std::string>& positionLines = {});
// The SETS block when either text is given: the TaxSet text (an empty one gives an empty line),
// the CharSet text unless empty, "END;" and an empty line.
void WriteDerivedNexusSets(SafeFileWriter& file, const std::string& lineEnd, const std::optional<std::string>& taxsets,
                           const std::optional<std::string>& charsets);
// The program's own block; its "END;" ends the file.
void WriteDerivedNexusProgramBlock(SafeFileWriter& file, std::int16_t slot, const std::string& lineEnd);

}  // namespace velmo
