/*
 * Keeps each run's font and its cached metrics in step: replacing or restyling the font ends in
 * UpdateMetrics. Visited and hover changes pick one of the four link fonts and apply it to the
 * run's own font. The list finds runs by binary search over their ascending starts. Before it
 * deletes a run it takes it out of the document's link list and hover pointer, which hold plain
 * pointers.
 */
#include "html/doc/font_runs.h"

#include "platform/gui/screen_metrics.h"

#include <algorithm>

namespace html {

TFontObj::TFontObj(TSection* section, int32_t pos, std::unique_ptr<TMyFont> font)
    : Section(section), Pos(pos), TheFont(std::move(font))
{
    UpdateMetrics();
}

TFontObj::TFontObj(TSection* section, const TFontObj& source)
    : Section(section), Pos(source.Pos), TheFont(std::make_unique<TMyFont>()), Shift(source.Shift)
{
    TheFont->Assign(*source.TheFont);
    // Laid over the copied font, this replaces any hover or visited look the source shows now. The
    // copy gets no LinkFonts of its own, so later state changes leave its font alone.
    if (source.LinkFonts)
        ApplyFontInfo(source.LinkFonts->Infos[lsLink]);
    UrlTarget.CopyFrom(source.UrlTarget);
    UpdateMetrics();
}

void TFontObj::EnsureLinkFonts()
{
    if (!LinkFonts)
        LinkFonts = std::make_unique<TFontInfoArray>();
}

void TFontObj::TakeFont(std::unique_ptr<TMyFont> font)
{
    TheFont = std::move(font);
    UpdateMetrics();
}

void TFontObj::ApplyFontInfo(const TFontInfo& info)
{
    // An empty name keeps the current face; the other attributes are overwritten regardless.
    if (!info.FontName.empty())
        TheFont->SetName(info.FontName);
    TheFont->SetSize(info.FontSize);
    TheFont->SetStyle(info.FontStyle);
    TheFont->TextBackColor = info.TextBackColor;
    TheFont->SetColor(info.FontColor);
    TheFont->SetCharset(info.FontCharset);
    UpdateMetrics();
}

void TFontObj::ApplyLinkState()
{
    if (!LinkFonts)
        return;
    const LinkState state = Visited ? (Hover ? lsVisitedHover : lsVisited) : (Hover ? lsHover : lsLink);
    ApplyFontInfo(LinkFonts->Infos[state]);
}

void TFontObj::MarkVisited(bool value)
{
    if (Visited == value)
        return;
    Visited = value;
    ApplyLinkState();
}

void TFontObj::MarkHover(bool value)
{
    if (Hover == value)
        return;
    Hover = value;
    ApplyLinkState();
}

void TFontObj::MarkLinkHover(const TPointerList<TFontObj>& list, bool value)
{
    // The run itself is marked even when list does not hold it; only its neighbours need the list.
    MarkHover(value);
    const auto self = std::find(list.begin(), list.end(), this);
    if (self == list.end())
        return;
    // Both walks stop at the first other link id: with ids 4, 7, 7, 7, 9 and this run the middle
    // 7, just the two 7s beside it are marked.
    for (auto next = self + 1; next != list.end() && (*next)->UrlTarget.LinkId == UrlTarget.LinkId; ++next)
        (*next)->MarkHover(value);
    for (auto before = self; before != list.begin() && (*(before - 1))->UrlTarget.LinkId == UrlTarget.LinkId;)
        (*--before)->MarkHover(value);
}

void TFontObj::UpdateMetrics()
{
    const plat::TTextMetric tm = plat::ScreenTextMetrics(*TheFont);
    LineHeight = tm.tmHeight + tm.tmExternalLeading;
    FontHeight = tm.tmHeight;
    MaxCharWidth = tm.tmMaxCharWidth;
    Descent = tm.tmDescent;
    Overhang = (TheFont->Style() & plat::fsItalic) ? tm.tmHeight / 10 : 0;
}

TFontList::TFontList(TSection* section, const TFontList& source)
{
    for (int i = 0; i < source.Count(); ++i)
        Add(std::make_unique<TFontObj>(section, *source[i]));
}

int TFontList::FirstStartAfter(int32_t pos) const
{
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Items(mid)->Pos <= pos)
            lo = mid + 1;
        else
            hi = mid;
    }
    // With starts 0, 5, 9, pos 5 gives 2 and pos 9 gives 3, which is Count().
    return lo;
}

TFontObj* TFontList::FontObjAt(int32_t pos, int& index) const
{
    // The runs ascend, so the run that holds pos is the one before the first that starts after it.
    const int after = FirstStartAfter(pos);
    index = after > 0 ? after - 1 : 0;
    return Empty() ? nullptr : Items(index);
}

TMyFont* TFontList::FontAt(int32_t pos, int32_t& overhang) const
{
    int index;
    TFontObj* run = FontObjAt(pos, index);
    if (!run) {
        overhang = 0;
        return nullptr;
    }
    overhang = run->Overhang;
    return run->TheFont.get();
}

int32_t TFontList::CharsToNextFont(int32_t pos, int32_t len) const
{
    const int after = FirstStartAfter(pos);
    // With starts 0, 5, 9 and len 12, pos 6 gives 3 and pos 10 gives 2.
    return after < Count() ? Items(after)->Pos - pos : len - pos;
}

void TFontList::UnlinkFromDocument(TDocState& document) const
{
    for (int i = 0; i < Count(); ++i)
        ForgetRun(document, Items(i));
}

void TFontList::ForgetRun(TDocState& document, const TFontObj* run)
{
    if (document.LinkFontList)
        std::erase(*document.LinkFontList, run);
    if (document.HoverLink == run)
        document.HoverLink = nullptr;
}

void TFontList::ShiftPositionsAfter(int32_t pos, TDocState& document)
{
    int i = 0;
    while (i < Count()) {
        TFontObj* run = Items(i);
        // With starts 0, 3, 4 and pos 3, the last run moves to 3 and the one before it is deleted,
        // leaving 0, 3. Since i then names the following run, no run is moved down twice.
        if (run->Pos > pos)
            --run->Pos;
        if (i > 0 && Items(i - 1)->Pos == run->Pos) {
            // The later font wins; the walk goes on with the run that now stands at i.
            ForgetRun(document, Items(i - 1));
            Delete(i - 1);
        } else
            ++i;
    }
}

} // namespace html
