#pragma once
// The refusal box of the two tool windows: "Invalid Selection ", two line breaks and the reason,
// warning icon, title "Velmo"; then InputRejected is 1.
#include <cstdint>
#include <string>

namespace velmo {

void ShowToolRefusal(const std::string& reason);

// A box text that its key filter could have typed: digits only (an empty text too).
[[nodiscard]] bool IsDigitsText(const std::string& text);
// A decimal box text its key filter could have typed: digits, "." and "," only.
[[nodiscard]] bool IsDecimalKeysText(const std::string& text);
// A count box's text as a 32-bit whole number; false (value unchanged) when it is not one.
[[nodiscard]] bool ReadWholeNumber(const std::string& text, std::int32_t& value);

}  // namespace velmo
