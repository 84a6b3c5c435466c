/*
 * Implements the Step Builder dialog, which lets the user edit one task's steps through a command
 * tree, a checkable list of step lines and a row of buttons. The constructor builds every widget
 * at fixed pixel positions and wires each signal, key and menu item to a handler. Each handler
 * changes the StepListModel and then calls ShowRows, which rebuilds the whole list from the model.
 * EditTaskSteps loads the task into the model, shows the window modally and makes sure that
 * closing passes through done, which writes the window geometry into the preferences. StoreSteps
 * copies the model back into the task, and the Test button sends the chosen lines to the launcher
 * from a worker thread while this thread keeps handling events.
 */
#include "settings/step_builder_form.h"

#include <QAction>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTreeWidget>
#include <stdexcept>
#include <thread>
#include <utility>

#include "common/preferences.h"
#include "common/task.h"
#include "platform/dde_client.h"
#include "platform/message_box.h"
#include "platform/program_files.h"
#include "settings/program_starter.h"
#include "settings/step_images.h"
#include "settings/step_parameter_editor.h"
#include "settings/text_clipboard.h"

namespace rv {
namespace {

// Sizes are in pixels and match the minimum window size; FormResize places the panes and bottom
// buttons relative to these values and the current size.
constexpr int kMinWidth = 482;
constexpr int kMinHeight = 328;
constexpr int kPaneTop = 24;
constexpr int kTreeLeft = 8;
constexpr int kTreeWidth = 185;
constexpr int kButtonLeft = 201;
constexpr int kListLeft = 284;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// With autoDefault off, focusing a button does not make it the Enter target, so Enter stays with
// OK, the only button given setDefault.
QPushButton* Button(QWidget* parent, const char* caption, QRect geometry) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TfrmStepBuilder::TfrmStepBuilder(StepBuilderServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  // All six pointers are checked before any widget exists; program_directory and run_modal may
  // stay empty.
  if (services_.messages == nullptr || services_.dde == nullptr || services_.starter == nullptr ||
      services_.prefs == nullptr || services_.editor == nullptr || services_.clipboard == nullptr) {
    throw std::invalid_argument("TfrmStepBuilder needs every service of StepBuilderServices");
  }
  setWindowTitle("Step Builder");
  setModal(true);
  setMinimumSize(kMinWidth, kMinHeight);
  // The icon array has to be filled before BuildCommandTree and ShowRows run, because both look up
  // icons in images_ by StepImage index.
  for (int i = 0; i < StepImage::Count; ++i)
    images_[i] = QIcon(StepImagePixmap(i));

  trvCommands = new QTreeWidget(this);
  trvCommands->setHeaderHidden(true);
  trvCommands->setColumnCount(1);
  trvCommands->setIconSize(QSize(16, 16));
  lblCommands = new QLabel("A&vailable Commands:", this);
  lblCommands->setGeometry(kTreeLeft, 6, kTreeWidth, 16);
  lblCommands->setBuddy(trvCommands);
  BuildCommandTree();

  lstSteps = new QListWidget(this);
  lstSteps->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstSteps->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstSteps->setIconSize(QSize(16, 16));
  lstSteps->setContextMenuPolicy(Qt::CustomContextMenu);
  lblSteps = new QLabel("&Current Steps:", this);
  lblSteps->setGeometry(kListLeft, 6, 180, 16);
  lblSteps->setBuddy(lstSteps);

  comToRight = Button(this, "A&dd", QRect(kButtonLeft, 40, 75, 25));
  comDeleteStep = Button(this, "&Remove", QRect(kButtonLeft, 72, 75, 25));
  comEraseAll = Button(this, "Remove All", QRect(kButtonLeft, 104, 75, 25));
  comUp = Button(this, "", QRect(kButtonLeft, 150, 36, 25));
  comUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  comUp->setToolTip("Move up");
  comDown = Button(this, "", QRect(kButtonLeft + 39, 150, 36, 25));
  comDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  comDown->setToolTip("Move down");
  comTest = Button(this, "&Test Task", QRect(kButtonLeft, 196, 75, 25));
  comOK = Button(this, "OK", QRect(0, 0, 75, 25));
  comOK->setDefault(true);
  comCancel = Button(this, "Cancel", QRect(0, 0, 75, 25));
  comApply = Button(this, "&Apply", QRect(0, 0, 75, 25));
  comApply->setEnabled(false);

  popSteps = new QMenu(this);
  // Each popup item shows its shortcut, but the keys themselves reach the handlers through
  // eventFilter on lstSteps.
  auto item = [this](const char* caption, QKeySequence keys) {
    QAction* action = popSteps->addAction(QString::fromUtf8(caption));
    action->setShortcut(keys);
    // The list's own key handling runs these; the shortcut is shown only.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
  };
  mnuCut = item("Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
  mnuCopy = item("&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
  mnuPaste = item("&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
  popSteps->addSeparator();
  mnuEditScript = item("&Edit Script", QKeySequence());
  mnuEditScript->setEnabled(false);

  connect(comToRight, &QPushButton::clicked, this, [this] { comToRightClick(); });
  connect(comDeleteStep, &QPushButton::clicked, this, [this] { comDeleteStepClick(); });
  connect(comEraseAll, &QPushButton::clicked, this, [this] { comEraseAllClick(); });
  connect(comUp, &QPushButton::clicked, this, [this] { comUpClick(); });
  connect(comDown, &QPushButton::clicked, this, [this] { comDownClick(); });
  connect(comTest, &QPushButton::clicked, this, [this] { comTestClick(); });
  connect(comOK, &QPushButton::clicked, this, [this] { comOKClick(); });
  connect(comApply, &QPushButton::clicked, this, [this] { comApplyClick(); });
  connect(comCancel, &QPushButton::clicked, this, [this] { comCancelClick(); });
  connect(mnuCut, &QAction::triggered, this, [this] { mnuCutClick(); });
  connect(mnuCopy, &QAction::triggered, this, [this] { mnuCopyClick(); });
  connect(mnuPaste, &QAction::triggered, this, [this] { mnuPasteClick(); });
  connect(mnuEditScript, &QAction::triggered, this, [this] { mnuEditScriptClick(); });
  connect(trvCommands, &QTreeWidget::itemDoubleClicked, this, [this] { comToRightClick(); });
  connect(lstSteps, &QListWidget::itemDoubleClicked, this, [this] { lstStepsDblClick(); });
  // ShowRows sets check states while rebuilding, which also emits itemChanged; the filling_ guard
  // keeps that from flowing back into the model. The list row equals the model row because
  // ShowRows adds items in model order.
  connect(lstSteps, &QListWidget::itemChanged, this, [this](QListWidgetItem* changed) {
    if (filling_) return;
    model_.SetChecked(lstSteps->row(changed), changed->checkState() == Qt::Checked);
  });
  // The model's selection follows the widget's, and the Test button caption is recomputed from it,
  // for example when SelectRows is called from a test.
  connect(lstSteps, &QListWidget::itemSelectionChanged, this, [this] {
    if (filling_) return;
    std::vector<int> rows;
    for (int i = 0; i < lstSteps->count(); ++i) {
      if (lstSteps->item(i)->isSelected()) rows.push_back(i);
    }
    model_.SetSelection(rows);
    lstStepsClick();
  });
  // Item states are set before the popup opens, so Paste is enabled only while the clipboard holds
  // text.
  connect(lstSteps, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    popStepsPopup();
    popSteps->popup(lstSteps->viewport()->mapToGlobal(at));
  });
  // Insert in the tree and Delete and Ctrl+C/X/V in the list go through eventFilter.
  trvCommands->installEventFilter(this);
  lstSteps->installEventFilter(this);

  // FormResize is called directly because a hidden window may not yet have received its resize
  // event.
  resize(kMinWidth, kMinHeight);
  FormResize();
}

TfrmStepBuilder::~TfrmStepBuilder() = default;

void TfrmStepBuilder::BuildCommandTree() {
  // A null parent makes the nodes top-level items; expandToDepth(0) opens the top level so its
  // children are visible.
  AddCommandNodes(nullptr, StepCommandTree());
  trvCommands->expandToDepth(0);
}

void TfrmStepBuilder::AddCommandNodes(QTreeWidgetItem* parent,
                                      const std::vector<CommandNode>& nodes) {
  for (const CommandNode& node : nodes) {
    // Called recursively, so the tree has the same nesting as the CommandNode tree.
    auto* item = parent == nullptr ? new QTreeWidgetItem(trvCommands) : new QTreeWidgetItem(parent);
    item->setText(0, Q(node.text));
    item->setIcon(0, images_[node.image]);
    AddCommandNodes(item, node.children);
  }
}

// Each call reloads everything, so the same window can be reused. removed_mail_files_ is emptied,
// and stored_revision_ is set to the freshly loaded revision so that Apply starts disabled.
bool TfrmStepBuilder::EditTaskSteps(RVTask& task, StepsStored on_store) {
  task_ = &task;
  on_store_ = std::move(on_store);
  removed_mail_files_.clear();
  model_.Load(task.Steps, task.DisabledSteps, task.DisabledStepCount);
  stored_revision_ = model_.Revision();
  ShowRows();
  comTest->setText("&Test Task");
  open_ = true;
  FormShow();
  if (services_.run_modal) {
    services_.run_modal(*this);
  } else {
    exec();
  }
  // Closing that bypassed done (for example close() from run_modal) leaves open_ true; calling
  // done here still saves the geometry exactly once.
  if (open_) done(QDialog::Rejected);
  // With task_ cleared, a StoreSteps call after closing changes nothing.
  task_ = nullptr;
  on_store_ = {};
  return true;
}

std::vector<std::string> TfrmStepBuilder::TakeRemovedMailFiles() {
  // The list is handed over and left empty, so a second call returns nothing until storing
  // collects more files.
  return std::exchange(removed_mail_files_, {});
}

// While filling_ is true, the itemChanged and itemSelectionChanged handlers do nothing, so
// rebuilding the items does not rewrite the model it is reading.
void TfrmStepBuilder::ShowRows() {
  filling_ = true;
  lstSteps->clear();
  QListWidgetItem* first_selected = nullptr;
  for (const StepRow& row : model_.Rows()) {
    auto* item = new QListWidgetItem(images_[ImageForLine(row.line)], Q(row.line), lstSteps);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
    item->setSelected(row.selected);
    if (row.selected && first_selected == nullptr) first_selected = item;
  }
  if (first_selected != nullptr) {
    // NoUpdate moves the current row to the first selected item without changing the selection
    // just restored.
    lstSteps->setCurrentItem(first_selected, QItemSelectionModel::NoUpdate);
  }
  filling_ = false;
  // The Apply state and Test caption are refreshed after every rebuild.
  lstStepsChange();
  lstStepsClick();
}

void TfrmStepBuilder::lstStepsChange() {
  // Lines and their order count as changes; check marks do not.
  comApply->setEnabled(model_.Revision() != stored_revision_);
}

void TfrmStepBuilder::lstStepsClick() {
  comTest->setText(model_.TestCaption());
}

// Rows without an item are skipped. Each change emits itemSelectionChanged, which copies the
// selection into the model; {0, 2} selects the first and third rows.
void TfrmStepBuilder::SelectRows(const std::vector<int>& rows) {
  lstSteps->clearSelection();
  for (int row : rows) {
    if (QListWidgetItem* item = lstSteps->item(row)) item->setSelected(true);
  }
}

void TfrmStepBuilder::SelectCommand(const std::string& text) {
  const QList<QTreeWidgetItem*> found =
      trvCommands->findItems(Q(text), Qt::MatchExactly | Qt::MatchRecursive);
  // The search covers nested items; the first exact match wins, and with no match the current item
  // stays as it was.
  if (!found.isEmpty()) trvCommands->setCurrentItem(found.front());
}

// Only the first selected tree entry is used. A fixed line needs no editor; otherwise an editor
// that refuses the entry or returns an empty line adds nothing.
void TfrmStepBuilder::comToRightClick() {
  const QList<QTreeWidgetItem*> selected = trvCommands->selectedItems();
  if (selected.isEmpty()) return;
  const std::string entry = selected.front()->text(0).toStdString();
  std::string line;
  if (std::optional<std::string> fixed = FixedStepLine(entry)) {
    line = *fixed;
  } else if (services_.editor->PrepareNewStep(entry)) {
    line = services_.editor->RunEditor();
  }
  if (line.empty()) return;
  model_.AddStep(line);
  ShowRows();
}

// Only the first selected row is edited, and an empty editor result keeps the old line.
void TfrmStepBuilder::lstStepsDblClick() {
  const int row = model_.FirstSelected();
  if (row < 0) return;
  if (!services_.editor->PrepareExistingStep(model_.Rows()[row].line)) return;
  const std::string line = services_.editor->RunEditor();
  if (line.empty()) return;
  model_.ReplaceStep(row, line);
  ShowRows();
}

void TfrmStepBuilder::comDeleteStepClick() {
  if (model_.FirstSelected() < 0) return;
  model_.RemoveSelected();
  ShowRows();
}

void TfrmStepBuilder::comEraseAllClick() {
  if (model_.Count() == 0) return;
  // The default answer is No, and any answer other than Yes keeps the steps.
  const MessageButton answer =
      services_.messages->Ask(MessageRequest{"Are you sure you want to destroy all the steps?",
                                             "Remove all steps?",
                                             MessageIcon::Question,
                                             {MessageButton::Yes, MessageButton::No},
                                             MessageButton::No,
                                             false});
  if (answer != MessageButton::Yes) return;
  model_.RemoveAll();
  ShowRows();
}

void TfrmStepBuilder::comUpClick() {
  // The move methods return false when nothing moved, and the list is then not rebuilt.
  if (model_.MoveSelectedUp()) ShowRows();
}

void TfrmStepBuilder::comDownClick() {
  if (model_.MoveSelectedDown()) ShowRows();
}

void TfrmStepBuilder::mnuCopyClick() {
  const std::string text = model_.CopyText();
  // Empty copy text leaves the clipboard untouched.
  if (!text.empty()) services_.clipboard->SetText(text);
}

void TfrmStepBuilder::mnuCutClick() {
  if (model_.FirstSelected() < 0) return;
  mnuCopyClick();
  // Unlike Remove, cutting passes MailFiles::Keep to the model.
  model_.RemoveSelected(StepListModel::MailFiles::Keep);
  ShowRows();
}

void TfrmStepBuilder::mnuPasteClick() {
  const std::optional<std::string> text = services_.clipboard->Text();
  if (!text) return;
  model_.Paste(*text);
  ShowRows();
}

void TfrmStepBuilder::popStepsPopup() {
  const bool any = model_.FirstSelected() >= 0;
  mnuCut->setEnabled(any);
  mnuCopy->setEnabled(any);
  mnuEditScript->setEnabled(model_.CanEditScript());
  mnuPaste->setEnabled(services_.clipboard->Text().has_value());
}

// With no script path the editor starts with no arguments; its result is ignored.
void TfrmStepBuilder::mnuEditScriptClick() {
  if (!model_.CanEditScript()) return;
  const std::string path = model_.ScriptPathOfSelection();
  std::vector<std::string> args;
  if (!path.empty()) args.push_back(path);
  // The editor reports its own trouble; the builder stays as it is.
  (void)services_.starter->Start(ProgramFiles(services_.program_directory).Program("rvide"), args);
}

// Nothing is sent when TestLines is empty. Every line ends in CRLF, the last included: rows
// "PAUSE: 11 milliseconds" and "PAUSE: 13 milliseconds" give "PLAYSTEPS: PAUSE: 11
// milliseconds\r\nPAUSE: 13 milliseconds\r\n". The command also carries the launcher's path.
void TfrmStepBuilder::comTestClick() {
  const std::vector<std::string> lines = model_.TestLines();
  if (lines.empty()) return;
  std::string text = "PLAYSTEPS: ";
  for (const std::string& line : lines)
    text += line + "\r\n";
  const dde::Command command{"Runvane", "System", std::move(text), dde::Wait::Yes,
                             ProgramFiles(services_.program_directory).Program("runvane")};
  // Sent from a thread of its own while this thread goes on serving events
  // (user input aside): a launcher that this command starts greets the task
  // manager and waits for its answer before it takes any command, and the
  // run's own notices wait for it too. A launcher that cannot be reached
  // leaves the builder as it was.
  QEventLoop waiting;
  // The quit call is queued to this thread. If Execute finishes before waiting.exec starts, the
  // call waits in the queue and ends the loop as soon as the loop runs.
  std::thread sender([&] {
    (void)services_.dde->Execute(command);
    QMetaObject::invokeMethod(
        &waiting, [&waiting] { waiting.quit(); }, Qt::QueuedConnection);
  });
  // Because user input is excluded, clicks cannot re-enter the handlers during the send, while DDE
  // and other events are still handled.
  waiting.exec(QEventLoop::ExcludeUserInputEvents);
  // The thread captures command and waiting by reference, so it must be joined before they go out
  // of scope.
  sender.join();
}

bool TfrmStepBuilder::ValidateLoopBlocks() {
  const LoopBlockCheck check = model_.ValidateLoopBlocks();
  // Each message is shown whatever the answer; only check.valid decides the result.
  for (const MessageRequest& message : check.messages)
    (void)services_.messages->Ask(message);
  return check.valid;
}

// Order matters: on_store_ receives the new lines while task_->Steps still holds the old ones. The
// removed mail files add up across Apply and OK within one session.
void TfrmStepBuilder::StoreSteps() {
  if (task_ == nullptr) return;
  const std::vector<std::string> lines = model_.Lines();
  task_->DisabledSteps = model_.DisabledSteps();
  task_->DisabledStepCount = static_cast<int32_t>(task_->DisabledSteps.size());
  if (on_store_) on_store_(lines);
  task_->Steps = lines;
  task_->StepCount = static_cast<int32_t>(lines.size());
  for (std::string& file : model_.TakeRemovedMailFiles())
    removed_mail_files_.push_back(std::move(file));
}

void TfrmStepBuilder::comOKClick() {
  // Invalid loop blocks keep the window open with nothing stored.
  if (!ValidateLoopBlocks()) return;
  StoreSteps();
  done(QDialog::Accepted);
}

void TfrmStepBuilder::comApplyClick() {
  StoreSteps();
  // The new baseline disables Apply until the lines or their order change again.
  stored_revision_ = model_.Revision();
  comApply->setEnabled(false);
}

void TfrmStepBuilder::comCancelClick() {
  // The question is asked only while there are unapplied changes. Cancel keeps the window open,
  // Yes stores and then closes, and No closes without storing.
  if (comApply->isEnabled()) {
    const std::string name = task_ != nullptr ? task_->TaskName : std::string();
    const MessageButton answer = services_.messages->Ask(
        MessageRequest{"Save changes made to " + name + " ?",
                       "Save Changes?",
                       MessageIcon::Question,
                       {MessageButton::Yes, MessageButton::No, MessageButton::Cancel},
                       {},
                       false});
    if (answer == MessageButton::Cancel) return;
    if (answer == MessageButton::Yes) StoreSteps();
  }
  done(QDialog::Rejected);
}

void TfrmStepBuilder::FormShow() {
  const RVPreferences& prefs = *services_.prefs;
  // Position and size come from the preferences every time the window is shown.
  move(prefs.SBLeft, prefs.SBTop);
  resize(prefs.SBWidth, prefs.SBHeight);
  // A hidden window gets its resize event only when shown.
  FormResize();
}

// Only the fields of the preferences object are changed; nothing here writes them to storage.
void TfrmStepBuilder::FormClose() {
  RVPreferences& prefs = *services_.prefs;
  prefs.SBTop = y();
  prefs.SBLeft = x();
  prefs.SBWidth = width();
  prefs.SBHeight = height();
}

void TfrmStepBuilder::done(int result) {
  // open_ makes sure the geometry is saved once: after OK, the check at the end of EditTaskSteps
  // finds open_ false.
  if (open_) FormClose();
  open_ = false;
  QDialog::done(result);
}

bool TfrmStepBuilder::eventFilter(QObject* watched, QEvent* event) {
  // Insert is handled on key release in the tree, while list keys are handled on key press;
  // returning true keeps the event from the widget's own handling.
  if (watched == trvCommands && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
    comToRightClick();
    return true;
  }
  if (watched == lstSteps && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // testFlag ignores other modifiers, so Ctrl+Shift+C also copies.
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    if (key->key() == Qt::Key_Delete) {
      comDeleteStepClick();
      return true;
    }
    if (ctrl && key->key() == Qt::Key_C) {
      mnuCopyClick();
      return true;
    }
    if (ctrl && key->key() == Qt::Key_X) {
      mnuCutClick();
      return true;
    }
    if (ctrl && key->key() == Qt::Key_V) {
      mnuPasteClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmStepBuilder::keyPressEvent(QKeyEvent* event) {
  // Esc is the Cancel button, question included; the close box is not.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    comCancelClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmStepBuilder::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// At the minimum 482x328, both panes are 223 tall, the list is 178 wide, and OK, Cancel and Apply
// sit at x 226, 308 and 390 and y 271, leaving 7 pixels between the 75-pixel buttons.
void TfrmStepBuilder::FormResize() {
  const int w = width();
  const int h = height();
  trvCommands->setGeometry(kTreeLeft, kPaneTop, kTreeWidth, h - 105);
  lstSteps->setGeometry(kListLeft, kPaneTop, w - kListLeft - 20, h - 105);
  comOK->move(w - 256, h - 57);
  comCancel->move(w - 174, h - 57);
  comApply->move(w - 92, h - 57);
}

}  // namespace rv
