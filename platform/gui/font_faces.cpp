// The face table and the machine's font list.
#include "platform/core/codepage.h"
#include "platform/core/strings.h"
#include "platform/gui/font.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace plat {
namespace {

struct FaceMapping
{
    const char* windowsName;
    const char* face;
};

// Windows faces and the faces the set-up installs: metric-compatible ones where they exist, otherwise the nearest
// design (Verdana and Tahoma are wide humanist sans faces like DejaVu Sans; Georgia is a serif for the screen).
constexpr FaceMapping faceTable[] = {
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Georgia", "DejaVu Serif"},
};

} // namespace

std::string MapFaceName(std::string_view windowsName)
{
    for (const auto& m : faceTable)
        if (SameText(windowsName, m.windowsName))
            return m.face;
    return std::string(windowsName);
}

std::vector<std::string> InstalledFontNames()
{
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families())
        names.push_back(GetCodePage(AnsiCodePage).FromUtf8(family.toStdString()));
    for (const auto& m : faceTable)
        names.push_back(m.windowsName);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) { return SameText(a, b); }),
                names.end());
    return names;
}

bool IsFontInstalled(std::string_view faceName)
{
    if (faceName.empty())
        return false;
    for (const auto& m : faceTable)
        if (SameText(faceName, m.windowsName))
            return true;
    const QString name = QString::fromStdString(GetCodePage(AnsiCodePage).ToUtf8(faceName));
    for (const QString& family : QFontDatabase::families())
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace plat
