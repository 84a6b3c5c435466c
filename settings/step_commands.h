#pragma once

// The step builder's catalogue: the command tree the user picks from, the
// picture of every step line by its keyword, and the few commands whose line
// is fixed and needs no editor. Pictures are indexes into the builder's 18
// small images.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

namespace StepImage {
inline constexpr int Sound = 1;
inline constexpr int System = 9;
inline constexpr int Loop = 11;
// Any keyword the builder does not know, and lines without one.
inline constexpr int Unknown = 12;
inline constexpr int Count = 18;
}  // namespace StepImage

// A category or a command; the texts of commands are the display names the
// parameter editor maps to its pages.
struct CommandNode {
  std::string text;
  int image = 0;
  std::vector<CommandNode> children;
};

// Every category and entry, in the order the tree shows them.
const std::vector<CommandNode>& StepCommandTree();

// Exact, case-sensitive match; anything else gives StepImage::Unknown.
int ImageForKeyword(std::string_view keyword);
// ImageForKeyword of the text before the line's first ":".
int ImageForLine(std::string_view line);

// The line of an entry that is added without the editor ("Reboot",
// "FTP Logout", ...); nothing for every other entry.
std::optional<std::string> FixedStepLine(std::string_view entry);

}  // namespace rv
