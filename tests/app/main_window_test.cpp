#include "app/window/main_window.h"

#include "platform/core/hooks.h"

#include <gtest/gtest.h>

TEST(MainWindow, CarriesTheProgramTitleAndCloses)
{
    plat::HookRecorder hooks;
    hooks.answer = plat::mrYes;
    app::TForm1 form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zelmorin 0.1.0 (2004-04-24)"));
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
}
