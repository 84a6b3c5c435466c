/*
 * Keeps the launcher's autostart desktop entry under the user's config folder. The entry counts as
 * enabled when the file exists and disables itself by neither of two lines. Enable writes the
 * entry to a temporary file and renames it over the real one. Disable removes the file.
 */
#include "platform/autostart_entry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/paths.h"

namespace rv {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string WithSlash(std::string path) {
  // An empty path becomes "/".
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// An Exec argument: quoted, with the characters the format reserves inside
// quotes escaped.
std::string ExecArgument(const std::string& word) {
  std::string quoted = "\"";
  for (char c : word) {
    // Inside the quotes a double quote, backquote, dollar sign or backslash gets a backslash in
    // front of it.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

AutostartEntry AutostartEntry::ForCurrentUser() {
  std::string folder;
  // The folder comes from RUNVANE_HOME first, then XDG_CONFIG_HOME, then HOME with ".config/";
  // with HOME=/home/u the entry is /home/u/.config/autostart/runvane.desktop.
  if (std::string home = Env("RUNVANE_HOME"); !home.empty()) {
    folder = WithSlash(home);
  } else if (std::string xdg = Env("XDG_CONFIG_HOME"); !xdg.empty()) {
    folder = WithSlash(xdg);
  } else {
    folder = WithSlash(Env("HOME").empty() ? std::string("/tmp") : Env("HOME")) + ".config/";
  }
  return AutostartEntry(folder + "autostart/runvane.desktop");
}

bool AutostartEntry::IsEnabled() const {
  std::ifstream in(path_);
  // A missing file means disabled.
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // A CR at the end of a line is dropped so the checks below still match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only these exact lines disable the entry; spaces around the equals sign or other letter case
    // do not count.
    if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
  }
  return true;
}

Result<void> AutostartEntry::Enable(const std::string& launcher_program) const {
  // The folder is everything up to and including the last slash.
  const std::string folder = path_.substr(0, path_.rfind('/') + 1);
  if (!paths::MakeDirectories(folder, 0755)) {
    return MakeError("cannot create the folder " + folder + ": " + std::strerror(errno));
  }
  const std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Runvane launcher\n"
      "Comment=Runs your scheduled and triggered Runvane tasks\n"
      "Exec=" +
      ExecArgument(launcher_program) +
      "\n"
      "Icon=runvane\n"
      "Terminal=false\n"
      "X-GNOME-Autostart-enabled=true\n";
  // Written beside and renamed over, so a session starting meanwhile never
  // reads half an entry.
  const std::string temporary = path_ + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << entry;
    out.flush();
    // The stream state is checked after the flush, so a failed write also removes the temporary
    // file.
    if (!out) {
      std::remove(temporary.c_str());
      return MakeError("cannot write " + path_);
    }
  }
  if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
    // errno is saved because remove may change it.
    const int error = errno;
    std::remove(temporary.c_str());
    return MakeError("cannot write " + path_ + ": " + std::strerror(error));
  }
  return {};
}

Result<void> AutostartEntry::Disable() const {
  // A file that is already missing counts as disabled, not as an error.
  if (std::remove(path_.c_str()) != 0 && errno != ENOENT) {
    return MakeError("cannot remove " + path_ + ": " + std::strerror(errno));
  }
  return {};
}

}  // namespace rv
