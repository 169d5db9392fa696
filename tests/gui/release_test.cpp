// Release: a control asked to go while its own work runs is freed from the message loop once that work is over.
#include "control_recorder.h"

#include "platform/core/hooks.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::RecordingControl;

// Tells when it is freed.
struct Watched : RecordingControl
{
    explicit Watched(bool& freed) : freed_(freed) {}
    ~Watched() override { freed_ = true; }
    bool& freed_;
};

void Pump()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

TEST(Release, FreesTheControlFromTheMessageLoopAndNotBefore)
{
    testing_support::ShownHost host;
    bool freed = false;
    auto* c = new Watched(freed);
    c->SetParent(&host.control);
    c->Release();
    EXPECT_FALSE(freed) << "the caller may still use the control";
    EXPECT_TRUE(c->ReleasePending());
    Pump();
    EXPECT_TRUE(freed);
    EXPECT_EQ(host.control.ControlCount(), 0) << "it left its parent";
}

TEST(Release, WaitsForItsOwnHandlerAndForHoldsThatPump)
{
    struct Case
    {
        const char* name;
        bool inHandler; // released from inside MouseDown, which pumps
        bool inHold;    // released inside a hold that pumps
    };
    const std::vector<Case> cases = {
        {"own handler", true, false},
        {"hold", false, true},
        {"handler inside a hold", true, true},
    };
    for (const Case& k : cases) {
        testing_support::ShownHost host;
        bool freed = false;
        auto* c = new Watched(freed);
        c->SetParent(&host.control);
        c->SetBounds(0, 0, 50, 50);
        bool freedDuringWork = false;
        auto work = [&] {
            c->Release();
            Pump(); // a style-sheet request or a printed page pumps messages
            freedDuringWork = freed;
        };
        auto run = [&] {
            if (k.inHandler) {
                c->onMouseDown = work;
                QTest::mousePress(c->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
            } else {
                work();
            }
        };
        if (k.inHold) {
            plat::TWinControl::THold hold(*c);
            run();
            Pump();
            EXPECT_FALSE(freed) << k.name << ": the hold keeps it";
        } else {
            run();
        }
        EXPECT_FALSE(freedDuringWork) << k.name;
        Pump();
        EXPECT_TRUE(freed) << k.name;
    }
}
