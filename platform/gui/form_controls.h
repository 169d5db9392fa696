#pragma once
// The class library's edit, button, check box, radio button, list box, drop-down list and memo over Qt's own
// controls, as the engine's form controls use them. Texts are bytes of the ANSI code page. Keys and clicks end at
// the control (they never travel up to the viewer), and focus lost to a pop-up or another window is no exit.
#include "platform/gui/controls.h"

#include <string>
#include <vector>

namespace plat {

class TEdit : public TWinControl
{
public:
    explicit TEdit(TComponent* owner = nullptr);

    std::string Text() const;
    void SetText(const std::string& text);
    // 0: no limit.
    int MaxLength() const;
    void SetMaxLength(int length);
    // 0: the text shows; any other character is shown once per character of the text.
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char ch);
    // What the edit shows.
    std::string DisplayText() const;
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    void SelectAll();

    // Any change of the text, typed or set.
    TNotifyEvent OnChange;

    // A new font sizes the edit: its character cell plus this much for the border and the margins.
    static constexpr int AutoSizeExtra = 8;

protected:
    void FontChanged() override;

private:
    char passwordChar_ = 0;
};

// Button, check box and radio button share a caption over Qt's buttons.
class TButtonControl : public TWinControl
{
public:
    std::string Caption() const;
    void SetCaption(const std::string& caption);

protected:
    using TWinControl::TWinControl;
    bool Checked() const;
    void SetChecked(bool checked);
};

class TButton : public TButtonControl
{
public:
    explicit TButton(TComponent* owner = nullptr);
    // OnClick (inherited) on a click or the space key.
};

// Check box and radio button: OnClick when the user changes the state, not when Checked is set.
class TCheckBox : public TButtonControl
{
public:
    explicit TCheckBox(TComponent* owner = nullptr);
    using TButtonControl::Checked;
    using TButtonControl::SetChecked;
};

// Never exclusive by itself: its container (a panel of the engine's) holds it alone, the engine's form keeps a
// group exclusive, and a click only checks it, never unchecks.
class TRadioButton : public TButtonControl
{
public:
    explicit TRadioButton(TComponent* owner = nullptr);
    using TButtonControl::Checked;
    using TButtonControl::SetChecked;
};

// The items of a list box or a drop-down list.
class TListControl : public TWinControl
{
public:
    int ItemCount() const;
    std::string Item(int index) const;
    void ClearItems();
    void AddItem(const std::string& text);
    void SetItems(const std::vector<std::string>& items);
    // The current item; -1 when none.
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;

protected:
    using TWinControl::TWinControl;
    int quiet_ = 0; // changes made through the interface raise no events
};

class TListBox : public TListControl
{
public:
    explicit TListBox(TComponent* owner = nullptr);

    // Several items selected at once; with ExtendedSelect ranges by shift and control clicks.
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool multi);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool extended);
    int ItemIndex() const override;
    void SetItemIndex(int index) override;
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    int TopIndex() const;
    void SetTopIndex(int index);
    int ItemHeight() const;
    void SetClientHeight(int height);
    void SetClientWidth(int width);

    // OnClick (inherited) when the user changes the selection.

private:
    void ApplySelectionMode();
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
};

// The drop-down list style: the text is always one of the items.
class TComboBox : public TListControl
{
public:
    explicit TComboBox(TComponent* owner = nullptr);
    int ItemIndex() const override;
    void SetItemIndex(int index) override;
    void SetClientWidth(int width);

    // Raised after OnClick when the user picks an item.
    TNotifyEvent OnChange;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TWinControl
{
public:
    explicit TMemo(TComponent* owner = nullptr);

    // Lines joined by CR LF, as the class library gives a memo's text.
    std::string Text() const;
    // Lines end at CR LF, LF or CR.
    void SetText(const std::string& text);
    // The lines as typed.
    std::vector<std::string> Lines() const;
    // The lines as displayed: a wrapped line is several.
    std::vector<std::string> DisplayedLines() const;
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle bars);
    // The caret as a character index; SetSelStart also drops the selection.
    int SelStart() const;
    void SetSelStart(int index);
    int SelLength() const;
    void SetClientHeight(int height);
    void SetClientWidth(int width);

    TNotifyEvent OnChange;

private:
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
};

} // namespace plat
