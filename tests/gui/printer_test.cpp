// The class library's printer object: the default destination's paper at 600 dpi, and no printer without a
// destination.
#include "platform/core/exceptions.h"
#include "platform/gui/printer.h"
#include "support/paths.h"
#include "support/pdf_sink.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

using namespace plat;
using testing_support::PdfSink;
using testing_support::SpoolerScope;

// The size comes out in millimetres. Inches are converted at 25.4, so 8.5 x 11 in becomes 215.9 x
// 279.4 mm. Short names such as A4 are known too; a name that gives no usable size, or a zero
// side, is refused.
TEST(PrinterPaper, MediaNamesGiveTheirSizes)
{
    struct Case
    {
        const char* media;
        bool known;
        double width, height;
    };
    const std::vector<Case> cases = {
        {"iso_a4_210x297mm", true, 210, 297},
        {"na_letter_8.5x11in", true, 215.9, 279.4},
        {"iso_a5_148x210mm", true, 148, 210},
        {"A4", true, 210, 297},
        {"letter", true, 215.9, 279.4},
        {"Tray1,iso_a3_297x420mm", true, 297, 420},
        {"custom_100x0mm", false, 0, 0},
        {"na_foo_axbin", false, 0, 0},
        {"Tray1", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        double w = 0, h = 0;
        EXPECT_EQ(PaperOfMedia(c.media, w, h), c.known) << c.media;
        // For a refused name w and h are not looked at, so nothing is promised about their values.
        if (c.known) {
            EXPECT_NEAR(w, c.width, 1e-9) << c.media;
            EXPECT_NEAR(h, c.height, 1e-9) << c.media;
        }
    }
}

// Page pixels are millimetres / 25.4 * 600, rounded: 210 mm gives 4960.6 and so 4961, 297 mm gives
// 7015.7 and so 7016. Letter comes out even at 5100 x 6600.
TEST(PrinterObject, PageValuesAreTheDestinationsPaperAt600Dpi)
{
    struct Case
    {
        const char* media;
        int width, height;
    };
    const std::vector<Case> cases = {
        {"iso_a4_210x297mm", 4961, 7016},
        {"na_letter_8.5x11in", 5100, 6600},
        {"", 4961, 7016},      // no paper named: A4
        {"Tray1", 4961, 7016}, // no size named: A4
    };
    const auto folder = testing_support::FreshTempDir();
    for (const Case& c : cases) {
        // The scope must stand before Printer() is asked, because the values below come from the
        // sink's destination.
        SpoolerScope scope(std::make_shared<PdfSink>(folder, c.media));
        TCanvas& info = Printer().Handle();
        EXPECT_EQ(GetDeviceCaps(info, LOGPIXELSX), 600) << c.media;
        EXPECT_EQ(GetDeviceCaps(info, LOGPIXELSY), 600) << c.media;
        EXPECT_EQ(GetDeviceCaps(info, PHYSICALWIDTH), c.width) << c.media;
        EXPECT_EQ(GetDeviceCaps(info, PHYSICALHEIGHT), c.height) << c.media;
        // A PDF page can be printed to its edges.
        EXPECT_EQ(GetDeviceCaps(info, PHYSICALOFFSETX), 0) << c.media;
        EXPECT_EQ(GetDeviceCaps(info, PHYSICALOFFSETY), 0) << c.media;
        EXPECT_EQ(GetDeviceCaps(info, HORZRES), c.width) << c.media;
        EXPECT_EQ(Printer().PageWidth(), c.width) << c.media;
        EXPECT_EQ(Printer().PageHeight(), c.height) << c.media;

        std::string device, driver, port;
        const TDevMode* mode = nullptr;
        Printer().GetPrinter(device, driver, port, mode);
        EXPECT_EQ(device, "Testdrucker");
        ASSERT_NE(mode, nullptr);
        // The media name is passed on as given, even where the paper size fell back to A4.
        EXPECT_EQ(mode->Media, c.media);
        EXPECT_EQ(mode->Resolution, 600);
    }
}

TEST(PrinterObject, WithoutACupsDestinationThePrinterIsInvalid)
{
    SpoolerScope scope(std::make_shared<TCupsSpooler>());
    // No server can answer at this path, so a CUPS set up on the test machine cannot supply a
    // destination.
    cupsSetServer("/nonexistent/cups.sock");
    std::string device, driver, port;
    const TDevMode* mode = nullptr;
    try {
        Printer().GetPrinter(device, driver, port, mode);
        ADD_FAILURE() << "a printer without a destination";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), "Ausgew\xE4hlter Drucker ist ung\xFCltig");
    }
    EXPECT_THROW(Printer().PageWidth(), EPrinter);
    // The server setting belongs to libcups and outlives the scope; null brings back the default
    // for later tests.
    cupsSetServer(nullptr);
}
