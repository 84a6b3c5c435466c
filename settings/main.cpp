// settings, the task manager.
//
// Options for measuring and for the documentation's pictures:
//   --startup-time          print the milliseconds from start to the shown
//                           main window, then end
//   --screenshot FILE.png   save a picture of the main window, then end
//   --steps-of NAME         with --screenshot: picture the step builder
//                           open on that task instead

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/dde_client.h"
#include "platform/desktop/system_desktop.h"
#include "platform/journal/system_journal_control.h"
#include "platform/named_mutex.h"
#include "platform/network/nmcli_dial_up.h"
#include "platform/paths.h"
#include "platform/program_files.h"
#include "platform/pulse_sound.h"
#include "platform/qt/qt_dispatcher.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_timer.h"
#include "platform/registry.h"
#include "settings/add_task_wizard_form.h"
#include "settings/keyboard_layout.h"
#include "settings/main_window_task_list.h"
#include "settings/parameters_form.h"
#include "settings/properties_form.h"
#include "settings/qt_directory_dialog.h"
#include "settings/qt_services.h"
#include "settings/qt_text_clipboard.h"
#include "settings/settings_application.h"
#include "settings/settings_form.h"
#include "settings/step_builder_form.h"
#include "settings/task_dialog_services.h"
#include "settings/window_titles.h"

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  bool report_startup = false;
  const char* screenshot = nullptr;
  const char* steps_of = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--startup-time") == 0) report_startup = true;
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
    if (std::strcmp(argv[i], "--steps-of") == 0 && i + 1 < argc) steps_of = argv[++i];
  }

  // One task manager per session; a second one ends without a word.
  rv::Result<rv::NamedMutex> instance = rv::NamedMutex::Acquire("RunvaneSettingsMutex");
  if (!instance) return 0;

  rv::SettingsApplication app(argc, argv);
  rv::Result<std::unique_ptr<rv::Registry>> store = rv::Registry::OpenDefault();
  if (!store) {
    std::cerr << "settings: " << store.error() << "\n";
    return 1;
  }

  try {
    rv::dde::SocketClient dde;
    rv::QtMessageBox messages([](const std::string& line, int) { std::cerr << line << "\n"; });
    rv::QtFileDialogs dialogs;
    rv::QtProgramStarter starter;
    rv::UsKeyboardLayout layout;
    rv::QtTimer scan_timer;
    rv::QtDispatcher dispatcher;

    rv::SettingsServices services;
    services.store = store->get();
    services.dde = &dde;
    services.messages = &messages;
    services.dialogs = &dialogs;
    services.starter = &starter;
    services.layout = &layout;
    services.scan_timer = &scan_timer;
    services.dispatcher = &dispatcher;
    services.program_directory = rv::paths::ExecutableDirectory();
    services.help_directory = rv::ProgramFiles::ForThisProgram().HelpDirectory();
    // The task dialogs need the main window, which needs a way to show them;
    // they belong to the main window (Qt parents), so they stay above it.
    rv::TfrmProperties* properties = nullptr;
    rv::TfrmAddTaskWizard* wizard = nullptr;
    services.show_properties = [&properties](std::shared_ptr<rv::RVTask> task) {
      if (properties) properties->ShowTaskProperties(task);
    };
    services.show_wizard = [&wizard](bool modal) {
      if (wizard) wizard->Execute(modal);
    };

    // What the step editors use; declared before the main window because the
    // editors are its children and may still use them while it is destroyed.
    rv::QtDirectoryDialog directories;
    rv::NmcliDialUp dial_up;
    rv::PulseSound sound;
    std::unique_ptr<rv::JournalControl> journal = rv::SystemJournalControlFactory().Create();
    rv::QtTextClipboard clipboard;
    rv::TfrmSettings form(std::move(services));
    rv::MainWindowTaskList task_list_window(form);
    rv::TaskDialogServices dialog_services;
    dialog_services.messages = &messages;
    dialog_services.layout = &layout;
    dialog_services.window_titles = rv::SessionWindowTitles;

    // The step parameter editor and the step builder, made once and reused
    // for every task, as the main window's children.
    rv::ParametersServices parameter_services;
    parameter_services.messages = &messages;
    parameter_services.dialogs = &dialogs;
    parameter_services.directories = &directories;
    parameter_services.starter = &starter;
    parameter_services.desktop = &rv::SystemDesktop();
    parameter_services.dial_up = &dial_up;
    parameter_services.sound = &sound;
    parameter_services.journal = journal.get();
    parameter_services.main_thread = &dispatcher;
    parameter_services.task_names = [&form] {
      std::vector<std::string> names;
      const rv::RVTaskList& tasks = form.Tasks();
      for (int32_t i = 0; i < tasks.Count(); ++i)
        names.push_back(tasks.Item(i)->TaskName);
      return names;
    };
    parameter_services.program_directory = rv::paths::ExecutableDirectory();
    parameter_services.help_directory = rv::ProgramFiles::ForThisProgram().HelpDirectory();
    auto* parameters = new rv::TfrmParameters(parameter_services, &form);

    rv::StepBuilderServices builder_services;
    builder_services.messages = &messages;
    builder_services.dde = &dde;
    builder_services.starter = &starter;
    builder_services.prefs = &form.Preferences();
    builder_services.editor = parameters;
    builder_services.clipboard = &clipboard;
    builder_services.program_directory = rv::paths::ExecutableDirectory();
    auto* step_builder = new rv::TfrmStepBuilder(builder_services, &form);
    dialog_services.steps_editor = step_builder;
    properties = new rv::TfrmProperties(task_list_window, dialog_services, &form);
    wizard = new rv::TfrmAddTaskWizard(task_list_window, dialog_services, &form);
    QObject::connect(&form, &rv::TfrmSettings::shutdownRequested, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    if (!form.FormCreate()) return 0;
    form.show();

    if (report_startup || screenshot != nullptr) {
      QTimer::singleShot(0, &form, [&] {
        if (report_startup) {
          const auto shown = std::chrono::steady_clock::now();
          std::printf("%.1f\n", std::chrono::duration<double, std::milli>(shown - started).count());
          std::fflush(stdout);
        }
        if (screenshot != nullptr && steps_of != nullptr) {
          std::shared_ptr<rv::RVTask> task = form.Tasks().FindByName(steps_of);
          if (!task) {
            std::cerr << "settings: no task named \"" << steps_of << "\"\n";
          } else {
            // The builder is modal: picture it from inside its own loop.
            QTimer::singleShot(500, step_builder, [step_builder, screenshot] {
              step_builder->resize(760, 420);
              step_builder->grab().save(QString::fromLocal8Bit(screenshot));
              step_builder->reject();
            });
            // Closing without OK stores nothing into the task.
            step_builder->EditTaskSteps(*task);
          }
        } else if (screenshot != nullptr) {
          form.grab().save(QString::fromLocal8Bit(screenshot));
        }
        form.close();
      });
    }
    const int status = app.exec();
    dispatcher.Close();
    return status;
  } catch (...) {
    rv::SettingsApplication::ReportException(std::current_exception());
    return 1;
  }
}
