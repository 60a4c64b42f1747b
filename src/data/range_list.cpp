/*
 * Walks the list once: j runs ahead from i while the next item is exactly one greater, and the run
 * is written before i resumes at j + 1. A repeated or falling item ends the run.
 */
#include "data/range_list.hpp"

#include "platform/error.hpp"
#include "platform/format.hpp"

namespace velmo {

std::string FormatRangeList(const Array1<std::int32_t>& items) {
  const long n = items.Upper();
  if (n < 1) RaiseError(kErrInvalidCall);
  std::string out;
  out.reserve(static_cast<std::size_t>(n) * 6);
  long i = 1;
  while (i <= n) {
    long j = i;
    while (j < n && static_cast<std::int64_t>(items[j + 1]) == static_cast<std::int64_t>(items[j]) + 1) ++j;
    if (!out.empty()) out.push_back(' ');
    out += CStr(static_cast<long long>(items[i]));
    if (j > i) {
      out.push_back('-');
      out += CStr(static_cast<long long>(items[j]));
    }
    i = j + 1;
  }
  return out;
}

}  // namespace velmo
