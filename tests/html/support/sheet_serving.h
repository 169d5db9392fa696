#pragma once
// An owner of a document (a viewer, or the plain owner) that serves linked style sheets by name from memory
// through its stream request, as the frame viewer serves them from an archive, records each request and runs a
// test's code inside it, where a host's handler may pump messages.
#include "platform/core/streams.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

template <class Owner> class SheetServing : public Owner
{
public:
    using Owner::Owner;

    std::map<std::string, std::string> Sheets; // by the name the page links them with
    std::vector<std::string> Requests;
    std::function<void()> DuringRequest;

    bool RequestStream(const std::string& src, plat::TStream*& stream) override
    {
        Requests.push_back(src);
        if (DuringRequest)
            DuringRequest();
        stream = nullptr;
        if (const auto found = Sheets.find(src); found != Sheets.end()) {
            stream_.Clear();
            stream_.WriteString(found->second);
            stream = &stream_;
        }
        return true;
    }

private:
    plat::TMemoryStream stream_;
};

} // namespace testing_support
