#pragma once
// File > Save Current Output: the current output (for the VOV Aveziz output its data block
// first) written to a file the user names, replacing it only once the file is complete.
namespace velmo {
void SaveCurrentOutput();
}  // namespace velmo
