#pragma once
// Section kinds for tests of the document root, on top of the probe sections: one that names a link run and an
// image as hovered, one that writes its name into the selected-text sink, one that moves the page bottom, and
// one that holds an image; and the document's own paragraphs, in the default style.
#include "html/layout/image_obj.h"
#include "html/layout/text_section.h"
#include "html/support/sel_text.h"
#include "html/support/token_obj.h"

#include "../layout/probe_section.h"
#include "../style/style_fixture.h"
#include "../support/attribute_lists.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel_test {

class RootProbe : public ProbeSection
{
public:
    RootProbe(html::TDocState* document, std::string name, std::string* log = nullptr)
        : ProbeSection(document, std::move(name), log)
    {
    }
    RootProbe(html::TDocState* document, const RootProbe& source) : ProbeSection(document, source)
    {
        Height = source.Height;
        Positions = source.Positions;
    }

    html::TFontObj* HoverRun = nullptr;
    html::TImageObj* HoverPicture = nullptr;
    std::optional<int32_t> MovesPageBottomTo;
    std::function<void()> OnPaint; // what the section places while it paints

    std::unique_ptr<html::TSectionBase> CreateClone(html::TDocState* document) const override
    {
        return std::make_unique<RootProbe>(document, *this);
    }
    html::LinkHits LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, html::TUrlTarget*& url,
                               html::TFormControlObj*& control, std::string& title) override
    {
        Document->HoverLink = HoverRun;
        Document->HoverImage = HoverPicture;
        return ProbeSection::LinkAtPoint(canvas, x, y, url, control, title);
    }
    void CopySelectedText() override
    {
        ProbeSection::CopySelectedText();
        if (Document->SelSink)
            html::PutLine(*Document->SelSink, Name.data(), static_cast<int>(Name.size()));
    }
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& rect, html::IndentManager& m, int32_t x, int32_t xRef,
                  int32_t yRef) override
    {
        if (MovesPageBottomTo)
            Document->PageBottom = *MovesPageBottomTo;
        if (OnPaint)
            OnPaint();
        return ProbeSection::Paint(canvas, rect, m, x, xRef, yRef);
    }
};

// A section 40 high holding one image, measured at layout and painted 5 pixels in from the left.
class ImageSection : public ProbeSection
{
public:
    ImageSection(html::TDocState* document, const std::string& source) : ProbeSection(document, "image", nullptr)
    {
        auto attributes = testing_support::AttributeList({{html::SrcSy, source}});
        Image = std::make_unique<html::TImageObj>(*document, *attributes, 0);
        Height = 40;
        Positions = 1;
    }
    ImageSection(html::TDocState* document, const ImageSection& source)
        : ProbeSection(document, source), Image(html::TImageObj::CreateClone(*document, *source.Image))
    {
        Height = source.Height;
        Positions = source.Positions;
    }

    std::unique_ptr<html::TImageObj> Image;

    std::unique_ptr<html::TSectionBase> CreateClone(html::TDocState* document) const override
    {
        return std::make_unique<ImageSection>(document, *this);
    }
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, html::IndentManager& m, int32_t& maxWidth, int32_t& curs) override
    {
        if (canvas)
            Image->Measure(*canvas, aWidth, nullptr);
        return ProbeSection::LayOut(canvas, x, y, xRef, yRef, aWidth, aHeight, m, maxWidth, curs);
    }
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect&, html::IndentManager&, int32_t x, int32_t, int32_t) override
    {
        if (canvas)
            Image->Paint(*canvas, x + 5, LayoutY, LayoutY + Image->BoxHeight, nullptr);
        return LayoutY + FlowHeight;
    }
    void UnlinkFromDocument() override
    {
        Image->UnlinkFromDocument();
        ProbeSection::UnlinkFromDocument();
    }
};

// Builds text sections of a document in the default style, their source positions counted across them.
class Paragraphs
{
public:
    std::unique_ptr<html::TSection> Start(html::TDocState& document)
    {
        return std::make_unique<html::TSection>(&document, nullptr, style_.stack.LevelAt(0), nullptr, nullptr, true);
    }
    // A paragraph in a style of its own. Styles nest, so each one names every property it changes.
    std::unique_ptr<html::TSection> Start(html::TDocState& document,
                                          std::initializer_list<std::pair<const char*, const char*>> decls)
    {
        html::TProperties& level = style_.Push("span", {}, {}, {}, {}, style_test::StyleDoc::Inline(decls));
        return std::make_unique<html::TSection>(&document, nullptr, level, nullptr, nullptr, true);
    }
    void Put(html::TSection& section, std::string_view text)
    {
        html::TokenObj token;
        for (char c : text)
            token.Append(c, source_++);
        section.PutToken(token);
    }
    html::TImageObj* PutImage(html::TSection& section, const std::vector<testing_support::AttrSpec>& specs)
    {
        auto attributes = testing_support::AttributeList(specs);
        return section.PutImage(*attributes, nullptr, source_++);
    }

private:
    style_test::StyleDoc style_;
    int32_t source_ = 0;
};

} // namespace zel_test
