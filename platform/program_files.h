#pragma once

// Where a Runvane program finds what was installed with it: its sibling
// programs, the automation server library and the help topics. Everything is
// found relative to the program's own location, so an installation under any
// prefix works without configuration:
//
//   PREFIX/bin/settings              the programs, side by side
//   PREFIX/lib/librvole.so           the automation server
//   PREFIX/share/runvane/help/       the help topics
//
// A program run from the build tree finds the others through the file
// "runvane-build-tree.txt" that the build writes at the top of the tree
// (lines "name=path"); files beside the program itself always come first.
// RUNVANE_BUILD_TREE=off turns that list off, for tests whose program under
// test must not start the build's real sibling programs.

#include <string>
#include <string_view>

namespace rv {

class ProgramFiles {
 public:
  // For the running program (its directory from /proc/self/exe).
  static ProgramFiles ForThisProgram();
  // For a program in `executable_directory` (tests use a made-up tree).
  explicit ProgramFiles(std::string executable_directory);

  // The full path of the sibling program `name` ("settings", "rvide", ...).
  // When it is nowhere to be found, the path it would have beside this
  // program, so that a message can name it.
  std::string Program(std::string_view name) const;
  // The full path of librvole.so (same rule).
  std::string AutomationLibrary() const;
  // The help directory, with a trailing slash.
  std::string HelpDirectory() const;
  // The file of a help topic: "Welcome" is HelpDirectory() + "Welcome.html".
  std::string HelpTopic(std::string_view topic) const;

 private:
  // The entry `name` of the build tree's list, or "".
  std::string BuildTreeEntry(std::string_view name) const;

  std::string directory_;
};

}  // namespace rv
