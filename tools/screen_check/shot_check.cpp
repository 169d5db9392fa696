#include "tools/screen_check/shot_check.h"

#include "app/window/form_support.h"

#include <QPainter>

#include <algorithm>
#include <optional>

namespace shot {

namespace {

// The status bar's strip at the window's bottom, a little taller than the bar.
constexpr int StatusStrip = 30;

bool IsInk(QRgb c)
{
    return qGray(c) < 128;
}

// The screen's pixels that differ from its background, as one rectangle.
QRect WindowRect(const QImage& shot)
{
    const QRgb background = shot.pixel(0, 0);
    int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            if (row[x] != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The text as the forms draw it, as an ink mask trimmed to its ink.
QImage TextMask(const std::string& text)
{
    const QFont font = app::FormFont();
    QImage canvas(200, 40, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(4, 28, QString::fromStdString(text));
    }
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (IsInk(canvas.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
    return canvas.copy(ink);
}

// Where the mask's ink stands in the area, matched pixel for pixel up to a sixth of its ink pixels.
std::optional<QPoint> FindText(const QImage& shot, const QRect& area, const QImage& mask)
{
    int inkCount = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            inkCount += IsInk(mask.pixel(x, y));
    const int allowed = std::max(2, inkCount / 6);
    for (int top = area.top(); top + mask.height() <= area.bottom() + 1; ++top)
        for (int left = area.left(); left + mask.width() <= area.right() + 1; ++left) {
            int misses = 0;
            for (int y = 0; y < mask.height() && misses <= allowed; ++y)
                for (int x = 0; x < mask.width() && misses <= allowed; ++x)
                    misses += IsInk(mask.pixel(x, y)) != IsInk(shot.pixel(left + x, top + y));
            if (misses <= allowed)
                return QPoint(left, top);
        }
    return std::nullopt;
}

bool IsWhite(QRgb c)
{
    return (c & 0xFFFFFF) == 0xFFFFFF;
}

// A table's border: a grey that is neither the page's white nor text.
bool IsBorderGrey(QRgb c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return r == g && g == b && r >= 64 && r < 255;
}

bool IsLinkBlue(QRgb c)
{
    return qBlue(c) >= 150 && qRed(c) < 100 && qGreen(c) < 100;
}

int CountRow(const QImage& shot, int y, int left, int right, bool (*test)(QRgb))
{
    int count = 0;
    for (int x = left; x <= right; ++x)
        count += test(shot.pixel(x, y));
    return count;
}

} // namespace

TShotReport CheckMainWindowShot(const QImage& screen, const std::string& forumName)
{
    TShotReport report;
    const QImage shot = screen.convertToFormat(QImage::Format_RGB32);
    const QRect window = WindowRect(shot);
    report.window = window;
    if (window.width() < 400 || window.height() < 300) {
        report.findings.push_back("no window on the screen");
        return report;
    }
    report.findings.push_back("window " + std::to_string(window.width()) + " x " + std::to_string(window.height()));
    bool ok = true;

    // The tool bar: the forum's name in the strip under the menu bar.
    const QRect toolStrip(window.left(), window.top(), std::min(window.width(), 200), 70);
    const std::optional<QPoint> name = FindText(shot, toolStrip, TextMask(forumName));
    if (name)
        report.findings.push_back("tool bar: \"" + forumName + "\" at " + std::to_string(name->x() - window.left()) +
                                  ", " + std::to_string(name->y() - window.top()));
    else
        report.findings.push_back("tool bar: no \"" + forumName + "\"");
    ok = ok && name;

    // The page: the rows under the tool bar, above the status bar's strip, that are mostly the page's white.
    const int left = window.left() + 4, right = window.right() - 24; // clear of bevels and the scroll bar
    const int width = right - left + 1;
    const int barTop = window.bottom() - StatusStrip + 1;
    int pageTop = -1, pageBottom = -1;
    for (int y = window.top() + 40; y < barTop; ++y)
        if (CountRow(shot, y, left, right, IsWhite) * 2 > width) {
            if (pageTop < 0)
                pageTop = y;
            pageBottom = y;
        }
    if (pageTop < 0) {
        report.findings.push_back("page: no white page");
        report.ok = false;
        return report;
    }
    report.findings.push_back("page: rows " + std::to_string(pageTop - window.top()) + " to " +
                              std::to_string(pageBottom - window.top()));

    // The heading: the first line of text taller than 18 pixels, near the page's top.
    int heading = -1, run = 0;
    for (int y = pageTop; y <= pageBottom && heading < 0; ++y) {
        run = CountRow(shot, y, left, right, IsInk) > 0 ? run + 1 : 0;
        if (run > 18)
            heading = y - run + 1;
    }
    if (heading >= 0 && heading - pageTop < 150)
        report.findings.push_back("heading: a line of large text at row " + std::to_string(heading - window.top()));
    else {
        report.findings.push_back("heading: no line of large text near the page's top");
        ok = false;
        heading = pageTop;
    }

    // The thread table: full-width grey border lines under the heading, with links in blue between them.
    int borderRows = 0, firstBorder = -1, lastBorder = -1;
    for (int y = heading; y <= pageBottom; ++y)
        if (CountRow(shot, y, left, right, IsBorderGrey) * 10 > width * 8) {
            ++borderRows;
            if (firstBorder < 0)
                firstBorder = y;
            lastBorder = y;
        }
    int blue = 0;
    for (int y = firstBorder; firstBorder >= 0 && y <= lastBorder; ++y)
        blue += CountRow(shot, y, left, right, IsLinkBlue);
    if (borderRows >= 20 && blue >= 200)
        report.findings.push_back("thread table: " + std::to_string(borderRows) + " border lines, " +
                                  std::to_string(blue) + " link pixels");
    else {
        report.findings.push_back("thread table: only " + std::to_string(borderRows) + " border lines and " +
                                  std::to_string(blue) + " link pixels");
        ok = false;
    }

    // The status bar: the window's last rows, mostly not white, with the edge of the 200-pixel panel 0 as a
    // column that differs from its left neighbour over most of the bar's height.
    int barRows = 0;
    for (int y = barTop; y <= window.bottom(); ++y)
        barRows += CountRow(shot, y, left, right, IsWhite) * 2 < width;
    int edgeRows = 0;
    for (int x = window.left() + 195; x <= window.left() + 215; ++x) {
        int changes = 0;
        for (int y = barTop; y <= window.bottom(); ++y)
            changes += shot.pixel(x, y) != shot.pixel(x - 1, y);
        edgeRows = std::max(edgeRows, changes);
    }
    if (barRows >= 12 && edgeRows >= 12)
        report.findings.push_back("status bar: " + std::to_string(barRows) + " rows, panel 0 edge over " +
                                  std::to_string(edgeRows));
    else {
        report.findings.push_back("status bar: " + std::to_string(barRows) + " rows, panel 0 edge over " +
                                  std::to_string(edgeRows) + ", too few");
        ok = false;
    }
    report.ok = ok;
    return report;
}

} // namespace shot
