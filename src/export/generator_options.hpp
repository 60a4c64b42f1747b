#pragma once
// The rules of the generators' options dialog that do not depend on its controls.
#include <cstdint>
#include <string>

namespace velmo {

// The caption for the generator code: "Remove Positions. Options" (26), "Filtered Positions Data
// File. Options" (1026), "Polymorphic Sites File. Options" (21), else the analysis title + ". Options".
[[nodiscard]] std::string GeneratorOptionsCaption(std::int16_t code);
// 10000 + the code modulo 1000: the two filter commands share their topic.
[[nodiscard]] int GeneratorHelpContext(std::int16_t code);

}  // namespace velmo
