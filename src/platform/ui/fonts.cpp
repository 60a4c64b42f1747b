/*
 * Maps the font names that forms ask for to installed Liberation faces. One table serves two ways:
 * InstalledFace resolves a name directly for FormFont, and InstallFormFonts registers the same
 * pairs with Qt for fonts made elsewhere.
 */
#include "platform/ui/fonts.hpp"

#include <QApplication>
#include <algorithm>
#include <cctype>

namespace velmo::ui {
namespace {

struct FaceMap {
  const char* asked;
  const char* installed;
};
// The asked names must be in lower case, since InstalledFace lowers only the name it looks up.
// Whole names are compared: "Arial" finds "arial", while "Arial Narrow" finds nothing and is
// returned unchanged.
constexpr FaceMap kFaces[] = {
    {"ms sans serif", "Liberation Sans"},  {"microsoft sans serif", "Liberation Sans"},
    {"sans serif", "Liberation Sans"},     {"sans-serif", "Liberation Sans"},
    {"arial", "Liberation Sans"},          {"helvetica", "Liberation Sans"},
    {"verdana", "Liberation Sans"},        {"tahoma", "Liberation Sans"},
    {"courier new", "Liberation Mono"},    {"courier", "Liberation Mono"},
    {"monospace", "Liberation Mono"},      {"fixedsys", "Liberation Mono"},
    {"lucida console", "Liberation Mono"}, {"ms serif", "Liberation Serif"},
    {"serif", "Liberation Serif"},         {"times new roman", "Liberation Serif"},
};
constexpr const char* kDefaultFace = "Liberation Sans";
constexpr double kDefaultPoints = 8.25;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

QString InstalledFace(const std::string& name) {
  const std::string key = Lower(name);
  for (const FaceMap& f : kFaces)
    if (key == f.asked) return QString::fromLatin1(f.installed);
  return QString::fromStdString(name);
}

QFont FormFont(const std::string& name, double points, bool bold) {
  QFont f(InstalledFace(name));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

void InstallFormFonts() {
  for (const FaceMap& f : kFaces) QFont::insertSubstitution(QString::fromLatin1(f.asked), QString::fromLatin1(f.installed));
  // The default font is set only when an application object exists; the substitutions above are
  // registered either way.
  if (qApp) {
    QFont f(QString::fromLatin1(kDefaultFace));
    f.setPointSizeF(kDefaultPoints);
    QApplication::setFont(f);
  }
}

}  // namespace velmo::ui
