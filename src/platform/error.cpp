/*
 * Carries error numbers through C++ exceptions. RaiseError throws a RuntimeError holding the
 * number and a text, taken from ErrorDescription unless the caller supplies one; a handler gets
 * the number back with ErrorNumberOf.
 */
#include "platform/error.hpp"

#include <new>

namespace velmo {

std::string ErrorDescription(int number) {
  switch (number) {
    case kErrInvalidCall: return "Invalid procedure call or argument";
    case kErrOverflow: return "Overflow";
    case kErrOutOfMemory: return "Out of memory";
    case kErrSubscript: return "Subscript out of range";
    case kErrDivisionByZero: return "Division by zero";
    case kErrTypeMismatch: return "Type mismatch";
    case kErrBadFileName: return "Bad file name or number";
    case kErrFileNotFound: return "File not found";
    case kErrFileAlreadyOpen: return "File already open";
    case kErrPermissionDenied: return "Permission denied";
    case kErrPathAccess: return "Path/File access error";
    case kErrReaderRaised: return "Distance matrix file";
    // Numbers without a case end here, kErrGridRows among them; the RaiseError that takes a
    // description gives them a text of their own.
    default: return "Application-defined or object-defined error";
  }
}

RuntimeError::RuntimeError(int number) : std::runtime_error(ErrorDescription(number)), number_(number) {}
RuntimeError::RuntimeError(int number, const std::string& description)
    : std::runtime_error(description), number_(number) {}

void RaiseError(int number) { throw RuntimeError(number); }
void RaiseError(int number, const std::string& description) { throw RuntimeError(number, description); }

int ErrorNumberOf(const std::exception& e) noexcept {
  // The pointer form of dynamic_cast yields null on a mismatch instead of throwing, which lets the
  // tests run in turn inside a noexcept function.
  if (auto* r = dynamic_cast<const RuntimeError*>(&e)) return r->number();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return kErrOutOfMemory;
  return kErrInvalidCall;
}

}  // namespace velmo
