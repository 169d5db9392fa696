#include "app/window/main_window.h"
#include "platform/core/hooks.h"
#include "platform/gui/ansi_text.h"

#include <QFileDialog>

#include <filesystem>

namespace app {

namespace {

constexpr std::string_view MessagesPrefix = "messages/";

// The name comes from a page request: it must stay a plain file name inside the start folder's "tmp".
bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

} // namespace

void TForm1::MakeSaveDialog()
{
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix(QStringLiteral("htm"));
    SaveDialog1->setNameFilter(QStringLiteral("Text files (*.txt)"));
}

void TForm1::SaveDocumentAs()
{
    // The page last loaded by number or requested as a post, without the folder its link named.
    std::string name = panelTexts_[0];
    if (name.starts_with(MessagesPrefix))
        name.erase(0, MessagesPrefix.size());
    if (!IsPlainFileName(name)) {
        plat::Beep();
        return;
    }
    // The dialog opens where the last one was left.
    SaveDialog1->setDirectory(QString::fromStdString(saveDir_));
    SaveDialog1->selectFile(plat::FromAnsi(name));
    if (name.ends_with(".htm"))
        SaveDialog1->setNameFilter(QStringLiteral("HTML Files (*.htm)"));
    else if (name.ends_with(".dat"))
        SaveDialog1->setNameFilter(QStringLiteral("DAT Files (*.dat)"));
    if (SaveDialog1->exec() == QDialog::Accepted && !SaveDialog1->selectedFiles().isEmpty()) {
        // A copy that fails reports nothing.
        const std::filesystem::path source = std::filesystem::path(state_.StartDir) / "tmp" / name;
        const std::filesystem::path target = SaveDialog1->selectedFiles().front().toStdString();
        std::error_code ignored;
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ignored);
    }
    saveDir_ = SaveDialog1->directory().absolutePath().toStdString();
}

} // namespace app
