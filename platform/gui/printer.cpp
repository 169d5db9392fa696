// The class library's printer object and the spooler seam.
#include "platform/gui/printer.h"

#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/gui/screen_metrics.h"

#include <cups/cups.h>

#include <charconv>

namespace plat {
namespace {

struct NamedPaper
{
    std::string_view Name;
    double Width, Height;
};

// The short names CUPS and PPD files use for the common sizes, in millimetres.
constexpr NamedPaper ShortNames[] = {
    {"A3", 297, 420},
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"B5", 176, 250},
    {"Letter", 215.9, 279.4},
    {"Legal", 215.9, 355.6},
    {"Executive", 184.15, 266.7},
    {"Tabloid", 279.4, 431.8},
};

// from_chars ignores the locale, so "8.5" is read with a point everywhere. The whole text must be
// a number above 0: "8.5mm" and "" fail.
bool ParseNumber(std::string_view text, double& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && value > 0;
}

// "210x297mm" or "8.5x11in", the size part of a self-describing name.
bool ParseSize(std::string_view size, double& width, double& height)
{
    double unit;
    if (size.ends_with("mm"))
        unit = 1.0;
    else if (size.ends_with("in"))
        unit = 25.4;
    else
        return false;
    size.remove_suffix(2);
    const size_t x = size.find('x');
    // "8.5x11" splits into 8.5 and 11, which the inch unit below turns into 215.9 and 279.4. A bad
    // height fails after width was already written.
    if (x == std::string_view::npos || !ParseNumber(size.substr(0, x), width) ||
        !ParseNumber(size.substr(x + 1), height))
        return false;
    width *= unit;
    height *= unit;
    return true;
}

bool PaperOfOneName(std::string_view name, double& width, double& height)
{
    for (const NamedPaper& paper : ShortNames)
        if (SameText(name, paper.Name)) {
            width = paper.Width;
            height = paper.Height;
            return true;
        }
    // The size follows the last underscore: "iso_a4_210x297mm" gives "210x297mm".
    const size_t underscore = name.rfind('_');
    return underscore != std::string_view::npos && ParseSize(name.substr(underscore + 1), width, height);
}

// Empty until PrintSpooler first needs one, and again after SetPrintSpooler(nullptr).
std::shared_ptr<TPrintSpooler>& CurrentSpooler()
{
    static std::shared_ptr<TPrintSpooler> spooler;
    return spooler;
}

} // namespace

// On false the two sizes may hold leftovers of a failed parse, so the caller must set them itself.
bool PaperOfMedia(std::string_view media, double& widthMM, double& heightMM)
{
    // A media value may list more than the size ("A4,Tray1"): the first item that names a size counts.
    while (!media.empty()) {
        const size_t comma = media.find(',');
        if (PaperOfOneName(media.substr(0, comma), widthMM, heightMM))
            return true;
        if (comma == std::string_view::npos)
            break;
        media.remove_prefix(comma + 1);
    }
    return false;
}

bool TCupsSpooler::DefaultDestination(std::string& name, std::string& media)
{
    // A null name asks for the default destination. Its strings belong to dest, so both are copied
    // before cupsFreeDests.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return false;
    name = dest->name ? dest->name : "";
    const char* value = cupsGetOption("media", dest->num_options, dest->options);
    media = value ? value : "";
    cupsFreeDests(1, dest);
    return !name.empty();
}

// cupsPrintFile returns the job's id, and 0 when it fails; the error text is UTF-8 and is
// converted for the exception.
void TCupsSpooler::Submit(const std::string& destination, const std::string& pdfPath, const std::string& title)
{
    // The title goes as an argument of its own: nothing passes through a shell.
    if (cupsPrintFile(destination.c_str(), pdfPath.c_str(), title.c_str(), 0, nullptr) == 0)
        throw EPrinter(GetCodePage(AnsiCodePage).FromUtf8(cupsLastErrorString()));
}

std::shared_ptr<TPrintSpooler> PrintSpooler()
{
    auto& spooler = CurrentSpooler();
    if (!spooler)
        spooler = std::make_shared<TCupsSpooler>();
    // Returns an owning copy, so a caller in the middle of Submit keeps its spooler even if it is
    // replaced.
    return spooler;
}

std::shared_ptr<TPrintSpooler> SetPrintSpooler(std::shared_ptr<TPrintSpooler> spooler)
{
    // Goes through PrintSpooler so that the previous one is never null and can be put back.
    auto previous = PrintSpooler();
    CurrentSpooler() = std::move(spooler);
    return previous;
}

// A canvas on the information context, which the printer object keeps.
class TPrinter::InfoCanvas : public TCanvas
{
public:
    InfoCanvas() : TCanvas(ScreenAdvanceProvider()) {}
    using TCanvas::SetHandle;
};

TPrinter::TPrinter() = default;
// canvas_ is declared after ic_ and so is destroyed first, while the device it points to still
// exists.
TPrinter::~TPrinter() = default;

// The outputs are written last, so they keep their values when this throws for want of a
// destination.
void TPrinter::GetPrinter(std::string& device, std::string& driver, std::string& port, const TDevMode*& devMode)
{
    std::string name, media;
    if (!PrintSpooler()->DefaultDestination(name, media))
        throw EPrinter(std::string(msg::InvalidPrinter));
    auto mode = std::make_unique<TDevMode>();
    mode->Media = media;
    // Sets both sizes to A4 again, because a failed lookup may have overwritten the defaults.
    if (!PaperOfMedia(media, mode->PaperWidthMM, mode->PaperHeightMM)) {
        mode->PaperWidthMM = 210.0;
        mode->PaperHeightMM = 297.0;
    }
    devMode_ = std::move(mode);
    device = name;
    driver.clear();
    port.clear();
    devMode = devMode_.get();
}

// Asks the spooler on each call, so the canvas follows a change of the default destination.
TCanvas& TPrinter::Handle()
{
    std::string device, driver, port;
    const TDevMode* mode = nullptr;
    GetPrinter(device, driver, port, mode);
    // The context is made again only when the destination or its paper changed.
    if (!ic_ || device != icDevice_ || mode->Media != icMode_.Media) {
        auto ic = CreateIC(driver, device, port, mode);
        if (!ic)
            throw EPrinter(std::string(msg::InvalidPrinter));
        if (!canvas_)
            canvas_ = std::make_unique<InfoCanvas>();
        // The canvas moves to the new device before ic_ is replaced, which destroys the old
        // device.
        static_cast<InfoCanvas&>(*canvas_).SetHandle(&ic->Device());
        ic_ = std::move(ic);
        icDevice_ = device;
        // A copy, since the next GetPrinter replaces the object mode points to.
        icMode_ = *mode;
    }
    return *canvas_;
}

// Goes through Handle, so it raises EPrinter without a destination.
int TPrinter::PageWidth()
{
    return GetDeviceCaps(Handle(), HORZRES);
}

int TPrinter::PageHeight()
{
    return GetDeviceCaps(Handle(), VERTRES);
}

TPrinter& Printer()
{
    static TPrinter printer;
    return printer;
}

} // namespace plat
