#pragma once
// The Qt side of the cursor list, for the control layer.
#include "platform/gui/cursors.h"

#include <QCursor>

namespace plat {

QCursor QtCursorFor(TCursor cursor);

} // namespace plat
