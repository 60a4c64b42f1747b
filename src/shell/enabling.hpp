#pragma once
// Which menu items and toolbar pictures are on: a data file open or not, output shown or not,
// plot data or not. The toolbar buttons are never disabled; a click runs the mirrored menu
// command only when that item is enabled.
#include <cstdint>
#include <functional>

namespace velmo {

// 11 after a data file was opened, 12 after it was closed.
void ActivarMenu(std::int16_t mode);
// 10 disables the export submenu and its five formats; any other value enables them.
void SetExportMenuEnabled(std::int16_t state);
// 11, 12, 52, 53, 56, 57, 58 (see the table in the .cpp); 53 also appends the output just
// published to the session output log while it is open.
void SetToolbarState(std::int16_t state);

// 1 from a click on the toolbar's Print button until the print command has read it.
extern std::int16_t PrintFromToolbar;

}  // namespace velmo
