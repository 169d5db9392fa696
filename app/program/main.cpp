#include "app/main_window.h"
#include "html/images/shared_graphics.h"
#include "platform/gui/application.h"
#include "platform/gui/guard.h"

#include <QApplication>

#include <memory>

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
    std::unique_ptr<app::TForm1> form;
    plat::Guard([&] { form = std::make_unique<app::TForm1>(); });
    if (!form)
        return 1;
    form->show();
    return application.exec();
}
