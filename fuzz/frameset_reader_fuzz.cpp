// The frame-set reader on arbitrary bytes as a document: the test and the reading, with every ROWS and COLS value
// shared out at a few sizes. Nothing may crash, hang or leak; the sets are plain components the target owns.
#include "html/frames/frame_requests.h"
#include "html/frames/frame_set_sizes.h"
#include "html/frames/frame_viewer_base.h"
#include "html/parser/frameset_parser.h"
#include "html/support/attributes.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Each frame set the parser asks for is made without a parent and kept in sets_, so destroying the
// viewer frees them all. Single frames build nothing.
class SizingViewer : public html::TFrameViewerBase
{
public:
    void ParserAddFrame(plat::TComponent*, html::TAttributeList*, const std::string&) override {}
    plat::TComponent* ParserAddFrameSet(plat::TComponent*) override
    {
        // The parser gets a borrowed pointer. Since each component has its own allocation, growth
        // of the vector does not move it.
        sets_.push_back(std::make_unique<plat::TComponent>());
        return sets_.back().get();
    }
    void ParserFrameSetAttributes(plat::TComponent*, html::TAttributeList* attributes) override
    {
        for (const html::THtmlSymbol sy : {html::RowsSy, html::ColsSy}) {
            html::TAttribute* a = nullptr;
            if (!attributes->FindSymbol(sy, a))
                continue;
            const std::vector<int32_t> codes = html::ReadSizeCodes(a->TextValue);
            for (const int32_t total : {0, 1, 801, 70000}) {
                const std::vector<int32_t> sizes = html::SharesOfCodes(codes, total);
                // The sizes are scaled from their own sum, not from the total asked for. Integer
                // division makes the new total 400 for 801, and 0 for both 0 and 1.
                html::ScaleSizes(sizes, std::accumulate(sizes.begin(), sizes.end(), 0), total / 2);
            }
        }
    }
    void ParserEndFrameSet(plat::TComponent*) override {}

private:
    std::vector<std::unique_ptr<plat::TComponent>> sets_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Must precede the QApplication, which picks its platform plugin as it is constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The source only points into this string, so it has to outlive both the test and the reading.
    const std::string text(reinterpret_cast<const char*>(data), size);
    html::RequestResult source;
    source.Kind = 1;
    source.NewName = "set.htm";
    source.Buffer = text.data();
    source.BuffSize = static_cast<int>(text.size());
    SizingViewer viewer;
    plat::TComponent top;
    if (html::IsFrameSetDocument(source, &viewer))
        html::ParseFrameSetDocument(viewer, &top, source, {});
    return 0;
}
