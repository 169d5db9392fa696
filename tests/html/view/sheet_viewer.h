#pragma once
// A viewer that serves linked style sheets from memory through its stream request, as the frame viewer serves
// them from an archive, and runs a test's code inside each request, where a host's handler may pump messages.
#include "html/view/page_viewer.h"
#include "platform/core/streams.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class SheetViewer : public html::TPageViewer
{
public:
    std::map<std::string, std::string> sheets; // by the name the page links them with
    std::vector<std::string> requests;
    std::function<void()> onRequest;

    bool RequestStream(const std::string& src, plat::TStream*& stream) override
    {
        requests.push_back(src);
        if (onRequest)
            onRequest();
        stream = nullptr;
        if (const auto sheet = sheets.find(src); sheet != sheets.end()) {
            content_.Clear();
            content_.WriteString(sheet->second);
            stream = &content_;
        }
        return true;
    }

private:
    plat::TMemoryStream content_;
};
