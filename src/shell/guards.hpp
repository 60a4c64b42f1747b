#pragma once
// The checks a menu command makes before it opens its dialog. The two count guards refuse with a
// message and InputRejected = 1; the four definition guards offer to define what is missing and
// return 1 when it is still missing afterwards, 0 when the command may go on.
#include <cstdint>

namespace velmo {

void CheckMoreThanOneSequence();
void CheckAtLeastFourSequences();
[[nodiscard]] std::int16_t MensajeNoPobsDefined();
[[nodiscard]] std::int16_t MensajeNoPobsDefined2();
[[nodiscard]] std::int16_t MensajeNoCodingRegionDefined();
[[nodiscard]] std::int16_t MensajeNoPrefUnPrefTablaDefined();

}  // namespace velmo
