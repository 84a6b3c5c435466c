#pragma once

// The script editor's window: one script at a time, with the menus File
// (new, open, recent files, save, save as), Script (check, run, stop) and
// Help, the text with line numbers and colours, and a pane for what a check
// or a run reported. The file work, the check and the run are the classes it
// calls; the window holds the widgets and their handlers.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace rv {
class MessageBox;
class Registry;
class Shell;
}  // namespace rv

namespace rv::ide {

class CodeEditor;
class ScriptRunner;

struct EditorServices {
  Registry* store = nullptr;  // for the recent files
  MessageBox* messages = nullptr;
  Shell* shell = nullptr;  // opens the help topics
  // The file dialogs; given the current file, they return the file chosen.
  std::function<std::optional<std::string>(const std::string& current)> choose_open;
  std::function<std::optional<std::string>(const std::string& current)> choose_save;
  std::string rvbasic;         // the full path of the program that runs scripts
  std::string help_directory;  // with a trailing slash
  // The code shared by every script of a task (LEGACY.BAS), used by Check
  // when the file exists.
  std::string legacy_code_file;
};

class EditorWindow final : public QMainWindow {
  Q_OBJECT

 public:
  explicit EditorWindow(EditorServices services, QWidget* parent = nullptr);
  ~EditorWindow() override;

  // A new script; with `path`, Save writes it there (rvide NEW.bas).
  void NewScript(const std::string& path = {});
  // Asks first when the current script has unsaved changes. False when the
  // user cancels or the file cannot be read (the message says why).
  bool OpenFile(const std::string& path);
  bool Open();
  bool Save();
  bool SaveAs();
  // True when the script is fine; otherwise the editor goes to the line of
  // the first problem and the pane says what it is.
  bool Check();
  // Saves, then runs the file with rvbasic; its output goes to the pane.
  void Run();
  void Stop();
  void OpenHelp(const std::string& topic);

  CodeEditor* Editor() const { return editor_; }
  QPlainTextEdit* OutputPane() const { return output_; }
  const std::string& FileName() const { return file_; }
  bool Running() const;
  QMenu* RecentMenu() const { return recent_menu_; }

 signals:
  // A run has ended (for tests and the status bar).
  void runFinished(int exit_status);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void FillRecentMenu();
  // Asks whether to save unsaved changes; false when the user cancels.
  bool MaybeSave();
  bool WriteTo(const std::string& path);
  void UpdateTitle();
  void Report(const QString& text);
  void ShowError(const std::string& text, const std::string& caption);
  std::string DisplayName() const;

  EditorServices services_;
  CodeEditor* editor_;
  QPlainTextEdit* output_;
  QMenu* recent_menu_ = nullptr;
  QAction *run_action_ = nullptr, *stop_action_ = nullptr;
  std::unique_ptr<ScriptRunner> runner_;
  std::string file_;
  bool crlf_ = false;  // the file's own line ends are kept on saving
  QString run_errors_;
};

}  // namespace rv::ide
