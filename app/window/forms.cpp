/*
 * Defines the global form pointers and creates and destroys the four forms as one owned set.
 */
#include "app/window/forms.h"

#include "app/window/about_box.h"
#include "app/window/external_site.h"
#include "app/window/main_window.h"
#include "app/window/source_window.h"

namespace app {

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;
TForm4* Form4 = nullptr;

TForms::TForms() = default;
// The dialogs go first: the main window's handlers reach them through their globals.
TForms::~TForms()
{
    Form4.reset();
    Form3.reset();
    Form2.reset();
    Form1.reset();
}
// Moving transfers only ownership; the forms stay at their addresses, so the global pointers
// remain valid.
TForms::TForms(TForms&&) noexcept = default;
TForms& TForms::operator=(TForms&&) noexcept = default;

TForms CreateForms(const TViewerFactory& makeViewer)
{
    // If a later constructor throws, this local set destroys the forms already made.
    TForms forms;
    forms.Form1 = std::make_unique<TForm1>(makeViewer);
    forms.Form2 = std::make_unique<TForm2>();
    forms.Form3 = std::make_unique<TForm3>();
    forms.Form4 = std::make_unique<TForm4>();
    return forms;
}

} // namespace app
