/*
 * Runs event handlers at a counted depth and passes trace lines to an optional sink. Dispatch can
 * nest, since a handler may show a modal form whose own events come through here; unloaded forms
 * are therefore freed only by the outermost call.
 */
#include "platform/ui/events.hpp"

#include <exception>

#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/ui/form.hpp"

namespace velmo::ui {
namespace {
int g_depth = 0;
std::function<void(const std::string&)> g_sink;
}  // namespace

int HandlerDepth() { return g_depth; }

void Dispatch(const std::function<void()>& handler) {
  if (!handler) return;
  ++g_depth;
  try {
    handler();
  } catch (const RuntimeError& e) {
    // The depth still counts this handler while the message is up, so forms it unloaded stay alive
    // meanwhile.
    MsgBox("Run-time error '" + std::to_string(e.number()) + "':\r\n\r\n" + e.what(), MsgButtons::OK,
           MsgIcon::Critical);
  } catch (const std::exception& e) {
    MsgBox(std::string("Unexpected error: ") + e.what(), MsgButtons::OK, MsgIcon::Critical);
  }
  --g_depth;
  // A modal form hidden or unloaded by the handler ends its modal show now.
  for (Form* f : ModalForms()) f->EndModalIfHidden();
  if (g_depth == 0) CollectUnloadedForms();
}

void SetTraceSink(std::function<void(const std::string&)> sink) { g_sink = std::move(sink); }
void Trace(const std::string& line) {
  if (g_sink) g_sink(line);
}

}  // namespace velmo::ui
