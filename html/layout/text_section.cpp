#include "html/layout/text_section.h"

#include "html/doc/build_state.h"
#include "html/doc/document_state.h"
#include "html/doc/id_names.h"
#include "html/forms/button_control.h"
#include "html/forms/check_controls.h"
#include "html/forms/edit_control.h"
#include "html/forms/form_control.h"
#include "html/forms/form_control_list.h"
#include "html/forms/image_control.h"
#include "html/forms/list_controls.h"
#include "html/forms/text_area_control.h"
#include "html/layout/cell.h"
#include "html/layout/image_obj.h"
#include "html/layout/panel_obj.h"
#include "html/parser/symbols.h"
#include "html/style/property_index.h"
#include "html/style/style_props.h"
#include "html/support/attributes.h"
#include "html/support/token_obj.h"
#include "html/support/url_target.h"
#include "platform/core/codepage.h"
#include "platform/core/strings.h"

#include <algorithm>
#include <cstdlib>

namespace html {

namespace {

// A growing paragraph reserves this many source indices beyond what it needs, so most tokens fit without growth.
constexpr int32_t IndexReserveStep = 500;

uint8_t AlignmentFrom(const TProperties& prop)
{
    const StyleValue& align = prop.Values[piTextAlign];
    if (align.Is("right"))
        return 3;
    if (align.Is("center"))
        return 2;
    if (align.Is("justify"))
        return 4;
    return 1;
}

uint8_t ClearKindFrom(std::string_view value)
{
    const std::string lower = plat::LowerCase(value);
    if (lower == "left")
        return 1;
    if (lower == "right")
        return 2;
    // "none" is a value of its own: it clears nothing. Anything unknown clears both sides.
    if (lower == "none")
        return 0;
    return 3;
}

} // namespace

TSection::TSection(TDocState* document, TAttributeList* attributes, TProperties& prop, const TUrlTarget* anUrl,
                   TCellBasic* /*cell*/, bool firstLineIndent)
    : TSectionBase(document)
{
    // An empty paragraph still holds its (empty) source-index array: that marks it as not finished yet.
    SourceIndices.emplace();
    RefreshTextChars();
    ResetSubSupState();

    // The first font run, at position 0, with the element's font and title.
    std::unique_ptr<TMyFont> font = prop.MakeFont();
    MultiByte = font->LeadByteSet.any();
    auto run = std::make_unique<TFontObj>(this, 0, std::move(font));
    run->Title = prop.ElementTitle;

    // A paragraph that starts inside a link continues the link from its first character.
    if (anUrl && !anUrl->Url.empty()) {
        run->UrlTarget.CopyFrom(*anUrl);
        MakeLinkRun(*run, prop, true);
    }

    Fonts = std::make_unique<TFontList>();
    Fonts->Add(std::move(run));

    CssLineHeight = prop.LineHeightPixels(std::abs(Fonts->First()->TheFont->Height()));

    if (firstLineIndent) {
        bool isPercent = false;
        FirstIndent = prop.TextIndentPixels(isPercent);
        if (isPercent)
            FirstIndentPercent = std::min(FirstIndent, int32_t(90));
    }

    Images = std::make_unique<TImageObjList>();
    FormControls = MakeOwned<TFormControlList>();

    if (attributes) {
        TAttribute* clear = nullptr;
        if (attributes->FindSymbol(ClearSy, clear))
            ClearKind = ClearKindFrom(clear->TextValue);
        const std::string id = attributes->IdValue();
        if (!id.empty() && Document && Document->IDNameList)
            Document->IDNameList->AddObject(id, this);
    }

    // A style clear beats the attribute.
    html::ClearKind styleClear = 0;
    if (prop.ClearSide(styleClear))
        ClearKind = styleClear;

    Lines = std::make_unique<TFreeList<LineRec>>();
    Alignment = AlignmentFrom(prop);
}

TSection::TSection(TDocState* document, const TSection& source)
    : TSectionBase(document, source), Text(source.Text), BreakFlags(source.BreakFlags),
      IndexCapacity(source.IndexCapacity), Alignment(source.Alignment), ClearKind(source.ClearKind),
      CssLineHeight(source.CssLineHeight), MultiByte(source.MultiByte), FirstIndent(source.FirstIndent),
      FirstIndentPercent(source.FirstIndentPercent)
{
    // The copy is never asked for source positions, so it has neither source indices nor index runs.
    PosCount = source.PosCount;
    RefreshTextChars();
    Fonts = std::make_unique<TFontList>(this, *source.Fonts);
    Images = TImageObjList::CreateClone(*document, *source.Images);
    // The screen's controls can go with a reload while the copy prints: the copy keeps pictures of its own.
    FormControls = MakeOwned<TFormControlList>();
    PrintControls.reserve(source.FormControls->size());
    for (const TFormControlObj* control : *source.FormControls) {
        PrintControls.push_back(Owned<TFormControlObj>(control->CreatePrintCopy(*document)));
        FormControls->push_back(PrintControls.back().get());
    }
    Lines = std::make_unique<TFreeList<LineRec>>();
}

TSection::~TSection() = default;

std::unique_ptr<TSectionBase> TSection::CreateClone(TDocState* document) const
{
    return std::unique_ptr<TSectionBase>(new TSection(document, *this));
}

void TSection::Unlink()
{
    if (!Document)
        return;
    Fonts->UnlinkFromDocument(*Document);
    if (Document->IDNameList)
        Document->IDNameList->RemoveObject(this);
}

void TSection::UnlinkFromDocument()
{
    TSectionBase::UnlinkFromDocument();
    if (Document)
        Fonts->UnlinkFromDocument(*Document);
    Images->UnlinkFromDocument();
}

void TSection::PutChar(char ch, int32_t sourceIndex)
{
    Append(&ch, &sourceIndex, 1);
}

void TSection::PutToken(const TokenObj& token)
{
    Append(token.Chars.data(), token.Indices.data(), token.Count);
}

void TSection::Append(const char* chars, const int32_t* indices, int32_t count)
{
    if (count <= 0)
        return;

    // Growth comes one step early: the array always keeps room behind the last character.
    const int32_t newLength = PosCount + count;
    if (newLength + 1 > IndexCapacity)
        Reserve(newLength + IndexReserveStep);

    const std::string_view text(chars, static_cast<size_t>(count));
    const TProperties* style = InnermostStyle();
    const int32_t transform = style ? style->TextTransformKind() : 0;
    if (transform == 1)
        Text += plat::AnsiUpperCase(text, style->CodePageId);
    else if (transform == 2)
        Text += plat::AnsiLowerCase(text, style->CodePageId);
    else
        Text += text;
    RefreshTextChars();
    std::copy_n(indices, count, SourceIndices->begin() + PosCount);

    BreakFlags.append(static_cast<size_t>(count), IsPreformatted() || NoBreakActive() ? 'n' : 'y');

    PosCount = newLength;
}

void TSection::Reserve(int32_t n)
{
    if (!SourceIndices)
        SourceIndices.emplace();
    if (IndexCapacity >= n)
        return;
    SourceIndices->resize(static_cast<size_t>(n));
    IndexCapacity = n;
}

TFontObj& TSection::RunAtCurrentLength(std::unique_ptr<TMyFont> font, bool copyLink, bool& isNew)
{
    TFontObj* last = Fonts->Last();
    isNew = last->Pos != PosCount;
    if (!isNew) {
        last->TakeFont(std::move(font));
        return *last;
    }
    auto run = std::make_unique<TFontObj>(this, PosCount, std::move(font));
    if (copyLink)
        run->UrlTarget.CopyFrom(last->UrlTarget);
    TFontObj& added = *run;
    Fonts->Add(std::move(run));
    return added;
}

void TSection::MakeLinkRun(TFontObj& run, TProperties& prop, bool isNew)
{
    run.EnsureLinkFonts();
    prop.CopyLinkFonts(*run.LinkFonts);
    run.ApplyFontInfo(run.LinkFonts->Infos[lsLink]);
    if (!Document || !Document->LinkFontList)
        return;
    // The link runs stand in document order and the run is the newest of the paragraph being built: if listed at
    // all, it is the last entry.
    TPointerList<TFontObj>& links = *Document->LinkFontList;
    if (isNew || links.empty() || links.back() != &run)
        links.push_back(&run);
}

void TSection::StartFontRun(TProperties& prop)
{
    std::unique_ptr<TMyFont> font = prop.MakeFont();
    MultiByte = MultiByte || font->LeadByteSet.any();
    // A font change continues the link that is open.
    bool isNew = false;
    TFontObj& run = RunAtCurrentLength(std::move(font), true, isNew);
    run.Title = prop.ElementTitle;
    if (!run.UrlTarget.Url.empty())
        MakeLinkRun(run, prop, isNew);
    run.Shift = SubSupStateNow();
}

void TSection::StartLinkRun(int sy, TDocState& document, const TUrlTarget& urlTarget, TProperties& prop)
{
    std::unique_ptr<TMyFont> font = prop.MakeFont();
    MultiByte = MultiByte || font->LeadByteSet.any();
    bool isNew = false;
    TFontObj& run = RunAtCurrentLength(std::move(font), false, isNew);
    run.Title = prop.ElementTitle;
    if (sy == HrefSy)
        MakeLinkRun(run, prop, isNew);
    else {
        run.LinkFonts.reset();
        // A link run that ended before it held a character is no link any more (and the last link run listed).
        if (!isNew && document.LinkFontList && !document.LinkFontList->empty() && document.LinkFontList->back() == &run)
            document.LinkFontList->pop_back();
    }
    run.UrlTarget.CopyFrom(urlTarget);
    run.Shift = SubSupStateNow();
}

TImageObj* TSection::PutImage(TAttributeList& attributes, TCellBasic* /*cell*/, int32_t sourceIndex)
{
    auto image = std::make_unique<TImageObj>(*Document, attributes, PosCount);
    TImageObj* placed = image.get();
    Images->Add(std::move(image));
    PutChar(sectionchar::Object, sourceIndex);
    return placed;
}

void TSection::PutPanel(TDocState& document, TAttributeList& attributes, TCellBasic* /*cell*/, int32_t sourceIndex)
{
    Images->Add(std::make_unique<TPanelObj>(document, attributes, PosCount));
    PutChar(sectionchar::Object, sourceIndex);
}

TFormControlObj* TSection::PutFormControl(int sy, TDocState& document, TAttributeList& attributes, TCellBasic* cell,
                                          int32_t sourceIndex, TProperties& prop)
{
    // The kind of INPUT comes from TYPE, lower-cased and cut to 20 characters.
    std::string type;
    TAttribute* a = nullptr;
    if (sy == InputSy && attributes.FindSymbol(TypeSy, a))
        type = plat::LowerCase(std::string_view(a->TextValue).substr(0, 20));

    const int32_t pos = PosCount;
    TFormControlObj* control = nullptr;
    if (sy == InputSy) {
        if (type == "submit" || type == "reset" || type == "button")
            control = &AddFormControl<TButtonFormControlObj>(document, prop, type, attributes, pos);
        else if (type == "radio")
            control =
                &AddFormControl<TRadioButtonFormControlObj>(document, dynamic_cast<TCell*>(cell), attributes, pos);
        else if (type == "checkbox")
            control = &AddFormControl<TCheckBoxFormControlObj>(document, attributes, pos);
        else if (type == "hidden")
            control = &AddFormControl<THiddenFormControlObj>(document, attributes, pos);
        else if (type == "image")
            control = &AddFormControl<TImageFormControlObj>(document, attributes, pos);
        else // text, password, any other type and none
            control = &AddFormControl<TEditFormControlObj>(document, prop, type, attributes, pos);
    } else if (sy == SelectSy) {
        TAttribute* size = nullptr;
        const bool list =
            attributes.FindSymbol(MultipleSy, a) || (attributes.FindSymbol(SizeSy, size) && size->NumValue > 1);
        if (list)
            control = &AddFormControl<TListBoxFormControlObj>(document, prop, attributes, pos);
        else
            control = &AddFormControl<TComboFormControlObj>(document, prop, attributes, pos);
    } else
        control = &AddFormControl<TTextAreaFormControlObj>(document, prop, attributes, pos);

    // An image input shows as an image that knows its control; a hidden one takes no place in the text.
    if (type == "image") {
        auto& imageControl = static_cast<TImageFormControlObj&>(*control);
        TImageObj* image = PutImage(attributes, cell, sourceIndex);
        imageControl.Image = image;
        image->FormControl = control;
    } else if (type != "hidden") {
        FormControls->push_back(control);
        PutChar(sectionchar::FormControl, sourceIndex);
    }
    return control;
}

void TSection::FinishText()
{
    // Blanks at the start never show.
    size_t leading = 0;
    while (leading < Text.size() && Text[leading] == ' ')
        ++leading;
    RemoveRange(0, leading);

    // Of a row of blanks one stays: the first that may break, or the last when none before it may. So a kept
    // blank survives and its breakable neighbour goes.
    {
        std::vector<int32_t> gone;
        for (size_t p = 0; p + 1 < Text.size(); ++p) {
            if (Text[p] != ' ' || Text[p + 1] != ' ')
                continue;
            size_t end = p; // the last blank of the row
            while (end + 1 < Text.size() && Text[end + 1] == ' ')
                ++end;
            size_t keep = p;
            while (keep < end && BreakFlags[keep] != 'y')
                ++keep;
            for (size_t q = p; q <= end; ++q)
                if (q != keep)
                    gone.push_back(static_cast<int32_t>(q));
            p = end;
        }
        RemoveChars(gone);
    }

    // A float leaves the line, so the blank behind it would start a line of its own. The walk covers the text
    // as it is now, which may be shorter than it was built.
    {
        std::vector<int32_t> gone;
        for (int i = 0; i < Images->Count(); ++i) {
            const TFloatingObj* obj = Images->Items(i);
            const size_t p = static_cast<size_t>(obj->TextPos);
            if (obj->IsFloat() && p + 1 < Text.size() && Text[p] == sectionchar::Object && Text[p + 1] == ' ')
                gone.push_back(obj->TextPos + 1);
        }
        std::sort(gone.begin(), gone.end());
        gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
        RemoveChars(gone);
    }

    // Soft hyphens only mark where a word may be split; double-byte text keeps them as characters.
    if (!MultiByte)
        RemoveWhere([this](size_t p) { return Text[p] == sectionchar::SoftHyphen; });

    // A forced break needs no blank beside it: first the blanks before each break, then those after.
    {
        std::vector<int32_t> gone;
        for (size_t p = 0; p < Text.size(); ++p) {
            if (Text[p] != sectionchar::LineBreak)
                continue;
            for (size_t q = p; q > 0 && Text[q - 1] == ' '; --q)
                gone.push_back(static_cast<int32_t>(q - 1));
        }
        std::sort(gone.begin(), gone.end());
        RemoveChars(gone);
    }
    {
        std::vector<int32_t> gone;
        for (size_t p = 0; p < Text.size(); ++p) {
            if (Text[p] != sectionchar::LineBreak)
                continue;
            size_t q = p + 1;
            while (q < Text.size() && Text[q] == ' ')
                gone.push_back(static_cast<int32_t>(q++));
            p = q - 1;
        }
        RemoveChars(gone);
    }

    // Kept blanks become blanks only now, so the compression above never saw them as blanks.
    for (size_t p = 0; p < Text.size(); ++p)
        if (Text[p] == sectionchar::KeptBlank) {
            Text[p] = ' ';
            BreakFlags[p] = 'n';
        }

    BuildIndexRuns();
}

void TSection::RemoveChar(int32_t pos)
{
    if (pos < 1 || static_cast<size_t>(pos) > Text.size())
        return;
    RemoveChars({pos - 1});
}

void TSection::RemoveRange(size_t from, size_t count)
{
    std::vector<int32_t> gone(count);
    for (size_t i = 0; i < count; ++i)
        gone[i] = static_cast<int32_t>(from + i);
    RemoveChars(gone);
}

template <class Pred> void TSection::RemoveWhere(Pred pred)
{
    std::vector<int32_t> gone;
    for (size_t p = 0; p < Text.size(); ++p)
        if (pred(p))
            gone.push_back(static_cast<int32_t>(p));
    RemoveChars(gone);
}

namespace {

// Closes up items over the positions in gone (ascending); what lies beyond items' end is left alone.
template <class Items> void CloseUp(Items& items, const std::vector<int32_t>& gone)
{
    size_t write = static_cast<size_t>(gone.front()), next = 0;
    for (size_t read = write; read < items.size(); ++read) {
        if (next < gone.size() && static_cast<size_t>(gone[next]) == read) {
            ++next;
            continue;
        }
        items[write++] = items[read];
    }
    items.resize(write);
}

} // namespace

void TSection::RemoveChars(const std::vector<int32_t>& gone)
{
    // gone: 0-based positions in ascending order. Text, flags and source indices close up in one pass each; the
    // objects move as if the characters went one at a time from the last one back, which leaves every earlier
    // position where it was.
    if (gone.empty())
        return;
    CloseUp(Text, gone);
    RefreshTextChars();
    CloseUp(BreakFlags, gone);
    if (SourceIndices) {
        CloseUp(*SourceIndices, gone);
        SourceIndices->resize(static_cast<size_t>(IndexCapacity));
    }

    for (auto p = gone.rbegin(); p != gone.rend(); ++p) {
        FormControls->ShiftPositionsAfter(*p);
        if (Document)
            Fonts->ShiftPositionsAfter(*p, *Document);
        Images->ShiftPositionsAfter(*p);
    }
}

void TSection::BuildIndexRuns()
{
    RefreshTextChars();
    PosCount = static_cast<int32_t>(Text.size());
    BreakFlags += 'y';

    // A new run starts wherever a character's source index does not follow its predecessor's.
    if (PosCount > 0 && SourceIndices) {
        IndexRuns = std::make_unique<TFreeList<IndexObj>>();
        const int32_t* indices = SourceIndices->data();
        for (int32_t i = 0; i < PosCount; ++i)
            if (i == 0 || indices[i] != indices[i - 1] + 1)
                IndexRuns->Add(std::make_unique<IndexObj>(i, indices[i]));
    }
    SourceIndices.reset();

    if (PosCount > 0 && Document) {
        ++Document->SectionCount;
        SerialNo = Document->SectionCount;
    }
}

IndexObj* TSection::IndexRun(int index) const
{
    return IndexRuns ? IndexRuns->Items(index) : nullptr;
}

bool TSection::FinishForCell()
{
    if (!HoldsSourceIndices())
        return false;
    FinishText();
    return !IsPreformatted() && PosCount == 0 && !HasAnchor && ClearKind == 0;
}

// While no parse runs there is no build state: no NOBR, no SUB or SUP, no style to transform the text.

void TSection::ResetSubSupState()
{
    if (Document && Document->BuildState)
        Document->BuildState->SubSupState = 0;
}

uint8_t TSection::SubSupStateNow() const
{
    return Document && Document->BuildState ? Document->BuildState->SubSupState : 0;
}

bool TSection::NoBreakActive() const
{
    return Document && Document->BuildState && Document->BuildState->NoBreak;
}

const TProperties* TSection::InnermostStyle() const
{
    const TBuildState* build = Document ? Document->BuildState : nullptr;
    if (!build || !build->PropStack || build->PropStack->Count() == 0)
        return nullptr;
    return &build->PropStack->TopLevel();
}

} // namespace html
