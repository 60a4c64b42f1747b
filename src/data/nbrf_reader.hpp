#pragma once
// The NBRF/PIR reader: entries of a header line (">", a type code in columns 2 to 4, the name from
// column 5 to the end of the line), one description line (ignored) and sequence lines up to "*" or
// the next header. Fills FileSequenceMatrix, SequenceNames, NumSites and NumSequences, with slot 1
// read as sequential (FileInterleaved 0, FileBlockWidth 60). A refused file shows its box and
// leaves ReadErrorFlag 1.
#include <string>

namespace velmo {

void ReadNbrfFile(const std::string& path);

}  // namespace velmo
