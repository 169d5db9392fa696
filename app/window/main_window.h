#pragma once
// The main window: the tool bar with the forum list and the page loaders, the frame viewer's pane, the status
// bar, the menus and pop-up menus, and the handlers of the frame viewer's events.
#include "app/forum/forum_view.h"
#include "app/requests/page_requests.h"
#include "app/window/viewer_commands.h"
#include "platform/core/stringlist.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QFileDialog;
class QPushButton;
class QToolBar;

namespace app {

class TPageLoaders;
class TPlainLabel;

inline constexpr const char* ProgramTitle = "Zelmorin 0.1.0 (2004-04-24)";
inline constexpr const char* CloseQuestion = "Sind Sie sicher?";

class TForm1 : public QMainWindow, private TForumView, private TStatusView
{
    Q_OBJECT
public:
    // makeViewer makes the frame viewer in its pane; without one the pane stays empty and no page is shown.
    explicit TForm1(const TViewerFactory& makeViewer = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // --- handlers
    void FormCreate();
    void Beenden1Click();
    void Info1Click();
    void Drucken1Click();
    void Button4Click();
    void Button5Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    // Bound to the user's choice of an item only.
    void ComboBox1Change(int index);
    // Extract the typed post or archive page into the folder "tmp"; bound to no control.
    void Button6Click();
    void Button7Click();

    // --- the frame viewer's events
    void FrameViewer1StreamRequest(void* Sender, const std::string& SRC, plat::TStream*& Stream);
    void FrameViewer1HotSpotTargetClick(void* Sender, const std::string& Target, const std::string& URL, bool& Handled);
    void FrameViewer1HotSpotTargetCovered(void* Sender, const std::string& Target, const std::string& URL);
    // hitImage: the link under the mouse lies on an image.
    void FrameViewer1RightClick(void* Sender, const std::string& HitURL, bool hitImage);

    // --- pop-up commands
    // "URL -> Browser" of both link menus.
    void URL1Click();
    // "URL -> Zwischenablage" of both link menus.
    void URLZwischenablage1Click();
    // "URL -> Zwischenablage" of the menu for a place without a link: the name in panel 0.
    void URLZwischenablage3Click();
    // Behind disabled items only.
    void ShowSelectionAsSource();
    // Copies the page named in panel 0 from the start folder's "tmp" to a file the user chooses; a name that
    // is not a plain file name beeps.
    void SaveDocumentAs();

    const std::string& PanelText(int panel) const { return panelTexts_[panel]; }
    void SetPanelText(int panel, const std::string& text) override;
    const std::string& RightClickURL() const { return rightClickURL_; }
    const std::string& SaveDir() const { return saveDir_; }
    const TForumState& State() const { return state_; }
    TPageRequests& Requests() { return *requests_; }
    TPageLoaders& Loaders() { return *loaders_; }
    TViewerCommands& Viewer() { return *viewer_; }

    // --- controls
    QToolBar* ToolBar1;
    QComboBox* ComboBox1;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button8;
    TPlainLabel* Label5;
    QLineEdit* Edit2;
    QPushButton* Button9;
    TPlainLabel* Label4;
    TPlainLabel* Label6;
    QLineEdit* Edit3;
    QPushButton* Button10;
    TPlainLabel* Label3;
    // The client area's container and the one pane the frame viewer fills.
    QWidget* SplitterWnd1;
    QWidget* Pane1;
    QLabel* StatusPanels[2];

    QAction* Speichernunter1;
    QAction* Drucken1;
    QAction* Beenden1;
    QAction* Quelltext1;
    QAction* Info1;
    QMenu* PopupMenu1; // a link on an image
    QMenu* PopupMenu2; // a place without a link
    QMenu* PopupMenu3; // a link
    QFileDialog* SaveDialog1;

protected:
    // Asks once whether to end; "Nein" keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    void MakeToolBar();
    void MakeStatusBar();
    void MakeSaveDialog();
    void MakeMenus();
    void ExtractToTmp(const std::string& archive, const std::string& entry);

    // TForumView
    void AddForumItem(const std::string& name) override;
    int ForumItemCount() const override;
    std::string ForumItem(int index) const override;
    void SetForumItemIndex(int index) override;
    void SetArchivePageCaption(const std::string& caption) override;
    void SetPostRangeCaption(const std::string& caption) override;

    TForumState state_;
    std::string saveDir_;
    std::string rightClickURL_;
    std::string panelTexts_[2];
    // The forum list's items as bytes, in the combo box's sorted order.
    plat::TStringList forumItems_;
    bool terminating_ = false;
    std::unique_ptr<TPageRequests> requests_;
    std::unique_ptr<TViewerCommands> viewer_;
    std::unique_ptr<TPageLoaders> loaders_;
};

} // namespace app
