// Waits for the main window on the X display, grabs the screen and checks its structure.
// Usage: zelmorin_grab OUT.png [SECONDS] [FORUM]; exit 0 when the check passed within the time.
#include "platform/gui/application.h"
#include "tools/screen_check/shot_check.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [SECONDS] [FORUM]\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    const std::string forum = argc > 3 ? argv[3] : "forumA";
    plat::PrepareApplication();
    QApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "no screen\n");
        return 2;
    }

    // The window is there once its picture passes: until then it may be unmapped or half painted.
    QElapsedTimer clock;
    clock.start();
    shot::TShotReport report;
    QImage image;
    do {
        image = screen->grabWindow(0).toImage();
        report = shot::CheckMainWindowShot(image, forum);
        if (report.ok)
            break;
        QThread::msleep(250);
    } while (clock.elapsed() < seconds * 1000);

    image.save(out);
    for (const std::string& line : report.findings)
        std::printf("%s\n", line.c_str());
    std::printf("%s\n", report.ok ? "screenshot: structure found" : "screenshot: structure missing");
    return report.ok ? 0 : 1;
}
