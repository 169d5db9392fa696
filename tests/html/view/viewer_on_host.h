#pragma once
// A 300 x 200 viewer on a shown host, measuring with the fixed provider, with a fresh folder for its files.
#include "html/view/page_viewer.h"
#include "platform/gui/fixed_advances.h"
#include "platform/gui/screen_metrics.h"

#include "gui/control_recorder.h"
#include "support/paths.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

struct ViewerOnHost
{
    ViewerOnHost()
    {
        viewer.SetParent(&host.control);
        viewer.SetBounds(0, 0, 300, 200);
    }
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    plat::TScreenProviderScope provider{std::make_shared<plat::TFixedAdvanceProvider>()};
    testing_support::QtPumpRecorder pump;
    testing_support::ShownHost host;
    std::filesystem::path dir = testing_support::FreshTempDir();
    html::TPageViewer viewer;
};
