#pragma once
// The runtime error number a call raises, or 0 when it raises none.
#include "platform/error.hpp"

namespace velmo::test {

template <class F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace velmo::test
