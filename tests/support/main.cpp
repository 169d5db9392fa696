// One main for every test program: the widget tests need a QApplication, the others do not mind one.
#include "platform/gui/application.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // ctest sets these; test discovery and a run by hand get the same values here.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    setenv("FONTCONFIG_FILE", ZEL_SOURCE_DIR "/tests/fonts/fonts.conf", 0);
    // The classic style: scroll bars 16 pixels thick, as on the system the engine's measures come from.
    setenv("QT_STYLE_OVERRIDE", "Windows", 0);
    ::testing::InitGoogleTest(&argc, argv);
    plat::PrepareApplication();
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
