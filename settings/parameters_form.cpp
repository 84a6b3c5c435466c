/*
 * A modal dialog that edits one task step. It builds one page of controls per kind of step, stacks
 * every page in the same cell, and shows only one page at a time. Call PrepareNewStep or
 * PrepareExistingStep first; each sets page_id_, loads a ParameterFields snapshot into the
 * controls and picks the page. RunEditor then runs the dialog and returns the step line that
 * comOKClick built, or "" if the dialog was closed any other way. Fields and SetFields copy every
 * control to and from that plain struct. ApplyEnabling and the click handlers keep dependent
 * controls in step with their choices. Each optional service in services_ is checked before use.
 */
#include "settings/parameters_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <set>

#include "common/clock.h"
#include "platform/desktop/desktop.h"
#include "platform/journal_control.h"
#include "platform/message_box.h"
#include "platform/network/dial_up.h"
#include "platform/paths.h"
#include "platform/program_files.h"
#include "platform/sound.h"
#include "settings/directory_dialog.h"
#include "settings/file_dialogs.h"
#include "settings/mail_body_file.h"
#include "settings/program_starter.h"
#include "settings/radio_items.h"
#include "settings/record_mouse_form.h"
#include "settings/recording_session.h"
#include "settings/step_line_loader.h"
#include "settings/step_line_writer.h"
#include "settings/step_page_checks.h"

namespace rv {
namespace {

using enum PageId;

// Smallest size of the shared page area; BuildPages grows it to fit the largest page.
constexpr int kPageWidth = 418;
constexpr int kPageHeight = 225;
// Window titles longer than this are cut to this many characters before they go into a window
// list.
constexpr std::size_t kTitleLength = 255;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
std::string S(const QString& text) {
  return text.toStdString();
}

// A drop-down list holds the text of its selected entry, or "" for none.
std::string ListText(const QComboBox* combo) {
  // Index -1 means nothing is selected, and that reads as "", so an untouched drop-down list gives
  // "" rather than the text of its first entry.
  return combo->currentIndex() < 0 ? std::string() : S(combo->currentText());
}
void SelectListText(QComboBox* combo, const std::string& text) {
  // Matching is exact and case-sensitive. findText returns -1 when nothing matches, so unknown
  // text leaves the list with no selection instead of keeping the old one.
  combo->setCurrentIndex(combo->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The hourglass while a list fills from the desktop.
struct WaitCursor {
  // Sets the override cursor on construction and restores it on destruction, so the cursor comes
  // back even if filling the list returns early.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // Copying is deleted so each set of the cursor is paired with exactly one restore.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The pattern accepts digits only, and also the empty string, so a cleared field stays valid while
// being typed. The validator is parented to the edit and goes away with it.
QLineEdit* DigitsOnly(QLineEdit* edit) {
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  return edit;
}

// Typed or pasted double quotes are dropped, keeping the caret in place.
QLineEdit* NoQuotes(QLineEdit* edit) {
  // textEdited fires only on user edits, not on setText, so the setText below does not trigger
  // this handler again. Example: text a"b"c with the caret at 4 has 2 quotes before it, so the
  // text becomes abc and the caret moves to 2, just after ab.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    if (!text.contains('"')) return;
    const int caret = edit->cursorPosition();
    // Only quotes to the left of the caret shift it; quotes after it do not move it.
    const int before = static_cast<int>(text.left(caret).count('"'));
    QString cleaned = text;
    cleaned.remove('"');
    edit->setText(cleaned);
    edit->setCursorPosition(caret - before);
  });
  return edit;
}

// A page: its bold title, its description and a grid for its controls.
struct PageParts {
  QWidget* page;
  QLabel* title;
  QLabel* description;
  QGridLayout* grid;
};

// Creates the page hidden, with its title in bold and the description wrapped. A stretch below the
// grid keeps the controls at the top when the shared area is taller than the page.
PageParts NewPage(QWidget* parent, const QString& title, const QString& description) {
  auto* page = new QWidget(parent);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(6, 4, 6, 4);
  auto* heading = new QLabel(title, page);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  auto* text = new QLabel(description, page);
  text->setWordWrap(true);
  column->addWidget(heading);
  column->addWidget(text);
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  column->addStretch(1);
  // All pages share one grid cell, so each starts hidden and ShowPage reveals exactly one.
  page->hide();
  return {page, heading, text, grid};
}

// A labelled row: label, field and an optional button beside it.
QLabel* Row(QGridLayout* grid, const QString& label, QWidget* field, QWidget* button = nullptr) {
  // Each call appends a new row below the rows already in the grid, so rows appear in call order.
  const int row = grid->rowCount();
  auto* caption = new QLabel(label);
  // The buddy makes the label's & shortcut move focus to the field.
  caption->setBuddy(field);
  grid->addWidget(caption, row, 0);
  // With no button beside it, the field takes columns 1 and 2, so every field reaches the same
  // right edge.
  grid->addWidget(field, row, 1, 1, button ? 1 : 2);
  if (button) grid->addWidget(button, row, 2);
  return caption;
}

void Wide(QGridLayout* grid, QWidget* widget) {
  // Spans all three columns of a Row: label, field and button.
  grid->addWidget(widget, grid->rowCount(), 0, 1, 3);
}

QComboBox* DropDownList(const QStringList& items) {
  auto* combo = new QComboBox;
  combo->addItems(items);
  // Starts with no selection, so ListText returns "" until the user or SetFields picks an entry.
  combo->setCurrentIndex(-1);
  return combo;
}

QComboBox* EditableCombo() {
  auto* combo = new QComboBox;
  combo->setEditable(true);
  // NoInsert keeps typed text as edit text only; pressing Enter does not add it to the list of
  // open windows.
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

QLineEdit* Masked(QLineEdit* edit) {
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

}  // namespace

// Recording needs the journal, the desktop and the main thread together. If any is missing,
// recording_ stays null and comStartClick reports that recording is unavailable.
TfrmParameters::TfrmParameters(ParametersServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  setObjectName("TfrmParameters");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  if (services_.journal && services_.desktop && services_.main_thread) {
    recording_ = std::make_unique<RecordingSession>(*services_.journal, *services_.desktop,
                                                    *services_.main_thread);
    // on_failed reports a recording that could not be saved; nothing is shown if there is no
    // message service.
    recording_->on_failed = [this](const std::string& error) {
      if (services_.messages)
        services_.messages->Show("The recording could not be saved: " + error, "Record Events",
                                 MessageIcon::Warning);
    };
  }
  // BuildPages must run first because ApplyEnabling reads the controls it creates; ApplyEnabling
  // then makes the enabled states match the defaults.
  BuildPages();
  ApplyEnabling();
}

TfrmParameters::~TfrmParameters() = default;

// Puts every page into cell 0,0 of one grid inside area, so the pages overlap. Below the area is
// an OK and Cancel row, and the area is then fixed at the size of the largest page.
void TfrmParameters::BuildPages() {
  auto* area = new QWidget(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  outer->addWidget(area);
  auto* stack = new QGridLayout(area);
  stack->setContentsMargins(0, 0, 0, 0);
  // Records each page's title and description labels in headings_. PageTitle, PageDescription and
  // the size loop at the end all read this map, so every page must pass through add.
  auto add = [&](const PageParts& parts) {
    stack->addWidget(parts.page, 0, 0);
    headings_[parts.page] = {parts.title, parts.description};
    return parts;
  };

  {
    // Its heading text is set per step by SetTitles, and its description is hidden, so only the
    // rows show.
    PageParts p = add(NewPage(area, "", ""));
    pnlExecute = p.page;
    lblExecuteTitle = p.title;
    p.description->hide();
    edtCommandLine = NoQuotes(new QLineEdit);
    comBrowse = new QPushButton("&Browse");
    // lblExecute3 is kept because SetTitles switches it between Command Line and Document.
    lblExecute3 = Row(p.grid, "&Command Line:", edtCommandLine, comBrowse);
    edtParams = NoQuotes(new QLineEdit);
    lblParameters = Row(p.grid, "&Parameters:", edtParams);
    edtDefaultDir = NoQuotes(new QLineEdit);
    lblDefaultDir = Row(p.grid, "&Default Directory:", edtDefaultDir);
    rdgWindowState =
        new RadioItems("Window &Startup", {"Normal", "Maximized", "Minimized", "Hidden"}, 4);
    rdgWindowState->SetItemIndex(0);
    Wide(p.grid, rdgWindowState);
    // The dialog filters these three edits so that leaving one with quotes in it runs
    // CheckNoQuotes.
    for (QLineEdit* edit : {edtCommandLine, edtParams, edtDefaultDir})
      edit->installEventFilter(this);
    connect(comBrowse, &QPushButton::clicked, this, &TfrmParameters::comBrowseClick);
  }
  {
    PageParts p = add(NewPage(
        area, "DDE Command",
        "Runvane can send commands to any DDE-enabled application on your system.  If the "
        "application is not running, Runvane will attempt to start it before issuing the DDE "
        "command.  Consult the documentation of your target app for its available DDE "
        "commands."));
    pnlDDE = p.page;
    edtDDEName = new QLineEdit;
    Row(p.grid, "DDE Application &Name:", edtDDEName);
    edtDDETopic = new QLineEdit;
    Row(p.grid, "DDE Application &Topic:", edtDDETopic);
    edtDDEItem = new QLineEdit;
    Row(p.grid, "DDE Link &Item:", edtDDEItem);
    // These two buttons are parented to the page but never laid out, and are hidden. Their checked
    // state still travels through Fields and SetFields, and being siblings makes them exclusive.
    rdoRequest = new QRadioButton("DDE &Request", pnlDDE);
    rdoExecute = new QRadioButton("DDE &Execute", pnlDDE);
    rdoRequest->setChecked(true);
    rdoRequest->hide();
    rdoExecute->hide();
  }
  {
    PageParts p =
        add(NewPage(area, "Run a Runvane Basic Script",
                    "Runvane can execute BASIC scripts that you design, complete with Runvane "
                    "command extensions.  Scripts can be created, edited and tested using the "
                    "Runvane IDE utility."));
    pnlBASIC = p.page;
    edtBASIC = new QLineEdit;
    comScriptBrowse = new QPushButton("&Browse");
    Row(p.grid, "&Script to run:", edtBASIC, comScriptBrowse);
    auto* hint = new QLabel(
        "You can also create a new script or edit an existing script by clicking below:");
    hint->setWordWrap(true);
    Wide(p.grid, hint);
    comCreate = new QPushButton("Create a &New Script");
    comEditScript = new QPushButton("&Edit Script");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(comCreate);
    buttons->addWidget(comEditScript);
    p.grid->addLayout(buttons, p.grid->rowCount(), 0, 1, 3);
    connect(comScriptBrowse, &QPushButton::clicked, this, &TfrmParameters::comScriptBrowseClick);
    connect(comCreate, &QPushButton::clicked, this, &TfrmParameters::comCreateClick);
    connect(comEditScript, &QPushButton::clicked, this, &TfrmParameters::comEditScriptClick);
  }
  {
    PageParts p = add(NewPage(
        area, "Play a Sound",
        "Use this step to start or stop playing a standard .WAV file.  Runvane can optionally "
        "halt execution of the task while the sound is playing.  Note that Runvane can only "
        "stop sounds that have already been started by the executing task."));
    pnlSound = p.page;
    rdoPlaySound = new QRadioButton("&Start playing a sound:");
    rdoPlaySound->setChecked(true);
    Wide(p.grid, rdoPlaySound);
    edtSound = new QLineEdit;
    comSBrowse = new QPushButton("&Browse");
    // Play and Stop are icon-only, so a tooltip names each one.
    comPlay = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), "");
    comPlay->setToolTip("Play");
    comStopPlay = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), "");
    comStopPlay->setToolTip("Stop");
    auto* sound_row = new QHBoxLayout;
    sound_row->addWidget(edtSound, 1);
    sound_row->addWidget(comSBrowse);
    sound_row->addWidget(comPlay);
    sound_row->addWidget(comStopPlay);
    p.grid->addLayout(sound_row, p.grid->rowCount(), 0, 1, 3);
    chkWaitForSound = new QCheckBox("S&top task processing until sound is finished playing");
    chkWaitForSound->setChecked(true);
    Wide(p.grid, chkWaitForSound);
    rdoStopPlay = new QRadioButton("Sto&p last launched sound");
    Wide(p.grid, rdoStopPlay);
    connect(rdoPlaySound, &QRadioButton::clicked, this, &TfrmParameters::rdoPlaySoundClick);
    connect(rdoStopPlay, &QRadioButton::clicked, this, &TfrmParameters::rdoStopPlayClick);
    connect(comSBrowse, &QPushButton::clicked, this, &TfrmParameters::comSBrowseClick);
    connect(comPlay, &QPushButton::clicked, this, &TfrmParameters::comPlayClick);
    connect(comStopPlay, &QPushButton::clicked, this, &TfrmParameters::comStopPlayClick);
  }
  {
    PageParts p = add(NewPage(
        area, "Wait",
        "Use this step to make the task pause for a specified number of minutes, seconds or "
        "milliseconds."));
    pnlWait = p.page;
    // A digits-only field that starts at 1, read together with the unit chosen in cboDivision.
    edtScalar = DigitsOnly(new QLineEdit("1"));
    cboDivision = DropDownList({"seconds", "minutes", "milliseconds"});
    Row(p.grid, "&Wait for:", edtScalar, cboDivision);
  }
  {
    PageParts p = add(NewPage(area, "Focus a Window",
                              "Use this step to focus a window.  The window must be open and "
                              "available while the task is running, or the task will fail."));
    pnlFocus = p.page;
    Wide(p.grid,
         new QLabel("Enter the window's title, or select from a list of currently open windows:"));
    cboWindows = EditableCombo();
    Row(p.grid, "&Window Title:", cboWindows);
    chkFShowOnlyOpen = new QCheckBox("Don't display hidden windows in the Window Title list.");
    chkFShowOnlyOpen->setChecked(true);
    Wide(p.grid, chkFShowOnlyOpen);
    connect(chkFShowOnlyOpen, &QCheckBox::clicked, this, &TfrmParameters::chkFShowOnlyOpenClick);
  }
  {
    PageParts p = add(NewPage(
        area, "Logout of System",
        "Use this stop to logout the current user from a Windows95 or WindowsNT workstation."));
    pnlSystem = p.page;
    // Item 0 shows the username, password and domain fields below it (rdgWinClick, ApplyEnabling),
    // and item 1 hides them.
    rdgWin = new RadioItems("", {"Login to system", "Logout of system"}, 2);
    rdgWin->SetItemIndex(0);
    Wide(p.grid, rdgWin);
    // The login fields get their own widget, so one setVisible call hides or shows them as a
    // group.
    pnlOSCommands1 = new QWidget;
    auto* login = new QGridLayout(pnlOSCommands1);
    login->setContentsMargins(0, 0, 0, 0);
    edtUsername = new QLineEdit;
    Row(login, "&Username:", edtUsername);
    edtPassword = Masked(new QLineEdit);
    Row(login, "&Password:", edtPassword);
    edtDomain = new QLineEdit;
    Row(login, "&Domain:", edtDomain);
    Wide(p.grid, pnlOSCommands1);
    // idClicked fires only on a user click, so SetItemIndex from code relies on ApplyEnabling for
    // the same effect.
    connect(rdgWin->group, &QButtonGroup::idClicked, this, &TfrmParameters::rdgWinClick);
  }
  {
    PageParts p = add(
        NewPage(area, "Send Keystrokes",
                "Enter the keystrokes you would like Runvane to simulate.  Consult the \"Keystroke "
                "Reference\" for special codes to simulate special keys such as Alt, Control and "
                "Shift.  You can also add a pause to halt the task momentarily before the keys are "
                "pressed."));
    pnlKeystrokes = p.page;
    edtKeystrokes = new QLineEdit;
    comReference = new QPushButton("Keystroke &Reference");
    Row(p.grid, "&Keystrokes:", edtKeystrokes, comReference);
    chkInsertPause = new QCheckBox("Add a pause before send:");
    chkInsertPause->setChecked(true);
    edtPause = DigitsOnly(new QLineEdit("50"));
    auto* pause_row = new QHBoxLayout;
    pause_row->addWidget(chkInsertPause);
    pause_row->addWidget(edtPause);
    pause_row->addWidget(new QLabel("milliseconds."));
    p.grid->addLayout(pause_row, p.grid->rowCount(), 0, 1, 3);
    connect(chkInsertPause, &QCheckBox::clicked, this, &TfrmParameters::chkInsertPauseClick);
    connect(comReference, &QPushButton::clicked, this, &TfrmParameters::comReferenceClick);
  }
  {
    PageParts p = add(NewPage(
        area, "Wait for a Window",
        "Using this step, you can alter the execution of the task based upon the appearance of "
        "a window.  Specify how long you wish to wait for the window to appear, the interval "
        "with which to check, and what to do if the time elapses without the window."));
    pnlCondition = p.page;
    edtHowLong = DigitsOnly(new QLineEdit("1"));
    cboUnits = DropDownList({"seconds", "minutes"});
    Row(p.grid, "&Wait for:", edtHowLong, cboUnits);
    cboWaitWindow = EditableCombo();
    Row(p.grid, "&for this window to appear:", cboWaitWindow);
    edtCheckInterval = DigitsOnly(new QLineEdit("3"));
    Row(p.grid, "C&hecking every:", edtCheckInterval, new QLabel("seconds."));
    // Only item 0, Start this task, enables cboTaskToStart. The default is item 2, so the list
    // starts disabled to match.
    rdgAction = new RadioItems(
        "If the window doesn't appear:  ",
        {"Start this task:", "Stop the current task", "Continue the current task"}, 1);
    rdgAction->SetItemIndex(2);
    cboTaskToStart = DropDownList({});
    cboTaskToStart->setEnabled(false);
    Wide(p.grid, rdgAction);
    Wide(p.grid, cboTaskToStart);
    connect(rdgAction->group, &QButtonGroup::idClicked, this, &TfrmParameters::rdgActionClick);
  }
  {
    PageParts p = add(
        NewPage(area, "Dial-up Support",
                "Runvane can establish or disconnect a dialup connection on your system. For best "
                "results, the dialup settings should be configured to not prompt for information "
                "before dialing."));
    pnlInternet = p.page;
    cboDialups = DropDownList({});
    Row(p.grid, "Use this &dial-up:", cboDialups);
    rdoConnect = new QRadioButton("&Establish this connection");
    rdoConnect->setChecked(true);
    rdoDisconnect = new QRadioButton("&Disconnect this connection");
    Wide(p.grid, rdoConnect);
    Wide(p.grid, rdoDisconnect);
    connect(rdoConnect, &QRadioButton::clicked, this, &TfrmParameters::rdoConnectClick);
  }
  {
    PageParts p = add(
        NewPage(area, "Record Events",
                "This command will allow you to record events, such as mouse movements and\n"
                "real-time typing, as they occur.  Note that changing window positions and other\n"
                "events may cause distorted playback."));
    pnlRecord = p.page;
    // This description has explicit line breaks, so wrapping is turned off to keep them as
    // written.
    p.description->setWordWrap(false);
    comStart = new QPushButton("&Start Recording");
    comStop = new QPushButton("Sto&p Recording");
    comPlayback = new QPushButton("Play&back");
    // Stop and Playback stay disabled until a recording starts, or until an existing Record step
    // is loaded.
    comStop->setEnabled(false);
    comPlayback->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(comStart);
    buttons->addWidget(comStop);
    buttons->addWidget(comPlayback);
    p.grid->addLayout(buttons, p.grid->rowCount(), 0, 1, 3);
    auto* prompt = new QLabel("Enter the &filename to save the recording as:");
    Wide(p.grid, prompt);
    edtRFilename = new QLineEdit;
    prompt->setBuddy(edtRFilename);
    comRBrowse = new QPushButton("&Browse");
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(edtRFilename, 1);
    file_row->addWidget(comRBrowse);
    p.grid->addLayout(file_row, p.grid->rowCount(), 0, 1, 3);
    connect(comStart, &QPushButton::clicked, this, &TfrmParameters::comStartClick);
    connect(comStop, &QPushButton::clicked, this, &TfrmParameters::comStopClick);
    connect(comPlayback, &QPushButton::clicked, this, &TfrmParameters::comPlaybackClick);
    connect(comRBrowse, &QPushButton::clicked, this, &TfrmParameters::comRBrowseClick);
  }
  {
    PageParts p = add(NewPage(
        area, "Show A Message",
        "Use this step to display a custom message in a Message Box.  Execution of the task "
        "stops until the a button on the box is clicked."));
    pnlMessage = p.page;
    edtMessage = new QLineEdit;
    Row(p.grid, "&Message to display:", edtMessage);
    chkWaitForAck = new QCheckBox("&Bring message to front of all other windows");
    Wide(p.grid, chkWaitForAck);
  }
  {
    PageParts p = add(NewPage(
        area, "Show A Reminder",
        "Use this step to remind you of important events.  Note that if Runvane is running as "
        "an NT client, the reminder may not appear, depending on the current user's security "
        "privelages."));
    pnlReminder = p.page;
    edtReminder = new QLineEdit;
    Row(p.grid, "Reminder &message:", edtReminder);
    edtRewaitFor = DigitsOnly(new QLineEdit("2"));
    Row(p.grid, "Default re-show reminder in:", edtRewaitFor, new QLabel("minutes."));
  }
  {
    PageParts p = add(NewPage(
        area, "Check For Mail",
        "Runvane can connect to a POP3 server that you specify, log-in, and check for waiting "
        "e-mail.  Specify your e-mail server, username and password, and select what you would "
        "like Runvane to do if messages are waiting."));
    pnlcheckMail = p.page;
    edtServer = new QLineEdit;
    Row(p.grid, "POP &Server:", edtServer);
    edtPOPUsername = new QLineEdit;
    Row(p.grid, "&Username:", edtPOPUsername);
    edtPOPPassword = Masked(new QLineEdit);
    Row(p.grid, "&Password:", edtPOPPassword);
    rdgWaitingMail =
        new RadioItems("If mail is &waiting:  ", {"Stop this task", "Continue this task"}, 1);
    rdgWaitingMail->SetItemIndex(1);
    rdgNoWaitingMail =
        new RadioItems("If mail is NOT waiting:  ", {"Stop this task", "Continue this task"}, 1);
    rdgNoWaitingMail->SetItemIndex(0);
    auto* groups = new QHBoxLayout;
    groups->addWidget(rdgWaitingMail);
    groups->addWidget(rdgNoWaitingMail);
    p.grid->addLayout(groups, p.grid->rowCount(), 0, 1, 3);
  }
  {
    // The title is left empty here; SetTitles fills it from the step table for each file action.
    PageParts p = add(NewPage(
        area, "",
        "Runvane can perform File I/O actions on single files and multiple files (through the "
        "use of wilcards).  Specify the full path of your source and destination files."));
    pnlFileIO = p.page;
    lblFileIOTitle = p.title;
    edtSourceFile = new QLineEdit;
    comSrcBrowse = new QPushButton("&Browse");
    // The source label is kept because FormShow renames it to Directory Name for the directory
    // actions.
    lblIOSource = Row(p.grid, "&Source:", edtSourceFile, comSrcBrowse);
    // Only the destination strips quotes; the source may contain quotes.
    edtDestFile = NoQuotes(new QLineEdit);
    comDestBrowse = new QPushButton("B&rowse");
    lblDestination = Row(p.grid, "&Destination:", edtDestFile, comDestBrowse);
    lblIONote = new QLabel(
        "NOTE:  The destination file will be overwritten without warning if it already "
        "exists.");
    lblIONote->setWordWrap(true);
    Wide(p.grid, lblIONote);
    connect(comSrcBrowse, &QPushButton::clicked, this, &TfrmParameters::comSrcBrowseClick);
    connect(comDestBrowse, &QPushButton::clicked, this, &TfrmParameters::comDestBrowseClick);
  }
  {
    PageParts p = add(NewPage(area, "", ""));
    pnlFTPUpload = p.page;
    lblFTPTitle = p.title;
    p.description->hide();
    edtFTPHost = new QLineEdit;
    Row(p.grid, "&Host  (i.e. ftp.example.org)", edtFTPHost);
    edtFTPUsername = new QLineEdit;
    Row(p.grid, "&Username", edtFTPUsername);
    edtFTPPassword = Masked(new QLineEdit);
    Row(p.grid, "&Password", edtFTPPassword);
    edtFTPPort = DigitsOnly(new QLineEdit("21"));
    Row(p.grid, "Port", edtFTPPort);
    edtLocal = new QLineEdit;
    comFTPUpBrowse = new QPushButton("&Browse");
    Row(p.grid, "&Local File", edtLocal, comFTPUpBrowse);
    edtRemote = new QLineEdit;
    Row(p.grid, "&Remote File  (.i.e. /dirname/myfile.txt)", edtRemote);
    edtFTPLogFile = new QLineEdit;
    chkOverwrite = new QCheckBox("Overwrite");
    chkOverwrite->setChecked(true);
    Row(p.grid, "FTP &Log File", edtFTPLogFile, chkOverwrite);
    connect(comFTPUpBrowse, &QPushButton::clicked, this, &TfrmParameters::comFTPUpBrowseClick);
  }
  {
    PageParts p = add(NewPage(
        area, "FTP Login",
        "Use this command to start a transaction with an FTP server.  Other FTP related "
        "commands can follow this step.  Be sure to end your FTP transactions with an \"FTP "
        "Logout\" step."));
    pnlFTPLogin = p.page;
    edtLoginHost = new QLineEdit;
    Row(p.grid, "&Host  (i.e. ftp.example.org)", edtLoginHost);
    edtLoginUsername = new QLineEdit("anonymous");
    Row(p.grid, "&Username", edtLoginUsername);
    edtLoginPassword = Masked(new QLineEdit);
    Row(p.grid, "&Password", edtLoginPassword);
    edtLoginPort = DigitsOnly(new QLineEdit("21"));
    Row(p.grid, "Port", edtLoginPort);
    edtFTPLogFilename = new QLineEdit;
    comLogFileBrowse = new QPushButton("&Browse");
    Row(p.grid, "FTP &Log File", edtFTPLogFilename, comLogFileBrowse);
    chkFTPLogOverwrite = new QCheckBox("Overwrite Log File");
    chkFTPLogOverwrite->setChecked(true);
    Wide(p.grid, chkFTPLogOverwrite);
    connect(comLogFileBrowse, &QPushButton::clicked, this, &TfrmParameters::comLogFileBrowseClick);
  }
  {
    PageParts p = add(NewPage(
        area, "",
        "Once an FTP session has been established using the \"FTP Login\" step, you can "
        "perform file I/O operations on the FTP server using this command (assuming you have "
        "rights to do so)."));
    pnlFTPFileIO = p.page;
    lblFTPFileIO = p.title;
    edtFTPSource = new QLineEdit;
    lblFTPSource = Row(p.grid, "&Source:", edtFTPSource);
    edtFTPDest = NoQuotes(new QLineEdit);
    lblFTPDest = Row(p.grid, "&Destination:", edtFTPDest);
    rdoTransferType = new RadioItems("Transfer Type: ", {"Default", "ASCII", "Binary"}, 3);
    rdoTransferType->SetItemIndex(0);
    // Hidden by default; FormShow shows it only for FTP upload and download.
    rdoTransferType->hide();
    Wide(p.grid, rdoTransferType);
  }
  {
    PageParts p = add(NewPage(area, "", ""));
    pnlChangeDir = p.page;
    lblChangeDirTitle = p.title;
    // Both the title and the description are set by SetTitles, since this page serves both the
    // local and the FTP directory change.
    lblCDText = p.description;
    edtDirectory = new QLineEdit;
    comDirBrowse = new QPushButton("&Browse");
    Row(p.grid, "&Directory:", edtDirectory, comDirBrowse);
    connect(comDirBrowse, &QPushButton::clicked, this, &TfrmParameters::comDirBrowseClick);
  }
  {
    PageParts p = add(
        NewPage(area, "Add a Comment", "Use this command to add comments to the step builder."));
    pnlComment = p.page;
    edtComment = new QLineEdit;
    Row(p.grid, "&Comment to add:", edtComment);
  }
  {
    PageParts p = add(NewPage(
        area, "Loop Steps",
        "Use this command to loop through a block of steps a specific number of times.  After "
        "clicking OK, position the 'Begin Loop' and 'End Loop' steps in the Step Builder to "
        "define the block."));
    pnlLoop = p.page;
    edtLoop = DigitsOnly(new QLineEdit("1"));
    Row(p.grid, "&Number of times to loop:", edtLoop);
  }
  {
    PageParts p =
        add(NewPage(area, "Send SMTP Message",
                    "Use this message to send an e-mail message through any SMTP mail server."));
    pnlSMTP = p.page;
    edtSMTPServer = new QLineEdit;
    Row(p.grid, "&Server:", edtSMTPServer);
    edtSMTPUsername = new QLineEdit;
    Row(p.grid, "S&ender::", edtSMTPUsername);
    edtSMTPTo = new QLineEdit;
    Row(p.grid, "&To:", edtSMTPTo);
    edtSMTPCC = new QLineEdit;
    Row(p.grid, "Cc:", edtSMTPCC);
    edtSMTPSubject = new QLineEdit;
    Row(p.grid, "Sb&j:", edtSMTPSubject);
    memBody = new QPlainTextEdit;
    // The body's scroll bar is always shown, so the layout does not shift when text grows past the
    // visible lines.
    memBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Row(p.grid, "&Bdy:", memBody);
  }

  comOK = new QPushButton("OK");
  // As the default button, OK is pressed when the user hits Enter in a single-line field.
  comOK->setDefault(true);
  comCancel = new QPushButton("Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(comOK);
  buttons->addWidget(comCancel);
  outer->addLayout(buttons);
  connect(comOK, &QPushButton::clicked, this, &TfrmParameters::comOKClick);
  connect(comCancel, &QPushButton::clicked, this, &TfrmParameters::comCancelClick);

  // Every page takes the same area; the largest page decides how large it
  // is beyond the standard 418 x 225.
  QSize page_size(kPageWidth, kPageHeight);
  // expandedTo keeps the larger value of each dimension. A page hinting 450 x 200 makes the size
  // 450 x 225, and a later 400 x 300 page makes it 450 x 300.
  for (const auto& [page, heading] : headings_)
    page_size = page_size.expandedTo(page->sizeHint());
  // A fixed area means switching pages never resizes the dialog.
  area->setFixedSize(page_size);
  // The dialog is at least 425 x 265, and larger if its own size hint needs more.
  setFixedSize(sizeHint().expandedTo(QSize(425, 265)));
}

// Several step ids share one panel, and the page text is then adjusted by SetTitles and FormShow.
// kNone gives nullptr, which ShowPage treats as showing no page.
QWidget* TfrmParameters::PanelFor(PageId page) const {
  switch (page) {
    case kStart:
    case kOpen:
    case kPrint:
      return pnlExecute;
    case kDde:
      return pnlDDE;
    case kScript:
      return pnlBASIC;
    case kSound:
      return pnlSound;
    case kPause:
      return pnlWait;
    case kFocus:
      return pnlFocus;
    case kSystem:
      return pnlSystem;
    case kKeystrokes:
      return pnlKeystrokes;
    case kWaitWindow:
      return pnlCondition;
    case kInternet:
      return pnlInternet;
    case kRecord:
      return pnlRecord;
    case kMessage:
      return pnlMessage;
    case kReminder:
      return pnlReminder;
    case kCheckMail:
      return pnlcheckMail;
    case kCopy:
    case kRename:
    case kMove:
    case kDelete:
    case kMakeDir:
    case kRemoveDir:
      return pnlFileIO;
    case kFtpQuickSend:
    case kFtpQuickRetrieve:
      return pnlFTPUpload;
    case kFtpLogin:
      return pnlFTPLogin;
    case kFtpRename:
    case kFtpDelete:
    case kFtpMakeDir:
    case kFtpRemoveDir:
    case kFtpUpload:
    case kFtpDownload:
      return pnlFTPFileIO;
    case kFtpChangeDir:
    case kChangeDir:
      return pnlChangeDir;
    case kComment:
      return pnlComment;
    case kLoop:
      return pnlLoop;
    case kSendMail:
      return pnlSMTP;
    case kNone:
      break;
  }
  return nullptr;
}

// Hides the previous page before showing the new one, so no more than one page is visible. A null
// page just hides the current one.
void TfrmParameters::ShowPage(QWidget* page) {
  if (current_page_) current_page_->hide();
  current_page_ = page;
  if (current_page_) current_page_->show();
}

// With no page shown, or a page not in headings_, the lookup fails and the result is an empty
// string.
QString TfrmParameters::PageTitle() const {
  auto found = headings_.find(current_page_);
  return found == headings_.end() ? QString() : found->second.first->text();
}

QString TfrmParameters::PageDescription() const {
  auto found = headings_.find(current_page_);
  return found == headings_.end() ? QString() : found->second.second->text();
}

// ---- Setting up a page.

void TfrmParameters::SetTitles(PageId page, bool loaded) {
  const StepPage* table = PageForId(page);
  switch (page) {
    case kStart:
      lblExecuteTitle->setText(loaded ? "Start An Application" : "Start an Application");
      lblExecute3->setText("&Command Line:");
      rdgWindowState->show();
      break;
    case kOpen:
    case kPrint:
      lblExecuteTitle->setText(page == kPrint ? "Print a document"
                               : loaded       ? "Open A Document"
                                              : "Open a document");
      lblExecute3->setText("&Document:");
      rdgWindowState->hide();
      break;
    case kCopy:
    case kRename:
    case kMove:
    case kDelete:
    case kMakeDir:
    case kRemoveDir:
      // The six local file actions take their heading straight from the table entry's name.
      lblFileIOTitle->setText(Q(std::string(table->entry)));
      break;
    case kFtpRename:
    case kFtpDelete:
    case kFtpMakeDir:
    case kFtpRemoveDir:
    case kFtpUpload:
    case kFtpDownload: {
      // Built once on first use. at() finds every key, since the map lists all six cases this
      // branch handles.
      static const std::map<PageId, const char*> kTitles{
          {kFtpRename, "FTP Rename File"},       {kFtpDelete, "FTP Delete File"},
          {kFtpMakeDir, "FTP Create Directory"}, {kFtpRemoveDir, "FTP Remove Directory"},
          {kFtpUpload, "FTP Upload File(s)"},    {kFtpDownload, "FTP Download File(s)"}};
      // Only an existing FTP Delete step gets the plural heading; a new one uses the map.
      lblFTPFileIO->setText(page == kFtpDelete && loaded ? "FTP Delete File(s)" : kTitles.at(page));
      break;
    }
    case kFtpQuickSend:
      lblFTPTitle->setText("FTP Upload");
      break;
    case kFtpQuickRetrieve:
      lblFTPTitle->setText("FTP Download");
      break;
    case kFtpChangeDir:
      lblChangeDirTitle->setText("Change FTP Directory");
      lblCDText->setText(
          "Use this command to change the current working directory of the connected FTP "
          "server.");
      break;
    case kChangeDir:
      lblChangeDirTitle->setText("Change Current Directory");
      lblCDText->setText("Use this command to change the current working directory of the system.");
      break;
    default:
      break;
  }
  if (table) setWindowTitle(Q(std::string(loaded ? table->edit_caption : table->new_caption)));
}

// Returns false without touching the dialog when the display name has no table entry. The order
// matters: the current control values are taken, adjusted for a new step by ResetForNewStep, and
// written back before the titles and lists are set up.
bool TfrmParameters::PrepareNewStep(const std::string& display_name) {
  const StepPage* page = PageForEntry(display_name);
  if (page == nullptr) return false;
  ShowPage(nullptr);
  page_id_ = page->id;
  ParameterFields fields = Fields();
  ResetForNewStep(page_id_, fields);
  SetFields(fields);
  SetTitles(page_id_, false);
  // The per-page lists are filled after SetFields, so a refill starts with no selection in the
  // task and dial-up lists. The window lists keep the text already typed.
  switch (page_id_) {
    case kFocus:
      FillWindowList(cboWindows, chkFShowOnlyOpen->isChecked());
      break;
    case kWaitWindow:
      FillWindowList(cboWaitWindow, false);
      FillTaskList();
      break;
    case kInternet:
      FillDialups();
      break;
    case kSendMail:
      // Clearing the mail file name makes the next OK create a new body file instead of writing
      // over an earlier one.
      current_mail_file_.clear();
      break;
    default:
      break;
  }
  ShowPage(PanelFor(page_id_));
  return true;
}

// The page is hidden before parsing, so a line that fails leaves no page shown. A parse error
// shows a message and returns false. A line that parses to nothing returns false with no message.
bool TfrmParameters::PrepareExistingStep(const std::string& line) {
  ShowPage(nullptr);
  ParameterFields fields = Fields();
  Result<std::optional<LoadedStep>> loaded = LoadStepLine(line, fields);
  if (!loaded) {
    if (services_.messages)
      services_.messages->Show(loaded.error(), kNumberErrorCaption, MessageIcon::Error);
    return false;
  }
  if (!*loaded) return false;
  const LoadedStep step = **loaded;
  page_id_ = step.page;
  // The lists a loaded value is chosen from are filled first.
  if (page_id_ == kWaitWindow) FillTaskList();
  if (page_id_ == kInternet) FillDialups();
  // SetFields runs after the lists are filled, so SelectListText can find the saved task and
  // dial-up names.
  SetFields(fields);
  SetTitles(page_id_, true);
  switch (page_id_) {
    case kSendMail:
      LoadMailBody(step.mail_file);
      // OK writes the body to a new file; the old one stays with the old line.
      current_mail_file_.clear();
      break;
    case kSystem:
      // This runs after SetFields, so the login form's visibility comes from the loaded step
      // rather than from what ApplyEnabling derived from rdgWin.
      pnlOSCommands1->setVisible(step.login_form);
      break;
    case kRecord:
      // An existing Record step carries a recording file name, so Playback is offered before any
      // new recording.
      comPlayback->setEnabled(true);
      break;
    default:
      break;
  }
  ShowPage(PanelFor(page_id_));
  return true;
}

// The run_modal hook, if set, runs the dialog instead of exec(); either way the dialog's result
// code comes back.
int TfrmParameters::RunModal(QDialog& dialog) {
  return services_.run_modal ? services_.run_modal(dialog) : dialog.exec();
}

// result_line_ is cleared before the dialog opens, so any close other than a successful OK returns
// "". FormShow must run first to set the visible rows and the focus target for page_id_.
std::string TfrmParameters::RunEditor() {
  result_line_.clear();
  FormShow();
  RunModal(*this);
  return result_line_;
}

// Focus asked for in FormShow, before the dialog is visible, is asked for again once it shows.
void TfrmParameters::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (focus_target_) focus_target_->setFocus();
}

// Sets which rows of the shared panels are visible for page_id_ and which control gets focus. The
// window lists are refilled here, so a new Focus or Wait for a Window step fills them a second
// time.
void TfrmParameters::FormShow() {
  QWidget* focus = nullptr;
  // Start, Open and Print share one panel, but only Start shows parameters, default directory and
  // window state.
  const bool execute = page_id_ == kStart;
  auto destination = [&](bool shown) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{comDestBrowse, lblDestination, edtDestFile, lblIONote})
      w->setVisible(shown);
  };
  auto ftp_destination = [&](bool shown, bool transfer) {
    edtFTPDest->setVisible(shown);
    lblFTPDest->setVisible(shown);
    rdoTransferType->setVisible(transfer);
  };
  switch (page_id_) {
    case kStart:
    case kOpen:
    case kPrint:
      for (QWidget* w : std::initializer_list<QWidget*>{lblDefaultDir, edtDefaultDir, lblParameters,
                                                        edtParams, rdgWindowState})
        w->setVisible(execute);
      focus = edtCommandLine;
      break;
    case kCopy:
    case kRename:
    case kMove:
      destination(true);
      lblIOSource->setText("&Source:");
      focus = edtSourceFile;
      break;
    case kDelete:
    case kMakeDir:
    case kRemoveDir:
      destination(false);
      // Make and remove directory relabel the source field, because their only input is a
      // directory name.
      lblIOSource->setText(page_id_ == kDelete ? "&Source:" : "&Directory Name:");
      focus = edtSourceFile;
      break;
    case kFtpRename:
      ftp_destination(true, false);
      lblFTPSource->setText("&Source:");
      focus = edtFTPSource;
      break;
    case kFtpDelete:
      ftp_destination(false, false);
      lblFTPSource->setText("&Source:");
      focus = edtFTPSource;
      break;
    case kFtpMakeDir:
    case kFtpRemoveDir:
      ftp_destination(false, false);
      lblFTPSource->setText("&Directory Name:");
      focus = edtFTPSource;
      break;
    case kFtpUpload:
    case kFtpDownload:
      ftp_destination(true, true);
      lblFTPSource->setText("&Source:");
      focus = edtFTPSource;
      break;
    case kFtpChangeDir:
    case kChangeDir:
      // Only the local directory change gets a Browse button, since the FTP directory names a path
      // on the server.
      comDirBrowse->setVisible(page_id_ == kChangeDir);
      focus = edtDirectory;
      break;
    case kFocus:
      FillWindowList(cboWindows, chkFShowOnlyOpen->isChecked());
      focus = cboWindows;
      break;
    case kWaitWindow:
      FillWindowList(cboWaitWindow, false);
      focus = edtHowLong;
      break;
    case kDde:
      focus = edtDDEName;
      break;
    case kScript:
      focus = edtBASIC;
      break;
    case kSound:
      focus = edtSound;
      break;
    case kPause:
      focus = edtScalar;
      break;
    case kSystem:
      // rdgWin is a container, so focus goes to the group rather than to one of its buttons.
      focus = rdgWin;
      break;
    case kKeystrokes:
      focus = edtKeystrokes;
      break;
    case kInternet:
      focus = cboDialups;
      break;
    case kRecord:
      focus = comStart;
      break;
    case kMessage:
      focus = edtMessage;
      break;
    case kReminder:
      focus = edtReminder;
      break;
    case kCheckMail:
      focus = edtServer;
      break;
    case kFtpQuickSend:
    case kFtpQuickRetrieve:
      focus = edtFTPHost;
      break;
    case kFtpLogin:
      focus = edtLoginHost;
      break;
    case kComment:
      focus = edtComment;
      break;
    case kLoop:
      focus = edtLoop;
      break;
    case kSendMail:
      focus = edtSMTPServer;
      break;
    case kNone:
      break;
  }
  // Kept so showEvent can give focus again once the dialog is visible.
  focus_target_ = focus;
  if (focus_target_) focus_target_->setFocus();
}

// ---- The controls as values.

ParameterFields TfrmParameters::Fields() const {
  ParameterFields f;
  f.edtCommandLine = S(edtCommandLine->text());
  f.edtParams = S(edtParams->text());
  f.edtDefaultDir = S(edtDefaultDir->text());
  f.rdgWindowState = rdgWindowState->ItemIndex();
  f.edtDDEName = S(edtDDEName->text());
  f.edtDDETopic = S(edtDDETopic->text());
  f.edtDDEItem = S(edtDDEItem->text());
  f.rdoExecute = rdoExecute->isChecked();
  f.edtBASIC = S(edtBASIC->text());
  f.rdoStopPlay = rdoStopPlay->isChecked();
  f.edtSound = S(edtSound->text());
  f.chkWaitForSound = chkWaitForSound->isChecked();
  f.edtScalar = S(edtScalar->text());
  f.cboDivision = ListText(cboDivision);
  f.cboWindows = S(cboWindows->currentText());
  f.chkFShowOnlyOpen = chkFShowOnlyOpen->isChecked();
  f.rdgWin = rdgWin->ItemIndex();
  f.edtUsername = S(edtUsername->text());
  f.edtPassword = S(edtPassword->text());
  f.edtDomain = S(edtDomain->text());
  f.edtKeystrokes = S(edtKeystrokes->text());
  f.chkInsertPause = chkInsertPause->isChecked();
  f.edtPause = S(edtPause->text());
  f.edtHowLong = S(edtHowLong->text());
  f.cboUnits = ListText(cboUnits);
  f.cboWaitWindow = S(cboWaitWindow->currentText());
  f.edtCheckInterval = S(edtCheckInterval->text());
  f.rdgAction = rdgAction->ItemIndex();
  f.cboTaskToStart = ListText(cboTaskToStart);
  f.cboDialups = ListText(cboDialups);
  f.rdoConnect = rdoConnect->isChecked();
  f.edtRFilename = S(edtRFilename->text());
  f.edtMessage = S(edtMessage->text());
  f.chkWaitForAck = chkWaitForAck->isChecked();
  f.edtReminder = S(edtReminder->text());
  f.edtRewaitFor = S(edtRewaitFor->text());
  f.edtServer = S(edtServer->text());
  f.edtPOPUsername = S(edtPOPUsername->text());
  f.edtPOPPassword = S(edtPOPPassword->text());
  f.rdgWaitingMail = rdgWaitingMail->ItemIndex();
  f.rdgNoWaitingMail = rdgNoWaitingMail->ItemIndex();
  f.edtSourceFile = S(edtSourceFile->text());
  f.edtDestFile = S(edtDestFile->text());
  f.edtFTPHost = S(edtFTPHost->text());
  f.edtFTPUsername = S(edtFTPUsername->text());
  f.edtFTPPassword = S(edtFTPPassword->text());
  f.edtFTPPort = S(edtFTPPort->text());
  f.edtLocal = S(edtLocal->text());
  f.edtRemote = S(edtRemote->text());
  f.edtFTPLogFile = S(edtFTPLogFile->text());
  f.chkOverwrite = chkOverwrite->isChecked();
  f.edtLoginHost = S(edtLoginHost->text());
  f.edtLoginUsername = S(edtLoginUsername->text());
  f.edtLoginPassword = S(edtLoginPassword->text());
  f.edtLoginPort = S(edtLoginPort->text());
  f.edtFTPLogFilename = S(edtFTPLogFilename->text());
  f.chkFTPLogOverwrite = chkFTPLogOverwrite->isChecked();
  f.edtFTPSource = S(edtFTPSource->text());
  f.edtFTPDest = S(edtFTPDest->text());
  f.rdoTransferType = rdoTransferType->ItemIndex();
  f.edtDirectory = S(edtDirectory->text());
  f.edtComment = S(edtComment->text());
  f.edtLoop = S(edtLoop->text());
  f.edtSMTPServer = S(edtSMTPServer->text());
  f.edtSMTPUsername = S(edtSMTPUsername->text());
  f.edtSMTPTo = S(edtSMTPTo->text());
  f.edtSMTPCC = S(edtSMTPCC->text());
  f.edtSMTPSubject = S(edtSMTPSubject->text());
  f.memBody = S(memBody->toPlainText());
  return f;
}

// The inverse of Fields. Setting values from code does not emit the click signals, so
// ApplyEnabling at the end brings the dependent controls into line.
void TfrmParameters::SetFields(const ParameterFields& f) {
  edtCommandLine->setText(Q(f.edtCommandLine));
  edtParams->setText(Q(f.edtParams));
  edtDefaultDir->setText(Q(f.edtDefaultDir));
  rdgWindowState->SetItemIndex(f.rdgWindowState);
  edtDDEName->setText(Q(f.edtDDEName));
  edtDDETopic->setText(Q(f.edtDDETopic));
  edtDDEItem->setText(Q(f.edtDDEItem));
  (f.rdoExecute ? rdoExecute : rdoRequest)->setChecked(true);
  edtBASIC->setText(Q(f.edtBASIC));
  (f.rdoStopPlay ? rdoStopPlay : rdoPlaySound)->setChecked(true);
  edtSound->setText(Q(f.edtSound));
  chkWaitForSound->setChecked(f.chkWaitForSound);
  edtScalar->setText(Q(f.edtScalar));
  // A value not in the list leaves it with no selection, and Fields then reads it back as "".
  SelectListText(cboDivision, f.cboDivision);
  // setEditText puts in text that need not be among the listed windows.
  cboWindows->setEditText(Q(f.cboWindows));
  chkFShowOnlyOpen->setChecked(f.chkFShowOnlyOpen);
  rdgWin->SetItemIndex(f.rdgWin);
  edtUsername->setText(Q(f.edtUsername));
  edtPassword->setText(Q(f.edtPassword));
  edtDomain->setText(Q(f.edtDomain));
  edtKeystrokes->setText(Q(f.edtKeystrokes));
  chkInsertPause->setChecked(f.chkInsertPause);
  edtPause->setText(Q(f.edtPause));
  edtHowLong->setText(Q(f.edtHowLong));
  SelectListText(cboUnits, f.cboUnits);
  cboWaitWindow->setEditText(Q(f.cboWaitWindow));
  edtCheckInterval->setText(Q(f.edtCheckInterval));
  rdgAction->SetItemIndex(f.rdgAction);
  SelectListText(cboTaskToStart, f.cboTaskToStart);
  SelectListText(cboDialups, f.cboDialups);
  (f.rdoConnect ? rdoConnect : rdoDisconnect)->setChecked(true);
  edtRFilename->setText(Q(f.edtRFilename));
  edtMessage->setText(Q(f.edtMessage));
  chkWaitForAck->setChecked(f.chkWaitForAck);
  edtReminder->setText(Q(f.edtReminder));
  edtRewaitFor->setText(Q(f.edtRewaitFor));
  edtServer->setText(Q(f.edtServer));
  edtPOPUsername->setText(Q(f.edtPOPUsername));
  edtPOPPassword->setText(Q(f.edtPOPPassword));
  rdgWaitingMail->SetItemIndex(f.rdgWaitingMail);
  rdgNoWaitingMail->SetItemIndex(f.rdgNoWaitingMail);
  edtSourceFile->setText(Q(f.edtSourceFile));
  edtDestFile->setText(Q(f.edtDestFile));
  edtFTPHost->setText(Q(f.edtFTPHost));
  edtFTPUsername->setText(Q(f.edtFTPUsername));
  edtFTPPassword->setText(Q(f.edtFTPPassword));
  edtFTPPort->setText(Q(f.edtFTPPort));
  edtLocal->setText(Q(f.edtLocal));
  edtRemote->setText(Q(f.edtRemote));
  edtFTPLogFile->setText(Q(f.edtFTPLogFile));
  chkOverwrite->setChecked(f.chkOverwrite);
  edtLoginHost->setText(Q(f.edtLoginHost));
  edtLoginUsername->setText(Q(f.edtLoginUsername));
  edtLoginPassword->setText(Q(f.edtLoginPassword));
  edtLoginPort->setText(Q(f.edtLoginPort));
  edtFTPLogFilename->setText(Q(f.edtFTPLogFilename));
  chkFTPLogOverwrite->setChecked(f.chkFTPLogOverwrite);
  edtFTPSource->setText(Q(f.edtFTPSource));
  edtFTPDest->setText(Q(f.edtFTPDest));
  rdoTransferType->SetItemIndex(f.rdoTransferType);
  edtDirectory->setText(Q(f.edtDirectory));
  edtComment->setText(Q(f.edtComment));
  edtLoop->setText(Q(f.edtLoop));
  edtSMTPServer->setText(Q(f.edtSMTPServer));
  edtSMTPUsername->setText(Q(f.edtSMTPUsername));
  edtSMTPTo->setText(Q(f.edtSMTPTo));
  edtSMTPCC->setText(Q(f.edtSMTPCC));
  edtSMTPSubject->setText(Q(f.edtSMTPSubject));
  memBody->setPlainText(Q(f.memBody));
  ApplyEnabling();
}

// Setting a choice runs its click rule, so the dependent controls follow
// the values however they were set.
void TfrmParameters::ApplyEnabling() {
  // The sound file, its buttons and the wait option work only when starting a sound, so choosing
  // Stop disables them.
  const bool play = rdoPlaySound->isChecked();
  for (QWidget* w :
       std::initializer_list<QWidget*>{edtSound, comSBrowse, comPlay, comStopPlay, chkWaitForSound})
    w->setEnabled(play);
  edtPause->setEnabled(chkInsertPause->isChecked());
  // Only item 0, Start this task, needs a task to be chosen.
  cboTaskToStart->setEnabled(rdgAction->ItemIndex() == 0);
  pnlOSCommands1->setVisible(rdgWin->ItemIndex() == 0);
  // Choosing Connect enables the list, but Disconnect leaves its enabled state as it was.
  if (rdoConnect->isChecked()) cboDialups->setEnabled(true);
}

// ---- OK and Cancel.

void TfrmParameters::comOKClick() {
  // The step is checked, built and read back before anything is accepted. Any failure keeps the
  // dialog open with the user's values intact.
  ParameterFields fields = Fields();
  std::optional<PageMessage> failure = ValidatePage(page_id_, fields);
  // Whatever ValidatePage leaves in the pause value is shown in the edit, even if validation then
  // fails.
  edtPause->setText(Q(fields.edtPause));
  auto show = [this](const PageMessage& message) {
    // A message with empty text still stops OK; it just shows nothing.
    if (!message.text.empty() && services_.messages)
      services_.messages->Show(message.text, message.caption, message.icon);
  };
  if (failure) return show(*failure);
  std::string line = BuildStepLine(page_id_, fields);
  // The built line must load back to the same values; if it does not, the reported message is
  // shown and nothing is returned.
  if (std::optional<PageMessage> lost = CheckReadsBack(page_id_, fields, line)) return show(*lost);
  if (page_id_ == kSendMail) {
    std::optional<std::string> file = SaveMailBody();
    // The dialog stays open so the typed message is not lost.
    if (!file) return;
    // The mail step is built again with the saved body file's name, so the line points to the file
    // just written.
    line = BuildStepLine(page_id_, fields, *file);
  }
  result_line_ = line;
  // Calls the base done directly; the override only acts on results other than Accepted.
  QDialog::done(QDialog::Accepted);
}

void TfrmParameters::comCancelClick() {
  // reject() goes through the virtual done, so the override clears result_line_.
  reject();
}

void TfrmParameters::done(int result) {
  // Esc, the close button and Cancel all end here with a result other than Accepted, so none of
  // them leaves a line behind.
  if (result != QDialog::Accepted) result_line_.clear();
  QDialog::done(result);
}

// ---- Mail body files.

std::optional<std::string> TfrmParameters::SaveMailBody() {
  // A file name is made only when none is held, so a retry after a failed write reuses the same
  // name. The data directory and clock from the services replace the defaults when given.
  if (current_mail_file_.empty()) {
    const std::string directory =
        services_.data_directory.empty() ? paths::DataDirectory() : services_.data_directory;
    const Clock& clock = services_.clock ? *services_.clock : SystemClock::Instance();
    current_mail_file_ = NewMailFileName(directory, clock.Now());
  }
  // The write failing shows a warning and returns nullopt. current_mail_file_ keeps its name for
  // the next attempt.
  if (!rv::SaveMailBody(current_mail_file_, S(memBody->toPlainText()))) {
    if (services_.messages)
      services_.messages->Show("Could not successfully create temporary mail file.",
                               "Mail file error", MessageIcon::Warning);
    return std::nullopt;
  }
  return current_mail_file_;
}

void TfrmParameters::LoadMailBody(const std::string& path) {
  // Cleared first, so a body that cannot be loaded leaves the memo empty rather than holding the
  // previous step's text.
  memBody->clear();
  const MailBody body = rv::LoadMailBody(path);
  if (body.status == MailBody::Status::kLoaded) {
    memBody->setPlainText(Q(body.body));
    return;
  }
  if (services_.messages) {
    // A missing file and one that exists but cannot be read get different wording.
    services_.messages->Show(body.status == MailBody::Status::kMissing
                                 ? "Couldn't find temporary mail file."
                                 : "Couldn't open temporary mail file.",
                             "Missing Mail File", MessageIcon::Warning);
  }
}

// ---- Lists.

void TfrmParameters::FillWindowList(QComboBox* combo, bool only_visible) {
  // The typed text is saved before clear() and put back at the end, so refilling never loses what
  // the user entered. With no desktop service the list stays empty but the text remains.
  const QString typed = combo->currentText();
  combo->clear();
  if (services_.desktop) {
    WaitCursor wait;
    // The set drops duplicates and sorts the titles. Cutting to kTitleLength happens first, so
    // titles that match in their first 255 characters become one entry.
    std::set<std::string> titles;
    for (const DesktopWindow& window : services_.desktop->TopLevelWindows()) {
      // Untitled windows are always skipped; invisible ones are skipped only when only_visible is
      // set.
      if (window.title.empty() || (only_visible && !window.visible)) continue;
      titles.insert(window.title.substr(0, kTitleLength));
    }
    for (const std::string& title : titles)
      combo->addItem(Q(title));
  }
  combo->setEditText(typed);
}

void TfrmParameters::FillTaskList() {
  cboTaskToStart->clear();
  if (services_.task_names) {
    std::vector<std::string> names = services_.task_names();
    // Task names are sorted before they are listed, and the list is left with no selection, so a
    // saved choice must be restored through SetFields.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
      cboTaskToStart->addItem(Q(name));
  }
  cboTaskToStart->setCurrentIndex(-1);
}

void TfrmParameters::FillDialups() {
  cboDialups->clear();
  // With no dial-up service, the list stays empty and silent. A listing error leaves it empty with
  // a warning.
  if (!services_.dial_up) return;
  Result<std::vector<std::string>> names = services_.dial_up->ListConnections();
  if (!names) {
    if (services_.messages)
      services_.messages->Show("The dial-up connections cannot be listed: " + names.error(),
                               "Dial-up Support", MessageIcon::Warning);
    return;
  }
  for (const std::string& name : *names) {
    // Empty connection names are skipped, so every entry can be selected by name.
    if (!name.empty()) cboDialups->addItem(Q(name));
  }
  cboDialups->setCurrentIndex(-1);
}

// ---- Page behaviour.

std::optional<std::string> TfrmParameters::OpenFile(bool save, const std::string& caption,
                                                    const std::string& filter,
                                                    const std::string& suffix, bool must_exist) {
  if (!services_.dialogs) return std::nullopt;
  FileDialogRequest request{caption, filter, suffix, must_exist};
  return save ? services_.dialogs->Save(request) : services_.dialogs->Open(request);
}

void TfrmParameters::comBrowseClick() {
  // Programs have no extension here, so none is added to a typed name.
  const std::string filter =
      page_id_ == kStart ? "Executable file (*.exe);;All files (*)" : "All files (*)";
  if (auto file = OpenFile(false, "Select File", filter, "", false))
    edtCommandLine->setText(Q(*file));
}

void TfrmParameters::comSBrowseClick() {
  if (auto file = OpenFile(false, "Select Sound", "WAV Files (*.wav);;All Files (*)", "wav", true))
    edtSound->setText(Q(*file));
}

void TfrmParameters::comRBrowseClick() {
  if (!services_.dialogs) return;
  // This request fills more fields than OpenFile passes, including a suggested file name for the
  // recording.
  FileDialogRequest request{"Enter Runvane Recording Filename",
                            "Runvane Recording (*.dat);;All files (*)",
                            "dat",
                            false,
                            true,
                            false,
                            "RVRecording.dat"};
  if (auto file = services_.dialogs->Save(request)) edtRFilename->setText(Q(*file));
}

void TfrmParameters::comScriptBrowseClick() {
  if (auto file = OpenFile(false, "Select Runvane Script",
                           "Runvane Script (*.bas *.mac);;All files (*)", "bas", true))
    edtBASIC->setText(Q(*file));
}

void TfrmParameters::comSrcBrowseClick() {
  if (auto file = OpenFile(false, "Select File", "All files (*)", "", false))
    edtSourceFile->setText(Q(*file));
}

void TfrmParameters::comDestBrowseClick() {
  if (auto file = OpenFile(false, "Select File", "All files (*)", "", false))
    edtDestFile->setText(Q(*file));
}

void TfrmParameters::comFTPUpBrowseClick() {
  // The save dialog is used here, so a file name that does not exist yet can be chosen.
  if (auto file = OpenFile(true, "Select File", "All files (*)", "", false))
    edtLocal->setText(Q(*file));
}

void TfrmParameters::comLogFileBrowseClick() {
  if (auto file =
          OpenFile(true, "Select Log File", "Log Files (*.log);;All files (*)", "log", false))
    edtFTPLogFilename->setText(Q(*file));
}

void TfrmParameters::comDirBrowseClick() {
  if (!services_.directories) return;
  if (auto directory = services_.directories->ChooseDirectory("Select Directory"))
    edtDirectory->setText(Q(*directory));
}

void TfrmParameters::chkFShowOnlyOpenClick() {
  // Refills at once so the list follows the checkbox; the typed title is kept.
  FillWindowList(cboWindows, chkFShowOnlyOpen->isChecked());
}

void TfrmParameters::rdgActionClick() {
  cboTaskToStart->setEnabled(rdgAction->ItemIndex() == 0);
}

void TfrmParameters::rdoConnectClick() {
  if (rdoConnect->isChecked()) cboDialups->setEnabled(true);
}

void TfrmParameters::rdgWinClick() {
  pnlOSCommands1->setVisible(rdgWin->ItemIndex() == 0);
}

void TfrmParameters::rdoPlaySoundClick() {
  // Checking the button from code as well makes the checked state certain before ApplyEnabling
  // reads it.
  rdoPlaySound->setChecked(true);
  ApplyEnabling();
}

void TfrmParameters::rdoStopPlayClick() {
  rdoStopPlay->setChecked(true);
  ApplyEnabling();
}

void TfrmParameters::comPlayClick() {
  // played is false both when there is no sound service and when PlayAsync reports failure, and
  // each gets the same message.
  const bool played = services_.sound && services_.sound->PlayAsync(S(edtSound->text()));
  if (!played && services_.messages)
    services_.messages->Show("Couldn't play sound!", "Can't play sound.", MessageIcon::Information);
}

void TfrmParameters::comStopPlayClick() {
  if (services_.sound) services_.sound->Stop();
}

void TfrmParameters::chkInsertPauseClick() {
  edtPause->setEnabled(chkInsertPause->isChecked());
}

void TfrmParameters::comReferenceClick() {
  // The help directory is joined with no separator added, so it must end with one:
  // /usr/share/help/ gives /usr/share/help/Keystrokes.html.
  const std::string path = services_.help_directory + "Keystrokes.html";
  std::error_code error;
  // The error_code overload does not throw; an error while checking counts as not installed.
  if (!std::filesystem::exists(path, error)) {
    if (services_.messages)
      services_.messages->Show("The help topic " + path + " is not installed.",
                               "Keystroke Reference", MessageIcon::Information);
    return;
  }
  // The page is handed to xdg-open, and whether it starts is not checked.
  if (services_.starter) (void)services_.starter->Start("xdg-open", {path});
}

void TfrmParameters::StartScriptEditor(const std::vector<std::string>& args) {
  // Nothing is reported when the editor does not start.
  if (services_.starter)
    (void)services_.starter->Start(ProgramFiles(services_.program_directory).Program("rvide"),
                                   args);
}

void TfrmParameters::comCreateClick() {
  StartScriptEditor({});
}

void TfrmParameters::comEditScriptClick() {
  // An empty script field opens the browse dialog first. If the user cancels, the second check
  // finds it still empty and no editor starts.
  if (edtBASIC->text().isEmpty()) comScriptBrowseClick();
  if (!edtBASIC->text().isEmpty()) StartScriptEditor({S(edtBASIC->text())});
}

// The three Record page buttons are always set together so they never disagree with each other.
void TfrmParameters::SetRecordButtons(bool start, bool stop, bool playback) {
  comStart->setEnabled(start);
  comStop->setEnabled(stop);
  comPlayback->setEnabled(playback);
}

void TfrmParameters::comStartClick() {
  // A file name is required; Browse is offered once, and cancelling it abandons the start.
  if (edtRFilename->text().isEmpty()) comRBrowseClick();
  if (edtRFilename->text().isEmpty()) return;
  SetRecordButtons(false, true, false);
  // Every visible top-level window is minimised, this dialog included, so the user's own windows
  // are what gets recorded.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) window->showMinimized();
  }
  Result<void> started =
      recording_ ? recording_->Start(S(edtRFilename->text()))
                 : Result<void>(MakeError("Recording needs the desktop, which is not available."));
  if (!started) {
    // The buttons stay as they are; "Stop Recording" gives them back.
    if (!services_.messages) return;
    // An error starting with the hotkey's name means the recording hotkey is in use, and it gets
    // its own explanation.
    if (started.error().starts_with("Ctrl+Alt+F12")) {
      services_.messages->Show(
          "Runvane couldn't start recording because another task or application is using the "
          "Control-Alt-F12 hotkey.",
          "Couldn't Register Hotkey", MessageIcon::Warning);
    } else {
      services_.messages->Show(started.error(), "Couldn't Start Recording", MessageIcon::Warning);
    }
    return;
  }
  // The recording window runs modally for the length of the recording. recording_ is non-null
  // here, because a null session never reaches this point.
  TfrmRecordMouse dialog(*recording_, this);
  RunModal(dialog);
  // Closing the recording window in any way has ended the recording.
  recording_->End();
  // After End the session decides which buttons are available, such as whether anything was
  // recorded to play back.
  const RecordButtons buttons = recording_->Buttons();
  SetRecordButtons(buttons.start, buttons.stop, buttons.playback);
}

void TfrmParameters::comStopClick() {
  if (recording_) recording_->End();
  // Start and Playback come back whether or not a session exists.
  SetRecordButtons(true, false, true);
}

void TfrmParameters::comPlaybackClick() {
  // Playback needs both a file name and the journal service; without them the click does nothing.
  if (edtRFilename->text().isEmpty() || !services_.journal) return;
  // All three buttons are disabled while PlayBack runs and then restored, whatever the outcome.
  SetRecordButtons(false, false, false);
  services_.journal->SetPlayBackFileName(S(edtRFilename->text()));
  Result<void> played = services_.journal->PlayBack();
  SetRecordButtons(true, false, true);
  if (!played && services_.messages)
    services_.messages->Show(played.error(), "Couldn't Play Recording", MessageIcon::Warning);
}

// ---- Quotes on the Start page.

bool TfrmParameters::CheckNoQuotes(QLineEdit* edit) {
  if (!edit->text().contains('"')) return true;
  if (checking_quotes_) return false;
  checking_quotes_ = true;
  if (services_.messages)
    services_.messages->Show(edit == edtParams ? "The parameters cannot contain quotes."
                                               : "The command line cannot contain quotes.",
                             "Can't Add Step", MessageIcon::Information);
  edit->setFocus();
  checking_quotes_ = false;
  return false;
}

bool TfrmParameters::eventFilter(QObject* watched, QEvent* event) {
  // Only focus leaving one of the three Start page edits triggers the check; every event still
  // reaches the base filter.
  if (event->type() == QEvent::FocusOut) {
    // Focus that leaves for another window (the message box itself) is no
    // leaving of the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      for (QLineEdit* edit : {edtCommandLine, edtParams, edtDefaultDir}) {
        if (watched == edit) CheckNoQuotes(edit);
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace rv
