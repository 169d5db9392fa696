#include "app/main_window.h"

namespace app {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromLatin1(ProgramTitle));
    resize(800, 600);
}

} // namespace app
