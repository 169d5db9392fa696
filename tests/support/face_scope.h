#pragma once
// A face installed for the running program only, so that tests can rely on a family name that no machine has.
#include <string>
#include <string_view>

namespace testing_support {

// Installs the project's DejaVu Sans under family (exactly as long as "DejaVu Sans": its name records are rewritten
// in place) for the scope's lifetime.
class InstalledFaceScope
{
public:
    explicit InstalledFaceScope(std::string_view family);
    ~InstalledFaceScope();
    InstalledFaceScope(const InstalledFaceScope&) = delete;
    InstalledFaceScope& operator=(const InstalledFaceScope&) = delete;
    // Whether the font database lists the family now.
    bool Installed() const { return installed_; }

private:
    int id_ = -1;
    bool installed_ = false;
};

} // namespace testing_support
