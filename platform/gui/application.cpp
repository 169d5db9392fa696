/*
 * Connects the platform layer's hooks to Qt: message pump, beep, message boxes, clipboard and
 * control painting. PrepareApplication has to run before the QApplication is built, while
 * InstallQtHooks fills the shared hook table that the rest of the program calls through. The
 * message and error hooks share one box routine, which turns button flags into Qt buttons and the
 * clicked button back into a result code.
 */
#include "platform/gui/application.h"

#include "platform/core/hooks.h"
#include "platform/gui/ansi_text.h"
#include "platform/gui/control_widget.h"
#include "platform/gui/key_state.h"
#include "platform/gui/message_pump.h"
#include "platform/gui/qt_canvas.h"
#include "platform/gui/screen_metrics.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace plat {

void PrepareApplication()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Floor rounds a fractional scale factor down, so 1.5 would count as 1.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

namespace {

// Builds a modal box and blocks until it is answered. Text and caption are ANSI bytes and are
// converted for Qt; the labels are given as UTF-8.
int QtMessageBox(const std::string& text, const std::string& caption, MsgKind kind, unsigned buttons)
{
    QMessageBox box;
    // A message can carry a page's name or address: it is shown as it stands, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(FromAnsi(text));
    box.setWindowTitle(FromAnsi(caption));
    switch (kind) {
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    struct Choice
    {
        unsigned flag;
        const char* label;
        QMessageBox::ButtonRole role;
        int result;
    };
    // The order matters: buttons are added in this sequence and the first one made becomes the
    // default, so Yes wins over Cancel when both are asked for.
    const Choice choices[] = {{mbYes, "&Ja", QMessageBox::YesRole, mrYes},
                              {mbNo, "&Nein", QMessageBox::NoRole, mrNo},
                              {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
                              {mbCancel, "Abbrechen", QMessageBox::RejectRole, mrCancel}};
    // Pairs each button with its result code. The box owns the buttons, so these pointers hold
    // only while it lives.
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (const Choice& c : choices)
        if (buttons & c.flag)
            made.emplace_back(box.addButton(QString::fromUtf8(c.label), c.role), c.result);
    // A mask with none of the known flags still gets an OK button, so front() below has an
    // element.
    if (made.empty())
        made.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk);
    // The first button is the default; Esc answers Cancel, else No, else OK, as the class library's boxes do.
    box.setDefaultButton(static_cast<QPushButton*>(made.front().first));
    for (int escape : {mrCancel, mrNo, mrOk}) {
        auto it = std::find_if(made.begin(), made.end(), [escape](const auto& m) { return m.second == escape; });
        if (it != made.end()) {
            box.setEscapeButton(it->first);
            break;
        }
    }
    box.exec();
    for (auto& [button, result] : made)
        if (box.clickedButton() == button)
            return result;
    // Reached only when no listed button was clicked; it follows the same order as the Esc choice
    // above.
    return (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : mrOk;
}

} // namespace

void InstallScreenPainting()
{
    // Controls paint on their own picture with a canvas that measures as the screen does, so that what is painted
    // lands where layout and hit tests measured it.
    SetCanvasBridge([](QImage& surface, const TRect& clip, const std::function<void(TCanvas&)>& paint) {
        // The canvas lives for this one paint call, and the clip is set before the callback draws.
        auto canvas = CreateImageCanvas(surface, ScreenAdvanceProvider());
        IntersectClipRect(*canvas, clip.Left, clip.Top, clip.Right, clip.Bottom);
        paint(*canvas);
    });
}

void InstallQtHooks()
{
    // A reference to the shared table, so each assignment takes effect at once and replaces the
    // hook set before.
    Hooks& h = CurrentHooks();
    h.processMessages = ProcessMessagesHoldingInput;
    h.processMessagesWithInput = ProcessMessagesWithAllInput;
    h.beep = [] { QApplication::beep(); };
    h.messageBox = QtMessageBox;
    // The result is dropped, since OK is the only button.
    h.errorBox = [](const std::string& message) { QtMessageBox(message, "Fehler", MsgKind::Error, mbOK); };
    InstallKeyStateTracker();
    InstallScreenPainting();
    // The clipboard is fetched inside each call, not while the hooks are being installed.
    h.setClipboardUnicode = [](const std::u32string& text) {
        QGuiApplication::clipboard()->setText(QString::fromStdU32String(text));
    };
    h.clipboardUnicode = [] { return QGuiApplication::clipboard()->text().toStdU32String(); };
}

} // namespace plat
