// The Qt advance provider: integer advances from hinted Qt fonts, one table per realised font.
#include "platform/core/strings.h"
#include "platform/gui/qt_canvas.h"
#include "platform/gui/qt_font.h"

#include <QFontMetrics>
#include <QString>

#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace plat {
namespace {

// GDI's choice when a font asks for no height at all.
constexpr int DefaultPixelSize = 16;

QString FamilyOf(const TFont& font)
{
    // An empty name keeps the class library's default face.
    const std::string face = MapFaceName(font.Name().empty() ? std::string_view("MS Sans Serif") : font.Name());
    return QString::fromStdString(GetCodePage(AnsiCodePage).ToUtf8(face));
}

QFont BaseFont(const TFont& font, int pixelSize)
{
    QFont q(FamilyOf(font));
    q.setPixelSize(pixelSize);
    q.setBold((font.Style() & fsBold) != 0);
    q.setItalic((font.Style() & fsItalic) != 0);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferFullHinting);
    q.setStyleStrategy(QFont::PreferNoShaping);
    if (font.Pitch() == fpFixed)
    {
        q.setFixedPitch(true);
        q.setStyleHint(QFont::Monospace, QFont::PreferNoShaping);
    }
    return q;
}

int CellHeight(const QFont& q)
{
    const QFontMetrics fm(q);
    return fm.ascent() + fm.descent();
}

// The pixel size (the em) for a font's height: a negative height is the em itself, a positive one the cell height,
// matched by the largest em whose cell still fits.
int PixelSizeOf(const TFont& font)
{
    const int h = font.Height();
    if (h < 0)
        return -h;
    if (h == 0)
        return DefaultPixelSize;
    int px = h;
    while (px > 1 && CellHeight(BaseFont(font, px)) > h)
        --px;
    return px;
}

QString StringOf(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

class QtFont : public TRealizedFont
{
public:
    QtFont(const TFont& font, const QFont& q, int pixelSize) : font_(q), fm_(q)
    {
        page_ = &GetCodePage(font.CodePage());
        metrics_.tmAscent = fm_.ascent();
        metrics_.tmDescent = fm_.descent();
        metrics_.tmHeight = metrics_.tmAscent + metrics_.tmDescent;
        metrics_.tmInternalLeading = metrics_.tmHeight - pixelSize;
        metrics_.tmExternalLeading = std::max(0, fm_.leading());
        metrics_.tmMaxCharWidth = fm_.maxWidth();
        metrics_.tmAveCharWidth = fm_.averageCharWidth();
        metrics_.tmWeight = font.Style() & fsBold ? 700 : 400;
        metrics_.tmItalic = (font.Style() & fsItalic) != 0;
        metrics_.tmUnderlined = (font.Style() & fsUnderline) != 0;
        metrics_.tmStruckOut = (font.Style() & fsStrikeOut) != 0;
        metrics_.tmCharSet = font.Charset();
        metrics_.tmFixedPitch = q.fixedPitch();
        for (int b = 0; b < 256; ++b)
        {
            // A lead byte measured alone is a lone lead byte at the end of a text.
            const char byte = static_cast<char>(b);
            int len = 0;
            advances_[b] = Measure(page_->DecodeChar(std::string_view(&byte, 1), 0, len));
        }
    }

    int PairAdvance(unsigned char lead, unsigned char trail) const override
    {
        const uint16_t key = static_cast<uint16_t>(lead << 8 | trail);
        std::lock_guard lock(mutex_);
        auto it = pairs_.find(key);
        if (it != pairs_.end())
            return it->second;
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        int len = 0;
        const int advance = Measure(page_->DecodeChar(std::string_view(bytes, 2), 0, len));
        pairs_.emplace(key, advance);
        return advance;
    }

    int UnderlineOffset() const override { return std::max(1, fm_.underlinePos()); }
    int StrikeOutOffset() const override { return -fm_.strikeOutPos(); }
    int LineThickness() const override { return std::max(1, fm_.lineWidth()); }

    const QFont& Font() const { return font_; }

private:
    // Control characters have no glyph here: they take no room, and are never painted.
    int Measure(char32_t c) const { return c < 0x20 ? 0 : fm_.horizontalAdvance(StringOf(c)); }

    QFont font_;
    QFontMetrics fm_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<uint16_t, int> pairs_;
};

class QtProvider : public TAdvanceProvider
{
public:
    std::shared_ptr<const TRealizedFont> Realize(const TFont& font) override
    {
        const auto key = std::make_tuple(UpperCase(MapFaceName(font.Name())), font.Height(), font.Style() & 3,
                                         font.Charset(), static_cast<int>(font.Pitch()), font.Style() & 12);
        std::lock_guard lock(mutex_);
        auto it = cache_.find(key);
        if (it != cache_.end())
            return it->second;
        const int px = PixelSizeOf(font);
        auto realized = std::make_shared<QtFont>(font, BaseFont(font, px), px);
        cache_.emplace(key, realized);
        return realized;
    }

private:
    std::mutex mutex_;
    std::map<std::tuple<std::string, int, int, int, int, int>, std::shared_ptr<const TRealizedFont>> cache_;
};

} // namespace

std::shared_ptr<TAdvanceProvider> QtAdvanceProvider()
{
    static std::shared_ptr<TAdvanceProvider> provider = std::make_shared<QtProvider>();
    return provider;
}

QFont MakeQFont(const TFont& font)
{
    QFont q = BaseFont(font, PixelSizeOf(font));
    q.setUnderline((font.Style() & fsUnderline) != 0);
    q.setStrikeOut((font.Style() & fsStrikeOut) != 0);
    return q;
}

const QFont* QtFontOf(const TRealizedFont& font)
{
    const auto* q = dynamic_cast<const QtFont*>(&font);
    return q ? &q->Font() : nullptr;
}

} // namespace plat
