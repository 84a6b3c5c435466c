/*
 * A script editor main window with a CodeEditor in the centre, a read-only output dock below, and
 * File, Script and Help menus. Files are read with CRLF turned into LF, then written back in the
 * ending they had through a temporary file renamed over the target. Check passes the text to
 * CheckScript and marks the reported line. Run saves first, then hands the file to ScriptRunner.
 * Its output signal fills the dock and collects error text; its finished signal restores the Run
 * and Stop items and marks the first error line. New, Open and closing first ask through
 * MaybeSave.
 */
#include "rvide/editor_window.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QKeySequence>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/message_box.h"
#include "platform/shell.h"
#include "rvide/basic_highlighter.h"
#include "rvide/code_editor.h"
#include "rvide/recent_files.h"
#include "rvide/script_check.h"
#include "rvide/script_runner.h"

namespace rv::ide {
namespace {

constexpr const char* kCaption = "Runvane Script Editor";
constexpr const char* kNewScript = "Sub Main\n    \nEnd Sub\n";

std::string BaseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

EditorWindow::EditorWindow(EditorServices services, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      editor_(new CodeEditor(this)),
      output_(new QPlainTextEdit(this)),
      runner_(std::make_unique<ScriptRunner>(services_.rvbasic)) {
  setObjectName("EditorWindow");
  setWindowIcon(QIcon::fromTheme("rvide"));
  setCentralWidget(editor_);
  // Parented to the document, which owns it; the pointer is not kept.
  new BasicHighlighter(editor_->document());

  output_->setReadOnly(true);
  output_->setFont(editor_->font());
  // At 10000 lines the output drops its oldest ones.
  output_->setMaximumBlockCount(10000);
  auto* dock = new QDockWidget("Output", this);
  dock->setObjectName("OutputDock");
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock->setWidget(output_);
  addDockWidget(Qt::BottomDockWidgetArea, dock);

  connect(editor_->document(), &QTextDocument::modificationChanged, this,
          [this](bool changed) { setWindowModified(changed); });
  connect(runner_.get(), &ScriptRunner::output, this, [this](const QString& text, bool error) {
    // Only error text is collected, for the line search once the run finishes.
    if (error) run_errors_ += text;
    output_->moveCursor(QTextCursor::End);
    output_->insertPlainText(text);
    output_->moveCursor(QTextCursor::End);
  });
  connect(runner_.get(), &ScriptRunner::finished, this, [this](int status) {
    run_action_->setEnabled(true);
    stop_action_->setEnabled(false);
    // Zero means a normal end, a negative status a stop, and a positive one an error.
    if (status == 0) {
      Report("The script ended.");
    } else if (status < 0) {
      Report("The script was stopped.");
    } else {
      Report("The script ended with an error.");
      // rvbasic names the file as it was given: FILE:LINE: message.
      std::istringstream lines(run_errors_.toStdString());
      // Only the first line for which LineOfMessage gives a positive number is used.
      for (std::string line; std::getline(lines, line);) {
        if (const int at = LineOfMessage(line, file_); at > 0) {
          editor_->GoToLine(at);
          break;
        }
      }
    }
    emit runFinished(status);
  });

  BuildMenus();
  resize(800, 600);
  // Starts with the untitled template, unmodified.
  NewScript();
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::BuildMenus() {
  auto action = [this](QMenu* menu, const QString& text, auto slot,
                       QKeySequence key = QKeySequence()) {
    QAction* item = menu->addAction(text);
    item->setShortcut(key);
    connect(item, &QAction::triggered, this, slot);
    return item;
  };
  QMenu* file = menuBar()->addMenu("&File");
  action(
      file, "&New",
      [this] {
        if (MaybeSave()) NewScript();
      },
      QKeySequence::New);
  action(
      file, "&Open...", [this] { Open(); }, QKeySequence::Open);
  recent_menu_ = file->addMenu("Open &Recent");
  // Refilled each time the menu opens, so paths added or removed by saves and failed opens show
  // up; the first fill sets whether the menu starts enabled.
  connect(recent_menu_, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
  FillRecentMenu();
  action(
      file, "&Save", [this] { Save(); }, QKeySequence::Save);
  action(
      file, "Save &As...", [this] { SaveAs(); }, QKeySequence::SaveAs);
  file->addSeparator();
  action(
      file, "E&xit", [this] { close(); }, QKeySequence::Quit);

  QMenu* script = menuBar()->addMenu("&Script");
  action(
      script, "&Check", [this] { Check(); }, QKeySequence(Qt::Key_F7));
  run_action_ = action(
      script, "&Run", [this] { Run(); }, QKeySequence(Qt::Key_F5));
  stop_action_ = action(
      script, "S&top", [this] { Stop(); }, QKeySequence(Qt::SHIFT | Qt::Key_F5));
  // Stop is enabled only while a run is going: Run turns it on and the finished handler turns it
  // off.
  stop_action_->setEnabled(false);

  QMenu* help = menuBar()->addMenu("&Help");
  action(
      help, "&Scripting Help", [this] { OpenHelp("Scripting"); }, QKeySequence::HelpContents);
  action(help, "&Automation Objects", [this] { OpenHelp("Automation_Objects"); });
  action(help, "Special &Keys", [this] { OpenHelp("Keystrokes"); });
  action(help, "Script &Editor", [this] { OpenHelp("Script_Editor"); });
}

void EditorWindow::FillRecentMenu() {
  recent_menu_->clear();
  // Without a store the menu stays empty.
  if (services_.store == nullptr) return;
  const std::vector<std::string> files = RecentFiles(*services_.store).List();
  for (const std::string& path : files) {
    QAction* item = recent_menu_->addAction(QString::fromStdString(path));
    connect(item, &QAction::triggered, this, [this, path] { OpenFile(path); });
  }
  recent_menu_->setEnabled(!files.empty());
}

std::string EditorWindow::DisplayName() const {
  return file_.empty() ? std::string("Untitled") : BaseName(file_);
}

void EditorWindow::UpdateTitle() {
  // [*] is where Qt shows the modified marker when setWindowModified is true.
  setWindowTitle(QString::fromStdString(DisplayName()) + "[*] - " + kCaption);
  setWindowModified(editor_->document()->isModified());
}

void EditorWindow::Report(const QString& text) {
  statusBar()->showMessage(text);
}

void EditorWindow::ShowError(const std::string& text, const std::string& caption) {
  MessageRequest request;
  request.text = text;
  request.caption = caption;
  request.icon = MessageIcon::Error;
  services_.messages->Ask(request);
}

void EditorWindow::NewScript(const std::string& path) {
  file_ = path;
  crlf_ = false;
  editor_->setPlainText(kNewScript);
  // GoToLine only places the cursor here; the mark it sets is cleared straight after, and
  // EndOfLine moves past the four spaces.
  editor_->GoToLine(2);
  editor_->ClearMark();
  editor_->moveCursor(QTextCursor::EndOfLine);
  // A new script counts as unchanged, so closing it untouched asks nothing.
  editor_->document()->setModified(false);
  output_->clear();
  UpdateTitle();
  if (!path.empty()) Report("New script " + QString::fromStdString(path));
}

bool EditorWindow::MaybeSave() {
  if (!editor_->document()->isModified()) return true;
  MessageRequest request;
  request.text = "The script " + DisplayName() + " has changed. Do you want to save the changes?";
  request.caption = kCaption;
  request.icon = MessageIcon::Question;
  request.buttons = {MessageButton::Yes, MessageButton::No, MessageButton::Cancel};
  request.default_button = MessageButton::Yes;
  switch (services_.messages->Ask(request)) {
    case MessageButton::Yes:
      // Save returns false when the save dialog is cancelled or writing fails, and the caller's
      // action then stops.
      return Save();
    case MessageButton::No:
      return true;
    // Cancel, or a dialog closed without a choice, stops the caller's action.
    default:
      return false;
  }
}

bool EditorWindow::Open() {
  if (!MaybeSave()) return false;
  const std::optional<std::string> path = services_.choose_open(file_);
  return path && OpenFile(*path);
}

bool EditorWindow::OpenFile(const std::string& path) {
  // The recent-files menu calls this directly, so a different path asks here before the text is
  // replaced.
  if (path != file_ && !MaybeSave()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ShowError("The script " + path + " cannot be opened: " + std::strerror(errno), kCaption);
    // A path that no longer opens drops out of the recent list.
    if (services_.store != nullptr) RecentFiles(*services_.store).Remove(path);
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string text = bytes.str();
  // One CR LF pair anywhere makes the file count as CRLF. Below, every CR before an LF is dropped
  // and a lone CR is kept. Example: a CR LF b LF reads as a LF b LF and is saved back as a CR LF b
  // CR LF.
  crlf_ = text.find("\r\n") != std::string::npos;
  std::string lf;
  lf.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  file_ = path;
  editor_->setPlainText(QString::fromStdString(lf));
  editor_->document()->setModified(false);
  output_->clear();
  if (services_.store != nullptr) RecentFiles(*services_.store).Add(path);
  UpdateTitle();
  Report("Opened " + QString::fromStdString(path));
  return true;
}

bool EditorWindow::WriteTo(const std::string& path) {
  std::string text = editor_->toPlainText().toStdString();
  // A last line without a newline gets one, so a non-empty saved file ends in a line end.
  if (!text.empty() && text.back() != '\n') text += '\n';
  if (crlf_) {
    std::string crlf;
    // The reserve guesses one line end per 16 characters; the string grows past it if needed.
    crlf.reserve(text.size() + text.size() / 16);
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    text = std::move(crlf);
  }
  // Written beside and renamed over, so a failed save leaves the old file.
  const std::string temporary = path + ".rvide-save";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      // errno is read before std::remove can change it.
      const std::string reason = std::strerror(errno);
      std::remove(temporary.c_str());
      ShowError("The script " + path + " cannot be saved: " + reason, kCaption);
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    std::remove(temporary.c_str());
    ShowError("The script " + path + " cannot be saved: " + reason, kCaption);
    return false;
  }
  // Saving under a new name makes that path the script's file.
  file_ = path;
  editor_->document()->setModified(false);
  if (services_.store != nullptr) RecentFiles(*services_.store).Add(path);
  UpdateTitle();
  Report("Saved " + QString::fromStdString(path));
  return true;
}

bool EditorWindow::Save() {
  if (file_.empty()) return SaveAs();
  return WriteTo(file_);
}

bool EditorWindow::SaveAs() {
  std::optional<std::string> path = services_.choose_save(file_);
  if (!path) return false;
  // Example: demo becomes demo.bas, while demo.txt is kept as given.
  if (std::filesystem::path(*path).extension().empty()) *path += ".bas";
  return WriteTo(*path);
}

bool EditorWindow::Check() {
  editor_->ClearMark();
  const std::string name = file_.empty() ? std::string("Untitled") : file_;
  std::string legacy;
  // The legacy code file is read only when one is set and it is not the script being edited.
  if (!services_.legacy_code_file.empty() && services_.legacy_code_file != file_) {
    std::ifstream in(services_.legacy_code_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    legacy = text.str();
  }
  const std::optional<ScriptProblem> problem =
      CheckScript(editor_->toPlainText().toStdString(), name, legacy, services_.legacy_code_file);
  if (!problem) {
    output_->setPlainText("No problems found in " + QString::fromStdString(DisplayName()) + ".");
    Report("No problems found.");
    return true;
  }
  const QString where =
      problem->line > 0 ? "Line " + QString::number(problem->line) + ": " : QString();
  output_->setPlainText(QString::fromStdString(DisplayName()) +
                        (problem->line > 0 ? ":" + QString::number(problem->line) : QString()) +
                        ": " + QString::fromStdString(problem->message));
  if (problem->line > 0) editor_->GoToLine(problem->line);
  Report(where + QString::fromStdString(problem->message));
  return false;
}

void EditorWindow::Run() {
  if (runner_->Running()) return;
  // An untitled or changed script is saved first, because the runner is given the file on disk; a
  // cancelled save cancels the run.
  if ((file_.empty() || editor_->document()->isModified()) && !Save()) return;
  editor_->ClearMark();
  output_->clear();
  // Cleared so the line search after this run sees only its own errors.
  run_errors_.clear();
  QString error;
  if (!runner_->Start(file_, &error)) {
    ShowError(error.toStdString(), kCaption);
    return;
  }
  // The actions switch only after Start succeeds; the finished handler switches them back.
  run_action_->setEnabled(false);
  stop_action_->setEnabled(true);
  Report("Running " + QString::fromStdString(DisplayName()) + "...");
}

void EditorWindow::Stop() {
  runner_->Stop();
}

bool EditorWindow::Running() const {
  return runner_->Running();
}

void EditorWindow::OpenHelp(const std::string& topic) {
  // help_directory is joined without a separator, so it has to end with one.
  const std::string path = services_.help_directory + topic + ".html";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    ShowError("The help topic " + path + " is not installed.", "Help");
    return;
  }
  // Opened through the shell service; a failure shows its message under the Help caption.
  if (Result<void> opened = services_.shell->Open(path, "", "", WindowState::Normal); !opened) {
    ShowError(opened.error(), "Help");
  }
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  if (!MaybeSave()) {
    event->ignore();
    return;
  }
  // The run is stopped only once the user has agreed to close.
  runner_->Stop();
  event->accept();
}

}  // namespace rv::ide
