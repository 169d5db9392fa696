#pragma once
// Paragraphs built, laid out and painted on a recording canvas: the styles of a document, fonts whose metrics
// follow their pixel size (12 points: every byte 8 wide, a line 21 high with a descent of 4), one cell's float
// edges, and the document's deferred-drawing list.
#include "html/layout/indent_manager.h"
#include "html/layout/small_sections.h"
#include "html/layout/text_layout.h"
#include "html/layout/text_section.h"
#include "html/style/style_props.h"
#include "html/support/token_obj.h"
#include "platform/gui/recording_canvas.h"
#include "platform/gui/screen_metrics.h"

#include "../style/style_fixture.h"
#include "../support/attribute_lists.h"
#include "probe_section.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace paint_test {

inline std::shared_ptr<plat::TFixedAdvanceProvider> HalfEmProvider()
{
    auto provider = std::make_shared<plat::TFixedAdvanceProvider>();
    provider->SetCustomizer([](const plat::TFont& font, plat::TFixedMetrics& m) {
        const int px = font.Height() < 0 ? -font.Height() : font.Height();
        std::fill(std::begin(m.Widths), std::end(m.Widths), px / 2);
        m.PairWidth = px;
        m.Ascent = px;
        m.Descent = px / 4;
        m.InternalLeading = px / 4;
    });
    return provider;
}

struct Fixture
{
    std::shared_ptr<plat::TFixedAdvanceProvider> provider = HalfEmProvider();
    style_test::StyleDoc style;
    plat::TScreenProviderScope screen{provider};
    zel_test::TestDocument doc;
    plat::TRecordingCanvas canvas{provider};
    html::IndentManager imgr;
    int32_t source = 0; // the source index of the next character put

    Fixture() { doc.DrawList = html::MakeOwned<html::TDrawList>(); }

    html::TProperties& Root() { return style.stack.LevelAt(0); }
    html::TProperties& Styled(std::initializer_list<std::pair<const char*, const char*>> decls)
    {
        return style.Push("span", {}, {}, {}, {}, style_test::StyleDoc::Inline(decls));
    }

    template <class Section = html::TSection> std::unique_ptr<Section> Make(html::TProperties& prop)
    {
        return std::make_unique<Section>(&doc, nullptr, prop, nullptr, nullptr, true);
    }
    void Put(html::TSection& section, std::string_view text)
    {
        html::TokenObj token;
        for (char c : text)
            token.Append(c, source++);
        section.PutToken(token);
    }
    html::TImageObj* PutImage(html::TSection& section, std::vector<testing_support::AttrSpec> specs)
    {
        auto attributes = testing_support::AttributeList(specs);
        return section.PutImage(*attributes, nullptr, source++);
    }
    // An INPUT with these attributes.
    html::TFormControlObj* PutControl(html::TSection& section, std::vector<testing_support::AttrSpec> specs)
    {
        auto attributes = testing_support::AttributeList(specs);
        return section.PutFormControl(html::InputSy, doc, *attributes, nullptr, source++, Root());
    }
    // A finished paragraph of one style holding text.
    std::unique_ptr<html::TSection> Paragraph(std::string_view text,
                                              std::initializer_list<std::pair<const char*, const char*>> decls = {})
    {
        auto s = Make(decls.size() ? Styled(decls) : Root());
        Put(*s, text);
        s->FinishText();
        return s;
    }

    // Lays the section out at y in a cell of width pixels, its positions starting at firstPos.
    int32_t LayOut(html::TSectionBase& section, int32_t width, int32_t y = 0, int32_t firstPos = 0)
    {
        imgr.SetEdges(0, width);
        imgr.Width = width;
        int32_t maxWidth = 0, curs = firstPos;
        return section.LayOut(&canvas, 0, y, 0, 0, width, 0, imgr, maxWidth, curs);
    }
    // Paints the section at x into a window whose visible part is rect.
    int32_t Paint(html::TSectionBase& section, plat::TRect rect = {0, 0, 800, 600}, int32_t x = 0,
                  plat::TCanvas* on = nullptr)
    {
        imgr.PaintWidth = 6000;
        return section.Paint(on ? on : &canvas, rect, imgr, x, 0, 0);
    }
};

// A recording device of a given colour depth (a monochrome printer has 1 bit).
class DepthDevice : public plat::TRecordingDevice
{
public:
    explicit DepthDevice(int bits) : bits_(bits) {}
    int BitsPerPixel() const override { return bits_; }

private:
    int bits_;
};

} // namespace paint_test
