/*
 * Puts the per-file settings in slot 1 back to their defaults, then erases the shared matrices and
 * name lists and zeroes their counts in the same call, so that no count outlives the rows it
 * described.
 */
#include "data/read_start.hpp"

#include "data/data_model.hpp"

namespace velmo {

void ResetFileForRead() {
  constexpr long slot = 1;
  FileInterleaved(slot) = 1;
  FileBlockWidth(slot) = 60;
  FileGapChar(slot) = "-";
  FileMatchChar(slot) = ".";
  FileMissingChar(slot) = "?";
  FileUseMatchChar(slot) = 1;
  FileIsRna(slot) = 0;
  FileNexusLayout(slot) = 0;
  FileHaploid(slot) = 0;
  FileChromosomalLocation(slot) = 0;
  NexusLastBlockIndex(slot) = -1;
  NexusDataBlockIndex(slot) = -1;
  NexusTaxaBlockIndex(slot) = -1;
  NexusBlockText(slot).Erase();

  FileSequenceMatrix.Erase();
  SequenceMatrix.Erase();
  SequenceNames.Erase();
  FileSequenceNames.Erase();
  SequenceIncluded.Erase();
  NumSites = 0;
  NumSequences = 0;
  FileNumSequences = 0;
}

}  // namespace velmo
