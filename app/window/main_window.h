#pragma once
#include <QMainWindow>

namespace app {

inline constexpr const char* ProgramTitle = "Zelmorin 0.1.0 (2004-04-24)";

// The main window; its tool bar, frame viewer and status bar come with the window's own issue.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};

} // namespace app
