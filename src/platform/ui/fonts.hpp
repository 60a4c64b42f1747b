#pragma once
// The fonts the forms ask for, by the names they were drawn with, mapped to installed faces of
// close metrics: the sans-serif faces ("MS Sans Serif", "Sans Serif", "Arial", "Verdana", ...)
// to Liberation Sans, "Courier New" and the other fixed faces to Liberation Mono, the serif faces
// to Liberation Serif. A form that names no font gets Liberation Sans at 8.25 points, the size its
// controls were measured for.
#include <QFont>
#include <string>

namespace velmo::ui {

// The installed face that stands in for a form's font name (the name itself when none is mapped).
[[nodiscard]] QString InstalledFace(const std::string& name);
[[nodiscard]] QFont FormFont(const std::string& name, double points, bool bold = false);
// The application's default font and the face substitutions; called at start-up.
void InstallFormFonts();

}  // namespace velmo::ui
