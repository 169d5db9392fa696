#pragma once
// What the program's forms share: their font, labels that show plain text and answer a click, and centring.
#include <QFont>
#include <QLabel>

#include <string_view>

namespace app {

// "MS Sans Serif", 11 pixels high, through the face table.
QFont FormFont();

// Places the widget, at its current size, in the middle of its screen's work area.
void CentreOnScreen(QWidget& widget);

// A label that never reads its text as markup: page addresses and names are shown as they stand.
class TPlainLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TPlainLabel(std::string_view ansiText, QWidget* parent = nullptr);
    // Sets the caption from windows-1252 bytes; Caption gives back the very bytes.
    void SetCaption(std::string_view ansiText);
    const std::string& Caption() const { return caption_; }

signals:
    // A left click released over the label.
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::string caption_;
};

// Blue and bold, as the forms show an address to click.
void MakeLinkLook(QLabel& label);

} // namespace app

namespace app {

// Lays out the widget and everything in it now, from the outside in, so that a hidden window's children
// already have their real sizes.
void ActivateLayouts(QWidget& root);

} // namespace app
