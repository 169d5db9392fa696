#include "app/window/forms.h"
#include "app/window/frame_viewer_pane.h"
#include "app/window/main_window.h"
#include "html/images/shared_graphics.h"
#include "platform/gui/application.h"
#include "platform/gui/guard.h"

#include <QApplication>

int main(int argc, char** argv)
{
    plat::PrepareApplication();
    QApplication application(argc, argv);
    plat::InstallQtHooks();
    // The engine's shared bitmaps, palette and cursors live from here to the end of the program.
    html::InitSharedGraphics();
    struct SharedGraphics
    {
        ~SharedGraphics() { html::FreeSharedGraphics(); }
    } sharedGraphics;
    // The main window reports an error of its start-up work itself and still opens; only a window that could
    // not be made at all ends the program here.
    app::TForms forms;
    if (!plat::Guard([&] { forms = app::CreateForms(app::FrameViewerFactory()); }) || !forms.Form1)
        return 1;
    forms.Form1->show();
    return application.exec();
}
