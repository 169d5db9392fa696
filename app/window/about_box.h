#pragma once
// The about box: the program's name, date and its maker's web address.
#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace app {

class TPlainLabel;

inline constexpr const char* MakerAddress = "https://zelmorin.example.org/";

// The about box's picture, 49 x 41 pixels, drawn here: a stack of archives beside a page.
QPixmap AboutPicture();

class TForm2 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    void Button1Click();
    void Label3Click();

    QLabel* Image1;
    TPlainLabel* Label1;
    TPlainLabel* Label2;
    TPlainLabel* Label3;
    QPushButton* Button1;
};

} // namespace app
