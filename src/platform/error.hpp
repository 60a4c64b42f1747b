#pragma once
// Run-time errors by number. Procedures raise a RuntimeError where the program's runtime would
// raise its numbered error; each procedure's own error handler is then a plain catch that reads
// `number` to choose its message.
#include <stdexcept>
#include <string>

namespace velmo {

enum ErrorNumber : int {
  kErrInvalidCall = 5,
  kErrOverflow = 6,
  kErrOutOfMemory = 7,
  kErrSubscript = 9,
  kErrDivisionByZero = 11,
  kErrTypeMismatch = 13,
  kErrBadFileName = 52,
  kErrFileNotFound = 53,
  kErrFileAlreadyOpen = 55,
  kErrPermissionDenied = 70,
  kErrPathAccess = 75,
  kErrReaderRaised = 8888,
  kErrGridRows = 30009,  // the grid control refuses a row beyond what it can hold
};

// The standard description of an error number ("Overflow", "Subscript out of range", ...).
[[nodiscard]] std::string ErrorDescription(int number);

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int number);
  RuntimeError(int number, const std::string& description);
  [[nodiscard]] int number() const noexcept { return number_; }

 private:
  int number_;
};

[[noreturn]] void RaiseError(int number);
[[noreturn]] void RaiseError(int number, const std::string& description);

// The number of the error in flight inside a catch block: RuntimeError gives its number,
// std::bad_alloc gives 7 (out of memory), anything else 5.
[[nodiscard]] int ErrorNumberOf(const std::exception& e) noexcept;

}  // namespace velmo
