#pragma once
// A control that writes down every handler call, and a shown top-level window to put it in.
#include "platform/core/hooks.h"
#include "platform/core/keystate.h"
#include "platform/gui/application.h"
#include "platform/gui/control_widget.h"
#include "platform/gui/controls.h"

#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace testing_support {

class RecordingControl : public plat::TWinControl
{
public:
    using plat::TWinControl::TWinControl;
    // One entry in each of the three per handler call; shift and point are 0 where the handler has none.
    std::vector<std::string> log;
    std::vector<plat::TShiftState> shifts;
    std::vector<plat::TPoint> points;
    std::function<void()> onMouseDown; // runs inside MouseDown

protected:
    void WMSize() override
    {
        Log("size " + std::to_string(Width()) + "x" + std::to_string(Height()));
        TWinControl::WMSize();
    }
    void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override
    {
        Log("down " + std::to_string(button), shift, x, y);
        if (onMouseDown)
            onMouseDown();
        Log("down end");
    }
    void MouseMove(plat::TShiftState shift, int x, int y) override { Log("move", shift, x, y); }
    void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override
    {
        Log("up " + std::to_string(button), shift, x, y);
    }
    void Click() override { Log("click"); }
    void DblClick(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override
    {
        Log("double " + std::to_string(button), shift, x, y);
    }
    void KeyDown(int& key, plat::TShiftState shift) override { Log("key " + std::to_string(key), shift); }
    void DoEnter() override { Log("enter"); }
    void DoExit() override { Log("exit"); }
    void HandleMessage(plat::TMessage& m) override { Log("message " + std::to_string(m.Msg)); }

private:
    void Log(std::string entry, plat::TShiftState shift = 0, int x = 0, int y = 0)
    {
        log.push_back(std::move(entry));
        shifts.push_back(shift);
        points.push_back({x, y});
    }
};

// Recorders for beeps, boxes and the error box, with Qt's own message pump.
class QtPumpRecorder : public plat::HookRecorder
{
public:
    QtPumpRecorder()
    {
        plat::Hooks recorded = plat::CurrentHooks();
        plat::InstallQtHooks();
        recorded.processMessages = plat::CurrentHooks().processMessages;
        plat::CurrentHooks() = recorded;
    }
};

// Qt's hooks, key state and canvas bridge for one test; the ones before come back afterwards.
class QtHooksScope
{
public:
    QtHooksScope()
        : hooks_(plat::CurrentHooks()), keys_(plat::SetKeyStateHook(nullptr)), bridge_(plat::SetCanvasBridge(nullptr))
    {
        plat::InstallQtHooks();
    }
    ~QtHooksScope()
    {
        plat::CurrentHooks() = hooks_;
        plat::SetKeyStateHook(keys_);
        plat::SetCanvasBridge(std::move(bridge_));
    }
    QtHooksScope(const QtHooksScope&) = delete;
    QtHooksScope& operator=(const QtHooksScope&) = delete;

private:
    plat::Hooks hooks_;
    plat::KeyStateHook keys_;
    plat::CanvasBridge bridge_;
};

// A top-level window of 300 x 200 on the screen, holding the controls under test.
class ShownHost
{
public:
    ShownHost()
    {
        control.SetBounds(0, 0, 300, 200);
        control.Widget()->show();
        (void)QTest::qWaitForWindowExposed(control.Widget());
    }
    plat::TWinControl control;
};

} // namespace testing_support
