#pragma once
// Section kinds for tests of the document root, on top of the probe sections: one that names a link run and an
// image as hovered, one that writes its name into the selected-text sink, one that moves the page bottom, and
// one that holds an image; plus a scope that installs calls into the document's parts and takes them out again.
#include "html/doc/document_parts.h"
#include "html/layout/image_obj.h"
#include "html/support/sel_text.h"

#include "../layout/probe_section.h"
#include "../support/attribute_lists.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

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

// Installs calls into the document's parts for one test and restores the ones before.
class PartsScope
{
public:
    PartsScope() : saved_(html::DocumentParts()) {}
    ~PartsScope() { html::DocumentParts() = saved_; }
    PartsScope(const PartsScope&) = delete;
    PartsScope& operator=(const PartsScope&) = delete;
    html::TDocumentParts& Parts() { return html::DocumentParts(); }

private:
    html::TDocumentParts saved_;
};

} // namespace zel_test
