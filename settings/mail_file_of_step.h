#pragma once

// Send Message steps keep their body in a file of their own, written by the
// step parameter editor. Removing such a step from the builder removes that
// file with it, once the task file is saved without the step.

#include <string>
#include <string_view>

namespace rv {

// The body file a Send Message line names (its sixth value, read the way
// the interpreter reads it); empty for every other line, comments included.
std::string MailFileOfStep(std::string_view line);

// Deletes the body file when it names an existing file by its full path. A
// file that cannot be deleted is left in place without a word.
void DeleteMailFile(const std::string& file);
// DeleteMailFile(MailFileOfStep(line)).
void DeleteMailFileOfStep(std::string_view line);

}  // namespace rv
