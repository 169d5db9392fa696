/*
 * Builds a tool-window dialog whose link-styled label holds the address to open. A click passes
 * that caption to the browser helper and then closes the dialog.
 */
#include "app/window/external_site.h"

#include "app/window/browser.h"
#include "app/window/form_support.h"
#include "app/window/forms.h"
#include "platform/gui/guard.h"

namespace app {

TForm3::TForm3(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    Form3 = this;
    setObjectName(QStringLiteral("Form3"));
    setFont(FormFont());
    setWindowTitle(QStringLiteral("Externe Website im Standardbrowser aufrufen"));
    resize(535, 96);

    Label1 = new TPlainLabel("URL", this);
    MakeLinkLook(*Label1);
    Label1->setGeometry(8, 12, 519, 16);
    connect(Label1, &TPlainLabel::clicked, this, [this] { plat::Guard([this] { Label1Click(); }); });

    Label2 = new TPlainLabel("Auf den Link klicken um die URL im Standardbrowser zu starten.", this);
    Label2->setGeometry(8, 44, 519, 16);
    CentreOnScreen(*this);
}

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::Label1Click()
{
    // Caption gives the original bytes, which OpenInBrowser expects. Its result is ignored, so the
    // dialog closes even when the address is refused with a beep.
    OpenInBrowser(Label1->Caption());
    accept();
}

} // namespace app
