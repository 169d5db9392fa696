#pragma once
// The Qt font behind a font the Qt provider realised, for the image device's painting.
#include "platform/gui/advances.h"

#include <QFont>

namespace plat {

// nullptr when another provider realised the font.
const QFont* QtFontOf(const TRealizedFont& font);

} // namespace plat
