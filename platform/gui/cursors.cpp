#include "platform/gui/cursors_qt.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <map>

namespace plat {

namespace {

std::map<TCursor, QCursor>& Slots()
{
    static std::map<TCursor, QCursor> registered;
    return registered;
}

TCursor& ScreenOverride()
{
    static TCursor current = crDefault;
    return current;
}

bool BuiltInShape(TCursor cursor, Qt::CursorShape& shape)
{
    switch (cursor) {
    case crDefault:
    case crArrow:
        shape = Qt::ArrowCursor;
        return true;
    case crNone:
        shape = Qt::BlankCursor;
        return true;
    case crCross:
        shape = Qt::CrossCursor;
        return true;
    case crIBeam:
        shape = Qt::IBeamCursor;
        return true;
    case crSizeNS:
        shape = Qt::SizeVerCursor;
        return true;
    case crSizeWE:
        shape = Qt::SizeHorCursor;
        return true;
    case crUpArrow:
        shape = Qt::UpArrowCursor;
        return true;
    case crHourGlass:
        shape = Qt::WaitCursor;
        return true;
    case crHSplit:
        shape = Qt::SplitHCursor;
        return true;
    case crVSplit:
        shape = Qt::SplitVCursor;
        return true;
    case crNo:
        shape = Qt::ForbiddenCursor;
        return true;
    case crHandPoint:
        shape = Qt::PointingHandCursor;
        return true;
    default:
        return false;
    }
}

// A 32 x 32 picture: a small ring at the hot spot with arrow heads above and/or below it, black with a white rim
// so that it shows on any page.
QCursor PanCursor(bool up, bool down)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(16, 16), 3, 3);
    if (up)
        p.drawPolygon(QPolygon({QPoint(16, 2), QPoint(23, 10), QPoint(9, 10)}));
    if (down)
        p.drawPolygon(QPolygon({QPoint(16, 30), QPoint(23, 22), QPoint(9, 22)}));
    p.end();
    return QCursor(picture, 16, 16);
}

} // namespace

void RegisterCursor(TCursor slot, TCursor builtIn)
{
    if (slot <= 0)
        return;
    Slots()[slot] = QtCursorFor(builtIn);
}

void RegisterCursor(TCursor slot, CursorArt art)
{
    if (slot <= 0)
        return;
    switch (art) {
    case CursorArt::PanUpDown:
        Slots()[slot] = PanCursor(true, true);
        break;
    case CursorArt::PanUpOnly:
        Slots()[slot] = PanCursor(true, false);
        break;
    case CursorArt::PanDownOnly:
        Slots()[slot] = PanCursor(false, true);
        break;
    }
}

void RegisterCursor(TCursor slot, const TCursorPicture& picture)
{
    if (slot <= 0 || picture.Width <= 0 || picture.Height <= 0)
        return;
    QImage image(picture.Width, picture.Height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < picture.Height && y < static_cast<int>(picture.Rows.size()); ++y) {
        const std::string& row = picture.Rows[y];
        for (int x = 0; x < picture.Width && x < static_cast<int>(row.size()); ++x)
            if (row[x] == 'X' || row[x] == 'o')
                image.setPixel(x, y, row[x] == 'X' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    Slots()[slot] = QCursor(QPixmap::fromImage(image), picture.HotSpot.X, picture.HotSpot.Y);
}

bool IsCursorKnown(TCursor cursor)
{
    Qt::CursorShape shape;
    return BuiltInShape(cursor, shape) || Slots().count(cursor) != 0;
}

QCursor QtCursorFor(TCursor cursor)
{
    Qt::CursorShape shape;
    if (BuiltInShape(cursor, shape))
        return QCursor(shape);
    auto it = Slots().find(cursor);
    return it != Slots().end() ? it->second : QCursor(Qt::ArrowCursor);
}

TCursor ScreenCursor()
{
    return ScreenOverride();
}

void SetScreenCursor(TCursor cursor)
{
    TCursor& current = ScreenOverride();
    if (cursor == current)
        return;
    if (cursor == crDefault) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (current == crDefault) {
        QGuiApplication::setOverrideCursor(QtCursorFor(cursor));
    } else {
        QGuiApplication::changeOverrideCursor(QtCursorFor(cursor));
    }
    current = cursor;
}

TPoint CursorPos()
{
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

namespace {
struct PointerClamp
{
    bool on = false;
    TRect rect;
};
PointerClamp& Clamp()
{
    static PointerClamp clamp;
    return clamp;
}
} // namespace

void ClampPointer(const TRect& rect)
{
    Clamp() = {true, rect};
}

void ReleasePointerClamp()
{
    Clamp().on = false;
}

TPoint ClampedPointer(TPoint p)
{
    const PointerClamp& c = Clamp();
    if (!c.on || c.rect.IsEmpty())
        return p;
    return {std::clamp(p.X, c.rect.Left, c.rect.Right - 1), std::clamp(p.Y, c.rect.Top, c.rect.Bottom - 1)};
}

} // namespace plat
