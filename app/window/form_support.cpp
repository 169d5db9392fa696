/*
 * Supplies the forms' common font, screen centring, link styling and layout activation, plus a
 * clickable label that keeps its text both as bytes and as Qt text.
 */
#include "app/window/form_support.h"

#include "platform/gui/ansi_text.h"
#include "platform/gui/font.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>

namespace app {

QFont FormFont()
{
    QFont font(QString::fromStdString(plat::MapFaceName("MS Sans Serif")));
    font.setPixelSize(11);
    return font;
}

void CentreOnScreen(QWidget& widget)
{
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    // Without any screen the widget stays where it is.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Half the size is taken off the centre: a 326 x 145 dialog starts 163 pixels left of it and
    // 72 above.
    widget.move(area.center() - QPoint(widget.width() / 2, widget.height() / 2));
}

TPlainLabel::TPlainLabel(std::string_view ansiText, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    SetCaption(ansiText);
}

void TPlainLabel::SetCaption(std::string_view ansiText)
{
    // The bytes are kept beside the converted text so that Caption needs no conversion back.
    caption_.assign(ansiText);
    setText(plat::FromAnsi(ansiText));
}

void TPlainLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The label keeps receiving the mouse while the button is held, so a release can arrive from
    // outside it; dragging off the label before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void MakeLinkLook(QLabel& label)
{
    QFont font = label.font();
    font.setBold(true);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label.setPalette(palette);
    label.setCursor(Qt::PointingHandCursor);
}

} // namespace app

namespace app {

void ActivateLayouts(QWidget& root)
{
    // The outer layout runs first because it sets the sizes that the inner layouts divide up.
    if (root.layout())
        root.layout()->activate();
    // Parents come before their children in this list.
    for (QWidget* child : root.findChildren<QWidget*>())
        if (child->layout())
            child->layout()->activate();
}

} // namespace app
