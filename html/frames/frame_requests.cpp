/*
 * Sorts names by their extension and splits a URL at its hash.
 */
#include "html/frames/frame_requests.h"

#include "platform/core/files.h"
#include "platform/core/strings.h"

namespace html {

bool IsImageFileName(std::string_view name)
{
    // Five characters just hold ".jpeg"; a longer extension is judged by its first five.
    const std::string ext = plat::LowerCase(plat::Copy(plat::ExtractFileExt(name), 1, 5));
    return ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".png";
}

bool IsTextFileName(std::string_view name)
{
    return plat::LowerCase(plat::Copy(plat::ExtractFileExt(name), 1, 5)) == ".txt";
}

void SplitAtHash(const std::string& url, std::string& name, std::string& dest)
{
    const size_t hash = url.find('#');
    if (hash == std::string::npos) {
        name = url;
        dest.clear();
    } else {
        // Filled before name, so url is still whole if the caller passes the same string for both.
        dest = url.substr(hash);
        name = url.substr(0, hash);
    }
}

} // namespace html
