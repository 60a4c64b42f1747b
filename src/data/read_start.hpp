#pragma once
// The start of every read of a data file: nothing of the previous file may carry over into the
// next one, whether the read succeeds, fails, or the file holds no matrix.

namespace velmo {

// Puts slot 1 back to its start-up layout (FileInterleaved 1, FileBlockWidth 60) and to the
// default symbols and settings (gap "-", match ".", missing "?", match symbol used, DNA, NEXUS
// layout 0, diploid, autosome, no kept NEXUS block: the three indexes -1 and no block text), and
// empties the alignment, its names and counts. FileGeneticCode and FileCodingRegionsDefined (the
// open road sets them) and FileLineEnding (a NEXUS file keeps the one it had) are left alone.
void ResetFileForRead();

}  // namespace velmo
