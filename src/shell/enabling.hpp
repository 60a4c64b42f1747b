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
// The toolbar pictures (normal or greyed) and the output items for a state; other values change
// nothing.
//   11 a data file was opened: Close, Display Data, Data Information, Include/Exclude Sequences
//      and Define Sequence Sets normal, Open greyed; 12 a data file was closed: the reverse.
//   52 no output: Save, Print and Show Graph greyed, Save Current Output, Print and Graphs off.
//   53 output published: Save and Print normal and on; the output is appended to the session
//      output log while it is open.
//   56 Save greyed and off.
//   57 plot data: Show Graph normal, Graphs on; 58 no plot data: greyed and off.
void SetToolbarState(std::int16_t state);

// 1 from a click on the toolbar's Print button until the print command has read it.
extern std::int16_t PrintFromToolbar;

}  // namespace velmo
