#pragma once

// The task dialogs' test ground: the main window on a real task file and
// store (fakes for the launcher, the message boxes and the file dialogs), a
// fake desktop for the window titles and a fake step builder.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/preferences.h"
#include "common/task_list.h"
#include "platform/desktop/fake_desktop.h"
#include "platform/fake_dde_client.h"
#include "platform/fake_message_box.h"
#include "platform/manual_timer.h"
#include "platform/qt/testing/test_application.h"
#include "platform/registry.h"
#include "platform/testing/test_home.h"
#include "settings/fake_file_dialogs.h"
#include "settings/main_window_task_list.h"
#include "settings/program_starter.h"
#include "settings/settings_form.h"
#include "settings/task_dialog_services.h"
#include "settings/task_steps_editor.h"
#include "settings/window_titles.h"

namespace rv {
class KeyboardLayout;
}

namespace rv::testing {

// The US layout, made where the desktop's declarations are not in sight
// (both name a KeyScan).
std::shared_ptr<const KeyboardLayout> UsLayout();

// Stores the lines it is given, as the step builder does on OK.
class FakeStepsEditor final : public TaskStepsEditor {
 public:
  bool EditTaskSteps(RVTask& task, StepsStored on_store) override {
    ++opened;
    seen_name = task.TaskName;
    if (!open) return false;
    task.Steps = steps;
    task.StepCount = static_cast<int32_t>(steps.size());
    task.DisabledSteps = disabled;
    task.DisabledStepCount = static_cast<int32_t>(disabled.size());
    if (on_store) on_store(steps);
    stored_removals_ = removed_mail_files;
    return true;
  }
  std::vector<std::string> TakeRemovedMailFiles() override {
    return std::exchange(stored_removals_, {});
  }

  bool open = true;
  std::vector<std::string> steps;
  std::vector<std::string> disabled;
  // The body files each store hands over, as if it removed their steps.
  std::vector<std::string> removed_mail_files;
  int opened = 0;
  std::string seen_name;

 private:
  std::vector<std::string> stored_removals_;
};

// A Send Message step whose body is `body`.
inline std::string MailStep(const std::string& body) {
  return "SMTP: \"mail\",\"me@x\",\"you@x\",\"\",\"Hi\",\"" + body + "\"";
}

struct TaskDialogsFixture : ::testing::Test {
  QApplication& app = TestApplication();
  std::string dir = MakeTempDir();
  std::unique_ptr<Registry> store = *Registry::Open(dir + "registry.db");
  std::string file = dir + "TASKS.RVD";
  dde::FakeClient dde;
  FakeMessageBox messages;
  FakeFileDialogs dialogs;
  FakeProgramStarter starter;
  std::shared_ptr<const KeyboardLayout> layout = UsLayout();
  ManualTimer timer;
  FakeDesktop desktop;
  FakeStepsEditor steps_editor;
  std::unique_ptr<TfrmSettings> form;
  std::unique_ptr<MainWindowTaskList> window;

  // Tasks in the file; rows show them by name, descending.
  virtual void WriteTasks(RVTaskList& list) = 0;

  void SetUp() override {
    RVTaskList writer(file, store.get());
    WriteTasks(writer);
    ASSERT_TRUE(writer.SaveToFile());
    RVPreferences prefs(store.get());
    prefs.TaskFile = file;
    prefs.WarnNoRunvane = false;
    ASSERT_TRUE(prefs.Save());
    SettingsServices services;
    services.store = store.get();
    services.dde = &dde;
    services.messages = &messages;
    services.dialogs = &dialogs;
    services.starter = &starter;
    services.layout = layout.get();
    services.scan_timer = &timer;
    services.program_directory = dir;
    services.help_directory = dir + "help/";
    form = std::make_unique<TfrmSettings>(std::move(services));
    ASSERT_TRUE(form->FormCreate());
    window = std::make_unique<MainWindowTaskList>(*form);
  }

  TaskDialogServices DialogServices(TaskStepsEditor* editor) {
    TaskDialogServices services;
    services.messages = &messages;
    services.layout = layout.get();
    services.window_titles = [this] { return TopLevelWindowTitles(desktop); };
    services.steps_editor = editor;
    return services;
  }

  // The file as another program reads it.
  RVTaskList& Reread() {
    reread_ = std::make_unique<RVTaskList>(file, store.get());
    EXPECT_TRUE(reread_->LoadFromFile().ok());
    return *reread_;
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const TaskRow& row : form->ViewModel().Rows())
      captions.push_back(row.caption);
    return captions;
  }
  std::string SelectedCaption() const {
    const int row = form->SelectedRow();
    return row < 0 ? "" : form->ViewModel().Rows()[static_cast<size_t>(row)].caption;
  }
  void Select(const std::string& caption) {
    form->SelectRow(form->ViewModel().IndexOfCaption(caption));
  }
  std::vector<std::string> MessageCaptions() const {
    std::vector<std::string> captions;
    for (const MessageRequest& request : messages.asked)
      captions.push_back(request.caption);
    return captions;
  }

 private:
  std::unique_ptr<RVTaskList> reread_;
};

}  // namespace rv::testing
