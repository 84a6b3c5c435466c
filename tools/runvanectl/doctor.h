#pragma once

// runvanectl doctor: what works in this session and what to do about what
// does not. The facts of the session are gathered first (GatherSessionFacts,
// which probes the real environment); Diagnose then weighs them against what
// the user's tasks need, without touching anything, so it can be tested with
// made-up facts.

#include <map>
#include <string>
#include <vector>

#include "common/task_list.h"
#include "platform/desktop/display_probe.h"

namespace rv::ctl {

// Something a task needs from the session.
enum class Need {
  Display,        // window steps, hotkeys, watched windows
  Keystrokes,     // SEND and RECORD (XTest)
  ScreenEvents,   // the display-change event (XRandR)
  Launcher,       // any active task with a trigger
  OpenDocuments,  // OPEN (xdg-open)
  Printing,       // PRINT (lp and CUPS)
  DialUp,         // INTERNET (NetworkManager)
  Sound,          // SOUND
  LogInCheck,     // OS: Login (PAM)
  Scripts,        // SCRIPT (the automation server)
};

// For each need, the names of the tasks that have it, in file order.
using TaskNeeds = std::map<Need, std::vector<std::string>>;
TaskNeeds NeedsOf(const RVTaskList& tasks);

struct SessionFacts {
  std::string display_variable;  // $DISPLAY
  std::string wayland_variable;  // $WAYLAND_DISPLAY
  DisplayReport display;         // probed only when display_variable is set
  bool launcher_running = false;

  std::string store_path;
  std::string store_error;  // empty: the store opens
  bool store_private = true;

  std::string task_file;
  std::string task_file_error;  // empty: it exists and loads completely
  int task_count = 0;
  bool task_file_writable = true;
  bool task_file_private = true;  // not writable by others
  TaskNeeds needs;

  bool log_events = false;
  std::string log_file;
  std::string log_error;  // empty: the log can be written

  std::string help_directory;
  bool help_found = false;
  std::string automation_library;
  bool automation_library_found = false;

  std::string xdg_open;  // its path; empty when not found
  std::string lp;
  bool cups_running = false;
  std::string nmcli;
  bool network_manager_running = false;
  std::string sound_server;  // name and version when it answers
  std::string sound_error;
  std::string pam_service;  // "runvane", "login" (the fallback) or empty
};

SessionFacts GatherSessionFacts();

enum class Verdict {
  Ok,
  Unused,   // missing, but no task needs it
  Warning,  // works less well, but the tasks still run
  Problem,  // a task needs it and it is missing
};

struct Finding {
  Verdict verdict;
  std::string subject;  // "display", "task file", ...
  std::string text;     // what was found
  std::string advice;   // what to do; empty when nothing is to be done
};

std::vector<Finding> Diagnose(const SessionFacts& facts);

}  // namespace rv::ctl
