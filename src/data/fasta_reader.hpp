#pragma once
// The FASTA reader: records of a header line (">" and the name up to the first blank or tab) and
// sequence lines, into FileSequenceMatrix, SequenceNames, NumSites and NumSequences, with slot 1
// read as sequential (FileInterleaved 0, FileBlockWidth 60). A refused file shows its box and
// leaves ReadErrorFlag 1.
#include <string>

namespace velmo {

void ReadFastaFile(const std::string& path);

}  // namespace velmo
