#pragma once
// Desktop services: the clipboard, saving a picture as a .bmp file, opening a web address in
// the desktop's browser, and the system-information window (operating system, Qt version,
// processor, memory).
#include <QImage>
#include <string>

namespace velmo::ui {

void CopyImageToClipboard(const QImage& image);
[[nodiscard]] QImage ClipboardImage();
// False when the file could not be written.
[[nodiscard]] bool SaveBmp(const QImage& image, const std::string& path);

// Opens the address in the desktop's browser (under the offscreen platform only the log sees it).
bool OpenUrl(const std::string& url);

// The system information as lines "Operating system: ...", "Qt version: ...", ...
[[nodiscard]] std::string SystemInformationText();
// Shows the system-information window (form "SysInfo").
void ShowSystemInformation();

}  // namespace velmo::ui
