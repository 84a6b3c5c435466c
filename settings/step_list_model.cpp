/*
 * Keeps the step builder's rows in a vector of StepRow and applies each list edit to it. It loads
 * rows from a task's lines and disabled indices, adds, pastes, moves, replaces and removes rows,
 * and reads back lines, test lines and disabled indices. Line and order edits go through Insert,
 * Swap, erase or ReplaceStep, which bump revision_; check and selection changes never do. Removal
 * in Delete mode collects mail body paths in removed_mail_files_, which TakeRemovedMailFiles
 * filters against the remaining rows and then empties; Load empties it too.
 */
#include "settings/step_list_model.h"

#include <algorithm>
#include <utility>

#include "common/step_line.h"
#include "common/task_file_reader.h"
#include "settings/mail_file_of_step.h"

namespace rv {
namespace {

// Matches the part anywhere in the line, not only at its start, so every keyword test in this file
// is a substring test.
bool Contains(std::string_view line, std::string_view part) {
  return line.find(part) != std::string_view::npos;
}

MessageRequest IllegalBlock(std::string text) {
  return MessageRequest{std::move(text), "Illegal Block", MessageIcon::Warning, {}, {}, false};
}

}  // namespace

void StepListModel::Load(const std::vector<std::string>& steps,
                         const std::vector<std::string>& disabled, int32_t disabled_count) {
  rows_.clear();
  removed_mail_files_.clear();
  for (const std::string& line : steps)
    rows_.push_back(StepRow{line, true, false});
  // Clamps the count to 0..disabled.size(): a negative count lists nothing, and a count above the
  // size reads only the entries that exist.
  const size_t listed = std::min(disabled.size(), static_cast<size_t>(std::max(disabled_count, 0)));
  for (size_t i = 0; i < listed; ++i) {
    // A failed parse, a negative index or one past the last row is skipped; the rows are pushed
    // first so Count() bounds the check.
    const Result<int> row = ParseInteger(disabled[i]);
    if (row && *row >= 0 && *row < Count()) rows_[*row].checked = false;
  }
  ++revision_;
}

std::vector<std::string> StepListModel::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(rows_.size());
  for (const StepRow& row : rows_)
    lines.push_back(row.line);
  return lines;
}

void StepListModel::SetChecked(int row, bool checked) {
  if (row >= 0 && row < Count()) rows_[row].checked = checked;
}

void StepListModel::SetSelection(const std::vector<int>& selected) {
  for (StepRow& row : rows_)
    row.selected = false;
  for (int row : selected) {
    if (row >= 0 && row < Count()) rows_[row].selected = true;
  }
}

std::vector<int> StepListModel::SelectedRows() const {
  std::vector<int> selected;
  for (int i = 0; i < Count(); ++i) {
    if (rows_[i].selected) selected.push_back(i);
  }
  return selected;
}

int StepListModel::FirstSelected() const {
  for (int i = 0; i < Count(); ++i) {
    if (rows_[i].selected) return i;
  }
  return -1;
}

void StepListModel::Insert(int at, const std::string& line) {
  // Callers pass 0..Count(); inserting at Count() appends.
  rows_.insert(rows_.begin() + at, StepRow{line, true, false});
  ++revision_;
}

void StepListModel::Swap(int a, int b) {
  // Swapping whole StepRows carries the check mark and the selection with the line, which keeps a
  // moved block selected.
  std::swap(rows_[a], rows_[b]);
  ++revision_;
}

void StepListModel::AddStep(const std::string& line) {
  if (line.empty()) return;
  // BEGINLOOP goes in first, so Count() on the next call already includes it and the end line
  // still lands last: rows A, B become BEGINLOOP, A, B, ENDLOOP, whatever is selected.
  if (Contains(line, "ENDLOOP: ")) {
    // The user moves the pair around the block afterwards.
    Insert(0, "BEGINLOOP: \"\"");
    Insert(Count(), line);
    return;
  }
  const int first = FirstSelected();
  // The new row takes the first selected row's index and pushes it and every later row down one,
  // so selections 2 and 4 become 3 and 5.
  Insert(first < 0 ? Count() : first, line);
}

void StepListModel::ReplaceStep(int row, const std::string& line) {
  if (row < 0 || row >= Count()) return;
  rows_[row].line = line;
  ++revision_;
}

void StepListModel::RemoveSelected(MailFiles mail_files) {
  // FirstSelected is asked again after each erase because erasing shifts every later index down;
  // revision rises once per removed row.
  for (int row = FirstSelected(); row >= 0; row = FirstSelected()) {
    if (mail_files == MailFiles::Delete) {
      // An empty result means the line names no body file.
      if (std::string file = MailFileOfStep(rows_[row].line); !file.empty()) {
        removed_mail_files_.push_back(std::move(file));
      }
    }
    rows_.erase(rows_.begin() + row);
    ++revision_;
  }
}

std::vector<std::string> StepListModel::TakeRemovedMailFiles() {
  std::vector<std::string> unnamed;
  for (std::string& file : removed_mail_files_) {
    // A body still named by any remaining row, such as a pasted copy, stays out of the result; the
    // moved-from strings are dropped by the clear below.
    const bool still_named = std::any_of(rows_.begin(), rows_.end(), [&](const StepRow& row) {
      return MailFileOfStep(row.line) == file;
    });
    if (!still_named) unnamed.push_back(std::move(file));
  }
  removed_mail_files_.clear();
  return unnamed;
}

void StepListModel::RemoveAll() {
  // An empty list keeps its revision; nothing is added to removed_mail_files_.
  if (rows_.empty()) return;
  rows_.clear();
  ++revision_;
}

bool StepListModel::MoveSelectedUp() {
  const int first = FirstSelected();
  // -1 (nothing selected) and 0 (top row selected) both leave the list and the revision unchanged.
  if (first <= 0) return false;
  // Walking downward lets each selected row swap with the row just above, which is unselected by
  // then: selecting 1 and 2 in A, B, C, D gives B, A, C, D, then B, C, A, D.
  for (int i = first; i < Count(); ++i) {
    if (rows_[i].selected) Swap(i - 1, i);
  }
  return true;
}

bool StepListModel::MoveSelectedDown() {
  int last = -1;
  for (int i = Count() - 1; i >= 0 && last < 0; --i) {
    if (rows_[i].selected) last = i;
  }
  if (last < 0 || last == Count() - 1) return false;
  // Mirror of MoveSelectedUp, found from the last selected row upward; when that row is at the
  // bottom nothing moves, even if rows above it could.
  for (int i = last; i >= 0; --i) {
    if (rows_[i].selected) Swap(i, i + 1);
  }
  return true;
}

std::string StepListModel::CopyText() const {
  std::string text;
  for (const StepRow& row : rows_) {
    if (row.selected) text += row.line + "\r\n";
  }
  return text;
}

void StepListModel::Paste(std::string_view text) {
  const std::vector<std::string> lines = SplitTaskFileLines(text);
  const int first = FirstSelected();
  int at = first < 0 ? Count() : first;
  for (const std::string& line : lines)
    Insert(at++, line);
}

std::vector<std::string> StepListModel::TestLines() const {
  const bool any_selected = FirstSelected() >= 0;
  std::vector<std::string> lines;
  for (const StepRow& row : rows_) {
    // Any selection overrides check state: selected rows are tested even if unchecked, and
    // unselected checked rows are then left out.
    if (any_selected ? row.selected : row.checked) lines.push_back(row.line);
  }
  return lines;
}

const char* StepListModel::TestCaption() const {
  switch (SelectedRows().size()) {
    case 0:
      return "&Test Task";
    case 1:
      return "&Test Step";
    default:
      return "&Test Steps";
  }
}

bool StepListModel::CanEditScript() const {
  const std::vector<int> selected = SelectedRows();
  return selected.size() == 1 && Contains(rows_[selected.front()].line, "SCRIPT: ");
}

std::string StepListModel::ScriptPathOfSelection() const {
  if (!CanEditScript()) return {};
  // The text between `SCRIPT: "` and the closing quote.
  const std::string& line = rows_[FirstSelected()].line;
  // The length of `SCRIPT: "` is 9; for `SCRIPT: "b.bas"` (15 characters) the substring starts at
  // 9 and takes 15 − 9 − 1 = 5 characters, giving b.bas.
  constexpr size_t kPathStart = 9;
  // Keeps the unsigned length below from going under zero.
  if (line.size() <= kPathStart + 1) return {};
  return line.substr(kPathStart, line.size() - kPathStart - 1);
}

LoopBlockCheck StepListModel::ValidateLoopBlocks() const {
  LoopBlockCheck check;
  int begins = 0;
  int ends = 0;
  // A BEGINLOOP while `inside` is set adds one nested message each time and leaves it set.
  bool inside = false;
  for (const StepRow& row : rows_) {
    if (Contains(row.line, "BEGINLOOP: ")) {
      ++begins;
      if (inside) {
        check.valid = false;
        check.messages.push_back(MessageRequest{"Runvane does not currently support nested loops.",
                                                "Nested Loop Detected",
                                                MessageIcon::Information,
                                                {},
                                                {},
                                                false});
      } else {
        inside = true;
      }
    }
    // Any ENDLOOP closes the open block, so a stray ENDLOOP shows only in the counts.
    if (Contains(row.line, "ENDLOOP: ")) {
      ++ends;
      inside = false;
    }
  }
  // Once nesting is reported, the unclosed and count checks are skipped.
  if (!check.valid) return check;
  // An open block at the end wins over the counts: ENDLOOP then BEGINLOOP has equal counts but
  // ends open, so only the unclosed message is given.
  if (inside) {
    check.valid = false;
    check.messages.push_back(IllegalBlock(
        "The block is illegal.  Please ensure all BEGINLOOPs have a corresponding ENDLOOP."));
  } else if (begins != ends) {
    check.valid = false;
    check.messages.push_back(IllegalBlock(
        ends < begins ? "There are more BeginLoops than EndLoops.  Please check your task again."
                      : "There are more EndLoops than BeginLoops.  Please check your task again."));
  }
  return check;
}

std::vector<std::string> StepListModel::DisabledSteps() const {
  std::vector<std::string> disabled;
  for (int i = 0; i < Count(); ++i) {
    // The same decimal form Load parses, so feeding this back to Load with its size restores the
    // check marks.
    if (!rows_[i].checked) disabled.push_back(std::to_string(i));
  }
  return disabled;
}

}  // namespace rv
