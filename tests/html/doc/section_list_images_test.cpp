/*
 * Follows a document's pictures through their life: obtained from the cache, a request event or a
 * file, then measured, painted, animated, hovered, cloned for print and given back at reset. The
 * pictures are tiny encoded files built in memory or written to a temporary folder. ImageDoc ties
 * a document to its cache, viewer and recording canvas; a test installs its event handler first,
 * then adds sections, lays out and paints. Results are read from the cache's user counts, the
 * state of the objects and the recorded draw calls.
 */
#include "html/doc/document_owner.h"
#include "html/doc/section_list.h"
#include "html/images/bitmap_cache.h"
#include "html/images/image_loading.h"
#include "html/images/shared_graphics.h"
#include "html/layout/image_obj.h"
#include "platform/core/keystate.h"
#include "platform/core/streams.h"
#include "platform/core/ticks.h"
#include "platform/gui/image_decoders.h"
#include "platform/gui/keys.h"
#include "platform/gui/recording_canvas.h"
#include "platform/gui/timer.h"
#include "support/image_bytes.h"
#include "support/paths.h"

#include "../images/shared_graphics_scope.h"
#include "root_sections.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace html;
using testing_support::Rgb;
using zel_test::ImageSection;

namespace {

const std::vector<Rgb> Palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// A GIF of 2 x 2 pixels with the given number of frames, each shown for delay hundredths of a second.
std::string GifData(int frames, int delay = 10)
{
    // Frames are copies of the same four pixels, so a test tells them apart by frame number. A
    // delay of 10 is 100 ms.
    return testing_support::Gif(
        2, 2, Palette, std::vector<std::vector<uint8_t>>(static_cast<size_t>(frames), {0, 1, 2, 3}), -1, delay);
}

std::string BmpData()
{
    return testing_support::Bmp24(3, 2, std::vector<Rgb>(6, Rgb{0, 0, 255}));
}

// A viewer that finds files in one folder.
class FolderViewer : public TDocumentOwner
{
public:
    std::string Folder;
    std::string LinkToFileName(const std::string& url) override { return Folder + "/" + url; }
};

// A screen document that shows images, with an image cache and the shared placeholders.
struct ImageDoc
{
    // Members are destroyed from the last to the first, so the document goes while the cache and
    // the viewer it points to, and the placeholders, are still there. Keep this order.
    images_test::SharedGraphicsScope graphics{24};
    TStringBitmapList cache;
    FolderViewer viewer;
    TSectionList doc{&viewer, nullptr};
    plat::TRecordingCanvas canvas;

    ImageDoc()
    {
        doc.ImageCache = &cache;
        doc.ShowImages = true;
    }
    // Answers every image request with a stream of data.
    void ServeStream(std::string data, int* requests = nullptr)
    {
        // The handler gives out a bare pointer, so something has to keep the stream alive. The
        // shared pointer captured in the handler does, for as long as it is installed, and every
        // request gets this same stream object.
        auto stream = std::make_shared<plat::TMemoryStream>();
        stream->Write(data.data(), static_cast<int64_t>(data.size()));
        doc.OnImageRequest = [stream, requests](TSender, const std::string&, plat::TMemoryStream*& s) {
            if (requests)
                ++*requests;
            s = stream.get();
        };
    }
    int32_t LayOut()
    {
        int32_t maxWidth = 0, curs = 0;
        return doc.LayOut(&canvas, 0, 600, 400, maxWidth, curs);
    }
    void Paint() { doc.Paint(&canvas, {0, 0, 600, 400}, 6000, 0, 0, 0, 0); }
    ImageSection* AddImage(const std::string& source)
    {
        auto section = std::make_unique<ImageSection>(&doc, source);
        // Taken before the move, which leaves section empty. The document owns the section from
        // then on, so the returned pointer holds until the document is reset or destroyed.
        ImageSection* s = section.get();
        doc.AddSection(std::move(section));
        return s;
    }
};

} // namespace

TEST(DocumentImages, ObtainedByNameFromTheCacheTheEventsOrAFile)
{
    struct Outcome
    {
        const char* kind; // "bitmap", "gif" or "none"
        bool fromCache, delayed, mask;
        // The transparency after the call. ObtainImage takes it by reference and may change it: 0
        // goes in and 3 comes out for a cached item of kind 3, and 0 becomes 2 when the bitmap
        // event names a colour.
        uint8_t transparent;
        int cached; // entries in the cache afterwards
    };
    struct Case
    {
        const char* what;
        std::function<void(ImageDoc&)> setUp;
        std::string name;
        uint8_t transparent;
        Outcome out;
    };
    const auto dir = testing_support::FreshTempDir();
    testing_support::WriteFile(dir / "still.png", testing_support::PngRgb(2, 1, {{1, 2, 3}, {4, 5, 6}}));
    testing_support::WriteFile(dir / "moving.GIF", GifData(3));
    testing_support::WriteFile(dir / "one.gif", GifData(1));
    auto inCache = [](uint8_t transparency) {
        return [transparency](ImageDoc& d) {
            auto item = std::make_unique<TBitmapItem>(std::make_unique<plat::TBitmap>(4, 4), nullptr, transparency);
            // Stored under the upper-case name without blanks, the form to which a lookup of "
            // pic.bmp " is reduced. The entry starts with one user.
            d.cache.AddItem("PIC.BMP", item);
        };
    };
    auto bitmapEvent = [](TColor color) {
        return [color](ImageDoc& d) {
            d.doc.OnBitmapRequest = [color](TSender, const std::string&, plat::TBitmap*& b, TColor& c) {
                // Ownership passes on with the pointer: the picture ends up in the cache entry, as
                // the check on the entry's Image shows.
                b = new plat::TBitmap(5, 5);
                c = color;
            };
        };
    };
    const std::string folder = dir.string();
    // Means that no colour was given. The bitmap event then yields a mask just when transparency
    // was asked for.
    const TColor none = static_cast<TColor>(-1);
    const std::vector<Case> cases = {
        {"an empty name asks nothing", bitmapEvent(none), "", 0, {"none", false, false, false, 0, 0}},
        {"cached, by its trimmed upper-case name", inCache(0), " pic.bmp ", 0, {"bitmap", true, false, false, 0, 1}},
        {"cached, with transparency asked: a mask is made",
         inCache(0),
         "Pic.bmp",
         1,
         {"bitmap", true, false, true, 1, 1}},
        {"cached with PNG transparency: the kind comes back",
         inCache(3),
         "pic.bmp",
         0,
         {"bitmap", true, false, false, 3, 1}},
        {"the bitmap event with a colour gives a mask",
         bitmapEvent(0xFFFFFF),
         "a.bmp",
         0,
         {"bitmap", false, false, true, 2, 1}},
        {"the bitmap event without colour and without transparency",
         bitmapEvent(none),
         "a.bmp",
         0,
         {"bitmap", false, false, false, 0, 1}},
        {"the bitmap event without colour, transparency asked",
         bitmapEvent(none),
         "a.bmp",
         1,
         {"bitmap", false, false, true, 1, 1}},
        {"the image event promises the data for later",
         [](ImageDoc& d) {
             d.doc.OnImageRequest = [](TSender, const std::string&, plat::TMemoryStream*& s) {
                 // A marker and not data: it makes ObtainImage report the picture as delayed,
                 // return nothing and cache nothing.
                 s = PendingImageStream.get();
             };
         },
         "later.gif",
         0,
         {"none", false, true, false, 0, 0}},
        {"the image event's stream of an animated GIF",
         [](ImageDoc& d) { d.ServeStream(GifData(2)); },
         "x.png",
         0,
         {"gif", false, false, false, 0, 1}},
        {"the image event's stream of a still GIF becomes a bitmap",
         [](ImageDoc& d) { d.ServeStream(GifData(1)); },
         "x.gif",
         0,
         {"bitmap", false, false, false, 0, 1}},
        {"the image event's stream of a BMP",
         [](ImageDoc& d) { d.ServeStream(BmpData()); },
         "x.gif",
         0,
         {"bitmap", false, false, false, 0, 1}},
        {"an empty stream gives nothing",
         [](ImageDoc& d) { d.ServeStream(""); },
         "x.bmp",
         0,
         {"none", false, false, false, 0, 0}},
        {"no stream: the file the viewer names",
         [folder](ImageDoc& d) {
             d.viewer.Folder = folder;
             d.doc.OnImageRequest = [](TSender, const std::string&, plat::TMemoryStream*& s) { s = nullptr; };
         },
         "still.png",
         0,
         {"bitmap", false, false, false, 0, 1}},
        {"no event: a .GIF file through the GIF reader",
         {},
         folder + "/moving.GIF",
         0,
         {"gif", false, false, false, 0, 1}},
        {"no event: a still GIF file becomes a bitmap",
         {},
         folder + "/one.gif",
         0,
         {"bitmap", false, false, false, 0, 1}},
        {"no event: a missing file", {}, folder + "/missing.png", 0, {"none", false, false, false, 0, 0}},
    };
    for (const Case& c : cases) {
        ImageDoc d;
        if (c.setUp)
            c.setUp(d);
        uint8_t transparent = c.transparent;
        bool delayed = false, fromCache = false;
        plat::TBitmap* mask = nullptr;
        plat::TGraphic* image = d.doc.ObtainImage(c.name, transparent, delayed, fromCache, mask);
        // A graphic of another type reads as "other", which no case expects, so it fails instead
        // of passing as "none".
        const char* kind = !image                                  ? "none"
                           : dynamic_cast<plat::TGifImage*>(image) ? "gif"
                           : dynamic_cast<plat::TBitmap*>(image)   ? "bitmap"
                                                                   : "other";
        EXPECT_STREQ(kind, c.out.kind) << c.what;
        EXPECT_EQ(fromCache, c.out.fromCache) << c.what;
        EXPECT_EQ(delayed, c.out.delayed) << c.what;
        EXPECT_EQ(mask != nullptr, c.out.mask) << c.what;
        EXPECT_EQ(transparent, c.out.transparent) << c.what;
        ASSERT_EQ(d.cache.Count(), c.out.cached) << c.what;
        if (image) {
            // Whatever came is the cache's, with one user for this call.
            const int index = d.cache.IndexOf(ImageCacheKey(c.name));
            ASSERT_GE(index, 0) << c.what;
            EXPECT_EQ(d.cache.Item(index)->Image.get(), image) << c.what;
            EXPECT_EQ(d.cache.Item(index)->Mask.get(), mask) << c.what;
            // An entry placed by inCache had one user already and this call adds one, giving 2; an
            // entry made by this call has just the 1.
            EXPECT_EQ(d.cache.Item(index)->Users, fromCache ? 2 : 1) << c.what;
        }
    }
}

// The cached bitmap starts without a mask. The first request for transparency builds one and
// leaves it in the entry, and the second has to return that same object.
TEST(DocumentImages, CachedMaskIsMadeOnceAndShared)
{
    ImageDoc d;
    auto item = std::make_unique<TBitmapItem>(std::make_unique<plat::TBitmap>(4, 4), nullptr, 0);
    d.cache.AddItem("PIC.BMP", item);
    std::vector<plat::TBitmap*> masks;
    for (int i = 0; i < 2; ++i) {
        uint8_t transparent = LLCorner;
        bool delayed = false, fromCache = false;
        plat::TBitmap* mask = nullptr;
        d.doc.ObtainImage("pic.bmp", transparent, delayed, fromCache, mask);
        masks.push_back(mask);
    }
    ASSERT_NE(masks[0], nullptr);
    EXPECT_EQ(masks[0], masks[1]);
    // One user from AddItem and one for each of the two calls.
    EXPECT_EQ(d.cache.Item(0)->Users, 3);
}

TEST(DocumentImages, PageBackgroundIsLoadedOnceAndGivenBackAtReset)
{
    struct Case
    {
        const char* what;
        std::string data; // empty: the data comes later
        bool bitmap;
    };
    const std::vector<Case> cases = {
        {"a bitmap", BmpData(), true},
        {"an animated GIF gives its current frame", GifData(2), true},
        {"promised for later: queued with the document", "", false},
    };
    for (const Case& c : cases) {
        ImageDoc d;
        int requests = 0;
        if (c.data.empty())
            d.doc.OnImageRequest = [&](TSender, const std::string&, plat::TMemoryStream*& s) {
                ++requests;
                s = PendingImageStream.get();
            };
        else
            d.ServeStream(c.data, &requests);
        d.doc.SetBackgroundImageName("back.img");
        plat::TBitmap* background = d.doc.LoadPageBackground();
        EXPECT_EQ(background != nullptr, c.bitmap) << c.what;
        EXPECT_EQ(d.doc.BackgroundBitmap, background) << c.what;
        // The second load must not ask again, also when the first gave null because the data is
        // still to come.
        EXPECT_EQ(d.doc.LoadPageBackground(), background) << c.what;
        EXPECT_EQ(requests, 1) << c.what;
        if (!c.bitmap) {
            ASSERT_EQ(d.doc.PendingImages->Count(), 1) << c.what;
            EXPECT_EQ(d.doc.PendingImages->Strings(0), "back.img");
            // The entry beside the name tells who waits for the picture, here the document itself
            // rather than an image object.
            EXPECT_EQ(d.doc.PendingImages->Objects(0), static_cast<void*>(&d.doc));
            continue;
        }
        ASSERT_EQ(d.cache.Count(), 1) << c.what;
        EXPECT_EQ(d.cache.Item(0)->Users, 1) << c.what;
        d.doc.ResetDocument();
        EXPECT_EQ(d.doc.BackgroundBitmap, nullptr) << c.what;
        EXPECT_FALSE(d.doc.BackgroundDone) << c.what;
        ASSERT_EQ(d.cache.Count(), 1) << "the picture stays in the cache: " << c.what;
        // The use goes from 1 to 0 while the entry stays, ready for the next page that shows the
        // picture.
        EXPECT_EQ(d.cache.Item(0)->Users, 0) << c.what;
        // A second reset has no use left to return, so the count must stay at 0 and not drop to
        // -1.
        d.doc.ResetDocument();
        EXPECT_EQ(d.cache.Item(0)->Users, 0) << "given back once: " << c.what;
    }
}

TEST(DocumentImages, PrintCopyOutlivesAResetAndReloadOfTheScreenDocument)
{
    ImageDoc d;
    d.ServeStream(BmpData());
    d.AddImage("pic.bmp");
    d.LayOut();
    d.Paint();
    ASSERT_EQ(d.cache.Count(), 1);
    plat::TGraphic* picture = d.cache.Item(0)->Image.get();
    ASSERT_EQ(d.cache.Item(0)->Users, 1);

    // The copy prints from a picture of its own, the same as the screen's.
    auto copy = TSectionList::CreateClone(d.doc);
    // The first Image is the section's image object, the second the graphic which that object
    // draws.
    const plat::TGraphic* own = static_cast<ImageSection*>(copy->Items(0))->Image->Image;
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, picture);
    EXPECT_EQ(own->Width(), picture->Width());
    EXPECT_EQ(own->Height(), picture->Height());

    // The viewer shows the next page, the same picture again, while the copy still prints.
    d.doc.ResetDocument();
    // The copy is not counted: with the screen's section gone the entry has no user, although the
    // copy still has its picture.
    EXPECT_EQ(d.cache.Item(0)->Users, 0);
    // The same name as before, so the cached entry is used again and its count goes from 0 to 1.
    d.AddImage("pic.bmp");
    d.LayOut();
    EXPECT_EQ(d.cache.Item(0)->Users, 1);

    plat::TRecordingCanvas printer;
    int32_t maxWidth = 0, curs = 0;
    copy->Printing = true;
    copy->LayOut(&printer, 0, 600, 400, maxWidth, curs);
    copy->Paint(&printer, {0, 0, 600, 400}, 600, 0, 0, 0, 0);
    EXPECT_FALSE(printer.Calls().empty()) << "the copy draws its picture";
    // Destroyed while the cache is still there to be looked at; a use returned by the copy would
    // show as 0 below.
    copy.reset();

    // The copy freed nothing of the cache and gave back no use it did not take.
    ASSERT_EQ(d.cache.Count(), 1);
    EXPECT_EQ(d.cache.Item(0)->Image.get(), picture);
    EXPECT_EQ(d.cache.Item(0)->Users, 1);
}

TEST(DocumentImages, AnimationsRestartAtLayoutAndAdvanceOnlyWhenDrawnAndDue)
{
    uint32_t now = 1000;
    // The hook captures now by reference, so assigning to now moves the clock. The layout runs at
    // 1000, which is when the first frame starts.
    const plat::TickHook savedClock = plat::SetTickHook([&] { return now; });
    ImageDoc d;
    d.ServeStream(GifData(3, 10)); // 100 ms a frame
    ImageSection* section = d.AddImage("run.gif");
    d.LayOut();
    auto* gif = dynamic_cast<plat::TGifImage*>(section->Image->Image);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(d.doc.AnimatedImages->size(), 1u);
    ASSERT_TRUE(d.doc.AnimationTimer);
    EXPECT_TRUE(d.doc.AnimationTimer->Enabled());
    EXPECT_TRUE(gif->Animate());

    struct Step
    {
        bool painted;
        uint32_t at;
        int frame;
    };
    // With the first frame starting at 1000 and 100 ms a frame, 1050 is too early, 1100 gives
    // frame 2, 1150 is 50 ms into it, 1200 gives frame 3 and 1300 wraps round to frame 1. The
    // undrawn tick at 1200 comes first and the clock then goes back, so that tick must leave the
    // frame's start time alone.
    const std::vector<Step> steps = {
        {false, 1200, 1}, // not drawn by the last paint: it stays
        {true, 1050, 1},  // drawn, not due yet
        {true, 1100, 2},  {true, 1150, 2}, {true, 1200, 3}, {true, 1300, 1},
    };
    for (const Step& s : steps) {
        // Set by hand in place of a paint, before the tick that reads it.
        gif->ShowIt = s.painted;
        now = s.at;
        d.doc.AnimationTick();
        EXPECT_EQ(gif->CurrentFrame(), s.frame) << s.at;
    }
    EXPECT_EQ(d.doc.AnimationTimer->Interval(), 40);

    // A new layout starts from the first frame again; a print copy shows it still.
    d.LayOut();
    EXPECT_EQ(gif->CurrentFrame(), 1);
    auto copy = TSectionList::CreateClone(d.doc);
    plat::TRecordingCanvas printer;
    int32_t maxWidth = 0, curs = 0;
    copy->LayOut(&printer, 0, 600, 400, maxWidth, curs);
    EXPECT_FALSE(copy->AnimationTimer);
    plat::SetTickHook(savedClock);
}

TEST(DocumentImages, ActiveImageUnderTheMouseShowsPressedWhileTheLeftButtonIsDown)
{
    ImageDoc d;
    d.ServeStream(GifData(3));
    auto attributes = testing_support::AttributeList({{SrcSy, "button.gif"}, {ActiveSy, ""}});
    TImageObj image(d.doc, *attributes, 0);
    image.Measure(d.canvas, 600, nullptr);
    auto* section = new zel_test::RootProbe(&d.doc, "A");
    section->Height = 20;
    section->HoverPicture = &image;
    d.doc.AddSection(std::unique_ptr<TSectionBase>(section));
    d.LayOut();

    bool leftDown = true;
    const plat::KeyStateHook saved = plat::SetKeyStateHook([&](int vk) { return vk == plat::VK_LBUTTON && leftDown; });
    TUrlTarget* url = nullptr;
    TFormControlObj* control = nullptr;
    std::string title;
    // The probe names the image as hovered during this call. The document then has a newly hovered
    // image, and the state of the left button decides between pressed and over.
    d.doc.LinkAtPoint(nullptr, 0, 5, url, control, title);
    EXPECT_EQ(d.doc.HoverImage, &image);
    EXPECT_EQ(image.HoverState, TImageObj::HoverPressed);
    d.doc.PressActiveImage(false);
    EXPECT_EQ(image.HoverState, TImageObj::HoverOver);
    d.doc.PressActiveImage(true);
    EXPECT_EQ(image.HoverState, TImageObj::HoverPressed);

    // Moving off returns it to normal; moving on with the button up shows it over.
    section->HoverPicture = nullptr;
    // The same point as before, now with no image reported, stands for the mouse having left.
    d.doc.LinkAtPoint(nullptr, 0, 5, url, control, title);
    EXPECT_EQ(image.HoverState, TImageObj::HoverNone);
    leftDown = false;
    section->HoverPicture = &image;
    d.doc.LinkAtPoint(nullptr, 0, 5, url, control, title);
    EXPECT_EQ(image.HoverState, TImageObj::HoverOver);
    d.doc.ClearHover();
    EXPECT_EQ(image.HoverState, TImageObj::HoverNone);
    EXPECT_EQ(d.doc.HoverImage, nullptr);
    plat::SetKeyStateHook(saved);
    // The section still holds the address of image, a local that is destroyed before d, so the
    // section is dropped while image exists.
    d.doc.ResetDocument();
}

TEST(DocumentImages, FloatingImageIsDrawnOverTheParagraphOncePerPaintAlsoInAPrintCopy)
{
    ImageDoc d;
    d.ServeStream(BmpData());
    zel_test::Paragraphs paragraphs;
    auto paragraph = paragraphs.Start(d.doc);
    // Left alignment takes the picture out of the line and lets it float. Width and height are
    // given, so the space it takes does not depend on the 3 x 2 bitmap.
    paragraphs.PutImage(*paragraph, {{SrcSy, "pic.bmp"}, {AlignSy, "left"}, {WidthSy, "30"}, {HeightSy, "20"}});
    paragraphs.Put(*paragraph, "beside the picture");
    paragraph->FinishText();
    d.doc.AddSection(std::move(paragraph));
    d.LayOut();

    // The text and the picture in the order drawn: every text call first, then the picture once.
    const auto order = [](const std::vector<plat::TDrawCall>& calls) {
        // Runs of text calls are folded into one T, and each blit adds a P. A picture between two
        // texts would read TPT and one drawn twice TPP.
        std::string kinds;
        for (const plat::TDrawCall& call : calls)
            if (call.Kind == plat::TDrawKind::Blit)
                kinds += 'P';
            else if (call.Kind == plat::TDrawKind::Text && (kinds.empty() || kinds.back() != 'T'))
                kinds += 'T';
        return kinds;
    };
    for (int paint = 1; paint <= 2; ++paint) {
        // The recorder adds to its list, so it is emptied before each paint. The second round
        // shows that the picture is due again in the next paint and not left out as already drawn.
        d.canvas.Calls().clear();
        d.Paint();
        EXPECT_EQ(order(d.canvas.Calls()), "TP") << "paint " << paint;
    }

    auto copy = TSectionList::CreateClone(d.doc);
    plat::TRecordingCanvas printer;
    int32_t maxWidth = 0, curs = 0;
    copy->Printing = true;
    copy->LayOut(&printer, 0, 600, 400, maxWidth, curs);
    copy->Paint(&printer, {0, 0, 600, 400}, 600, 0, 0, 0, 0);
    EXPECT_EQ(order(printer.Calls()), "TP");
}
