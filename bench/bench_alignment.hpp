#pragma once
// An empty open data file of n sequences named seq1, seq2, ... by `sites` sites, all included,
// on the start-up state: the benchmark then fills the cells of FileSequenceMatrix.
#include <cstdint>
#include <string>

#include "data/data_model.hpp"
#include "data/startup_tables.hpp"
#include "platform/state.hpp"

namespace velmo::bench {

inline void SizeAlignment(long n, long sites) {
  ResetProgramState();
  InitGeneticCodeNames();
  InitChromosomeTypeNames();
  FileNumSequences = static_cast<std::int16_t>(n);
  NumSequences = static_cast<std::int32_t>(n);
  NumSites = static_cast<std::int32_t>(sites);
  FileSequenceMatrix.ReDim(sites, n);
  FileSequenceNames.ReDim(n);
  SequenceNames.ReDim(n);
  SequenceIncluded.ReDim(n);
  for (long q = 1; q <= n; ++q) {
    FileSequenceNames(q) = "seq" + std::to_string(q);
    SequenceNames(q) = FileSequenceNames(q);
    SequenceIncluded(q) = true;
  }
}

}  // namespace velmo::bench
