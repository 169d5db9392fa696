#pragma once
// Reads a screenshot of the main window for its structure: the window itself, the tool bar with the first forum's
// name, the index page's heading and thread table, and the status bar.
#include <QImage>
#include <QRect>

#include <string>
#include <vector>

namespace shot {

struct TShotReport
{
    bool ok = false;
    QRect window;                      // on the screen
    std::vector<std::string> findings; // one line per part, what was found or missed
};

// shot: the screen, the window somewhere on a background of one colour (the colour of its top left pixel).
// forumName is looked for in the tool-bar strip, drawn in the forms' font.
TShotReport CheckMainWindowShot(const QImage& shot, const std::string& forumName);

} // namespace shot
