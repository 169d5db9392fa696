/*
 * Makes a font family exist for a test by renaming a DejaVu Sans read into memory and registering
 * it with Qt's font database. The constructor patches both encodings of the name before it
 * registers the face, and the destructor removes the face by the id that Qt gave back. When
 * nothing was registered the id stays negative and the destructor does nothing.
 */
#include "support/face_scope.h"

#include "support/paths.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace testing_support {

namespace {

constexpr std::string_view SourceFamily = "DejaVu Sans";
// Where the test font configuration finds DejaVu.
constexpr const char* SourceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void ReplaceAll(std::string& bytes, const std::string& from, const std::string& to)
{
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
}

// The name table holds Macintosh records in single bytes and Windows records in UTF-16 big-endian.
std::string Utf16BigEndian(std::string_view ascii)
{
    std::string out;
    for (char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

} // namespace

InstalledFaceScope::InstalledFaceScope(std::string_view family)
{
    std::string bytes = ReadFile(SourceFile);
    // Tables in a font file are found by offset, so a name that is not 11 characters long would
    // shift the data behind it.
    if (bytes.empty() || family.size() != SourceFamily.size())
        return;
    ReplaceAll(bytes, std::string(SourceFamily), std::string(family));
    ReplaceAll(bytes, Utf16BigEndian(SourceFamily), Utf16BigEndian(family));
    id_ = QFontDatabase::addApplicationFontFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (id_ >= 0)
        installed_ = QFontDatabase::applicationFontFamilies(id_).contains(
            QString::fromLatin1(family.data(), static_cast<qsizetype>(family.size())));
}

InstalledFaceScope::~InstalledFaceScope()
{
    if (id_ >= 0)
        QFontDatabase::removeApplicationFont(id_);
}

} // namespace testing_support
