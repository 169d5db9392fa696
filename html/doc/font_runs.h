#pragma once
// Font runs: from its start position until the next run starts, a text section's characters are drawn with the
// run's font. A run also carries its link (URL, target, link id) with the link's four state fonts, the
// element's title, the SUB/SUP shift and the metrics of its current font.
#include "html/doc/document_state.h"
#include "html/style/style_fonts.h"
#include "html/support/free_list.h"
#include "html/support/url_target.h"

#include <cstdint>
#include <memory>
#include <string>

namespace html {

class TSection;

class TFontObj
{
public:
    // The run owns font.
    TFontObj(TSection* section, int32_t pos, std::unique_ptr<TMyFont> font);
    // For the print copy: position, shift and link copied; a link is drawn with its normal link font.
    TFontObj(TSection* section, const TFontObj& source);
    TFontObj(const TFontObj&) = delete;
    TFontObj& operator=(const TFontObj&) = delete;

    TSection* Section;
    bool Visited = false, Hover = false; // the link state the current font shows
    std::string Title;
    int32_t Pos; // of the run's first character in the section's text
    std::unique_ptr<TMyFont> TheFont;
    std::unique_ptr<TFontInfoArray> LinkFonts; // link runs only: by LinkState
    int32_t LineHeight = 0;                    // height plus external leading
    int32_t FontHeight = 0;
    int32_t MaxCharWidth = 0;
    int32_t Overhang = 0; // extra width of italic text
    int32_t Descent = 0;
    uint8_t Shift = 0;    // 0 none, 1 subscript, 2 superscript
    TUrlTarget UrlTarget; // an empty URL: the run is no link

    void EnsureLinkFonts();
    void TakeFont(std::unique_ptr<TMyFont> font);
    void ApplyFontInfo(const TFontInfo& info);
    void MarkVisited(bool value);
    void MarkHover(bool value);
    // Hover for every run of this run's link: the neighbours in list (document order) with the same link id.
    void MarkLinkHover(const TPointerList<TFontObj>& list, bool value);
    void LinkUrl(std::string& s) const { s = UrlTarget.Url; }
    // Metrics of the font as the screen measures it.
    void UpdateMetrics();
    int32_t LineHeightAndDescent(int32_t& descent) const
    {
        descent = Descent;
        return LineHeight;
    }

private:
    void ApplyLinkState();
};

// A section's runs in ascending position, the first at 0.
class TFontList : public TFreeList<TFontObj>
{
public:
    TFontList() = default;
    // A print copy of every run of source.
    TFontList(TSection* section, const TFontList& source);

    // The font of the run that holds pos (the last run starting at or before it; the last run past the end).
    TMyFont* FontAt(int32_t pos, int32_t& overhang) const;
    TFontObj* FontObjAt(int32_t pos, int& index) const;
    // From pos to the next run's start; len - pos when no run starts after pos (len: the section's length).
    int32_t CharsToNextFont(int32_t pos, int32_t len) const;
    // After the character at pos was removed: later runs move down by one, and of two runs that now start
    // together the earlier goes (also from the document's link runs).
    void ShiftPositionsAfter(int32_t pos, TDocState& document);
    // Before the runs are freed while the document lives on: out of its link runs and its hover state.
    void UnlinkFromDocument(TDocState& document) const;

private:
    // The index of the first run that starts after pos; Count() when none does.
    int FirstStartAfter(int32_t pos) const;
    static void ForgetRun(TDocState& document, const TFontObj* run);
};

} // namespace html
