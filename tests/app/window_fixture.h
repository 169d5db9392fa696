#pragma once
// The program's four forms on a start folder, with a recorder standing in the frame viewer's place: it asks the
// window's request handler for each page it is told to load, as the frame viewer does, and logs what it saw.
#include "app/window/browser.h"
#include "app/window/form_support.h"
#include "app/window/forms.h"
#include "app/window/main_window.h"
#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "platform/core/streams.h"
#include "platform/core/strings.h"
#include "platform/gui/ansi_text.h"
#include "support/paths.h"
#include "zip/component/zip_extractor.h"

#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace window_testing {

class ViewerRecorder : public app::TViewerCommands
{
public:
    struct Load
    {
        std::string name;
        int paneWidth, paneHeight;
        bool windowShown;
        bool answered;     // the request handler returned a stream
        std::string bytes; // what it held
    };

    ViewerRecorder(app::TForm1& form, QWidget& pane, std::vector<std::string>& log)
        : form_(form), pane_(pane), log_(log)
    {
    }

    void LoadRequested(const std::string& name) override
    {
        log_.push_back("load " + name);
        Load load{name, pane_.width(), pane_.height(), form_.isVisible(), false, {}};
        plat::TStream* stream = nullptr;
        form_.FrameViewer1StreamRequest(nullptr, name, stream);
        load.answered = stream != nullptr;
        if (stream)
            load.bytes = std::string(form_.Requests().SharedStream()->View());
        loads.push_back(load);
        // Without an answer the frame viewer reads the name as a disk file, which these start folders lack.
        if (!stream)
            throw plat::Exception("Datei " + name +
                                  " kann nicht ge\xF6"
                                  "ffnet werden");
    }
    void EraseHistory() override { log_.push_back("erase history"); }
    int HistoryCount() const override { return historyCount; }
    int HistoryPos() const override { return historyPos; }
    void SetHistoryPos(int pos) override
    {
        log_.push_back("history " + plat::IntToStr(pos));
        historyPos = pos;
    }
    void PrintPages(int fromPage, int toPage) override
    {
        log_.push_back("print " + plat::IntToStr(fromPage) + ".." + plat::IntToStr(toPage));
    }
    void CopySelectedText() override
    {
        log_.push_back("copy selection");
        plat::SetClipboardText(selection);
    }

    std::vector<Load> loads;
    int historyCount = 0;
    int historyPos = 0;
    std::string selection;

private:
    app::TForm1& form_;
    QWidget& pane_;
    std::vector<std::string>& log_;
};

// The forms made in start, as the program makes them. The log holds the viewer's calls and, as
// "extract ARCHIVE COUNT", every extraction run of the zip component.
struct Window
{
    explicit Window(const std::filesystem::path& start, int answer = plat::mrYes) : in(start)
    {
        hooks.answer = answer;
        forms = app::CreateForms([this](app::TForm1& form, QWidget& pane) {
            form.Requests().ZipExtractor1().OnUnZipComplete = [this](zip::TZipExtractor& z, int count) {
                log.push_back("extract " + z.ZipName() + " " + plat::IntToStr(count));
            };
            auto made = std::make_unique<ViewerRecorder>(form, pane, log);
            viewer = made.get();
            return made;
        });
    }
    app::TForm1& form() { return *forms.Form1; }

    plat::HookRecorder hooks;
    app::BrowserRecorder browser;
    testing_support::InFolder in;
    std::vector<std::string> log;
    ViewerRecorder* viewer = nullptr;
    app::TForms forms;
};

} // namespace window_testing
