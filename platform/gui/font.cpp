#include "platform/gui/font.h"

#include "platform/core/codepage.h"
#include "platform/core/strings.h"

namespace plat {

void TFont::Assign(const TFont& source)
{
    if (&source == this)
        return;
    name_ = source.name_;
    height_ = source.height_;
    style_ = source.style_;
    color_ = source.color_;
    charset_ = source.charset_;
    pitch_ = source.pitch_;
    Changed();
}

void TFont::SetName(std::string_view name)
{
    if (name_ == name)
        return;
    name_ = std::string(name);
    Changed();
}

int TFont::Size() const
{
    return -MulDiv(height_, 72, ScreenPixelsPerInch);
}

void TFont::SetSize(int points)
{
    SetHeight(-MulDiv(points, ScreenPixelsPerInch, 72));
}

void TFont::SetHeight(int height)
{
    if (height_ == height)
        return;
    height_ = height;
    Changed();
}

void TFont::SetStyle(TFontStyles style)
{
    if (style_ == style)
        return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color_ == color)
        return;
    color_ = color;
    Changed();
}

int TFont::Charset() const
{
    if (charset_ == DEFAULT_CHARSET)
        return ANSI_CHARSET;
    const int page = CharsetToCodePage(charset_);
    return page != 0 && IsValidCodePage(page) ? charset_ : ANSI_CHARSET;
}

void TFont::SetCharset(int charset)
{
    if (charset_ == charset)
        return;
    charset_ = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch_ == pitch)
        return;
    pitch_ = pitch;
    Changed();
}

int TFont::CodePage() const
{
    return CharsetToCodePage(Charset());
}

bool TFont::SameFace(const TFont& other) const
{
    return height_ == other.height_ && style_ == other.style_ && Charset() == other.Charset() &&
           pitch_ == other.pitch_ && CompareText(name_, other.name_) == 0;
}

int PointsToPixels(int points)
{
    return MulDiv(points, ScreenPixelsPerInch, 72);
}

} // namespace plat
