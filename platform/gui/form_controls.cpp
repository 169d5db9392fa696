/*
 * Wraps Qt's line edit, buttons, list, combo box and text edit as the class library's controls.
 * Each control's constructor makes the Qt widget, attaches it, runs Prepare and sets the default
 * bounds last; the methods then cast impl_->widget back to that Qt type, which holds the text,
 * items and selection. Strings pass through ToAnsi on the way out and FromAnsi on the way in.
 * Events come back through Qt signals, whose handlers run inside Guard. List controls raise quiet_
 * around their own changes, and their signal handlers do nothing while it is above zero.
 */
#include "platform/gui/form_controls.h"

#include "platform/gui/ansi_text.h"
#include "platform/gui/control_widget.h"
#include "platform/gui/guard.h"
#include "platform/gui/qt_canvas.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace plat {

namespace {

// Shows the class library's password character instead of the style's bullet, and never the last key typed.
class PasswordStyle : public QProxyStyle
{
public:
    explicit PasswordStyle(char ch) : ch_(static_cast<unsigned char>(ch)) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // The hint wants a character code, so the byte goes through the ANSI code page first: '*'
        // gives 42, and a byte above 127 gives its Unicode value, not the raw byte.
        if (hint == SH_LineEdit_PasswordCharacter)
            return FromAnsi(std::string(1, static_cast<char>(ch_))).at(0).unicode();
        // A delay of zero masks a typed key at once, even where the base style would leave it
        // readable for a while.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    unsigned char ch_;
};

// With auto-exclusive off, as TRadioButton sets it, Qt's own step would toggle, so a click on a
// checked button would clear it.
class RadioWidget : public ControlWidget<QRadioButton>
{
public:
    using ControlWidget<QRadioButton>::ControlWidget;

protected:
    // A click checks; only the engine's form unchecks the others of a group.
    void nextCheckState() override { setChecked(true); }
};

// Unchecked cast: W must be the Qt class the control's constructor attached, or a base of it.
// TListControl serves two classes and so tests with qobject_cast first.
template <class W> W* As(QWidget* w)
{
    return static_cast<W*>(w);
}

// Common set-up of a wrapped Qt control.
void Prepare(TWinControl::Impl& d, QWidget* w)
{
    d.ownPaint = false;
    d.synthesizeClick = false;
    w->setFocusPolicy(Qt::StrongFocus);
    // Of the widgets here the list and the text edit are frames; SetClientHeight and
    // SetClientWidth add this border on both sides.
    if (auto* frame = qobject_cast<QFrame*>(w))
        d.border = frame->frameWidth();
    w->setFont(MakeQFont(d.font));
}

// Turns Qt's single line feeds into CR LF after the conversion to bytes, so "a\nb" grows from 3
// bytes to 4. The reserve allows for one break in 16 bytes; with more, the string simply grows.
std::string Joined(const QString& plain)
{
    std::string out = ToAnsi(plain);
    std::string crlf;
    crlf.reserve(out.size() + out.size() / 16);
    for (char ch : out) {
        if (ch == '\n')
            crlf += "\r\n";
        else
            crlf.push_back(ch);
    }
    return crlf;
}

QString Plain(const std::string& text)
{
    QString s = FromAnsi(text);
    // CR LF must go first: replacing lone CRs first would turn "a\r\nb" into two breaks and add an
    // empty line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

// ---- edit

TEdit::TEdit(TComponent* owner) : TWinControl(owner, WrappedTag{})
{
    auto* edit = new ControlWidget<QLineEdit>(this);
    AttachWidget(edit);
    Prepare(*impl_, edit);
    // textChanged fires for setText as well as for typing, so SetText raises OnChange too when the
    // text differs.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
        if (OnChange)
            Guard([&] { OnChange(this); });
    });
    SetBounds(0, 0, 121, 21);
}

void TEdit::FontChanged()
{
    // Sized to its font, as the class library's edit does: the character cell and room for the border.
    const QFontMetrics fm(impl_->widget->font());
    // With an ascent of 12 and a descent of 3 the height becomes 12 + 3 + 8 = 23, replacing
    // whatever height was set before.
    SetHeight(fm.ascent() + fm.descent() + AutoSizeExtra);
}

std::string TEdit::Text() const
{
    return ToAnsi(As<QLineEdit>(impl_->widget)->text());
}

void TEdit::SetText(const std::string& text)
{
    As<QLineEdit>(impl_->widget)->setText(FromAnsi(text));
}

int TEdit::MaxLength() const
{
    const int n = As<QLineEdit>(impl_->widget)->maxLength();
    // 32767 is Qt's default limit for a line edit and stands for no limit here, so a length of 0
    // or less reads back as 0, and so does an explicit 32767.
    return n == 32767 ? 0 : n;
}

void TEdit::SetMaxLength(int length)
{
    As<QLineEdit>(impl_->widget)->setMaxLength(length > 0 ? length : 32767);
}

void TEdit::SetPasswordChar(char ch)
{
    passwordChar_ = ch;
    auto* edit = As<QLineEdit>(impl_->widget);
    if (ch == 0) {
        edit->setEchoMode(QLineEdit::Normal);
        return;
    }
    // The style only supplies the character; the echo mode makes the edit use it. setStyle does
    // not take ownership, so the edit becomes the parent and deletes the style with itself.
    auto* style = new PasswordStyle(ch);
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

// Gives the mask while a password character is set, whereas Text still gives the real text: "abc"
// with '*' reads "***" here.
std::string TEdit::DisplayText() const
{
    return ToAnsi(As<QLineEdit>(impl_->widget)->displayText());
}

bool TEdit::ReadOnly() const
{
    return As<QLineEdit>(impl_->widget)->isReadOnly();
}

void TEdit::SetReadOnly(bool readOnly)
{
    As<QLineEdit>(impl_->widget)->setReadOnly(readOnly);
}

void TEdit::SelectAll()
{
    As<QLineEdit>(impl_->widget)->selectAll();
}

// ---- button, check box, radio button

namespace {

// clicked comes from the mouse and the space key, never from setChecked.
void ClickOnUserAction(QAbstractButton* button, std::function<void()> click)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [click = std::move(click)] { Guard(click); });
}

} // namespace

std::string TButtonControl::Caption() const
{
    return ToAnsi(As<QAbstractButton>(impl_->widget)->text());
}

void TButtonControl::SetCaption(const std::string& caption)
{
    As<QAbstractButton>(impl_->widget)->setText(FromAnsi(caption));
}

bool TButtonControl::Checked() const
{
    return As<QAbstractButton>(impl_->widget)->isChecked();
}

void TButtonControl::SetChecked(bool checked)
{
    As<QAbstractButton>(impl_->widget)->setChecked(checked);
}

TButton::TButton(TComponent* owner) : TButtonControl(owner, WrappedTag{})
{
    auto* button = new ControlWidget<QPushButton>(this);
    AttachWidget(button);
    Prepare(*impl_, button);
    ClickOnUserAction(button, [this] { Click(); });
    SetBounds(0, 0, 75, 25);
}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner, WrappedTag{})
{
    auto* box = new ControlWidget<QCheckBox>(this);
    AttachWidget(box);
    Prepare(*impl_, box);
    ClickOnUserAction(box, [this] { Click(); });
    SetBounds(0, 0, 97, 17);
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner, WrappedTag{})
{
    auto* radio = new RadioWidget(this);
    // Left on, Qt would uncheck sibling radio buttons by itself and compete with the engine's form
    // over the group.
    radio->setAutoExclusive(false);
    AttachWidget(radio);
    Prepare(*impl_, radio);
    ClickOnUserAction(radio, [this] { Click(); });
    SetBounds(0, 0, 113, 17);
}

// ---- list box and drop-down list

int TListControl::ItemCount() const
{
    if (auto* list = qobject_cast<QListWidget*>(impl_->widget))
        return list->count();
    return As<QComboBox>(impl_->widget)->count();
}

std::string TListControl::Item(int index) const
{
    if (auto* list = qobject_cast<QListWidget*>(impl_->widget)) {
        // Qt gives a null item for an index out of range, which becomes an empty string; the combo
        // box also answers such an index with an empty text.
        QListWidgetItem* item = list->item(index);
        return item ? ToAnsi(item->text()) : std::string();
    }
    return ToAnsi(As<QComboBox>(impl_->widget)->itemText(index));
}

void TListControl::ClearItems()
{
    // Clearing a list that has a selection can emit itemSelectionChanged before the call returns;
    // the raised count makes the handler drop it. A count, unlike a flag, lets such calls nest.
    ++quiet_;
    if (auto* list = qobject_cast<QListWidget*>(impl_->widget))
        list->clear();
    else
        As<QComboBox>(impl_->widget)->clear();
    --quiet_;
}

void TListControl::AddItem(const std::string& text)
{
    ++quiet_;
    if (auto* list = qobject_cast<QListWidget*>(impl_->widget))
        list->addItem(FromAnsi(text));
    else
        As<QComboBox>(impl_->widget)->addItem(FromAnsi(text));
    --quiet_;
}

void TListControl::SetItems(const std::vector<std::string>& items)
{
    ClearItems();
    for (const std::string& s : items)
        AddItem(s);
}

TListBox::TListBox(TComponent* owner) : TListControl(owner, WrappedTag{})
{
    auto* list = new ControlWidget<QListWidget>(this);
    AttachWidget(list);
    Prepare(*impl_, list);
    ApplySelectionMode();
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this] {
        if (quiet_ == 0)
            Guard([&] { Click(); });
    });
    SetBounds(0, 0, 121, 97);
}

void TListBox::SetMultiSelect(bool multi)
{
    multiSelect_ = multi;
    ApplySelectionMode();
}

void TListBox::SetExtendedSelect(bool extended)
{
    extendedSelect_ = extended;
    ApplySelectionMode();
}

// ExtendedSelect counts only while MultiSelect is on: extended gives ranges by shift and control,
// plain multiple selection toggles an item per click. Both setters come here because either flag
// can change the result.
void TListBox::ApplySelectionMode()
{
    ++quiet_;
    As<QListWidget>(impl_->widget)
        ->setSelectionMode(!multiSelect_     ? QAbstractItemView::SingleSelection
                           : extendedSelect_ ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::MultiSelection);
    --quiet_;
}

// The current row; with multiple selection this is the caret, and that item need not be selected.
int TListBox::ItemIndex() const
{
    return As<QListWidget>(impl_->widget)->currentRow();
}

void TListBox::SetItemIndex(int index)
{
    ++quiet_;
    auto* list = As<QListWidget>(impl_->widget);
    if (index < 0 || index >= list->count()) {
        list->setCurrentRow(-1);
        if (!multiSelect_)
            list->clearSelection();
    } else {
        // With multiple selection the current item is only the caret; the selection stays.
        list->setCurrentRow(index, multiSelect_ ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    }
    --quiet_;
}

bool TListBox::Selected(int index) const
{
    QListWidgetItem* item = As<QListWidget>(impl_->widget)->item(index);
    return item && item->isSelected();
}

void TListBox::SetSelected(int index, bool selected)
{
    ++quiet_;
    if (QListWidgetItem* item = As<QListWidget>(impl_->widget)->item(index)) {
        // Single selection holds at most one item, so the old one goes before the new one is set.
        // The current row that ItemIndex reads is not moved.
        if (!multiSelect_ && selected)
            As<QListWidget>(impl_->widget)->clearSelection();
        item->setSelected(selected);
    }
    --quiet_;
}

int TListBox::SelCount() const
{
    return static_cast<int>(As<QListWidget>(impl_->widget)->selectedItems().size());
}

int TListBox::TopIndex() const
{
    auto* list = As<QListWidget>(impl_->widget);
    // Looks up the item just inside the viewport's corner; an empty list has none there and gives
    // 0.
    QListWidgetItem* item = list->itemAt(QPoint(1, 1));
    return item ? list->row(item) : 0;
}

void TListBox::SetTopIndex(int index)
{
    auto* list = As<QListWidget>(impl_->widget);
    if (QListWidgetItem* item = list->item(index))
        list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int TListBox::ItemHeight() const
{
    auto* list = As<QListWidget>(impl_->widget);
    // An empty list has no row to measure, so the font's line height stands in; otherwise the
    // first row speaks for the others.
    const int h = list->count() > 0 ? list->sizeHintForRow(0) : -1;
    return h > 0 ? h : list->fontMetrics().height();
}

void TListBox::SetClientHeight(int height)
{
    // With a frame of 2 pixels, a client height of 100 makes the control 104 high.
    SetHeight(height + 2 * impl_->border);
}

void TListBox::SetClientWidth(int width)
{
    SetWidth(width + 2 * impl_->border);
}

TComboBox::TComboBox(TComponent* owner) : TListControl(owner, WrappedTag{})
{
    auto* combo = new ControlWidget<QComboBox>(this);
    combo->setEditable(false);
    AttachWidget(combo);
    Prepare(*impl_, combo);
    // activated comes from the user's choice, even when the same item is picked again, and not
    // from setCurrentIndex. Click and OnChange share one Guard, so if Click raises, OnChange is
    // skipped.
    QObject::connect(combo, &QComboBox::activated, combo, [this] {
        if (quiet_ != 0)
            return;
        Guard([&] {
            Click();
            if (OnChange)
                OnChange(this);
        });
    });
    SetBounds(0, 0, 145, 21);
}

int TComboBox::ItemIndex() const
{
    return As<QComboBox>(impl_->widget)->currentIndex();
}

void TComboBox::SetItemIndex(int index)
{
    ++quiet_;
    auto* combo = As<QComboBox>(impl_->widget);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    --quiet_;
}

void TComboBox::SetClientWidth(int width)
{
    auto* combo = As<QComboBox>(impl_->widget);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // A combo box is no QFrame, so Prepare sets no border for it; the frame width comes from the
    // style instead.
    SetWidth(width + 2 * combo->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth, &option, combo));
}

// ---- memo

TMemo::TMemo(TComponent* owner) : TWinControl(owner, WrappedTag{})
{
    auto* memo = new ControlWidget<QTextEdit>(this);
    memo->setAcceptRichText(false);
    AttachWidget(memo);
    Prepare(*impl_, memo);
    QObject::connect(memo, &QTextEdit::textChanged, memo, [this] {
        if (OnChange)
            Guard([&] { OnChange(this); });
    });
    SetWordWrap(true);
    SetScrollBars(ssNone);
    SetBounds(0, 0, 185, 89);
}

std::string TMemo::Text() const
{
    return Joined(As<QTextEdit>(impl_->widget)->toPlainText());
}

void TMemo::SetText(const std::string& text)
{
    As<QTextEdit>(impl_->widget)->setPlainText(Plain(text));
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    const QTextDocument* doc = As<QTextEdit>(impl_->widget)->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines.push_back(ToAnsi(b.text()));
    // An empty document still has one empty block, which counts as no lines; "a" followed by a
    // break keeps its two, "a" and "".
    if (lines.size() == 1 && lines[0].empty())
        lines.clear();
    return lines;
}

std::vector<std::string> TMemo::DisplayedLines() const
{
    auto* memo = As<QTextEdit>(impl_->widget);
    QTextDocument* doc = memo->document();
    // The layout breaks lines at this width, so it must match the viewport before the lines are
    // read.
    if (wordWrap_)
        doc->setTextWidth(memo->viewport()->width());
    (void)doc->documentLayout()->documentSize(); // lays every block out
    std::vector<std::string> lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        QTextLayout* layout = b.layout();
        if (!layout || layout->lineCount() == 0) {
            lines.push_back(ToAnsi(text));
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // textStart counts from the start of the block: "one two three" broken after "two"
            // gives "one two " and "three", the trailing space staying with its line.
            lines.push_back(ToAnsi(text.mid(line.textStart(), line.textLength())));
        }
    }
    if (lines.size() == 1 && lines[0].empty())
        lines.clear();
    return lines;
}

void TMemo::SetWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    As<QTextEdit>(impl_->widget)->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle bars)
{
    scrollBars_ = bars;
    auto* memo = As<QTextEdit>(impl_->widget);
    const bool v = bars == ssVertical || bars == ssBoth;
    const bool h = bars == ssHorizontal || bars == ssBoth;
    memo->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// A line break counts as one character here but as two in Text: in "ab", CR LF, "cd" the c is at 3
// here and at 4 there.
int TMemo::SelStart() const
{
    return As<QTextEdit>(impl_->widget)->textCursor().selectionStart();
}

void TMemo::SetSelStart(int index)
{
    auto* memo = As<QTextEdit>(impl_->widget);
    QTextCursor cursor = memo->textCursor();
    // characterCount includes the closing paragraph separator, hence the - 1: "abc" counts 4, so
    // an index of 10 is clamped to 3, and an empty memo gives 0.
    cursor.setPosition(std::max(0, std::min(index, memo->document()->characterCount() - 1)));
    memo->setTextCursor(cursor);
}

int TMemo::SelLength() const
{
    const QTextCursor cursor = As<QTextEdit>(impl_->widget)->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TMemo::SetClientHeight(int height)
{
    SetHeight(height + 2 * impl_->border);
}

void TMemo::SetClientWidth(int width)
{
    SetWidth(width + 2 * impl_->border);
}

} // namespace plat
