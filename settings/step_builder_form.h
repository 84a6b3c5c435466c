#pragma once

// TfrmStepBuilder, "Step Builder": the modal window in which the user
// composes one task's steps. The command tree on the left, the task's step
// lines on the right with a check box each (checked = the step runs), and
// the buttons that add, edit, remove, reorder, copy, paste and test-run
// them. The working lines and every list operation are the StepListModel;
// this window shows them and forwards the user's actions. Created once and
// reused: each EditTaskSteps reloads it.

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QIcon>

#include "settings/step_commands.h"
#include "settings/step_list_model.h"
#include "settings/task_steps_editor.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace rv {

class MessageBox;
class ProgramStarter;
class RVPreferences;
class StepParameterEditor;
class TextClipboard;
namespace dde {
class Client;
}

class TfrmStepBuilder;

// Everything the window talks to outside itself; the program passes the
// real ones, tests their fakes. None may be null.
struct StepBuilderServices {
  MessageBox* messages = nullptr;
  // Test runs go to the launcher through it.
  dde::Client* dde = nullptr;
  // Starts the script editor.
  ProgramStarter* starter = nullptr;
  // The main window's preferences object: SBTop, SBLeft, SBWidth, SBHeight.
  RVPreferences* prefs = nullptr;
  StepParameterEditor* editor = nullptr;
  TextClipboard* clipboard = nullptr;
  // The settings program's directory: the launcher ("runvane") and the
  // script editor ("rvide") are found from there (see ProgramFiles).
  std::string program_directory;
  // Shows the window modally until it closes; empty: QDialog::exec. Tests
  // drive the window from here and close it themselves.
  std::function<void(TfrmStepBuilder& builder)> run_modal;
};

class TfrmStepBuilder final : public QDialog, public TaskStepsEditor {
  Q_OBJECT

 public:
  explicit TfrmStepBuilder(StepBuilderServices services, QWidget* parent = nullptr);
  ~TfrmStepBuilder() override;

  // Loads the task's steps, shows the window modally, returns true once it
  // closed. OK and Apply store the lines into the task and hand them to
  // on_store.
  bool EditTaskSteps(RVTask& task, StepsStored on_store = {}) override;
  std::vector<std::string> TakeRemovedMailFiles() override;

  // The handlers, as the buttons, menus and keys call them.
  void comToRightClick();
  void lstStepsDblClick();
  void comDeleteStepClick();
  void comEraseAllClick();
  void comUpClick();
  void comDownClick();
  void comTestClick();
  void comOKClick();
  void comApplyClick();
  void comCancelClick();
  void mnuCutClick();
  void mnuCopyClick();
  void mnuPasteClick();
  void mnuEditScriptClick();
  // Sets the popup's item states (before it opens).
  void popStepsPopup();
  // True when the loop blocks are sound; otherwise their messages were shown.
  bool ValidateLoopBlocks();

  // For the tests: the model behind the list, and selecting like the user.
  StepListModel& Steps() { return model_; }
  void SelectRows(const std::vector<int>& rows);
  void SelectCommand(const std::string& text);
  // Whether the window is showing (between EditTaskSteps and its closing).
  bool IsOpen() const { return open_; }

  QTreeWidget* trvCommands = nullptr;
  QListWidget* lstSteps = nullptr;
  QLabel* lblCommands = nullptr;
  QLabel* lblSteps = nullptr;
  QPushButton *comToRight, *comDeleteStep, *comEraseAll, *comUp, *comDown, *comTest;
  QPushButton *comOK, *comApply, *comCancel;
  QMenu* popSteps = nullptr;
  QAction *mnuCut, *mnuCopy, *mnuPaste, *mnuEditScript;

 public slots:
  // Every way of closing ends here: the geometry goes to the preferences.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildCommandTree();
  void AddCommandNodes(QTreeWidgetItem* parent, const std::vector<CommandNode>& nodes);
  // Shows the model's rows again and follows up on what changed.
  void ShowRows();
  void lstStepsChange();
  void lstStepsClick();
  void StoreSteps();
  void FormShow();
  void FormClose();
  // Panes follow the window's height, the list and the bottom buttons its
  // width.
  void FormResize();

  StepBuilderServices services_;
  StepListModel model_;
  std::array<QIcon, StepImage::Count> images_;
  RVTask* task_ = nullptr;
  StepsStored on_store_;
  // Body files of removed steps that storing took from the model.
  std::vector<std::string> removed_mail_files_;
  uint64_t stored_revision_ = 0;
  bool filling_ = false;
  bool open_ = false;
};

}  // namespace rv
