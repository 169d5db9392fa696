// Margins of a printed page in device pixels and in screen pixels, and the page values they start from.
#include "html/view/job_printer.h"
#include "html/view/print_margins.h"
#include "support/paths.h"
#include "support/pdf_sink.h"

#include <gtest/gtest.h>

using html::PrintMargins;
using html::TPageValues;
using html::TPrintMargins;

TEST(PrintMargins, CentimetresBecomeDeviceAndScreenPixels)
{
    struct Case
    {
        const char* what;
        TPageValues page;
        struct
        {
            double left, right, top, bottom; // centimetres
        } cm;
        TPrintMargins want;
        bool content;
    };
    // page: physical width, height, offset x, y; page width, height; printable width, height; dx, dy.
    // want: R, B; L, r, T, b; Wd, Hd; Ls, Ws, Ts, Hs; Hp, Wp.
    const std::vector<Case> cases = {
        {"2.0 cm at 600 dpi with offsets of 100",
         {5100, 6600, 100, 100, 4900, 6400, 4900, 6400, 600, 600},
         {2.0, 2.0, 2.0, 2.0},
         {100, 100, 372, 372, 372, 372, 4156, 5656, 60, 665, 60, 905, 1024, 784},
         true},
        {"an A4 PDF page, printable to its edges",
         {4961, 7016, 0, 0, 4961, 7016, 4961, 7016, 600, 600},
         {2.0, 2.0, 2.0, 2.0},
         {0, 0, 472, 472, 472, 472, 4017, 6072, 76, 643, 76, 972, 1123, 794},
         true},
        {"300 dpi, margins of their own, a bottom margin inside the unprintable strip",
         {2550, 3300, 50, 60, 2450, 3180, 2450, 3180, 300, 300},
         {1.0, 1.5, 2.5, 0.5},
         {50, 60, 68, 127, 235, -1, 2255, 2946, 22, 722, 75, 943, 1018, 784},
         true},
        {"margins wider than the page",
         {4961, 7016, 0, 0, 4961, 7016, 4961, 7016, 600, 600},
         {12.0, 12.0, 2.0, 2.0},
         {0, 0, 2834, 2834, 472, 472, -707, 6072, 453, -113, 76, 972, 1123, 794},
         false},
    };
    for (const Case& c : cases) {
        const TPrintMargins m = PrintMargins(c.page, c.cm.left, c.cm.right, c.cm.top, c.cm.bottom, 96);
        const TPrintMargins& w = c.want;
        EXPECT_EQ(std::vector<int>({m.R, m.B, m.L, m.Right, m.T, m.Bottom, m.Wd, m.Hd}),
                  std::vector<int>({w.R, w.B, w.L, w.Right, w.T, w.Bottom, w.Wd, w.Hd}))
            << c.what;
        EXPECT_EQ(std::vector<int>({m.Ls, m.Ws, m.Ts, m.Hs, m.Hp, m.Wp}),
                  std::vector<int>({w.Ls, w.Ws, w.Ts, w.Hs, w.Hp, w.Wp}))
            << c.what;
        EXPECT_EQ(m.HasContent(), c.content) << c.what;
    }
}

TEST(PrintMargins, PageValuesComeFromThePrinterAndTheJobContext)
{
    const auto folder = testing_support::FreshTempDir();
    testing_support::SpoolerScope scope(std::make_shared<testing_support::PdfSink>(folder, "na_letter_8.5x11in"));
    html::TJobPrinter printer;
    const TPageValues v = html::ReadPageValues(printer);
    EXPECT_EQ(std::vector<int>({v.PhysicalWidth, v.PhysicalHeight, v.PhysicalOffsetX, v.PhysicalOffsetY}),
              std::vector<int>({5100, 6600, 0, 0}));
    EXPECT_EQ(std::vector<int>({v.PageWidth, v.PageHeight, v.PrintableWidth, v.PrintableHeight, v.Dx, v.Dy}),
              std::vector<int>({5100, 6600, 5100, 6600, 600, 600}));
    // Reading them makes an information context, no job.
    EXPECT_EQ(printer.HandleState, 1);
    EXPECT_FALSE(printer.Printing);
}
