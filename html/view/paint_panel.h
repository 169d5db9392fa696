#pragma once
// The window that a viewer paints its document on and that holds the document's form controls and panels.
#include "platform/gui/controls.h"

namespace html {

class TPaintPanel : public plat::TWinControl
{
public:
    explicit TPaintPanel(plat::TComponent* owner = nullptr) : plat::TWinControl(owner) {}
};

} // namespace html
