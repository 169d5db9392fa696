/*
 * Computes where a page's content goes on paper and in screen units. ReadPageValues gathers the
 * measures from the printer and the job's canvas, and PrintMargins does arithmetic on them alone,
 * so it needs no device. Margins too large for the page are not rejected here but give sizes that
 * HasContent refuses.
 */
#include "html/view/print_margins.h"

#include "html/view/job_printer.h"
#include "platform/core/strings.h"

#include <algorithm>

namespace html {
namespace {

constexpr double InchesPerCm = 0.3937007874015748;

// Margins are given from the sheet's edge; the device counts from the printable area's.
int MarginPixels(double cm, int perInch, int unprintable)
{
    // 2 cm at 600 pixels per inch is 472.4, cut to 472; with an unprintable strip of 100 the
    // result is 372. A margin narrower than the strip comes out negative.
    return plat::Trunc(cm * InchesPerCm * perInch) - unprintable;
}

} // namespace

TPrintMargins PrintMargins(const TPageValues& page, double left, double right, double top, double bottom, int s)
{
    TPrintMargins m;
    // The right strip is what remains of the sheet: 4960 - 4760 - 100 gives 100.
    m.R = std::max(0, page.PhysicalWidth - page.PageWidth - page.PhysicalOffsetX);
    m.B = std::max(0, page.PhysicalHeight - page.PageHeight - page.PhysicalOffsetY);

    m.L = MarginPixels(left, page.Dx, page.PhysicalOffsetX);
    m.Right = MarginPixels(right, page.Dx, m.R);
    m.T = MarginPixels(top, page.Dy, page.PhysicalOffsetY);
    m.Bottom = MarginPixels(bottom, page.Dy, m.B);
    m.Wd = page.PrintableWidth - (m.L + m.Right);
    m.Hd = page.PrintableHeight - (m.T + m.Bottom);

    m.Ls = plat::MulDiv(m.L, s, page.Dx);
    m.Ws = plat::MulDiv(m.Wd, s, page.Dx);
    m.Ts = plat::MulDiv(m.T, s, page.Dy);
    m.Hs = plat::MulDiv(m.Hd, s, page.Dy);
    m.Hp = plat::MulDiv(page.PrintableHeight, s, page.Dy);
    m.Wp = plat::MulDiv(page.PrintableWidth, s, page.Dx);
    return m;
}

TPageValues ReadPageValues(TJobPrinter& printer)
{
    TPageValues v;
    plat::TCanvas& info = plat::Printer().Handle();
    v.PhysicalWidth = plat::GetDeviceCaps(info, plat::PHYSICALWIDTH);
    v.PhysicalHeight = plat::GetDeviceCaps(info, plat::PHYSICALHEIGHT);
    v.PhysicalOffsetX = plat::GetDeviceCaps(info, plat::PHYSICALOFFSETX);
    v.PhysicalOffsetY = plat::GetDeviceCaps(info, plat::PHYSICALOFFSETY);
    v.PageWidth = plat::Printer().PageWidth();
    v.PageHeight = plat::Printer().PageHeight();
    v.PrintableWidth = printer.PrintableWidth();
    v.PrintableHeight = printer.PrintableHeight();
    v.Dx = plat::GetDeviceCaps(printer.PrintCanvas(), plat::LOGPIXELSX);
    v.Dy = plat::GetDeviceCaps(printer.PrintCanvas(), plat::LOGPIXELSY);
    return v;
}

} // namespace html
