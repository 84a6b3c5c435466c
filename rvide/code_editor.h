#pragma once

// The script text with its line numbers in a margin on the left, and a mark
// on the line a check or a run reported.

#include <QPlainTextEdit>

namespace rv::ide {

class CodeEditor final : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CodeEditor(QWidget* parent = nullptr);

  // Puts the cursor at the start of `line` (1-based), shows it and marks it.
  void GoToLine(int line);
  // The line of the cursor, 1-based.
  int CurrentLine() const;
  // The marked line, or 0.
  int MarkedLine() const { return marked_line_; }
  void ClearMark();

  int LineNumberWidth() const;
  void PaintLineNumbers(QPaintEvent* event);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateMargin();
  void ShowMark();

  QWidget* margin_;
  int marked_line_ = 0;
};

}  // namespace rv::ide
