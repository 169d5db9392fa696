#pragma once
// Where a printed page's content goes: margins in centimetres turned into device pixels measured from the printable
// area, and the same in logical units (screen pixels) for laying out and painting the print copy.
namespace html {

class TJobPrinter;

// What the printer tells about its page, in device pixels.
struct TPageValues
{
    int PhysicalWidth = 0, PhysicalHeight = 0;    // the whole sheet
    int PhysicalOffsetX = 0, PhysicalOffsetY = 0; // the unprintable left and top strips
    int PageWidth = 0, PageHeight = 0;            // the class library printer's printable area
    int PrintableWidth = 0, PrintableHeight = 0;  // the job context's printable area
    int Dx = 0, Dy = 0;                           // the job context's pixels per inch
};

struct TPrintMargins
{
    // Device pixels: unprintable right and bottom strips, margins, content width and height.
    int R = 0, B = 0;
    int L = 0, Right = 0, T = 0, Bottom = 0;
    int Wd = 0, Hd = 0;
    // Logical units (s per inch): left and top margin, content width and height, and the whole printable page.
    int Ls = 0, Ws = 0, Ts = 0, Hs = 0;
    int Hp = 0, Wp = 0;

    // The margins leave room for content.
    bool HasContent() const { return Wd > 0 && Hd > 0 && Ws > 0 && Hs > 0; }
};

// The margins (centimetres) on page, for a screen of s pixels per inch. Logical values are rounded to the nearest
// (MulDiv); margins are cut towards zero.
TPrintMargins PrintMargins(const TPageValues& page, double left, double right, double top, double bottom, int s);

// The page values of the class library's printer and of printer's context (made when there is none).
TPageValues ReadPageValues(TJobPrinter& printer);

} // namespace html
