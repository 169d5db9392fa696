/*
 * Takes the place of the print system so that tests can look at what a job printed. While a
 * SpoolerScope has a PdfSink installed, a submitted PDF is copied into the sink's folder and
 * listed in Jobs, and the functions at the end read a PDF through pdfinfo, pdftotext and pdftoppm.
 * SpoolerScope and TempDirScope put back what they replaced, so nested ones must end in reverse
 * order.
 */
#include "support/pdf_sink.h"

#include "support/capture.h"

#include <cups/cups.h>

#include <cstdlib>

namespace testing_support {
namespace {

// A quote inside the path closes the string, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
std::string Quoted(const std::filesystem::path& p)
{
    std::string out = "'";
    for (char c : p.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

PdfSink::PdfSink(std::filesystem::path folder, std::string media) : folder_(std::move(folder)), media_(std::move(media))
{
    std::filesystem::create_directories(folder_);
}

bool PdfSink::DefaultDestination(std::string& name, std::string& media)
{
    if (!HasDestination)
        return false;
    name = "Testdrucker";
    media = media_;
    return true;
}

void PdfSink::Submit(const std::string& destination, const std::string& pdfPath, const std::string& title)
{
    Job job;
    job.Destination = destination;
    job.Title = title;
    job.Submitted = pdfPath;
    job.Kept = folder_ / ("job-" + std::to_string(Jobs.size() + 1) + ".pdf");
    std::filesystem::copy_file(pdfPath, job.Kept, std::filesystem::copy_options::overwrite_existing);
    // Listed after the copy, because copy_file throws on failure: no job is then recorded, and the
    // next one takes the same number.
    Jobs.push_back(job);
}

bool UnreachableCups::DefaultDestination(std::string& name, std::string& media)
{
    name = "Nirgendwo";
    media.clear();
    return true;
}

NoCupsServer::NoCupsServer()
{
    cupsSetServer("/nonexistent/cups.sock");
}

NoCupsServer::~NoCupsServer()
{
    cupsSetServer(nullptr);
}

SpoolerScope::SpoolerScope(std::shared_ptr<plat::TPrintSpooler> spooler)
    : previous_(plat::SetPrintSpooler(std::move(spooler)))
{
}

SpoolerScope::~SpoolerScope()
{
    plat::SetPrintSpooler(previous_);
}

TempDirScope::TempDirScope(const std::filesystem::path& dir)
{
    const char* old = std::getenv("TMPDIR");
    // An unset variable and an empty one both save as empty text, so had_ tells the destructor
    // which it was.
    had_ = old != nullptr;
    saved_ = old ? old : "";
    setenv("TMPDIR", dir.c_str(), 1);
}

TempDirScope::~TempDirScope()
{
    if (had_)
        setenv("TMPDIR", saved_.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

std::map<std::string, std::string> PdfInfo(const std::filesystem::path& pdf)
{
    std::map<std::string, std::string> fields;
    for (const std::string& line : CaptureLines("pdfinfo " + Quoted(pdf) + " 2>/dev/null")) {
        // The first colon divides, so a time such as 10:20:30 in the value stays whole.
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const size_t value = line.find_first_not_of(' ', colon + 1);
        fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
    }
    return fields;
}

std::string PdfPageText(const std::filesystem::path& pdf, int page)
{
    const std::string n = std::to_string(page);
    return Capture("pdftotext -layout -f " + n + " -l " + n + " " + Quoted(pdf) + " - 2>/dev/null");
}

QImage PdfPageImage(const std::filesystem::path& pdf, int page, int dpi)
{
    // With -singlefile the tool adds no page number, so job-1.pdf becomes job-1-page.pgm beside
    // it, and a later page replaces that picture.
    const std::filesystem::path prefix = pdf.parent_path() / (pdf.stem().string() + "-page");
    const std::string n = std::to_string(page);
    Capture("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " + n + " -l " + n + " " + Quoted(pdf) + " " +
            Quoted(prefix) + " 2>/dev/null");
    return QImage(QString::fromStdString(prefix.string() + ".pgm"));
}

} // namespace testing_support
