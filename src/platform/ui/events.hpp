#pragma once
// Every event the windows deliver (a click, a key, a menu command, a close) runs through
// Dispatch. It counts how deep handlers are nested, turns an error that escapes a handler into a
// message instead of a crash, and, once a handler has ended, ends the modal show of every form
// that is no longer visible: a modal form hidden inside a handler returns control to the code
// that showed it when that handler ends, not at the moment of hiding.
#include <functional>
#include <string>

namespace velmo::ui {

void Dispatch(const std::function<void()>& handler);
[[nodiscard]] int HandlerDepth();

// A sink for what happens in the windows ("load Form9", "show Form9 modal", "message ..."):
// the script driver writes these lines to its log. Empty by default.
void SetTraceSink(std::function<void(const std::string&)> sink);
void Trace(const std::string& line);

}  // namespace velmo::ui
