/*
 * Draws a small picture in code and builds a fixed-size dialog around it, with its widgets at
 * absolute pixel positions instead of in a layout. The constructor publishes the dialog in the
 * global Form2, and the destructor withdraws it. A click on the address label goes to the browser
 * helper, while the button just accepts the dialog.
 */
#include "app/window/about_box.h"

#include "app/window/browser.h"
#include "app/window/form_support.h"
#include "app/window/forms.h"
#include "platform/gui/guard.h"

#include <QPainter>
#include <QPushButton>

namespace app {

QPixmap AboutPicture()
{
    QPixmap picture(49, 41);
    // A new QPixmap has undefined pixels, so the fill has to come before any drawing.
    picture.fill(QColor(192, 192, 192));
    QPainter p(&picture);
    // Three archives, each with its zipper down the middle.
    const QColor archives[] = {QColor(0, 0, 128), QColor(0, 128, 128), QColor(128, 0, 128)};
    for (int i = 0; i < 3; ++i) {
        // Each box sits 3 pixels right of and 10 above the one before: tops at 26, 16 and 6. At 12
        // pixels high, each covers the top two rows of its predecessor.
        const QRect box(2 + i * 3, 26 - i * 10, 24, 12);
        p.fillRect(box, archives[i]);
        p.setPen(Qt::black);
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
        // height; shrinking it keeps the outline inside the box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(QColor(255, 255, 0));
        for (int x = box.left() + 3; x < box.right() - 2; x += 3)
            p.drawLine(x, box.center().y() - 1, x + 1, box.center().y() + 1);
    }
    // A page with its lines of text, folded at the top right.
    const QPolygon page({QPoint(31, 4), QPoint(42, 4), QPoint(47, 9), QPoint(47, 38), QPoint(31, 38)});
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.drawLine(42, 4, 42, 9);
    p.drawLine(42, 9, 47, 9);
    p.setPen(QColor(0, 0, 128));
    // The step of 3 flips between odd and even y, so long lines (to 44) and short ones (to 41)
    // alternate.
    for (int y = 13; y <= 34; y += 3)
        p.drawLine(34, y, y % 2 ? 44 : 41, y);
    return picture;
}

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    Form2 = this;
    setObjectName(QStringLiteral("Form2"));
    setFont(FormFont());
    setWindowTitle(QString::fromUtf8("Info über Zelmorin"));
    setFixedSize(326, 145);

    Image1 = new QLabel(this);
    Image1->setPixmap(AboutPicture());
    Image1->setGeometry(8, 8, 49, 41);

    Label1 = new TPlainLabel("Zelmorin 0.1.0", this);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPixelSize(19);
    Label1->setFont(big);
    Label1->setGeometry(72, 8, 240, 24);

    Label2 = new TPlainLabel("24. April 2004", this);
    Label2->setGeometry(72, 40, 240, 16);

    Label3 = new TPlainLabel(MakerAddress, this);
    MakeLinkLook(*Label3);
    Label3->setGeometry(72, 64, 240, 16);
    connect(Label3, &TPlainLabel::clicked, this, [this] { plat::Guard([this] { Label3Click(); }); });

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setGeometry(125, 108, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Centring uses the current size, so it must follow setFixedSize.
    CentreOnScreen(*this);
}

TForm2::~TForm2()
{
    // A later instance may have taken over the global; only its current holder clears it.
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::Button1Click()
{
    accept();
}

void TForm2::Label3Click()
{
    OpenInBrowser(MakerAddress);
}

} // namespace app
