// The style-sheet reader on arbitrary bytes, as a STYLE element, as a linked sheet with a folder or URL base and
// as a STYLE attribute: nothing may crash or hang, and the reader must stop at the "<" of a STYLE element's end
// tag or at the end, without taking anything after it.
#include "html/style/style_list.h"
#include "html/style/style_parser.h"
#include "html/style/style_props.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Counts what the reader takes, so the end can be checked.
class CountingSource : public html::TSheetTextSource
{
public:
    using TSheetTextSource::TSheetTextSource;
    char NextChar() override
    {
        last = TSheetTextSource::NextChar();
        return last;
    }
    char last = html::StyleEndChar;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const uint8_t mode = data[0];
    static const std::string_view bases[] = {"", "c:\\site\\", "http://host/css/"};

    html::TStyleList styles;
    const bool styleElement = mode & 1;
    CountingSource source(input, styleElement);
    char ch = styleElement ? '>' : ' ';
    html::ParseStyleSheet(styles, ch, source, bases[(mode >> 1) % 3]);
    const bool atEndTag = styleElement && ch == '<' && source.PeekChar(1) == '/';
    if (!atEndTag && ch != html::StyleEndChar)
        std::abort();
    // The sheet ends on the last character it took.
    if (source.last != ch)
        std::abort();

    html::TProperties props;
    html::ParseInlineStyle(input, props);
    return 0;
}
