/*
 * Builds the General Preferences dialog and ties its widgets to a PreferencesEditor, which holds
 * the values being edited and the rules for them. Each widget signal writes its value into the
 * editor. The editor's on_changed callback calls ShowEditor, which writes every value back into
 * the widgets with their signals blocked. Execute or FormActivate must run before OK, because both
 * set prefs_; without it comOKClick returns at once. OK has the editor accept into that
 * preferences object, shows its notices, changes the autostart entry only if the check differs
 * from it, reports the scan status through on_saved and closes.
 */
#include "settings/preferences_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/preferences.h"
#include "platform/message_box.h"
#include "platform/program_files.h"
#include "settings/icons.h"

namespace rv {
namespace {

// Writes only when the text differs. setText puts the cursor at the end, so rewriting the field
// the user is typing in would move the cursor out from under them.
void SetTextKeepingCursor(QLineEdit* edit, const std::string& text) {
  const QString value = QString::fromStdString(text);
  if (edit->text() != value) edit->setText(value);
}

}  // namespace

TfrmPrefs::TfrmPrefs(MessageBox& messages, FileDialogs& dialogs, QWidget* parent)
    : QDialog(parent), message_box_(messages), dialogs_(dialogs) {
  setObjectName("TfrmPrefs");
  setWindowTitle("General Preferences");
  setWindowIcon(icons::ToolIcon(icons::Tool::Application));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* page = new QWidget;
  chkWarnNoRunvane = new QCheckBox("Warn if launcher isn't running on settings startup", page);
  chkWarnOnShutdown = new QCheckBox("Warn on shutting down Runvane Task Service", page);
  chkAutostart = new QCheckBox("Start the launcher when I log in", page);
  auto* picture = new QLabel(page);
  picture->setPixmap(icons::ToolIcon(icons::Tool::Properties).pixmap(32, 32));

  auto* task_file_label = new QLabel("&Task file to use on startup:", page);
  edtTaskfile = new QLineEdit(page);
  task_file_label->setBuddy(edtTaskfile);
  comBrowse = new QPushButton("&Browse", page);

  chkLogEvents = new QCheckBox("&Log Events", page);
  edtLogFilename = new QLineEdit(page);
  comLEBrowse = new QPushButton("Browse", page);

  rdgSeverity = new QGroupBox("Logging Level", page);
  auto* levels = new QGridLayout(rdgSeverity);
  severity_ = new QButtonGroup(this);
  // Half the levels, rounded up, so the buttons fill two columns from the top down. With six
  // levels this gives 3 rows, and index 4 lands at row 4 % 3 = 1, column 4 / 3 = 1.
  constexpr int kRowsPerColumn = static_cast<int>(kLogLevels.size() + 1) / 2;
  for (int index = 0; index < static_cast<int>(kLogLevels.size()); ++index) {
    auto* item = new QRadioButton(kLogLevels[index].caption, rdgSeverity);
    // The button id is the index into kLogLevels. The idClicked handler stores it as
    // editor_.level, and ShowEditor uses it to find the button to check.
    severity_->addButton(item, index);
    levels->addWidget(item, index % kRowsPerColumn, index / kRowsPerColumn);
  }

  edtScanTime = new QLineEdit(page);
  edtScanTime->setFixedWidth(48);
  // eventFilter uses this to drop keys whose character the editor does not accept before they
  // reach the field.
  edtScanTime->installEventFilter(this);
  auto* bar_frame = new QFrame(page);
  bar_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  tbrScanTime = new QSlider(Qt::Horizontal, bar_frame);
  // Single step 2 and page step 10 are what the arrow and page keys move. The test traces this:
  // Left from 120 gives 118, then PageDown gives 108.
  tbrScanTime->setRange(PreferencesEditor::kScanMinimum, PreferencesEditor::kScanMaximum);
  tbrScanTime->setValue(PreferencesEditor::kScanMinimum);
  tbrScanTime->setSingleStep(2);
  tbrScanTime->setPageStep(10);
  tbrScanTime->setTickInterval(10);
  tbrScanTime->setTickPosition(QSlider::TicksBelow);
  (new QVBoxLayout(bar_frame))->addWidget(tbrScanTime);

  auto* warnings = new QVBoxLayout;
  warnings->addWidget(chkWarnNoRunvane);
  warnings->addWidget(chkWarnOnShutdown);
  warnings->addWidget(chkAutostart);
  auto* top = new QHBoxLayout;
  top->addLayout(warnings, 1);
  top->addWidget(picture, 0, Qt::AlignTop | Qt::AlignRight);
  auto* task_file_row = new QHBoxLayout;
  task_file_row->addWidget(edtTaskfile, 1);
  task_file_row->addWidget(comBrowse);
  auto* log_file_row = new QHBoxLayout;
  log_file_row->addWidget(edtLogFilename, 1);
  log_file_row->addWidget(comLEBrowse);
  auto* scan_row = new QHBoxLayout;
  scan_row->addWidget(new QLabel("Scan for new tasks every", page));
  scan_row->addWidget(edtScanTime);
  scan_row->addWidget(new QLabel("seconds.", page));
  scan_row->addStretch(1);

  auto* page_layout = new QVBoxLayout(page);
  page_layout->addLayout(top);
  page_layout->addWidget(task_file_label);
  page_layout->addLayout(task_file_row);
  page_layout->addWidget(chkLogEvents);
  page_layout->addLayout(log_file_row);
  page_layout->addWidget(rdgSeverity);
  page_layout->addLayout(scan_row);
  page_layout->addWidget(bar_frame);
  auto* pages = new QTabWidget(this);
  pages->addTab(page, "General");

  comOK = new QPushButton("&OK", this);
  comOK->setDefault(true);
  comCancel = new QPushButton("&Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(comOK);
  buttons->addWidget(comCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addLayout(buttons);
  // A single, fixed border.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The tab order follows the page from top to bottom, except that both Browse buttons come last.
  QWidget* order[] = {chkWarnNoRunvane, chkWarnOnShutdown, chkAutostart,         edtTaskfile,
                      chkLogEvents,     edtLogFilename,    severity_->button(0), edtScanTime,
                      tbrScanTime,      comBrowse,         comLEBrowse};
  // Links each widget to the one after it, starting from the pair at indexes 0 and 1.
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);

  // Any change the editor makes on its own, such as a browsed file or a moved bar, reaches the
  // widgets through this.
  editor_.on_changed = [this] { ShowEditor(); };
  connect(chkWarnNoRunvane, &QCheckBox::toggled, this,
          [this](bool on) { editor_.warn_no_runvane = on; });
  connect(chkWarnOnShutdown, &QCheckBox::toggled, this,
          [this](bool on) { editor_.warn_on_shutdown = on; });
  connect(edtTaskfile, &QLineEdit::textChanged, this,
          [this](const QString& text) { editor_.task_file = text.toStdString(); });
  connect(edtLogFilename, &QLineEdit::textChanged, this,
          [this](const QString& text) { editor_.log_file = text.toStdString(); });
  // Goes through the editor rather than setting a field, because SetLogEvents may change more than
  // one value. After the click, ShowEditor turns the log file and level controls on or off.
  connect(chkLogEvents, &QCheckBox::clicked, this, [this](bool on) { editor_.SetLogEvents(on); });
  connect(severity_, &QButtonGroup::idClicked, this, [this](int id) { editor_.level = id; });
  // SetScanText reports how the text was taken. Only the NotPositive outcome raises the warning.
  connect(edtScanTime, &QLineEdit::textChanged, this,
          [this](const QString& text) { AnswerScanText(editor_.SetScanText(text.toStdString())); });
  // MoveBar writes the new position into the scan text as well, so the arrow keys on the bar
  // change the edit.
  connect(tbrScanTime, &QSlider::valueChanged, this,
          [this](int position) { editor_.MoveBar(position); });
  connect(comBrowse, &QPushButton::clicked, this, [this] { comBrowseClick(); });
  connect(comLEBrowse, &QPushButton::clicked, this, [this] { comLEBrowseClick(); });
  connect(comOK, &QPushButton::clicked, this, [this] { comOKClick(); });
  connect(comCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Fills the widgets from the editor's starting values before any preferences object is given.
  ShowEditor();
}

// FormActivate runs first so the dialog is sized with the real values. It is then centred on the
// primary screen, and positioning is skipped if there is none.
int TfrmPrefs::Execute(RVPreferences& prefs) {
  FormActivate(prefs);
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Subtracting the window's own centre puts its centre on the centre of the screen's usable
    // area.
    move(screen->availableGeometry().center() - rect().center());
  }
  return exec();
}

void TfrmPrefs::FormActivate(RVPreferences& prefs) {
  prefs_ = &prefs;
  // The autostart check is read from the entry at each showing, not from the preferences. A check
  // changed and then cancelled is therefore reset the next time.
  chkAutostart->setChecked(autostart_.IsEnabled());
  // Activate loads the preferences into the editor. If the stored scan time is not positive, the
  // same warning as for typing appears.
  AnswerScanText(editor_.Activate(prefs));
}

// Any outcome other than NotPositive passes silently. After the warning, focus goes back to the
// scan field so the user can correct it.
void TfrmPrefs::AnswerScanText(ScanTextOutcome outcome) {
  if (outcome != ScanTextOutcome::NotPositive) return;
  message_box_.Ask(PreferencesEditor::NotPositiveMessage());
  edtScanTime->setFocus();
}

void TfrmPrefs::ShowEditor() {
  // Each blocker mutes its widget until the array goes out of scope at the end. Without them, the
  // setChecked and setText calls below would fire the handlers and write the values back into the
  // editor, running SetScanText again.
  const QSignalBlocker blockers[] = {
      QSignalBlocker(chkWarnNoRunvane), QSignalBlocker(chkWarnOnShutdown),
      QSignalBlocker(edtTaskfile),      QSignalBlocker(chkLogEvents),
      QSignalBlocker(edtLogFilename),   QSignalBlocker(severity_),
      QSignalBlocker(edtScanTime),      QSignalBlocker(tbrScanTime)};
  chkWarnNoRunvane->setChecked(editor_.warn_no_runvane);
  chkWarnOnShutdown->setChecked(editor_.warn_on_shutdown);
  SetTextKeepingCursor(edtTaskfile, editor_.task_file);
  chkLogEvents->setChecked(editor_.log_events);
  SetTextKeepingCursor(edtLogFilename, editor_.log_file);
  // The level is optional. When it is empty, any checked button is unchecked. An exclusive group
  // refuses to leave its checked button unchecked, so exclusivity is turned off around the uncheck
  // and then restored.
  if (editor_.level) {
    severity_->button(*editor_.level)->setChecked(true);
  } else if (QAbstractButton* checked = severity_->checkedButton()) {
    severity_->setExclusive(false);
    checked->setChecked(false);
    severity_->setExclusive(true);
  }
  // The log file field and the level group follow one editor rule. The log Browse button stays
  // enabled either way.
  edtLogFilename->setEnabled(editor_.LogControlsEnabled());
  rdgSeverity->setEnabled(editor_.LogControlsEnabled());
  SetTextKeepingCursor(edtScanTime, editor_.scan_text);
  // Signals are still blocked here, so setting the slider does not call MoveBar and rewrite the
  // text just shown.
  tbrScanTime->setValue(editor_.bar_position);
}

bool TfrmPrefs::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtScanTime && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Only the first character of the key's text is tested. Keys with no text, such as the arrows
    // or Backspace, pass. Returning true drops the key, so typing "5x0-0" leaves "500".
    if (!text.isEmpty() && !PreferencesEditor::AcceptsScanCharacter(text.front().unicode())) {
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmPrefs::comBrowseClick() {
  // The editor runs the file dialog and stores the answer. A cancelled dialog leaves the field
  // unchanged.
  editor_.BrowseTaskFile(dialogs_);
}

void TfrmPrefs::comLEBrowseClick() {
  editor_.BrowseLogFile(dialogs_);
}

void TfrmPrefs::comOKClick() {
  // Without a preferences object from Execute or FormActivate, OK neither saves nor closes.
  if (prefs_ == nullptr) return;
  const PreferencesEditor::Accepted accepted = editor_.Accept(*prefs_);
  // Notices from Accept, such as falling back to the default log file, are shown before the dialog
  // closes.
  for (const MessageRequest& notice : accepted.notices)
    message_box_.Ask(notice);
  // The entry is written only when the check differs from it, so OK with the check unchanged
  // leaves the entry alone.
  if (chkAutostart->isChecked() != autostart_.IsEnabled()) {
    const Result<void> changed =
        chkAutostart->isChecked()
            ? autostart_.Enable(ProgramFiles::ForThisProgram().Program("runvane"))
            : autostart_.Disable();
    // A failed change only warns. The preferences have already been accepted, and the dialog still
    // closes.
    if (!changed) {
      MessageRequest warning;
      warning.text = "Runvane couldn't change its start at log-in: " + changed.error();
      warning.caption = "Start at Log-in";
      warning.icon = MessageIcon::Warning;
      message_box_.Ask(warning);
    }
  }
  // on_saved may be empty. When set, it receives the scan text for the main window.
  if (on_saved) on_saved(accepted.scan_status);
  accept();
}

}  // namespace rv
