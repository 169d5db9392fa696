/*
 * Carries out what the user and the frame viewer ask of the main window, mostly by passing it on:
 * page loads go to loaders_, history and printing to viewer_, stream requests to requests_. The
 * window keeps the state shared between events: the right-clicked address, the two panel texts,
 * and the forum names as bytes beside the combo box. Panel 0 also supplies the page name for the
 * clipboard and for saving, so whatever sets it decides what those commands act on. FormCreate
 * comes before the other handlers, as it sets the start folder and fills the forum list.
 */
#include "app/forum/forum_copies.h"
#include "app/requests/page_loaders.h"
#include "app/window/about_box.h"
#include "app/window/browser.h"
#include "app/window/external_site.h"
#include "app/window/form_support.h"
#include "app/window/forms.h"
#include "app/window/main_window.h"
#include "app/window/source_window.h"
#include "platform/core/hooks.h"
#include "platform/core/strings.h"
#include "platform/gui/ansi_text.h"
#include "zip/procedural/unzip.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>

#include <filesystem>

namespace app {

namespace {

// The umlaut is one Latin-1 byte, not UTF-8; the hex escape ends at the t, which is no hex digit.
constexpr const char* ConfirmCaption = "Best\xE4tigen";
constexpr std::string_view HttpPrefix = "http://";
constexpr std::string_view MailtoPrefix = "mailto:";

bool ConfirmEnd()
{
    return plat::MessageBox(CloseQuestion, ConfirmCaption, plat::MsgKind::Confirmation, plat::mbYes | plat::mbNo) ==
           plat::mrYes;
}

} // namespace

void TForm1::FormCreate()
{
    // Taken before the calls that receive state_; SaveDocumentAs builds its source path from it.
    // An error in one step skips the rest, as a single Guard in the constructor surrounds them
    // all.
    state_.StartDir = std::filesystem::current_path().string();
    saveDir_ = state_.StartDir;
    rightClickURL_.clear();
    FillForumList(state_, *this);
    ScanArchivePages(state_, *this);
    ScanPostRange(state_, *this);
    loaders_->LoadIndexPage();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // After "&Beenden" was answered the window goes without a second question.
    if (terminating_ || ConfirmEnd())
        event->accept();
    else
        event->ignore();
}

void TForm1::Beenden1Click()
{
    if (!ConfirmEnd())
        return;
    terminating_ = true;
    // Ends the message loop as it stands; quitting would ask every window to close, and so ask again.
    QCoreApplication::exit(0);
}

void TForm1::Info1Click()
{
    if (Form2)
        Form2->exec();
}

void TForm1::Drucken1Click()
{
    viewer_->PrintPages(1, 9999);
}

void TForm1::Button4Click()
{
    loaders_->Button4Click();
}

void TForm1::Button5Click()
{
    // "<" goes one entry older in the top-level history.
    const int pos = viewer_->HistoryPos();
    // With 3 entries, positions 0 and 1 move to 1 and 2; at 2, the oldest, 3 < 3 fails and it
    // beeps.
    if (pos + 1 < viewer_->HistoryCount())
        viewer_->SetHistoryPos(pos + 1);
    else
        plat::Beep();
}

void TForm1::Button8Click()
{
    const int pos = viewer_->HistoryPos();
    if (pos > 0)
        viewer_->SetHistoryPos(pos - 1);
    else
        plat::Beep();
}

void TForm1::Button9Click()
{
    loaders_->Button9Click(plat::ToAnsi(Edit2->text()));
}

void TForm1::Button10Click()
{
    loaders_->Button10Click(plat::ToAnsi(Edit3->text()));
}

void TForm1::ComboBox1Change(int index)
{
    const std::string forum = index >= 0 && index < forumItems_.Count() ? forumItems_[index] : std::string();
    if (loaders_->ComboBox1Change(forum))
        return;
    // Refused: the list shows the forum that is still the current one.
    for (int i = 0; i < forumItems_.Count(); ++i)
        if (forumItems_[i] == state_.CurrentForum)
            ComboBox1->setCurrentIndex(i);
}

void TForm1::ExtractToTmp(const std::string& archive, const std::string& entry)
{
    // Any result but 1 beeps and leaves panel 0 as it was, so a failed extraction does not change
    // the name SaveDocumentAs uses.
    if (zip::UnzipMatching(archive, "tmp", entry) == 1)
        SetPanelText(0, entry);
    else
        plat::Beep();
}

void TForm1::Button6Click()
{
    const std::string typed = plat::ToAnsi(Edit2->text());
    // Text that is no number yields 0 and is refused together with zero and negative numbers.
    // Typing 1234 looks for 1234.htm in the archive PostArchiveName gives for post 1234.
    const int post = plat::StrToIntDef(typed, 0);
    if (post <= 0) {
        plat::Beep();
        return;
    }
    ExtractToTmp(PostArchiveName(state_.CurrentForum, post), typed + ".htm");
}

void TForm1::Button7Click()
{
    const int page = plat::StrToIntDef(plat::ToAnsi(Edit3->text()), 0);
    if (page <= 0) {
        plat::Beep();
        return;
    }
    ExtractToTmp(IndexArchiveName(state_.CurrentForum), ArchivePageEntryName(page));
}

void TForm1::FrameViewer1StreamRequest(void* Sender, const std::string& SRC, plat::TStream*& Stream)
{
    requests_->FrameViewer1StreamRequest(Sender, SRC, Stream);
}

void TForm1::FrameViewer1HotSpotTargetClick(void*, const std::string&, const std::string& URL, bool& Handled)
{
    // An address outside the copy is offered in the dialog, not followed; so are only these two schemes,
    // written as they stand.
    if (URL.starts_with(HttpPrefix) && Form3) {
        Form3->Label1->SetCaption(URL);
        Form3->exec();
        Handled = true;
    }
    if (URL.starts_with(MailtoPrefix)) {
        plat::Beep();
        Handled = true;
    }
}

void TForm1::FrameViewer1HotSpotTargetCovered(void*, const std::string&, const std::string& URL)
{
    SetPanelText(1, URL);
}

void TForm1::FrameViewer1RightClick(void*, const std::string& HitURL, bool hitImage)
{
    const QPoint at = QCursor::pos();
    rightClickURL_ = HitURL;
    // An empty address wins over hitImage. popup returns at once, so rightClickURL_ has to be
    // stored before it for the chosen item's handler to read later.
    QMenu* menu = HitURL.empty() ? PopupMenu2 : hitImage ? PopupMenu1 : PopupMenu3;
    menu->popup(at);
}

void TForm1::URL1Click()
{
    OpenInBrowser(rightClickURL_);
}

void TForm1::URLZwischenablage1Click()
{
    plat::SetClipboardText(rightClickURL_);
}

void TForm1::URLZwischenablage3Click()
{
    plat::SetClipboardText(panelTexts_[0]);
}

void TForm1::ShowSelectionAsSource()
{
    // The clipboard carries the selection to the source window, so this copy must come before
    // ClipboardUnicode reads it.
    viewer_->CopySelectedText();
    if (!Form4)
        return;
    Form4->RichEdit1->insertPlainText(QString::fromStdU32String(plat::ClipboardUnicode()));
    Form4->exec();
}

void TForm1::AddForumItem(const std::string& name)
{
    // With A and C in the list, adding B returns 1 and the combo box gets its row at 1 too, so one
    // index names the same forum in both.
    const int at = forumItems_.Add(name);
    ComboBox1->insertItem(at, plat::FromAnsi(name));
}

int TForm1::ForumItemCount() const
{
    return forumItems_.Count();
}

std::string TForm1::ForumItem(int index) const
{
    return forumItems_[index];
}

void TForm1::SetForumItemIndex(int index)
{
    ComboBox1->setCurrentIndex(index);
}

void TForm1::SetArchivePageCaption(const std::string& caption)
{
    Label3->SetCaption(caption);
}

void TForm1::SetPostRangeCaption(const std::string& caption)
{
    Label4->SetCaption(caption);
}

void TForm1::SetPanelText(int panel, const std::string& text)
{
    // The bytes are kept beside the label's converted text because SaveDocumentAs and
    // URLZwischenablage3Click work on them. panel must be 0 or 1.
    panelTexts_[panel] = text;
    StatusPanels[panel]->setText(plat::FromAnsi(text));
}

} // namespace app
