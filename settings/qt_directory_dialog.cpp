/*
 * Asks for a directory with Qt's file dialog and offers to create a typed path that does not exist
 * yet; the loop reopens the dialog until a directory exists or has been made, or the user cancels.
 */
#include "settings/qt_directory_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace rv {

std::optional<std::string> QtDirectoryDialog::ChooseDirectory(const std::string& caption) {
  QFileDialog dialog(parent_, QString::fromStdString(caption));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  for (;;) {
    // Cancel or an empty selection ends the loop with no result.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().front();
    if (QFileInfo(chosen).isDir()) return chosen.toStdString();
    // A typed name that does not exist yet is created once the user agrees.
    const auto answer = QMessageBox::question(
        parent_, dialog.windowTitle(),
        chosen + "\nThis directory does not exist.\nDo you want to create it?");
    // Declining, or a failed mkpath, falls through and shows the dialog again.
    if (answer == QMessageBox::Yes && QDir().mkpath(chosen)) return chosen.toStdString();
  }
}

}  // namespace rv
