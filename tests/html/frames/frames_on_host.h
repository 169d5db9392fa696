#pragma once
// A 300 x 200 frame viewer on a shown host whose documents come from a map through OnStreamRequest, each request
// written down. The current folder is a fresh one, the viewer's start folder.
#include "html/frames/frame_set.h"
#include "html/frames/frame_viewer.h"
#include "html/parser/doc_dump.h"
#include "platform/core/streams.h"

#include "gui/control_recorder.h"
#include "support/paths.h"

#include <QCoreApplication>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The viewer's document, one dumped line after another.
inline std::string DocumentText(html::TPageViewer& viewer)
{
    std::string all;
    for (const std::string& line : html::DumpDocument(viewer.Document()))
        all += line + "\n";
    return all;
}

struct FramesOnHost
{
    // start names a folder inside the fresh one to start in; empty starts in the fresh one itself.
    explicit FramesOnHost(const std::string& start = {})
        : startDir(start.empty() ? dir : dir / start), folder((std::filesystem::create_directories(startDir), startDir))
    {
        fv = std::make_unique<html::TFrameViewer>();
        fv->SetParent(&host.control);
        fv->SetBounds(0, 0, 300, 200);
        fv->OnStreamRequest = [this](plat::TComponent*, const std::string& src, plat::TStream*& stream) {
            requests.push_back(src);
            stream = nullptr;
            if (during)
                during(src);
            const auto it = docs.find(src);
            if (it == docs.end())
                return;
            shared.Clear();
            shared.Write(it->second.data(), static_cast<int64_t>(it->second.size()));
            stream = &shared;
        };
    }

    // name: a set of two frames, a.htm and b.htm, with the FRAMESET's attributes; the frames' pages hold a and b.
    void TwoFrames(const std::string& name, const std::string& attributes, const std::string& a, const std::string& b)
    {
        docs[name] = "<frameset " + attributes + "><frame src=\"a.htm\"><frame src=\"b.htm\"></frameset>";
        docs["a.htm"] = a;
        docs["b.htm"] = b;
    }

    // The frame sets the viewer still owns once the message loop has freed what was let go.
    int SetsAlive()
    {
        QCoreApplication::processEvents();
        int count = 0;
        for (int i = 0; i < fv->ComponentCount(); ++i)
            if (dynamic_cast<html::TFrameSet*>(fv->Components(i)))
                ++count;
        return count;
    }

    std::vector<std::string> HistoryNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < fv->History().Count(); ++i)
            names.push_back(fv->History()[i]);
        return names;
    }

    testing_support::QtPumpRecorder pump;
    testing_support::ShownHost host;
    std::filesystem::path dir = testing_support::FreshTempDir();
    std::filesystem::path startDir;
    testing_support::InFolder folder;
    std::map<std::string, std::string> docs;
    std::vector<std::string> requests;
    // Runs inside every request, before it is answered.
    std::function<void(const std::string&)> during;
    plat::TMemoryStream shared; // one stream for every answer, as the application's is
    std::unique_ptr<html::TFrameViewer> fv;
};
