#pragma once
// The source window: a rich edit that receives a pasted selection.
#include <QDialog>
#include <QSize>

class QStatusBar;
class QTextEdit;

namespace app {

class TForm4 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    void FormCreate();
    // The rich edit grows and shrinks with the window.
    void FormResize();

    QTextEdit* RichEdit1;
    QStatusBar* StatusBar1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize recorded_;
};

} // namespace app
