#pragma once
// The dialog that offers to open an external web address in the user's browser.
#include <QDialog>

namespace app {

class TPlainLabel;

class TForm3 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // Opens the address the dialog shows (only a web or mail address leaves the program) and closes it.
    void Label1Click();

    // Shows the address to open; its caption is replaced before every showing.
    TPlainLabel* Label1;
    TPlainLabel* Label2;
};

} // namespace app
