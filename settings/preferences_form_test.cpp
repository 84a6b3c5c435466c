/*
 * Tests the General Preferences dialog in a test application, against a registry stored in a
 * temporary directory. Show queues a zero-delay timer and then calls Execute. The timer fires
 * inside the modal loop, runs the test steps, and rejects the dialog if they left it open, so exec
 * always returns. Each test checks the widgets, the preferences object, the store read back
 * through a fresh RVPreferences, and the requests recorded by the fake message box.
 */
#include "settings/preferences_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "common/preferences.h"
#include "platform/fake_message_box.h"
#include "platform/program_files.h"
#include "platform/qt/testing/test_application.h"
#include "platform/registry.h"
#include "platform/testing/test_home.h"
#include "settings/fake_file_dialogs.h"

namespace rv {
namespace {

struct PreferencesDialog : ::testing::Test {
  QApplication& app = testing::TestApplication();
  std::string dir = testing::MakeTempDir();
  // The open result is dereferenced directly, so each test assumes the registry file opens.
  std::unique_ptr<Registry> store = *Registry::Open(dir + "registry.db");
  RVPreferences prefs{store.get()};
  FakeMessageBox messages;
  FakeFileDialogs dialogs;
  TfrmPrefs form{messages, dialogs};

  // Shows the dialog modally and runs `inside` while it is up.
  int Show(std::function<void()> inside) {
    // The timer fires only once the event loop turns, and the first loop to turn is the one inside
    // exec. The steps therefore run while the dialog is modal.
    QTimer::singleShot(0, &form, [&, inside] {
      inside();
      // Closes the dialog if the steps did not, so Execute returns and the test continues.
      if (form.isVisible()) form.reject();
    });
    return form.Execute(prefs);
  }
};

// Letters and signs are dropped as they are typed, so "5x0-0" leaves "500". The bar then stops at
// 120, its top. A zero warns once and leaves the bar where it was. Left then gives 118 and
// PageDown gives 108, which OK saves.
TEST_F(PreferencesDialog, TypedScanTimeKeepsDigitsOnlyAndTheBarFollowsClamped) {
  prefs.ScanTime = 30;
  Show([&] {
    EXPECT_EQ(form.edtScanTime->text(), "30");
    EXPECT_EQ(form.tbrScanTime->value(), 30);
    form.edtScanTime->clear();
    QTest::keyClicks(form.edtScanTime, "5x0-0");
    EXPECT_EQ(form.edtScanTime->text(), "500");
    // 500 is past the bar's range, so only the bar is clamped; the text keeps 500.
    EXPECT_EQ(form.tbrScanTime->value(), 120);

    // Zero is refused at once and the bar stays.
    form.edtScanTime->clear();
    QTest::keyClicks(form.edtScanTime, "0");
    EXPECT_EQ(form.tbrScanTime->value(), 120);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, "This value must be greater than zero.");
    EXPECT_EQ(messages.asked[0].caption, "Invalid Entry");
    EXPECT_EQ(messages.asked[0].icon, MessageIcon::Warning);

    // The bar's keys write the edit: 2 by the arrows, 10 by the page keys.
    form.tbrScanTime->setFocus();
    QTest::keyClick(form.tbrScanTime, Qt::Key_Left);
    EXPECT_EQ(form.edtScanTime->text(), "118");
    QTest::keyClick(form.tbrScanTime, Qt::Key_PageDown);
    EXPECT_EQ(form.edtScanTime->text(), "108");
    form.comOKClick();
  });
  // A fresh RVPreferences reads the store, so this checks what was saved, not the object the
  // dialog edited.
  EXPECT_EQ(RVPreferences(store.get()).ScanTime, 108);
}

// With logging off, the log file and level are disabled while the log Browse button stays enabled.
// Turning logging on enables both and shows the stored threshold as a checked level.
TEST_F(PreferencesDialog, LogEventsEnablesTheLogFileAndLevelButNotItsBrowse) {
  prefs.LogEvents = false;
  prefs.LogThreshold = 30;
  Show([&] {
    EXPECT_FALSE(form.chkLogEvents->isChecked());
    EXPECT_FALSE(form.edtLogFilename->isEnabled());
    EXPECT_FALSE(form.rdgSeverity->isEnabled());
    EXPECT_TRUE(form.comLEBrowse->isEnabled());
    form.chkLogEvents->click();
    EXPECT_TRUE(form.edtLogFilename->isEnabled());
    EXPECT_TRUE(form.rdgSeverity->isEnabled());
    // The level buttons are found as children of the group box, since the button group itself is
    // not exposed.
    const auto levels = form.rdgSeverity->findChildren<QAbstractButton*>();
    ASSERT_EQ(levels.size(), 6);
    QAbstractButton* checked = nullptr;
    for (QAbstractButton* level : levels) {
      if (level->isChecked()) checked = level;
    }
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->text(), "High");
  });
}

// Cancel must leave the object, the store and the change flag untouched and must not call
// on_saved. A second showing with OK must save every edited field and report the new scan time.
TEST_F(PreferencesDialog, OkSavesTheFieldsAndShowsTheScanTimeCancelWritesNothing) {
  std::string status;
  form.on_saved = [&](const std::string& text) { status = text; };
  prefs.LogEvents = true;
  prefs.Save();

  // Cancel after editing: neither the object nor the store change, and the
  // next showing shows the stored values again.
  Show([&] {
    form.edtTaskfile->setText(QString::fromStdString(dir + "other.rvd"));
    form.chkWarnOnShutdown->click();
    form.edtScanTime->setText("9");
    // Cancel rejects the dialog here, so Show finds it hidden and does not reject it again.
    form.comCancel->click();
  });
  EXPECT_EQ(RVPreferences(store.get()).TaskFile, prefs.TaskFile);
  EXPECT_NE(prefs.TaskFile, dir + "other.rvd");
  EXPECT_TRUE(prefs.WarnOnShutdown);
  EXPECT_EQ(prefs.ScanTime, 1);
  EXPECT_FALSE(prefs.GetChangeFlag(ChangeFlag::PrefsChanged));
  EXPECT_TRUE(status.empty());

  const int result = Show([&] {
    EXPECT_EQ(form.edtScanTime->text(), "1");
    EXPECT_TRUE(form.chkWarnOnShutdown->isChecked());
    form.edtTaskfile->setText(QString::fromStdString(dir + "other.rvd"));
    form.chkWarnOnShutdown->click();
    form.edtScanTime->setText("15");
    // An empty log file makes Accept fall back to RUNVANE.LOG in the program directory and raise
    // one notice about it.
    form.edtLogFilename->clear();
    form.comOK->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(status, "Scan: Every 15 seconds");
  const RVPreferences saved(store.get());
  EXPECT_EQ(saved.TaskFile, dir + "other.rvd");
  EXPECT_FALSE(saved.WarnOnShutdown);
  EXPECT_EQ(saved.ScanTime, 15);
  EXPECT_EQ(saved.LogFile, RVPreferences::ProgramDirectory() + "RUNVANE.LOG");
  EXPECT_TRUE(saved.GetChangeFlag(ChangeFlag::PrefsChanged));
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].caption, "Using default log file.");
}

// The script gives the file dialog a single answer. The log Browse button uses it, and the second
// Browse has no answer left.
TEST_F(PreferencesDialog, BrowseButtonsFillTheirFields) {
  Show([&] {
    dialogs.Script({dir + "events.log"});
    form.comLEBrowse->click();
    EXPECT_EQ(form.edtLogFilename->text().toStdString(), dir + "events.log");
    form.comBrowse->click();  // cancelled
    EXPECT_EQ(form.edtTaskfile->text().toStdString(), dir + "events.log");
  });
}

// The entry lives under the test home. It is disabled first so the test starts from a known state.
// Cancel must not write the entry, OK with the check on must create it, and OK with the check off
// must remove it.
TEST_F(PreferencesDialog, StartAtLogInWritesTheLaunchersAutostartEntryOnOkOnly) {
  const AutostartEntry& entry = form.Autostart();
  EXPECT_EQ(entry.Path(), testing::TestHome() + "autostart/runvane.desktop");
  ASSERT_TRUE(entry.Disable());

  Show([&] {
    EXPECT_FALSE(form.chkAutostart->isChecked());
    form.chkAutostart->click();
    form.comCancel->click();
  });
  EXPECT_FALSE(entry.IsEnabled());

  Show([&] {
    form.chkAutostart->click();
    form.comOK->click();
  });
  ASSERT_TRUE(entry.IsEnabled());
  // The entry's Exec line must hold the quoted path of the launcher program.
  EXPECT_NE(testing::ReadFile(entry.Path())
                .find("Exec=\"" + ProgramFiles::ForThisProgram().Program("runvane") + "\"\n"),
            std::string::npos);

  Show([&] {
    EXPECT_TRUE(form.chkAutostart->isChecked());
    form.chkAutostart->click();
    form.comOK->click();
  });
  EXPECT_FALSE(entry.IsEnabled());
}

}  // namespace
}  // namespace rv
