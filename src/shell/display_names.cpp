/*
 * Renames equal names pair by pair, using an index from each name to the positions that hold it
 * instead of comparing all pairs. The index must follow every rename, or a later search would miss
 * a name or find an outdated one.
 */
#include "shell/display_names.hpp"

#include <set>
#include <unordered_map>

#include "platform/strings.hpp"

namespace velmo {

void MakeDisplayNamesDistinct(std::vector<std::string>& names) {
  const long n = static_cast<long>(names.size()) - 1;
  if (n < 2) return;
  // For every current name, the numbers above the one being processed that carry it now.
  std::unordered_map<std::string, std::set<long>> holders;
  holders.reserve(static_cast<std::size_t>(n) * 2);
  for (long k = 1; k <= n; ++k) holders[names[static_cast<std::size_t>(k)]].insert(k);
  auto rename = [&](long k) {
    std::string& name = names[static_cast<std::size_t>(k)];
    name = Trim(name) + "_@" + std::to_string(k);
  };
  for (long i = 1; i <= n - 1; ++i) {
    std::string& name_i = names[static_cast<std::size_t>(i)];
    {
      auto it = holders.find(name_i);
      // Position i leaves the index first, so a name cannot match itself.
      it->second.erase(i);
      if (it->second.empty()) holders.erase(it);
    }
    long pos = i;
    while (true) {
      auto it = holders.find(name_i);
      if (it == holders.end()) break;
      // The search goes on only above the last match, even though name i has changed, which keeps
      // the order of the pairs.
      auto next = it->second.upper_bound(pos);
      if (next == it->second.end()) break;
      const long j = *next;
      it->second.erase(next);
      if (it->second.empty()) holders.erase(it);
      rename(j);
      holders[names[static_cast<std::size_t>(j)]].insert(j);
      rename(i);
      pos = j;
    }
  }
}

}  // namespace velmo
