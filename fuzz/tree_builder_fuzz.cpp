// The tree builder on arbitrary bytes as a page, its document then laid out at a wide and a narrow width and
// painted on a recording canvas after each: nothing may crash, hang or leak. The viewer serves one small style
// sheet and nothing else, so no link in the input reaches the file system.
#include "html/doc/document_owner.h"
#include "html/doc/section_list.h"
#include "html/parser/tree_builder.h"
#include "platform/core/streams.h"
#include "platform/gui/recording_canvas.h"
#include "platform/gui/screen_metrics.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

class SheetOwner : public html::TDocumentOwner
{
public:
    bool RequestStream(const std::string& src, plat::TStream*& stream) override
    {
        stream = nullptr;
        if (src == "style.css") {
            sheet_.Clear();
            sheet_.WriteString("body { font-size: 10pt } td.kopf { background-color: #6F8FB0; color: #FFFFFF } "
                               ".zitat { margin-left: 20px; font-style: italic }");
            stream = &sheet_;
        }
        return true;
    }

private:
    plat::TMemoryStream sheet_;
};

} // namespace

// FONT FACE asks the font database whether a face is installed, and the document keeps a timer: both need an
// application.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Fixed advances measure for the document too: quick, and the same on every machine.
    const auto fixed = std::make_shared<plat::TFixedAdvanceProvider>();
    const plat::TScreenProviderScope screen(fixed);
    SheetOwner owner;
    html::TSectionList doc(&owner, nullptr);
    doc.SetDefaults("Times New Roman", "Courier New", 12, 0, 0xFF0000, 0x800080, 0xFF0000, 0xFFFFFF, false, true, 1,
                    5, 10);
    html::THtmlParser parser;
    // A failed parse keeps what it built; that is laid out and painted all the same.
    parser.ParseHtmlDocument(std::string(reinterpret_cast<const char*>(data), size), doc);
    for (const int32_t width : {800, 120}) {
        plat::TRecordingCanvas canvas(fixed);
        int32_t maxWidth = 0, curs = 0;
        const int32_t height = doc.LayOut(&canvas, 0, width, 600, maxWidth, curs);
        doc.Paint(&canvas, {0, 0, width, 600}, width, 0, 0, 0, 0);
        if (height > 600)
            doc.Paint(&canvas, {0, 0, width, 600}, width, 0, -(height - 600), 0, 0);
    }
    return 0;
}
