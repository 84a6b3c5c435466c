/*
 * Gathers facts about the running session and judges them against what the user's tasks need.
 * GatherSessionFacts is the only part that probes the system: the environment, the display, the
 * launcher, the registry store, the task and log files, installed helpers, the sound server and
 * PAM. NeedsOf maps each task's triggers and steps to the services it uses. Diagnose feeds the
 * facts through a Report, whose Missing turns an absent service into a Problem only when some task
 * needs it. Findings are appended in a fixed order (store, task file, log, display, then
 * programs), and the command prints them in that order.
 */
#include "tools/runvanectl/doctor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/preferences.h"
#include "platform/dde_client.h"
#include "platform/linux_shell.h"
#include "platform/network/program_output.h"
#include "platform/paths.h"
#include "platform/program_files.h"
#include "platform/registry.h"
#include "platform/sound_server_probe.h"

namespace rv::ctl {
namespace {

namespace fs = std::filesystem;

// An unset variable and an empty one both give "", and callers treat the two alike.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// An empty path is false without asking the filesystem. Errors are swallowed, so a path whose
// parent cannot be searched counts as missing.
bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

// A failing stat gives false, so a file that cannot be examined counts as private.
bool WritableByOthers(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// The text a helper printed, or "" when it cannot run or hangs.
std::string Output(const std::vector<std::string>& argv) {
  // A helper that exits with a nonzero status also yields "", the same as one that cannot run or
  // runs past 5 seconds.
  Result<ProgramOutput> output = CaptureProgram(argv, std::chrono::seconds(5));
  return output && output->exit_status == 0 ? output->out : std::string();
}

// "SEND: 0,\"50\",hi" gives "SEND"; a line with no colon gives "".
std::string Keyword(const std::string& line) {
  const size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : line.substr(0, colon);
}

// The checks stop at the first failure and record only its message. On failure task_count stays 0
// and needs stays empty, so no service is then counted as needed. The writable and private flags
// keep their true defaults, and the diagnosis reports only the error.
void ExamineTaskFile(SessionFacts& facts) {
  const std::string& path = facts.task_file;
  if (!Exists(path)) {
    facts.task_file_error = path + " does not exist";
    return;
  }
  if (::access(path.c_str(), R_OK) != 0) {
    facts.task_file_error = path + " cannot be read: " + std::strerror(errno);
    return;
  }
  // The header is checked before the full load so the message can name that specific fault.
  if (!RVTaskList::IsValidTaskFile(path)) {
    facts.task_file_error = path + " is not a task file (its first line is not __RVTLST__)";
    return;
  }
  RVTaskList tasks(path);
  // The loader's own message is kept as it is.
  if (Result<void> loaded = tasks.LoadFromFile(); !loaded) {
    facts.task_file_error = loaded.error();
    return;
  }
  facts.task_count = tasks.Count();
  facts.needs = NeedsOf(tasks);
  facts.task_file_writable = ::access(path.c_str(), W_OK) == 0;
  facts.task_file_private = !WritableByOthers(path);
}

// An existing log only has to be writable. A missing one has to be creatable in its folder, so
// that folder is checked instead.
void ExamineLog(SessionFacts& facts) {
  const std::string& path = facts.log_file;
  if (Exists(path)) {
    if (::access(path.c_str(), W_OK) != 0) facts.log_error = std::strerror(errno);
    return;
  }
  // "/var/log/RUNVANE.LOG" gives "/var/log/". A bare "RUNVANE.LOG" has no '/', so npos + 1 wraps
  // to 0, the folder is "", and the message names ".".
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  if (folder.empty() || ::access(folder.c_str(), W_OK) != 0) {
    facts.log_error =
        "its folder " + (folder.empty() ? std::string(".") : folder) + " cannot be written";
  }
}

}  // namespace

TaskNeeds NeedsOf(const RVTaskList& tasks) {
  TaskNeeds needs;
  for (int32_t i = 0; i < tasks.Count(); ++i) {
    const RVTask& task = *tasks.Item(i);
    // A task's calls come one after another, so comparing with the last name lists each task once
    // per need. For example, a task with both FOCUS and WAIT is listed once under Display, and
    // names stay in file order.
    auto need = [&](Need what) {
      std::vector<std::string>& names = needs[what];
      if (names.empty() || names.back() != task.TaskName) names.push_back(task.TaskName);
    };
    // Only the Launcher need depends on Active. An inactive task still contributes the needs of
    // its triggers and steps.
    if (task.Active && task.TaskTriggers != 0) need(Need::Launcher);
    if (task.HasTrigger(TriggerBits::Hotkey) || task.HasTrigger(TriggerBits::WindowAppears)) {
      need(Need::Display);
    }
    if (task.HasTrigger(TriggerBits::WindowsEvents) && (task.Events & EventBits::DisplayChange)) {
      need(Need::Display);
      need(Need::ScreenEvents);
    }
    // The print-queue event is read from CUPS.
    if (task.HasTrigger(TriggerBits::WindowsEvents) && (task.Events & EventBits::SpoolerChange)) {
      need(Need::Printing);
    }
    for (const std::string& line : task.Steps) {
      // A whole line containing "REM: " is skipped, so a remark that mentions another keyword adds
      // no need.
      if (line.find("REM: ") != std::string::npos) continue;
      const std::string keyword = Keyword(line);
      if (keyword == "FOCUS" || keyword == "WAIT") need(Need::Display);
      if (keyword == "SEND" || keyword == "RECORD") {
        need(Need::Display);
        need(Need::Keystrokes);
      }
      if (keyword == "OPEN") need(Need::OpenDocuments);
      if (keyword == "PRINT") need(Need::Printing);
      if (keyword == "INTERNET") need(Need::DialUp);
      if (keyword == "SOUND") need(Need::Sound);
      if (keyword == "SCRIPT") need(Need::Scripts);
      // Only the log-in form of OS counts, e.g. "OS: Login,\"ann\",...".
      if (keyword == "OS" && line.find(": Login,") != std::string::npos) need(Need::LogInCheck);
    }
  }
  return needs;
}

SessionFacts GatherSessionFacts() {
  SessionFacts facts;
  facts.display_variable = Env("DISPLAY");
  facts.wayland_variable = Env("WAYLAND_DISPLAY");
  // Without DISPLAY no probe is made, and display keeps its default-constructed value.
  if (!facts.display_variable.empty()) facts.display = ProbeDisplay(facts.display_variable);

  dde::SocketClient dde;
  facts.launcher_running = dde.IsServiceRunning("Runvane", "System");

  facts.store_path = paths::RegistryDatabase();
  Result<std::unique_ptr<Registry>> store = Registry::OpenDefault();
  // The defaults are set before the store is opened, so the task and log files are still examined
  // when the store fails. Non-empty preferences then replace them.
  facts.task_file = RVPreferences::ProgramDirectory() + "TASKS.RVD";
  facts.log_file = RVPreferences::ProgramDirectory() + "RUNVANE.LOG";
  if (!store) {
    facts.store_error = store.error();
  } else {
    // Privacy is judged only when the store opened; otherwise store_private keeps its default.
    facts.store_private = !WritableByOthers(facts.store_path);
    RVPreferences prefs(store->get());
    if (!prefs.TaskFile.empty()) facts.task_file = prefs.TaskFile;
    if (!prefs.LogFile.empty()) facts.log_file = prefs.LogFile;
    facts.log_events = prefs.LogEvents;
  }
  // These must run after the preferences are read, since they examine the final task_file and
  // log_file.
  ExamineTaskFile(facts);
  ExamineLog(facts);

  const ProgramFiles files = ProgramFiles::ForThisProgram();
  facts.help_directory = files.HelpDirectory();
  facts.help_found = Exists(files.HelpTopic("Welcome"));
  facts.automation_library = files.AutomationLibrary();
  facts.automation_library_found = Exists(facts.automation_library);

  facts.xdg_open = FindInPath("xdg-open");
  facts.lp = FindInPath("lp");
  // cups_running is probed only when lpstat exists, and otherwise stays false.
  if (!FindInPath("lpstat").empty()) {
    const std::string status = Output({"lpstat", "-r"});
    facts.cups_running = status.find("scheduler is running") != std::string::npos;
  }
  facts.nmcli = FindInPath("nmcli");
  if (!facts.nmcli.empty()) {
    // rfind(..., 0) == 0 tests that the output starts with "running". A failed nmcli yields "",
    // which gives false.
    facts.network_manager_running =
        Output({"nmcli", "-t", "-f", "RUNNING", "general"}).rfind("running", 0) == 0;
  }
  if (Result<std::string> sound = ProbeSoundServer(); sound) {
    facts.sound_server = *sound;
  } else {
    facts.sound_error = sound.error();
  }
  // The runvane PAM service is preferred; login is the fallback.
  if (Exists("/etc/pam.d/runvane")) {
    facts.pam_service = "runvane";
  } else if (Exists("/etc/pam.d/login")) {
    facts.pam_service = "login";
  }
  return facts;
}

namespace {

// "needed by "A"" or "needed by "A" and 2 more tasks".
std::string NeededBy(const std::vector<std::string>& names) {
  // names must not be empty; NeededFor never hands out an empty list. {"Nightly", "Other"} gives
  // "needed by \"Nightly\" and 1 more task", and four names give "and 3 more tasks".
  std::string text = "needed by \"" + names.front() + "\"";
  if (names.size() == 2) text += " and 1 more task";
  if (names.size() > 2) text += " and " + std::to_string(names.size() - 1) + " more tasks";
  return text;
}

// Collects findings in the order they are added. It holds a reference to the facts, which must
// outlive it. Diagnose moves the public findings vector out at the end.
class Report {
 public:
  explicit Report(const SessionFacts& facts) : facts_(facts) {}

  // Returns nullptr both when the need has no entry and when its list is empty, so callers can use
  // the result as a yes-or-no test for "some task needs it".
  const std::vector<std::string>* NeededFor(Need need) const {
    auto it = facts_.needs.find(need);
    return it == facts_.needs.end() || it->second.empty() ? nullptr : &it->second;
  }

  void Ok(std::string subject, std::string text) {
    findings.push_back({Verdict::Ok, std::move(subject), std::move(text), {}});
  }
  void Warn(std::string subject, std::string text, std::string advice) {
    findings.push_back({Verdict::Warning, std::move(subject), std::move(text), std::move(advice)});
  }
  void Fail(std::string subject, std::string text, std::string advice) {
    findings.push_back({Verdict::Problem, std::move(subject), std::move(text), std::move(advice)});
  }
  // Missing: a problem when a task needs it, otherwise only worth knowing.
  void Missing(Need need, std::string subject, std::string text, std::string advice,
               Verdict unneeded = Verdict::Unused) {
    // When a task needs the service, the finding is a Problem with the task names appended.
    // Otherwise the unneeded verdict applies: Unused appends " (no task needs it)" and drops the
    // advice, while Warning keeps the text and the advice unchanged.
    if (const auto* names = NeededFor(need)) {
      Fail(std::move(subject), text + ", " + NeededBy(*names), std::move(advice));
    } else {
      findings.push_back({unneeded, std::move(subject),
                          text + (unneeded == Verdict::Unused ? " (no task needs it)" : ""),
                          unneeded == Verdict::Unused ? std::string() : std::move(advice)});
    }
  }

  std::vector<Finding> findings;

 private:
  const SessionFacts& facts_;
};

void DiagnoseDisplay(const SessionFacts& f, Report& r) {
  const std::string xwayland =
      "Runvane reaches windows through XWayland: turn XWayland on in your desktop's settings, "
      "or log in to an X11 session";
  // Without DISPLAY nothing else about the display can be checked. A Wayland-only session is a
  // Warning even when no task needs the display; a session with no display at all is only Unused.
  if (f.display_variable.empty()) {
    if (!f.wayland_variable.empty()) {
      r.Missing(Need::Display, "display",
                "a Wayland-only session (WAYLAND_DISPLAY is set, DISPLAY is not)", xwayland,
                Verdict::Warning);
    } else {
      r.Missing(Need::Display, "display", "no display (DISPLAY is not set)",
                "run Runvane inside your desktop session, or export DISPLAY (for the systemd "
                "user unit: systemctl --user import-environment DISPLAY XAUTHORITY)");
    }
    return;
  }
  // f.display.error is the probe's own explanation of why the display could not be opened.
  if (!f.display.opened) {
    r.Missing(Need::Display, "display", f.display.error,
              "check DISPLAY and XAUTHORITY; a user service needs them imported: "
              "systemctl --user import-environment DISPLAY XAUTHORITY",
              Verdict::Warning);
    return;
  }
  std::string extensions;
  // Present extensions are listed in this fixed order: all three give ":0 (XTest, XRecord,
  // XRandR)", none gives ":0".
  for (auto [present, name] :
       {std::pair{f.display.xtest, "XTest"}, std::pair{f.display.xrecord, "XRecord"},
        std::pair{f.display.xrandr, "XRandR"}}) {
    if (!present) continue;
    if (!extensions.empty()) extensions += ", ";
    extensions += name;
  }
  r.Ok("display", f.display_variable + (extensions.empty() ? "" : " (" + extensions + ")"));
  // This is reached only when DISPLAY is set alongside WAYLAND_DISPLAY (XWayland). The warning is
  // added only when some task needs the display.
  if (!f.wayland_variable.empty() && r.NeededFor(Need::Display) != nullptr) {
    r.Warn("wayland",
           "a Wayland session: only programs running under XWayland can be found, focused "
           "and typed into, and hotkeys work only while such a program has the focus",
           "for tasks that drive other programs, log in to an X11 session");
  }
  if (!f.display.xtest) {
    r.Missing(Need::Keystrokes, "keystrokes",
              "the display has no XTest extension: keystrokes and playback go nowhere",
              "use an X server with XTest (every desktop X server has it)", Verdict::Warning);
  }
  // No Need is tied to RECORD, so its absence is always a Warning.
  if (!f.display.xrecord) {
    r.Warn("recording", "the display has no RECORD extension: input cannot be recorded",
           "use an X server with the RECORD extension");
  }
  if (!f.display.xrandr) {
    r.Missing(Need::ScreenEvents, "screen changes",
              "the display has no XRandR extension: screen size changes are not seen",
              "use an X server with XRandR", Verdict::Warning);
  }
  if (f.display.tray_host) {
    r.Ok("tray", "a notification area shows the launcher's icon");
  } else {
    r.Warn("tray", "no notification area (tray host): the launcher runs without its icon",
           "add a notification area to your panel, or run the launcher as a user service: "
           "systemctl --user enable --now runvane");
  }
}

void DiagnoseTaskFile(const SessionFacts& f, Report& r) {
  if (!f.task_file_error.empty()) {
    // A missing file is recognised by the suffix of the message ExamineTaskFile builds. Any other
    // error gets the repair advice.
    const bool missing = f.task_file_error.ends_with("does not exist");
    r.Fail("task file", f.task_file_error,
           missing ? "start settings to create it, or name your task file: "
                     "runvanectl prefs TaskFile=PATH"
                   : "correct the line named, or go back to a copy of the file");
    return;
  }
  // 1 gives "1 task", 3 gives "3 tasks". The Ok comes first, so a later Problem or Warning with
  // the same subject follows it.
  r.Ok("task file", f.task_file + ": " + std::to_string(f.task_count) +
                        (f.task_count == 1 ? " task" : " tasks"));
  if (!f.task_file_writable) {
    r.Fail("task file", f.task_file + " cannot be written: the next run times are not saved",
           "chmod u+w " + f.task_file);
  }
  if (!f.task_file_private) {
    r.Warn("task file", f.task_file + " can be changed by other users, who could add steps",
           "chmod go-w " + f.task_file);
  }
}

void DiagnoseFiles(const SessionFacts& f, Report& r) {
  if (!f.store_error.empty()) {
    r.Fail("store", f.store_path + " cannot be opened: " + f.store_error,
           "make sure the folder is yours and writable");
  } else if (!f.store_private) {
    r.Warn("store", f.store_path + " can be changed by other users", "chmod go-w " + f.store_path);
  } else {
    r.Ok("store", f.store_path);
  }

  DiagnoseTaskFile(f, r);

  // An unwritable log matters only when logging is on; with logging off it is reported as Ok.
  if (!f.log_error.empty()) {
    const std::string text = "the log " + f.log_file + " cannot be written: " + f.log_error;
    if (f.log_events) {
      r.Warn("log", text, "choose another log file in settings' General Preferences");
    } else {
      r.Ok("log", "logging is off");
    }
  } else {
    r.Ok("log", f.log_file + (f.log_events ? "" : " (logging is off)"));
  }
}

void DiagnosePrograms(const SessionFacts& f, Report& r) {
  if (f.launcher_running) {
    r.Ok("launcher", "running");
  } else if (r.NeededFor(Need::Launcher) != nullptr) {
    // Not a fault of the session: the tasks run as soon as it is started.
    r.Warn("launcher", "not running: the triggers of your tasks are not watched",
           "start it (runvane, or File > Start Runvane Launcher in settings); to start it at "
           "log-in tick \"Start the launcher when I log in\" in the General Preferences or "
           "run: systemctl --user enable --now runvane");
  } else {
    // This branch is reached only when no task needs the launcher, so Missing always gives Unused
    // here.
    r.Missing(Need::Launcher, "launcher", "not running", "");
  }
  if (f.help_found) {
    r.Ok("help", f.help_directory);
  } else {
    r.Warn("help", "the help topics are not installed in " + f.help_directory,
           "reinstall Runvane (cmake --install)");
  }
  if (f.automation_library_found) {
    r.Ok("scripts", "automation server " + f.automation_library);
  } else {
    // A missing automation library is a Warning even when no task uses SCRIPT.
    r.Missing(Need::Scripts, "scripts", f.automation_library + " is not installed",
              "scripts still run with the launcher's own objects; reinstall Runvane to share "
              "them with other programs",
              Verdict::Warning);
  }
  if (!f.xdg_open.empty()) {
    r.Ok("documents", "xdg-open " + f.xdg_open);
  } else {
    r.Missing(Need::OpenDocuments, "documents", "xdg-open is not installed", "install xdg-utils",
              Verdict::Warning);
  }
  // A missing lp is reported first, so CUPS is not mentioned until lp is installed.
  if (f.lp.empty()) {
    r.Missing(Need::Printing, "printing", "lp is not installed", "install cups-client");
  } else if (!f.cups_running) {
    r.Missing(Need::Printing, "printing", "the CUPS scheduler is not running",
              "install and start cups (systemctl start cups)");
  } else {
    r.Ok("printing", "lp and CUPS");
  }
  if (f.nmcli.empty()) {
    r.Missing(Need::DialUp, "dial-up", "nmcli is not installed", "install network-manager");
  } else if (!f.network_manager_running) {
    r.Missing(Need::DialUp, "dial-up", "NetworkManager is not running",
              "start NetworkManager (systemctl start NetworkManager)");
  } else {
    r.Ok("dial-up", "NetworkManager");
  }
  if (!f.sound_error.empty()) {
    r.Missing(Need::Sound, "sound", "no sound server: " + f.sound_error,
              "start PulseAudio or PipeWire's pulse service (systemctl --user start "
              "pipewire-pulse), or set PULSE_SERVER");
  } else {
    r.Ok("sound", f.sound_server);
  }
  // pam_service holds "runvane", "login" or "", as set by GatherSessionFacts.
  if (f.pam_service == "runvane") {
    r.Ok("log-in check", "PAM service runvane");
  } else if (f.pam_service == "login") {
    r.Ok("log-in check", "PAM service login (there is no /etc/pam.d/runvane)");
  } else {
    r.Missing(Need::LogInCheck, "log-in check", "no PAM service runvane or login",
              "add /etc/pam.d/runvane (a copy of your distribution's login service)");
  }
}

}  // namespace

// The order of these calls is the order of the printed report.
std::vector<Finding> Diagnose(const SessionFacts& facts) {
  Report report(facts);
  DiagnoseFiles(facts, report);
  DiagnoseDisplay(facts, report);
  DiagnosePrograms(facts, report);
  return std::move(report.findings);
}

}  // namespace rv::ctl
