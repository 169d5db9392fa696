/*
 * Runs a form's list box and drop-down list over one option table. AddOption collects texts and
 * values, RevertValue puts them into the window with the initial choice, and from then on an
 * item's index in the window is also its index in Options. SaveValue records the selection that
 * CheckChanged later compares, and NameValueAt turns the choice into name=value text. The
 * drop-down class shares the table and the width measuring but overrides the steps that touch the
 * window as a list box.
 */
#include "html/forms/list_controls.h"

#include "html/forms/control_picture.h"
#include "html/support/attributes.h"
#include "platform/core/codepage.h"
#include "platform/core/strings.h"
#include "platform/gui/canvas.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/screen_metrics.h"

#include <algorithm>

namespace html {

// ---- list box

TListBoxFormControlObj::TListBoxFormControlObj(TDocState& document, TProperties& properties, TAttributeList& attributes,
                                               int32_t pos)
    : TFormControlObj(document, attributes, pos)
{
    auto box = std::make_unique<plat::TListBox>();
    TAttribute* a;
    if (attributes.FindSymbol(MultipleSy, a)) {
        box->SetMultiSelect(true);
        box->SetExtendedSelect(true);
    }
    // Without SIZE, Rows stays -1 until SetSize picks a number from the options; a SIZE of 5000
    // becomes 1000.
    if (attributes.FindSymbol(SizeSy, a))
        Rows = std::min(a->NumValue, MaxRows);
    AdoptWindow(std::move(box));
    TakeStyleFont(properties);
    // Copied only after the style font is in place, because AddOption measures with this copy and
    // the widths must fit what the window draws.
    MeasureFont.Assign(WinCtl->Font());
}

plat::TListControl& TListBoxFormControlObj::List() const
{
    return static_cast<plat::TListControl&>(*WinCtl);
}

plat::TListBox& TListBoxFormControlObj::Box() const
{
    return static_cast<plat::TListBox&>(*WinCtl);
}

void TListBoxFormControlObj::AddOption(const std::string& text, const std::string& value, bool selected)
{
    Options.push_back({text, TOptionObj{value, selected}});
    const std::unique_ptr<plat::TCanvas> screen = plat::CreateScreenCanvas();
    screen->SetFont(MeasureFont);
    LongestOption = std::max(LongestOption, screen->TextWidth(text));
}

void TListBoxFormControlObj::FillItems()
{
    std::vector<std::string> texts;
    texts.reserve(Options.size());
    for (const TOption& o : Options)
        texts.push_back(o.Text);
    List().SetItems(texts);
}

int TListBoxFormControlObj::LastInitSelected() const
{
    // Searched from the end, so with options 1 and 3 marked the result is 3.
    for (int i = static_cast<int>(Options.size()) - 1; i >= 0; --i)
        if (Options[static_cast<size_t>(i)].Obj.InitSelected)
            return i;
    return -1;
}

int TListBoxFormControlObj::SavedRange() const
{
    // Keeps the loops inside the fixed array: with 80 items only 0 to 50 are saved and compared,
    // with 4 items only 0 to 3.
    return std::min(Box().ItemCount(), SavedItems);
}

void TListBoxFormControlObj::SaveValue()
{
    SavedCount = Box().ItemCount();
    for (int i = 0; i < SavedRange(); ++i)
        SavedSelection[static_cast<size_t>(i)] = Box().Selected(i);
}

void TListBoxFormControlObj::CheckChanged()
{
    // A different item count is a change by itself and skips the loop, so saved entries are read
    // only when SaveValue wrote them for the same count.
    bool changed = Box().ItemCount() != SavedCount;
    for (int i = 0; i < SavedRange() && !changed; ++i)
        changed = Box().Selected(i) != SavedSelection[static_cast<size_t>(i)];
    if (changed)
        RaiseChange();
}

void TListBoxFormControlObj::RevertValue()
{
    plat::TListBox& box = Box();
    FillItems();
    if (box.MultiSelect()) {
        for (size_t i = 0; i < Options.size(); ++i)
            box.SetSelected(static_cast<int>(i), Options[i].Obj.InitSelected);
    } else {
        box.SetItemIndex(LastInitSelected());
    }
    // A single-choice list without an initial selection starts on its first option.
    if (box.ItemIndex() < 0)
        box.SetItemIndex(0);
    box.SetTopIndex(0);
}

bool TListBoxFormControlObj::NameValueAt(int index, std::string& s)
{
    plat::TListBox& box = Box();
    if (index >= box.ItemCount() || index >= static_cast<int>(Options.size()))
        return false;
    const bool chosen = box.MultiSelect() ? box.Selected(index) : box.ItemIndex() == index;
    // An item that is not chosen gives an empty string but still true, since false marks the end
    // of the list and would hide chosen items further down.
    s = chosen ? NameText + "=" + Options[static_cast<size_t>(index)].Obj.OptValue : std::string();
    return true;
}

void TListBoxFormControlObj::SetValue(int index, const std::string& s)
{
    // The first value of a restore starts afresh; the restored choice is also what a reset returns to.
    plat::TListBox& box = Box();
    if (index == 0) {
        box.SetItemIndex(0);
        for (TOption& o : Options)
            o.Obj.InitSelected = false;
        for (int i = 0; i < box.ItemCount(); ++i)
            box.SetSelected(i, false);
    }
    // The loop does not stop at a match: options with equal values, compared without regard to
    // case, are all marked. A multiple list selects them all, a single one ends on the last.
    for (size_t i = 0; i < Options.size(); ++i) {
        if (!plat::AnsiSameText(Options[i].Obj.OptValue, s))
            continue;
        Options[i].Obj.InitSelected = true;
        if (box.MultiSelect())
            box.SetSelected(static_cast<int>(i), true);
        else
            box.SetItemIndex(static_cast<int>(i));
    }
    box.SetTopIndex(0);
}

void TListBoxFormControlObj::SetSize(plat::TCanvas& canvas)
{
    plat::TListBox& box = Box();
    canvas.SetFont(box.Font());
    // Settled once, at the first sizing: 12 options give 8 rows, 3 give 3 and none gives 1.
    // Options added later no longer alter it.
    if (Rows == -1)
        Rows = std::max(1, std::min(8, static_cast<int>(Options.size())));
    // The product is formed in 64 bits and then clamped, so a large font times up to 1000 rows
    // cannot overflow an int.
    box.SetClientHeight(StyleHeight >= MinStyleSize
                            ? StyleHeight
                            : plat::ClampToInt(static_cast<int64_t>(canvas.TextHeight("A")) * Rows));
    box.SetWidth(StyleWidth >= MinStyleSize ? StyleWidth : plat::ScrollBarWidth + LongestOption + 10);
}

TControlPicture TListBoxFormControlObj::Picture() const
{
    TControlPicture picture = TFormControlObj::Picture();
    picture.Kind = TControlPicture::ListBox;
    const plat::TListBox& box = Box();
    picture.Lines.reserve(static_cast<size_t>(box.ItemCount()));
    for (int i = 0; i < box.ItemCount(); ++i)
        picture.Lines.push_back(box.Item(i));
    picture.TopIndex = box.TopIndex();
    picture.Rows = Rows;
    return picture;
}

// ---- drop-down list

TComboFormControlObj::TComboFormControlObj(TDocState& document, TProperties& properties, TAttributeList& attributes,
                                           int32_t pos)
    : TListBoxFormControlObj(document, properties, attributes, pos)
{
    // Made as a list box, then the drop-down list takes the list box's place.
    auto combo = std::make_unique<plat::TComboBox>();
    // The base constructor has already put a list box into WinCtl. It leaves its parent before it
    // is destroyed, and the combo is then adopted in its place. From here on the window must be
    // reached through Combo(), as Box() would cast it to the wrong class.
    WinCtl->SetParent(nullptr);
    WinCtl.reset();
    AdoptWindow(std::move(combo));
    TakeStyleFont(properties);
    // Taken again from the new window, since AddOption measures the drop-down's texts with it too.
    MeasureFont.Assign(WinCtl->Font());
}

plat::TComboBox& TComboFormControlObj::Combo() const
{
    return static_cast<plat::TComboBox&>(*WinCtl);
}

void TComboFormControlObj::SaveValue()
{
    SavedIndex = Combo().ItemIndex();
}

void TComboFormControlObj::CheckChanged()
{
    if (Combo().ItemIndex() != SavedIndex)
        RaiseChange();
}

void TComboFormControlObj::RevertValue()
{
    FillItems();
    const int chosen = LastInitSelected();
    // With no option marked, LastInitSelected gives -1 and the first item is shown instead.
    Combo().SetItemIndex(chosen >= 0 ? chosen : 0);
}

bool TComboFormControlObj::NameValueAt(int index, std::string& s)
{
    if (index != 0)
        return false;
    const int current = Combo().ItemIndex();
    // There is one pair at most, for the current item. An index of -1 or one beyond the table
    // gives an empty string, yet index 0 still counts as answered.
    s = current >= 0 && current < static_cast<int>(Options.size())
            ? NameText + "=" + Options[static_cast<size_t>(current)].Obj.OptValue
            : std::string();
    return true;
}

void TComboFormControlObj::SetValue(int, const std::string& s)
{
    for (size_t i = 0; i < Options.size(); ++i)
        if (plat::AnsiSameText(Options[i].Obj.OptValue, s)) {
            Options[i].Obj.InitSelected = true;
            Combo().SetItemIndex(static_cast<int>(i));
        }
}

void TComboFormControlObj::SetSize(plat::TCanvas& canvas)
{
    plat::TComboBox& combo = Combo();
    canvas.SetFont(combo.Font());
    // A smaller style height is ignored, and the window keeps the height it has.
    if (StyleHeight > 9)
        combo.SetHeight(StyleHeight);
    if (StyleWidth >= MinStyleSize)
        combo.SetWidth(StyleWidth);
    else
        combo.SetClientWidth(plat::ScrollBarWidth + LongestOption + 10);
}

TControlPicture TComboFormControlObj::Picture() const
{
    TControlPicture picture = TFormControlObj::Picture();
    picture.Kind = TControlPicture::DropDown;
    const int current = Combo().ItemIndex();
    // With nothing selected there is no item to read, and the picture's text stays as the base
    // class left it.
    if (current >= 0)
        picture.Text = Combo().Item(current);
    return picture;
}

} // namespace html
