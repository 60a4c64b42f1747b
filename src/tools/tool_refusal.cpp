/*
 * Shows a refusal and records it in the shared InputRejected flag, and turns a failed conversion
 * of typed text into false.
 */
#include "tools/tool_refusal.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"

namespace velmo {

void ShowToolRefusal(const std::string& reason) {
  MsgBox("Invalid Selection " + NewLine + NewLine + reason, MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  // Set after the box call, for the caller to test and clear.
  InputRejected = 1;
}

bool ReadWholeNumber(const std::string& text, std::int32_t& value) {
  try {
    value = CLngWholeText(text);
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

}  // namespace velmo
