#pragma once
// The refusal box of the two tool windows: "Invalid Selection ", two line breaks and the reason,
// warning icon, title "Velmo"; then InputRejected is 1.
#include <cstdint>
#include <string>

#include "platform/keys.hpp"  // IsDigitsText, IsDecimalKeysText

namespace velmo {

void ShowToolRefusal(const std::string& reason);

// A count box's text as a 32-bit whole number; false (value unchanged) when it is not one.
[[nodiscard]] bool ReadWholeNumber(const std::string& text, std::int32_t& value);

}  // namespace velmo
