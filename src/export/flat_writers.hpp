#pragma once
// The FASTA, NBRF/PIR, MEGA and PHYLIP files of the included sequences: the cells as stored
// ("?" as "N" except in MEGA), every line ended with CR LF whatever the file's setting, labels
// made unique within the file.
#include <string>
#include <vector>

namespace velmo {

class SafeFileWriter;

void WriteFastaFile(SafeFileWriter& out);
void WriteNbrfFile(SafeFileWriter& out);
void WriteMegaFile(SafeFileWriter& out);
void WritePhylipFile(SafeFileWriter& out);

// The labels of the included sequences for FASTA, NBRF/PIR and PHYLIP (blanks and tabs as "_",
// an empty name "Seq_XXX";
// PHYLIP: the first 10 characters, unpadded) and MEGA, each made unique in its file.
[[nodiscard]] std::vector<std::string> FastaLabels();
[[nodiscard]] std::vector<std::string> PhylipLabels();
[[nodiscard]] std::vector<std::string> MegaLabels();

}  // namespace velmo
