/*
 * Holds the step builder's fixed data: the command tree, built once on first use, a
 * keyword-to-picture table searched in order, and the five tree entries whose step lines are
 * fixed. The tree texts are the names passed to the parameter editor, while the keyword table
 * serves lines that already exist in the step list. Both work with picture indexes shared with
 * StepImage.
 */
#include "settings/step_commands.h"

#include <array>
#include <utility>

#include "common/step_line.h"

namespace rv {
namespace {

// A leaf entry with no children.
CommandNode Entry(const char* text, int image) {
  return CommandNode{text, image, {}};
}

// Gives every entry in the list the same picture, as the Internet, System and File I/O groups
// need.
std::vector<CommandNode> Entries(std::initializer_list<const char*> texts, int image) {
  std::vector<CommandNode> nodes;
  for (const char* text : texts)
    nodes.push_back(Entry(text, image));
  return nodes;
}

// The Internet branch alone has a second level, FTP, E-Mail and Connection, each using the
// Internet picture. Under General, Message and Comment share picture 16.
std::vector<CommandNode> BuildTree() {
  constexpr int kInternet = 10;
  return {
      {"General",
       0,
       {Entry("Start an application", 8), Entry("Open a document", 15), Entry("Send keystrokes", 7),
        Entry("Focus a window", 3), Entry("Print a document", 13), Entry("Message", 16),
        Entry("Reminder", 14), Entry("Play a sound", StepImage::Sound), Entry("DDE Command", 2),
        Entry("Comment", 16)}},
      {"Internet",
       kInternet,
       {{"FTP", kInternet,
         Entries({"FTP Quick Send", "FTP Quick Retrieve", "FTP Login", "FTP Rename", "FTP Upload",
                  "FTP Download", "FTP Delete", "FTP Make Directory", "FTP Remove Directory",
                  "FTP Logout", "FTP Change Directory"},
                 kInternet)},
        {"E-Mail", kInternet, Entries({"Check for mail", "Send Message"}, kInternet)},
        {"Connection", kInternet, Entries({"Dial-up"}, kInternet)}}},
      {"System", StepImage::System,
       Entries({"Reboot", "Shutdown", "Quit Runvane", "Logout"}, StepImage::System)},
      {"File I/O", 17,
       Entries({"Copy a file", "Move a file", "Rename a file", "Delete a file",
                "Create a directory", "Remove a directory", "Change directory"},
               17)},
      {"BASIC Scripting", 6, {Entry("Run a BASIC script", 6)}},
      {"Flow Control",
       StepImage::Loop,
       {Entry("Pause", 4), Entry("Wait for a window", 4), Entry("Loop", StepImage::Loop)}},
      {"Recorder", 5, {Entry("Record events", 5)}},
  };
}

struct KeywordImage {
  std::string_view keyword;
  int image;
};

// Matched exactly, so "REM" and "REMINDER" stay separate entries with pictures 16 and 14.
constexpr std::array kKeywordImages = {
    KeywordImage{"SEND", 7},
    KeywordImage{"FOCUS", 3},
    KeywordImage{"START", 8},
    KeywordImage{"OS", StepImage::System},
    KeywordImage{"SOUND", StepImage::Sound},
    KeywordImage{"PAUSE", 4},
    KeywordImage{"WAIT", 4},
    KeywordImage{"DDE", 2},
    KeywordImage{"SCRIPT", 6},
    KeywordImage{"RECORD", 5},
    KeywordImage{"OPEN", 15},
    KeywordImage{"PRINT", 13},
    KeywordImage{"MESSAGE", 16},
    KeywordImage{"REM", 16},
    KeywordImage{"REMINDER", 14},
    KeywordImage{"COPY", 17},
    KeywordImage{"MOVE", 17},
    KeywordImage{"RENAME", 17},
    KeywordImage{"DELETE", 17},
    KeywordImage{"MAKEDIR", 17},
    KeywordImage{"REMDIR", 17},
    KeywordImage{"CD", 17},
    KeywordImage{"BEGINLOOP", StepImage::Loop},
    KeywordImage{"ENDLOOP", StepImage::Loop},
    KeywordImage{"INTERNET", 10},
    KeywordImage{"POP", 10},
    KeywordImage{"CHECKMAIL", 10},
    KeywordImage{"SMTP", 10},
    KeywordImage{"FTPUPLOAD", 10},
    KeywordImage{"FTPDOWNLOAD", 10},
    KeywordImage{"FTPLOGIN", 10},
    KeywordImage{"FTPLOGOUT", 10},
    KeywordImage{"FTPRENAME", 10},
    KeywordImage{"FTPDELETE", 10},
    KeywordImage{"FTPREMDIR", 10},
    KeywordImage{"FTPMAKEDIR", 10},
    KeywordImage{"FTPLISTDIR", 10},
    KeywordImage{"FTPUPLOADEX", 10},
    KeywordImage{"FTPDNLOADEX", 10},
    KeywordImage{"FTPCD", 10},
};

}  // namespace

// A function-local static is built once, on the first call, and the reference stays valid for the
// rest of the program.
const std::vector<CommandNode>& StepCommandTree() {
  static const std::vector<CommandNode> tree = BuildTree();
  return tree;
}

// Linear scan that returns the first exact match; an empty or lower-case keyword falls through to
// Unknown.
int ImageForKeyword(std::string_view keyword) {
  for (const KeywordImage& entry : kKeywordImages) {
    if (entry.keyword == keyword) return entry.image;
  }
  return StepImage::Unknown;
}

int ImageForLine(std::string_view line) {
  return ImageForKeyword(SplitStepLine(line).keyword);
}

// For example, "Quit Runvane" gives "OS: Shutdown Runvane"; names are case-sensitive, and anything
// outside the five gives nullopt.
std::optional<std::string> FixedStepLine(std::string_view entry) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFixed = {{
      {"Reboot", "OS: Reboot Computer"},
      {"Shutdown", "OS: Shutdown Windows"},
      {"Quit Runvane", "OS: Shutdown Runvane"},
      {"Logout", "OS: Logout"},
      {"FTP Logout", "FTPLOGOUT: \"Current\""},
  }};
  for (const auto& [name, line] : kFixed) {
    if (name == entry) return std::string(line);
  }
  return std::nullopt;
}

}  // namespace rv
