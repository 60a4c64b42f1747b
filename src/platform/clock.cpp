/*
 * Gives the date and the seconds of the day, and writes a date as text through a mask. Now, Timer
 * and WaitForNextSecond each look first at one shared fixed moment and turn to the system's local
 * time only when it is empty, so a fixed clock shows them the same frozen time. FormatDateTime
 * reads no clock; it works on the date it is handed.
 */
#include "platform/clock.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

namespace velmo {
namespace {
std::optional<DateTime> g_fixed;

std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}
}  // namespace

DateTime Now() {
  if (g_fixed) return *g_fixed;
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The C library counts years from 1900 and months from 0, hence the two shifts.
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void FixClock(const DateTime& at) { g_fixed = at; }
void ReleaseClock() { g_fixed.reset(); }

void WaitForNextSecond(double noted) {
  // A fixed Timer never leaves its second, so the loop below would not end.
  if (g_fixed) return;
  const double second = std::floor(noted);
  // Tests for a different second, not a later one, so the fall to 0 at midnight also ends the
  // wait. The clock is read again after each sleep, because a sleep may end while the second still
  // lasts.
  for (double now = Timer(); std::floor(now) == second; now = Timer()) {
    std::this_thread::sleep_for(std::chrono::duration<double>(second + 1 - now));
  }
}

double Timer() {
  if (g_fixed) return g_fixed->hour * 3600.0 + g_fixed->minute * 60.0 + g_fixed->second;
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Holds the whole seconds since the epoch too; the return keeps only what follows the point and
  // adds it to the local time of day.
  const double frac = duration<double>(now.time_since_epoch()).count();
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + (frac - static_cast<double>(static_cast<long long>(frac)));
}

std::string MonthName(int month) {
  static const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? names[month - 1] : "";
}

// Works in three passes: cut the mask into runs of one letter, decide which "m" runs are minutes,
// then write each run.
std::string FormatDateTime(const DateTime& t, std::string_view mask) {
  struct Tok {
    char kind;  // d m y h n s, or 0 for a literal
    std::size_t len;
    std::string lit;
  };
  std::vector<Tok> toks;
  for (std::size_t i = 0; i < mask.size();) {
    const char c = mask[i];
    if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') {
      std::size_t j = i;
      while (j < mask.size() && mask[j] == c) ++j;
      toks.push_back({c, j - i, {}});
      i = j;
    } else {
      toks.push_back({0, 1, std::string(1, c)});
      ++i;
    }
  }
  // "m" is a minute right after an hour token or right before a seconds token.
  for (std::size_t k = 0; k < toks.size(); ++k) {
    if (toks[k].kind != 'm' || toks[k].len > 2) continue;
    int prev = -1, next = -1;
    // Literals are skipped on both sides. In "hh:mm" the nearest token before "mm" is "hh", so it
    // is a minute; in "dd/mm/yy" the neighbours are "dd" and "yy", so it stays a month.
    for (int p = static_cast<int>(k) - 1; p >= 0; --p)
      if (toks[static_cast<std::size_t>(p)].kind) { prev = p; break; }
    for (std::size_t q = k + 1; q < toks.size(); ++q)
      if (toks[q].kind) { next = static_cast<int>(q); break; }
    if ((prev >= 0 && toks[static_cast<std::size_t>(prev)].kind == 'h') ||
        (next >= 0 && toks[static_cast<std::size_t>(next)].kind == 's'))
      toks[k].kind = 'n';
  }
  std::string out;
  for (const Tok& k : toks) {
    switch (k.kind) {
      case 0: out += k.lit; break;
      case 'd': out += k.len >= 2 ? Two(t.day) : std::to_string(t.day); break;
      case 'm':
        if (k.len >= 4) out += MonthName(t.month);
        else if (k.len == 3) out += MonthName(t.month).substr(0, 3);
        else out += k.len == 2 ? Two(t.month) : std::to_string(t.month);
        break;
      case 'y': out += k.len >= 4 ? std::to_string(t.year) : Two(t.year % 100); break;
      case 'h': out += k.len >= 2 ? Two(t.hour) : std::to_string(t.hour); break;
      case 'n': out += k.len >= 2 ? Two(t.minute) : std::to_string(t.minute); break;
      case 's': out += k.len >= 2 ? Two(t.second) : std::to_string(t.second); break;
      default: break;
    }
  }
  return out;
}

}  // namespace velmo
