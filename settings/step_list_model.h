#pragma once

// The step builder's working lines: one row per step line, in task order,
// each with its check state (checked = the step runs) and its selection.
// Every list operation of the builder lives here, without widgets; the
// window shows the rows and forwards the user's clicks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"

namespace rv {

struct StepRow {
  std::string line;
  bool checked = true;
  bool selected = false;
  bool operator==(const StepRow&) const = default;
};

// The outcome of checking the loop blocks: the messages to show, in order,
// and whether the steps may be stored.
struct LoopBlockCheck {
  bool valid = true;
  std::vector<MessageRequest> messages;
};

class StepListModel {
 public:
  // Every row checked but those whose index is listed in the first
  // `disabled_count` disabled entries; entries that are not a number or name
  // no row are skipped.
  void Load(const std::vector<std::string>& steps, const std::vector<std::string>& disabled,
            int32_t disabled_count);

  const std::vector<StepRow>& Rows() const { return rows_; }
  int Count() const { return static_cast<int>(rows_.size()); }
  std::vector<std::string> Lines() const;
  // Changes with every change of a row's line or position; check and
  // selection changes leave it.
  uint64_t Revision() const { return revision_; }

  void SetChecked(int row, bool checked);
  void SetSelection(const std::vector<int>& rows);
  std::vector<int> SelectedRows() const;
  // -1 when nothing is selected.
  int FirstSelected() const;

  // A new step from the tree: the loop pair goes around the whole list
  // (BEGINLOOP first, the end line last); any other line goes before the
  // first selected row, or at the end.
  void AddStep(const std::string& line);
  // The line of `row` replaced, its check state kept.
  void ReplaceStep(int row, const std::string& line);
  // Every selected row. With MailFiles::Delete the body files of removed
  // Send Message rows are noted for TakeRemovedMailFiles: they may go only
  // once the task file is saved without them. Cut keeps the files: its
  // lines are on the clipboard to be pasted back.
  enum class MailFiles { Delete, Keep };
  void RemoveSelected(MailFiles mail_files = MailFiles::Delete);
  // The body files of the rows removed so far, except those a row of the
  // list still names (a pasted copy, a line pasted back); forgets them.
  std::vector<std::string> TakeRemovedMailFiles();
  // Every row; mail body files stay.
  void RemoveAll();
  // Each selected row trades places with the one above (below); nothing
  // when the first (last) selected row is already at the top (bottom).
  bool MoveSelectedUp();
  bool MoveSelectedDown();

  // The selected lines, each followed by CR LF; empty without a selection.
  std::string CopyText() const;
  // One checked row per line of `text` (CR LF, CR or LF end a line), before
  // the first selected row or at the end.
  void Paste(std::string_view text);

  // What the test button runs: the selected rows, checked or not, or else
  // every checked row.
  std::vector<std::string> TestLines() const;
  const char* TestCaption() const;

  // The script path of the one selected SCRIPT line; empty when Edit
  // Script does not apply.
  bool CanEditScript() const;
  std::string ScriptPathOfSelection() const;

  // Nested, unclosed and unbalanced loop blocks.
  LoopBlockCheck ValidateLoopBlocks() const;
  // The decimal index of every unchecked row.
  std::vector<std::string> DisabledSteps() const;

 private:
  void Insert(int at, const std::string& line);
  void Swap(int a, int b);

  std::vector<StepRow> rows_;
  uint64_t revision_ = 0;
  std::vector<std::string> removed_mail_files_;
};

}  // namespace rv
