/*
 * Parses and lays out a page once, then returns three calls that each repeat one step on that
 * prepared state. The calls share ownership of the state, so it lives until the last of them is
 * gone.
 */
#include "page_steps.h"

#include "html/doc/section_list.h"
#include "html/parser/doc_dump.h"
#include "html/parser/tree_builder.h"
#include "platform/gui/qt_canvas.h"

#include <QImage>

#include <memory>

namespace page_steps {

std::vector<bench_support::TNamedCall> ParseLayOutPaintSteps(const std::string& page, int width, int height)
{
    struct TState
    {
        std::string page;
        int32_t width, height;
        html::THtmlParser parser;
        std::unique_ptr<html::TSectionList> document;
        QImage image;
        // Declared after the image it draws on, so it is destroyed first.
        std::unique_ptr<plat::TCanvas> canvas;
    };
    auto s = std::make_shared<TState>();
    s->page = page;
    s->width = width;
    s->height = height;
    s->document = html::ParseDocument(s->parser, s->page);
    s->image = QImage(width, height, QImage::Format_RGB32);
    s->canvas = plat::CreateImageCanvas(s->image);
    const auto layout = [s] {
        int32_t maxWidth = 0, curs = 0;
        benchmark::DoNotOptimize(s->document->LayOut(s->canvas.get(), 0, s->width, s->height, maxWidth, curs));
    };
    // Lets "paint" run before "layout" has been called.
    layout();
    // Parsing builds a document of its own and frees it within the call; the other two steps keep
    // using the prepared one.
    return {
        {"parse", [s] { benchmark::DoNotOptimize(html::ParseDocument(s->parser, s->page)); }},
        {"layout", layout},
        {"paint",
         [s] {
             s->image.fill(Qt::white);
             benchmark::DoNotOptimize(
                 s->document->Paint(s->canvas.get(), plat::TRect{0, 0, s->width, s->height}, s->width, 0, 0, 0, 0));
         }},
    };
}

} // namespace page_steps
