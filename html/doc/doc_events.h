#pragma once
// Event types that the viewer hands to its document. Sender is the object that raises the event (the viewer);
// handlers compare it, they do not own it.
#include "html/style/colors.h"

#include <functional>
#include <string>

namespace plat {
class TBitmap;
class TMemoryStream;
class TStringList;
} // namespace plat

namespace html {

class TEmbeddedPanel;
class TSectionList;

using TSender = void*;

// Color: -1 for none, or the colour that the bitmap's mask is to make transparent.
using TGetBitmapEvent =
    std::function<void(TSender sender, const std::string& src, plat::TBitmap*& bitmap, TColor& color)>;
// A stream left nil means "read the name as a file".
using TGetImageEvent = std::function<void(TSender sender, const std::string& src, plat::TMemoryStream*& stream)>;
using TObjectClickEvent = std::function<void(TSender sender, void* obj, const std::string& onClick)>;
using TViewerObjectEvent = std::function<void(TSender sender, void* obj, const std::string& attribute)>;
using TScriptEvent = std::function<void(TSender sender, const std::string& name, const std::string& language,
                                        const std::string& script)>;
using TFormSubmitEvent =
    std::function<void(TSender sender, const std::string& action, const std::string& target, const std::string& encType,
                       const std::string& method, plat::TStringList* results)>;
using TPanelCreateEvent = std::function<void(TSender sender, const std::string& name, const std::string& type,
                                             const std::string& src, TEmbeddedPanel* panel)>;
using TPanelDestroyEvent = std::function<void(TSender sender, TEmbeddedPanel* panel)>;
using TPanelPrintEvent = std::function<void(TSender sender, TEmbeddedPanel* panel, const plat::TBitmap* bitmap)>;
// Told with the document whenever its background colour is set.
using TBackgroundChangeEvent = std::function<void(TSectionList* document)>;
// Told with the form control that got the focus.
using TControlEnterEvent = std::function<void(void* control)>;

} // namespace html
