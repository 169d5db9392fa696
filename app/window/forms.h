#pragma once
// The program's four forms, made once at start-up in this order: the main window, the about box, the
// external-site dialog and the source window. Each form's constructor sets its global, its destructor clears it.
#include "app/window/viewer_commands.h"

#include <memory>

namespace app {

class TForm1;
class TForm2;
class TForm3;
class TForm4;

extern TForm1* Form1;
extern TForm2* Form2;
extern TForm3* Form3;
extern TForm4* Form4;

struct TForms
{
    TForms();
    ~TForms();
    TForms(TForms&&) noexcept;
    TForms& operator=(TForms&&) noexcept;

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;
    std::unique_ptr<TForm4> Form4;
};

// The main window's start-up work (the forum list, the ranges, the first page) runs inside its constructor,
// before the dialogs exist; an error of that work is shown in the error box and start-up goes on.
TForms CreateForms(const TViewerFactory& makeViewer);

} // namespace app
