#pragma once
// Measures shared by the benchmarks that report their targets as ratios: processor time of this
// process (the machine is shared: the ratios compare work, not waits; page faults count, being
// system time), processor time of finished child processes, and the resident memory of this
// process with a resettable peak.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace velmo::bench {

// The median of a list of times (the upper one of an even count).
inline double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// User and system time of the children that have ended and been waited for.
inline double ChildCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  auto sec = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6; };
  return sec(u.ru_utime) + sec(u.ru_stime);
}

// A "Vm...:" line of /proc/self/status in bytes (0 when absent).
inline double StatusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string k = key;
  while (std::getline(status, line))
    if (line.rfind(k, 0) == 0) return std::atof(line.c_str() + k.size()) * 1024.0;
  return 0;
}

inline double ResidentBytes() { return StatusBytes("VmRSS:"); }
inline double PeakResidentBytes() { return StatusBytes("VmHWM:"); }

// Gives freed heap memory back to the system, then makes the peak start again from the present
// resident size; false when the system refuses.
inline bool ResetPeakResident() {
  malloc_trim(0);
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  const bool ok = std::fputs("5", f) >= 0;
  return std::fclose(f) == 0 && ok;
}

}  // namespace velmo::bench
