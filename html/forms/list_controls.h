#pragma once
// SELECT elements of a form: a list box (MULTIPLE, or SIZE above 1) or a drop-down list, filled from the OPTIONs.
#include "html/forms/form_control.h"
#include "platform/gui/font.h"

#include <array>
#include <string>
#include <vector>

namespace plat {
class TListBox;
class TComboBox;
class TListControl;
} // namespace plat

namespace html {

class TOptionObj
{
public:
    std::string OptValue; // the OPTION's VALUE
    bool InitSelected = false;
};

class TListBoxFormControlObj : public TFormControlObj
{
public:
    // Rows beyond this count as this many.
    static constexpr int32_t MaxRows = 1000;
    // The selection compared for the change event covers the first items only.
    static constexpr int SavedItems = 51;

    struct TOption
    {
        std::string Text;
        TOptionObj Obj;
    };

    TListBoxFormControlObj(TDocState& document, TProperties& properties, TAttributeList& attributes, int32_t pos);

    // Called for each OPTION; the widest text decides the width.
    void AddOption(const std::string& text, const std::string& value, bool selected);

    void CheckChanged() override;
    void SaveValue() override;
    void RevertValue() override;
    bool NameValueAt(int index, std::string& s) override;
    void SetValue(int index, const std::string& s) override;
    void SetSize(plat::TCanvas& canvas) override;
    TControlPicture Picture() const override;

    int32_t Rows = -1;         // -1: as many as there are options, 1 to 8
    int32_t LongestOption = 3; // pixels
    plat::TFont MeasureFont;   // the window's font
    int32_t SavedCount = 0;
    std::array<bool, SavedItems> SavedSelection{};
    std::vector<TOption> Options;

protected:
    plat::TListControl& List() const;
    // The option texts as the items.
    void FillItems();
    // The last option that the page (or a restore) selected; -1 for none.
    int LastInitSelected() const;

private:
    plat::TListBox& Box() const;
    int SavedRange() const;
};

class TComboFormControlObj : public TListBoxFormControlObj
{
public:
    TComboFormControlObj(TDocState& document, TProperties& properties, TAttributeList& attributes, int32_t pos);

    void CheckChanged() override;
    void SaveValue() override;
    void RevertValue() override;
    bool NameValueAt(int index, std::string& s) override;
    void SetValue(int index, const std::string& s) override;
    void SetSize(plat::TCanvas& canvas) override;
    TControlPicture Picture() const override;

    int32_t SavedIndex = -1;

private:
    plat::TComboBox& Combo() const;
};

} // namespace html
