#pragma once
// Test fixture: an open data file of n sequences as the header and the set counters see it.
#include <cstdint>
#include <string>
#include <vector>

namespace velmo::test {

// FileNumSequences n, every sequence included except those listed, and the Window-menu caption.
void OpenFileOf(int n, const std::vector<int>& excluded = {}, const std::string& caption = "/data/test.fas");
// Appends a sequence set with the given members (file numbers) and active flag.
void AddSet(const std::string& name, const std::vector<int>& members, int active = 1);

}  // namespace velmo::test
