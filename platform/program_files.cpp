#include "platform/program_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"

// Set by the build from the installation directories, relative to the
// directory of the programs.
#ifndef RUNVANE_BIN_TO_LIB
#define RUNVANE_BIN_TO_LIB "../lib"
#endif
#ifndef RUNVANE_BIN_TO_DATA
#define RUNVANE_BIN_TO_DATA "../share"
#endif

namespace rv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBuildTreeList = "runvane-build-tree.txt";
// The programs sit at most this many folders below the top of the build tree.
constexpr int kBuildTreeDepth = 4;

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string Clean(const fs::path& path) {
  return path.lexically_normal().string();
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

ProgramFiles ProgramFiles::ForThisProgram() {
  return ProgramFiles(paths::ExecutableDirectory());
}

ProgramFiles::ProgramFiles(std::string executable_directory)
    : directory_(WithSlash(std::move(executable_directory))) {}

std::string ProgramFiles::BuildTreeEntry(std::string_view name) const {
  if (const char* use = std::getenv("RUNVANE_BUILD_TREE"); use && std::string_view(use) == "off") {
    return {};
  }
  fs::path folder = fs::path(directory_).parent_path();
  for (int level = 0; level <= kBuildTreeDepth && !folder.empty(); ++level) {
    std::ifstream list(folder / kBuildTreeList);
    if (list) {
      std::string line;
      while (std::getline(list, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos && std::string_view(line).substr(0, equals) == name) {
          return line.substr(equals + 1);
        }
      }
      return {};
    }
    if (folder == folder.root_path()) break;
    folder = folder.parent_path();
  }
  return {};
}

std::string ProgramFiles::Program(std::string_view name) const {
  const std::string beside = directory_ + std::string(name);
  if (Exists(beside)) return beside;
  if (std::string built = BuildTreeEntry(name); !built.empty() && Exists(built)) return built;
  return beside;
}

std::string ProgramFiles::AutomationLibrary() const {
  const std::string beside = directory_ + "librvole.so";
  if (Exists(beside)) return beside;
  const std::string installed = Clean(fs::path(directory_) / RUNVANE_BIN_TO_LIB / "librvole.so");
  if (Exists(installed)) return installed;
  if (std::string built = BuildTreeEntry("librvole.so"); !built.empty() && Exists(built)) {
    return built;
  }
  return installed;
}

std::string ProgramFiles::HelpDirectory() const {
  const std::string installed =
      WithSlash(Clean(fs::path(directory_) / RUNVANE_BIN_TO_DATA / "runvane" / "help"));
  if (Exists(installed)) return installed;
  if (Exists(directory_ + "help/")) return directory_ + "help/";
  if (std::string built = BuildTreeEntry("help"); !built.empty() && Exists(built)) {
    return WithSlash(built);
  }
  return installed;
}

std::string ProgramFiles::HelpTopic(std::string_view topic) const {
  return HelpDirectory() + std::string(topic) + ".html";
}

}  // namespace rv
