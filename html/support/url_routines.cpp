#include "html/support/url_routines.h"

#include "html/support/text_routines.h"
#include "platform/core/strings.h"

#include <climits>

namespace html {

namespace {

// Folds "/../" and then "/./"; root is the 1-based position of the "/" that starts the path.
void FoldDotSegments(std::string& s, int root)
{
    while (int p = plat::Pos("/../", s)) {
        if (p > root) {
            // The segment before: it starts just after the previous "/".
            int j = p - 1;
            while (j >= 1 && s[j - 1] != '/')
                --j;
            if (j < 1)
                break;
            const int i = j + 1;
            plat::Delete(s, i, p - i + 4);
        } else {
            plat::Delete(s, p + 1, 3);
        }
    }
    while (int p = plat::Pos("/./", s))
        plat::Delete(s, p + 1, 2);
}

// The position of the "/" that starts the path, after "://" when there is one; 0 when the URL has no path.
int RootOf(std::string_view url)
{
    if (int p = plat::Pos("://", url); p > 0) {
        const int slash = plat::Pos("/", url.substr(p + 2));
        return slash > 0 ? p + 2 + slash : 0;
    }
    return plat::Pos("/", url);
}

} // namespace

std::string UrlDirectory(std::string_view url)
{
    // Without blanks around it and without its query.
    std::string s = TrimBlanks(url);
    if (int q = plat::Pos("?", s); q > 0)
        s.resize(q - 1);
    // The last "/" ends the folder; the "/" of "//" does not count.
    const int p = plat::Pos("//", s);
    size_t last = std::string::npos;
    const size_t from = static_cast<size_t>(p + 1);
    for (size_t k = s.size(); k > from; --k)
        if (s[k - 1] == '/') {
            last = k;
            break;
        }
    // A URL without a "/" after its host is a folder itself.
    if (last != std::string::npos)
        return s.substr(0, last);
    return s + "/";
}

std::string JoinUrl(std::string_view baseUrl, std::string_view relUrl)
{
    // A base with no path at all, "http://host", gets its root "/" here, so an absolute path or a ".." joins
    // behind the host and never replaces it.
    std::string base(baseUrl);
    int root = RootOf(base);
    if (root == 0) {
        base += '/';
        root = static_cast<int>(base.size());
    } else if (base.back() != '/') {
        base += '/';
    }
    const std::string rel = TrimBlanks(relUrl);
    // A network path, an absolute path or a relative one.
    std::string result;
    if (rel.rfind("//", 0) == 0) {
        // A network-path reference keeps only the base's scheme, as the URL standard resolves it.
        const int scheme = plat::Pos("://", base);
        if (scheme == 0)
            return rel;
        result = base.substr(0, scheme) + rel;
        root = RootOf(result);
        if (root == 0)
            return result;
    } else if (!rel.empty() && rel[0] == '/') {
        result = base.substr(0, root) + rel.substr(1);
    } else {
        result = base + rel;
    }
    // "." and ".." segments fold away, never above the root.
    FoldDotSegments(result, root);
    return result;
}

bool IsAbsoluteUrl(std::string_view s)
{
    const int p = plat::Pos("://", s);
    if (p > 0 && plat::Pos("/", s) > p)
        return true;
    return plat::Pos("mailto:", plat::LowerCase(s)) > 0;
}

} // namespace html
