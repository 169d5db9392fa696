/*
 * Shows inserted text in an unwrapped edit whose size follows the window by differences, not by a
 * layout. The constructor records the starting size once the children exist; each resize event
 * then applies the change since the last record.
 */
#include "app/window/source_window.h"

#include "app/window/form_support.h"
#include "app/window/forms.h"

#include <QResizeEvent>
#include <QStatusBar>
#include <QTextEdit>

namespace app {

TForm4::TForm4(QWidget* parent) : QDialog(parent)
{
    Form4 = this;
    setObjectName(QStringLiteral("Form4"));
    setFont(FormFont());
    setWindowTitle(QStringLiteral("Quelltext"));
    resize(701, 561);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setGeometry(0, 0, 692, 513);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    CentreOnScreen(*this);
    FormCreate();
}

TForm4::~TForm4()
{
    if (Form4 == this)
        Form4 = nullptr;
}

void TForm4::FormCreate()
{
    recorded_ = size();
}

void TForm4::FormResize()
{
    const QSize change = size() - recorded_;
    // A window going from 701 to 751 wide takes the edit from 692 to 742, so the gap beside it
    // stays at 9.
    RichEdit1->resize(RichEdit1->size() + change);
    recorded_ = size();
}

void TForm4::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The status bar keeps to the bottom edge.
    const int barHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
    FormResize();
}

} // namespace app
