#pragma once
// Dates and times. The program's clock can be fixed (tests and scripted runs use it so that
// banners, log lines and file names are reproducible).
#include <string>
#include <string_view>

namespace velmo {

struct DateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const DateTime&) const = default;
};

[[nodiscard]] DateTime Now();
void FixClock(const DateTime& at);
void ReleaseClock();
// Seconds since midnight (with fractions when the clock runs).
[[nodiscard]] double Timer();
// Sleeps until the clock's whole second differs from that of `noted` (a Timer() value); returns
// at once when it already does, and under a fixed clock.
void WaitForNextSecond(double noted);

// Formats with the masks the program uses: "dd - mmmm - yyyy", "dd/mm/yy", "hh:mm", "hh:mm:ss",
// "mmdd", "hhmm", "mmm d, yyyy". Tokens: d, dd, mmm, mmmm, m, mm (a minute right after an hour
// token, or right before a seconds token), yy, yyyy, h, hh, n, nn, s, ss; other characters are copied.
[[nodiscard]] std::string FormatDateTime(const DateTime& t, std::string_view mask);
[[nodiscard]] std::string MonthName(int month);  // "January" ...

}  // namespace velmo
