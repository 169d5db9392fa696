/*
 * Builds the main window's controls in code and ties their signals to TForm1's handlers. The
 * constructor makes the menus, tool bar, pane and status bar, then the viewer in the pane, then
 * the loaders, which take the state, the requests and the viewer. FormCreate runs last because it
 * loads a page through all of them. From then on a signal passes through plat::Guard to a handler,
 * and the loaders are given the window itself as TForumView and TStatusView. A do-nothing viewer
 * replaces an absent one, so later code uses viewer_ without a null check.
 */
#include "app/window/main_window.h"

#include "app/requests/page_loaders.h"
#include "app/window/form_support.h"
#include "app/window/forms.h"
#include "platform/gui/guard.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

namespace {

constexpr int ToolButtonHeight = 23;
constexpr int SeparatorWidth = 8;

// Without a frame viewer nothing is shown: loads show no page and the history stays empty.
class TNoViewer : public TViewerCommands
{
public:
    void LoadRequested(const std::string&) override {}
    void EraseHistory() override {}
    // A count of 0 and a position of -1 make both history buttons beep: Button5Click tests -1 + 1
    // < 0 and Button8Click tests -1 > 0, and both are false.
    int HistoryCount() const override { return 0; }
    int HistoryPos() const override { return -1; }
    void SetHistoryPos(int) override {}
    void PrintPages(int, int) override {}
    void CopySelectedText() override {}
};

// Runs the form's handler for a Qt signal, with any error shown in the error box.
template <class Sender, class Signal> void Bind(TForm1* form, Sender* sender, Signal signal, void (TForm1::*handler)())
{
    // The form is the context object, so the connection ends with it. The lambda takes no
    // arguments, which lets one template serve signals that carry a bool, such as clicked and
    // triggered. Guard sits inside the slot because an exception must not pass through Qt's event
    // code.
    QObject::connect(sender, signal, form, [form, handler] { plat::Guard([form, handler] { (form->*handler)(); }); });
}

void AddSeparators(QToolBar& bar, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* line = new QFrame(&bar);
        line->setObjectName(QStringLiteral("ToolSeparator"));
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedSize(SeparatorWidth, ToolButtonHeight);
        bar.addWidget(line);
    }
}

QPushButton* AddButton(QToolBar& bar, const char* name, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text), &bar);
    button->setObjectName(QString::fromLatin1(name));
    // As wide as its text needs, at least square, so that the whole bar fits the window.
    const int textWidth = button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
    // Text 8 pixels wide gives max(23, 22) = 23, a square button; text 60 pixels wide gives 74.
    // The ampersand is not measured because it only marks the shortcut; text() returns a copy, so
    // the caption keeps it.
    button->setFixedSize(std::max(ToolButtonHeight, textWidth + 14), ToolButtonHeight);
    // A click does not take the focus, so the cursor stays in the number field; Tab still reaches
    // the button.
    button->setFocusPolicy(Qt::TabFocus);
    bar.addWidget(button);
    return button;
}

TPlainLabel* AddLabel(QToolBar& bar, const char* name, const char* text)
{
    auto* label = new TPlainLabel(text, &bar);
    label->setObjectName(QString::fromLatin1(name));
    bar.addWidget(label);
    return label;
}

QLineEdit* AddEdit(QToolBar& bar, const char* name, int width)
{
    auto* edit = new QLineEdit(&bar);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(width);
    bar.addWidget(edit);
    return edit;
}

// Filled by position in MakeToolBar, so the order of the fields matters. captionText is the
// visible text and editWidth is in pixels; the other fields are object names.
struct TNumberLoaderNames
{
    const char* caption;
    const char* captionText;
    const char* edit;
    int editWidth;
    const char* button;
    const char* range;
};

// Appends one loader to the right end of the bar and hands its four controls back through the
// reference parameters. The range label shows "(..)" until SetPostRangeCaption or
// SetArchivePageCaption replaces it.
void AddNumberLoader(QToolBar& bar, const TNumberLoaderNames& names, TPlainLabel*& caption, QLineEdit*& edit,
                     QPushButton*& button, TPlainLabel*& range)
{
    caption = AddLabel(bar, names.caption, names.captionText);
    edit = AddEdit(bar, names.edit, names.editWidth);
    AddSeparators(bar, 1);
    button = AddButton(bar, names.button, "&Laden");
    AddSeparators(bar, 1);
    range = AddLabel(bar, names.range, "(..)");
}

QAction* AddItem(QMenu& menu, const char* name, const char* text, bool enabled)
{
    QAction* action = menu.addAction(QString::fromLatin1(text));
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    return action;
}

} // namespace

TForm1::TForm1(const TViewerFactory& makeViewer, QWidget* parent) : QMainWindow(parent)
{
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(ProgramTitle));
    setFont(FormFont());
    // Made before the viewer, whose stream requests end in requests_. The cast is written out
    // because TStatusView is a private base: the conversion is allowed here in a member, but not
    // inside make_unique.
    requests_ = std::make_unique<TPageRequests>(state_, static_cast<TStatusView&>(*this));
    // AddForumItem uses the position this sorted list returns as the combo box row. It inserts a
    // row for each name, so a duplicate dropped here would leave the two lists out of step.
    forumItems_.SetSorted(true);
    forumItems_.Duplicates = plat::dupAccept;

    MakeMenus();
    MakeToolBar();
    SplitterWnd1 = new QWidget(this);
    SplitterWnd1->setObjectName(QStringLiteral("SplitterWnd1"));
    auto* splitterLayout = new QVBoxLayout(SplitterWnd1);
    splitterLayout->setContentsMargins(0, 0, 0, 0);
    Pane1 = new QWidget(SplitterWnd1);
    Pane1->setObjectName(QStringLiteral("Pane1"));
    auto* paneLayout = new QVBoxLayout(Pane1);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    splitterLayout->addWidget(Pane1);
    setCentralWidget(SplitterWnd1);
    MakeStatusBar();
    MakeSaveDialog();

    // Calling an empty std::function would throw, so the default argument is tested first.
    if (makeViewer)
        viewer_ = makeViewer(*this, *Pane1);
    // Also covers a factory that returns null; the loaders are given *viewer_ next and need a real
    // object.
    if (!viewer_)
        viewer_ = std::make_unique<TNoViewer>();
    loaders_ = std::make_unique<TPageLoaders>(state_, static_cast<TForumView&>(*this), static_cast<TStatusView&>(*this),
                                              *requests_, *viewer_);

    resize(800, 600);
    CentreOnScreen(*this);
    // The first page is laid out for the pane's real width, though the window is not shown yet.
    ActivateLayouts(*this);
    plat::Guard([this] { FormCreate(); });
}

// Clears the global only while it still names this window, so destroying an older instance leaves
// a newer one registered.
TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
    // The loaders and the viewer refer to each other's state; they go before the requests they use.
    loaders_.reset();
    viewer_.reset();
}

void TForm1::MakeMenus()
{
    QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    Speichernunter1 = AddItem(*bearbeiten, "Speichernunter1", "Speichern &unter ...", false);
    Bind(this, Speichernunter1, &QAction::triggered, &TForm1::SaveDocumentAs);
    Drucken1 = AddItem(*bearbeiten, "Drucken1", "&Drucken", true);
    Beenden1 = AddItem(*bearbeiten, "Beenden1", "&Beenden", true);
    QMenu* ansicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    Quelltext1 = AddItem(*ansicht, "Quelltext1", "&Quelltext", false);
    QMenu* hilfe = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    Info1 = AddItem(*hilfe, "Info1", "&Info...", true);
    Bind(this, Drucken1, &QAction::triggered, &TForm1::Drucken1Click);
    Bind(this, Beenden1, &QAction::triggered, &TForm1::Beenden1Click);
    Bind(this, Quelltext1, &QAction::triggered, &TForm1::ShowSelectionAsSource);
    Bind(this, Info1, &QAction::triggered, &TForm1::Info1Click);

    // FrameViewer1RightClick picks one of the three pop-up menus and opens it. The two link menus
    // can share their handlers because these read rightClickURL_ and need not know which menu was
    // used.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Bind(this, AddItem(*PopupMenu1, "URL1", "URL -> Browser", true), &QAction::triggered, &TForm1::URL1Click);
    Bind(this, AddItem(*PopupMenu1, "URLZwischenablage1", "URL -> Zwischenablage", true), &QAction::triggered,
         &TForm1::URLZwischenablage1Click);
    AddItem(*PopupMenu1, "BildBrowser1", "Bild -> Browser", false);
    AddItem(*PopupMenu1, "BildURLZwischenablage1", "Bild-URL -> Zwischenablage", false);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Bind(this, AddItem(*PopupMenu2, "Quelltextanzeigen1", "&Quelltext anzeigen", false), &QAction::triggered,
         &TForm1::ShowSelectionAsSource);
    AddItem(*PopupMenu2, "QuelltextZwischenablage1", "Quelltext -> Zwischenablage", false);
    Bind(this, AddItem(*PopupMenu2, "Speichernunter2", "Speichern &unter...", false), &QAction::triggered,
         &TForm1::SaveDocumentAs);
    Bind(this, AddItem(*PopupMenu2, "Drucken2", "&Drucken", true), &QAction::triggered, &TForm1::Drucken1Click);
    Bind(this, AddItem(*PopupMenu2, "URLZwischenablage3", "URL -> Zwischenablage", true), &QAction::triggered,
         &TForm1::URLZwischenablage3Click);
    AddItem(*PopupMenu2, "URLBrowser2", "URL -> Browser", false);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Bind(this, AddItem(*PopupMenu3, "URLBrowser1", "URL -> Browser", true), &QAction::triggered, &TForm1::URL1Click);
    Bind(this, AddItem(*PopupMenu3, "URLZwischenablage2", "URL -> Zwischenablage", true), &QAction::triggered,
         &TForm1::URLZwischenablage1Click);
}

void TForm1::MakeToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // QMainWindow's own context menu can hide tool bars. Hiding this action and switching that
    // menu off on the next line keep the bar on screen.
    ToolBar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    QToolBar& bar = *ToolBar1;

    // A list to choose from: typing into it would name no forum at all.
    ComboBox1 = new QComboBox(&bar);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setFixedWidth(89);
    ComboBox1->setMaxVisibleItems(20);
    bar.addWidget(ComboBox1);
    AddSeparators(bar, 1);
    Button4 = AddButton(bar, "Button4", "Index-Seite");
    AddSeparators(bar, 2);
    Button5 = AddButton(bar, "Button5", "<");
    AddSeparators(bar, 1);
    Button8 = AddButton(bar, "Button8", ">");
    AddSeparators(bar, 2);
    // The post loader and the archive page loader: a caption, the number field, the button, the range.
    AddNumberLoader(bar, {"Label5", "Beitrag-Nr.: ", "Edit2", 59, "Button9", "Label4"}, Label5, Edit2, Button9, Label4);
    AddSeparators(bar, 2);
    AddNumberLoader(bar, {"Label6", "Archiv-Nr.: ", "Edit3", 60, "Button10", "Label3"}, Label6, Edit3, Button10,
                    Label3);
    // Both buttons read "&Laden"; Alt+L belongs to the first, where two equal mnemonics would only move the focus.
    Button10->setShortcut(QKeySequence());

    // activated fires for the user's choice, not for setCurrentIndex, so restoring the row after a
    // refusal does not start another load. It is connected by hand because Bind passes no
    // arguments on.
    QObject::connect(ComboBox1, &QComboBox::activated, this,
                     [this](int index) { plat::Guard([this, index] { ComboBox1Change(index); }); });
    Bind(this, Button4, &QPushButton::clicked, &TForm1::Button4Click);
    Bind(this, Button5, &QPushButton::clicked, &TForm1::Button5Click);
    Bind(this, Button8, &QPushButton::clicked, &TForm1::Button8Click);
    Bind(this, Button9, &QPushButton::clicked, &TForm1::Button9Click);
    Bind(this, Button10, &QPushButton::clicked, &TForm1::Button10Click);
}

// Must run before the first SetPanelText, which writes through StatusPanels.
void TForm1::MakeStatusBar()
{
    // Panel 0 keeps its 200 pixels; panel 1 takes the rest, so a long address under the mouse is not cut.
    const int widths[2] = {200, 50};
    for (int i = 0; i < 2; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // With Ignored, a long text does not widen the window. Panel 0 is then fixed at 200, while
        // panel 1 may shrink to 50 and takes the spare width through its stretch of 1.
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        panel->setMinimumWidth(widths[i]);
        if (i == 0)
            panel->setFixedWidth(widths[i]);
        statusBar()->addWidget(panel, i == 1 ? 1 : 0);
        StatusPanels[i] = panel;
    }
}

} // namespace app
