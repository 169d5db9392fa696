#pragma once
// Calls the document root makes into parts of the engine that are built apart from it: its forms and their
// controls, the text sections' shared cache, and the list of image draws that a paint defers until its text is
// down. Each part installs its calls when it is linked in; while a part's calls are missing, the document leaves
// that part out (no form is sized, saved or restored, no control counts as placed or as having a window, no draw
// is deferred).
#include "html/support/owned.h"

#include <functional>
#include <memory>

namespace plat {
class TCanvas;
class TStringList;
class TWinControl;
} // namespace plat

namespace html {

class TDocForm;
class TFormControlObj;
class TDrawList;

struct TDocumentParts
{
    // Forms.
    std::function<void(TDocForm& form, plat::TCanvas& canvas)> SizeFormControls;
    std::function<void(TDocForm& form)> ResetFormPlacedFlags;
    // The form's name=value list; nullptr for none.
    std::function<std::unique_ptr<plat::TStringList>(TDocForm& form)> GetFormData;
    std::function<void(TDocForm& form, const plat::TStringList& data)> SetFormData;

    // Form controls.
    std::function<bool(TFormControlObj& control)> ControlPlaced;
    // The control's window; nullptr for a control without one.
    std::function<plat::TWinControl*(TFormControlObj& control)> ControlWindow;

    // Text sections: the one-entry cache of fitted character counts that every section shares must not answer for
    // a new document's text.
    std::function<void()> ForgetFitCount;

    // The deferred image draws.
    std::function<Owned<TDrawList>()> MakeDrawList;
    std::function<void(TDrawList& list)> ClearDrawList;
    std::function<void(TDrawList& list, plat::TCanvas& canvas)> DrawDeferred;
};

// The calls installed so far; a part fills in its own.
TDocumentParts& DocumentParts();

} // namespace html
