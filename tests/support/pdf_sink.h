#pragma once
// Print jobs for tests: a spooler that keeps each PDF it is given, a scope for the temporary folder print files go
// to, and readers of a PDF through poppler-utils.
#include "platform/gui/printer.h"

#include <QImage>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Answers one destination, "Testdrucker", with the given paper, and copies each submitted file into a folder.
class PdfSink : public plat::TPrintSpooler
{
public:
    explicit PdfSink(std::filesystem::path folder, std::string media = "iso_a4_210x297mm");

    bool DefaultDestination(std::string& name, std::string& media) override;
    void Submit(const std::string& destination, const std::string& pdfPath, const std::string& title) override;

    struct Job
    {
        std::string Destination, Title;  // the title as the spooler got it (UTF-8)
        std::filesystem::path Submitted; // the file handed over (the layer deletes it)
        std::filesystem::path Kept;      // our copy
    };
    std::vector<Job> Jobs;
    bool HasDestination = true;

private:
    std::filesystem::path folder_;
    std::string media_;
};

// Answers a destination that libcups cannot reach, so that the submission fails.
class UnreachableCups : public plat::TCupsSpooler
{
public:
    bool DefaultDestination(std::string& name, std::string& media) override;
};

// Points libcups at a server that does not exist, for its lifetime.
class NoCupsServer
{
public:
    NoCupsServer();
    ~NoCupsServer();
    NoCupsServer(const NoCupsServer&) = delete;
    NoCupsServer& operator=(const NoCupsServer&) = delete;
};

// Puts a spooler in place for its lifetime.
class SpoolerScope
{
public:
    explicit SpoolerScope(std::shared_ptr<plat::TPrintSpooler> spooler);
    ~SpoolerScope();
    SpoolerScope(const SpoolerScope&) = delete;
    SpoolerScope& operator=(const SpoolerScope&) = delete;

private:
    std::shared_ptr<plat::TPrintSpooler> previous_;
};

// Points TMPDIR, where print files are made, at dir for its lifetime.
class TempDirScope
{
public:
    explicit TempDirScope(const std::filesystem::path& dir);
    ~TempDirScope();
    TempDirScope(const TempDirScope&) = delete;
    TempDirScope& operator=(const TempDirScope&) = delete;

private:
    std::string saved_;
    bool had_;
};

// pdfinfo's fields ("Pages", "Title", "Page size", ...), values without the padding.
std::map<std::string, std::string> PdfInfo(const std::filesystem::path& pdf);
// The text of one page (1-based) as pdftotext -layout gives it.
std::string PdfPageText(const std::filesystem::path& pdf, int page);
// One page rasterised by pdftoppm at dpi, in grey.
QImage PdfPageImage(const std::filesystem::path& pdf, int page, int dpi);

} // namespace testing_support
