#pragma once
// The NEXUS file of the positions filter: the kept positions of the analysed set 1, with head
// comments on how the file was made, the codon settings that fit the filtered data, the
// codon-preference tables, the sets renumbered for the file and the program's own block.
#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

class SafeFileWriter;

// Asks for the sequence count when set 1 is not the whole file, then for the path, and writes the
// file through a replace-write: a failure leaves an existing file as it was.
void SaveFilteredPositionsNexus();
// Writes the whole file (per-file settings of `slot`, the open file's slot 1).
void WriteFilteredNexusFile(SafeFileWriter& file, std::int16_t slot);
// The FORMAT command, the MATRIX of the kept positions of rows 1 to ntax of set 1 under `names`,
// and the end of the block.
void WriteNexusMatrixBlock(SafeFileWriter& file, std::int16_t slot, std::int32_t ntax, std::int32_t nchar,
                           const std::vector<std::string>& names, const std::string& lineEnd);

}  // namespace velmo
