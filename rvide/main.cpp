// rvide [FILE]: the script editor for the BASIC scripts of SCRIPT steps.

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <iostream>

#include "platform/linux_shell.h"
#include "platform/paths.h"
#include "platform/program_files.h"
#include "platform/qt/qt_message_box.h"
#include "platform/registry.h"
#include "rvide/editor_window.h"

namespace {

// Both file dialogs use this filter; ";;" separates its two entries.
constexpr const char* kFilter = "Runvane Script (*.bas *.mac);;All files (*)";

// The open dialog starts in the folder of the current file; with no current file, an empty folder
// is passed through to the dialog.
std::string Folder(const std::string& current) {
  return current.empty() ? std::string()
                         : QFileInfo(QString::fromStdString(current)).path().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("rvide");
  QApplication::setApplicationDisplayName("Runvane Script Editor");
  QApplication::setWindowIcon(QIcon::fromTheme("rvide"));
  const QStringList args = QApplication::arguments();
  // At most one argument, a file; anything that starts with "-" is refused instead of being taken
  // as a name, and the program exits with status 2.
  if (args.size() > 2 || (args.size() == 2 && args[1].startsWith("-"))) {
    std::cerr << "usage: rvide [FILE]\n";
    return 2;
  }

  // Without the store the editor still works; only the recent files are off.
  rv::Result<std::unique_ptr<rv::Registry>> store = rv::Registry::OpenDefault();
  if (!store) std::cerr << "rvide: the recent files are off: " << store.error() << "\n";
  rv::QtMessageBox messages([](const std::string& line, int) { std::cerr << line << "\n"; });
  rv::LinuxShell shell;
  const rv::ProgramFiles files = rv::ProgramFiles::ForThisProgram();

  rv::ide::EditorServices services;
  services.store = store ? store->get() : nullptr;
  services.messages = &messages;
  services.shell = &shell;
  services.rvbasic = files.Program("rvbasic");
  services.help_directory = files.HelpDirectory();
  services.legacy_code_file = rv::paths::DataDirectory() + "LEGACY.BAS";
  // The dialogs want the window as their parent, but it exists only after services has been moved
  // into it, so the lambdas capture this pointer by reference and it is set right after
  // construction.
  rv::ide::EditorWindow* window = nullptr;
  services.choose_open = [&](const std::string& current) -> std::optional<std::string> {
    const QString path = QFileDialog::getOpenFileName(
        window, "Open Runvane Script", QString::fromStdString(Folder(current)), kFilter);
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
  };
  services.choose_save = [&](const std::string& current) -> std::optional<std::string> {
    // The save dialog gets the whole current path, so it starts with that name filled in.
    const QString path = QFileDialog::getSaveFileName(window, "Save Runvane Script",
                                                      QString::fromStdString(current), kFilter);
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
  };

  rv::ide::EditorWindow editor(std::move(services));
  window = &editor;
  if (args.size() == 2) {
    // The path is made absolute, so the file name the window keeps does not depend on the working
    // directory it was started from.
    const QFileInfo file(args[1]);
    // A name that is not there yet is a new script to be saved under it.
    if (file.exists()) {
      editor.OpenFile(file.absoluteFilePath().toStdString());
    } else {
      editor.NewScript(file.absoluteFilePath().toStdString());
    }
  }
  editor.show();
  return QApplication::exec();
}
