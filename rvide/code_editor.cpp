/*
 * Adds a line-number margin to a plain text editor. The margin is a child widget that asks the
 * editor for its width and has the editor paint it. The editor reserves that width as a viewport
 * margin and keeps the margin's geometry and scroll in step. GoToLine marks a line, which ShowMark
 * highlights across the full width and the margin paints in red; any text change clears the mark.
 */
#include "rvide/code_editor.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

namespace rv::ide {
namespace {

class LineNumberMargin final : public QWidget {
 public:
  explicit LineNumberMargin(CodeEditor* editor) : QWidget(editor), editor_(editor) {}
  QSize sizeHint() const override { return QSize(editor_->LineNumberWidth(), 0); }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->PaintLineNumbers(event); }

 private:
  CodeEditor* editor_;
};

}  // namespace

CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent), margin_(new LineNumberMargin(this)) {
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabStopDistance(fontMetrics().horizontalAdvance(' ') * 4);
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMargin(); });
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    // A scroll moves the margin's pixels by the same amount; other updates repaint only the rows
    // that changed.
    if (dy != 0) {
      margin_->scroll(0, dy);
    } else {
      margin_->update(0, rect.y(), margin_->width(), rect.height());
    }
  });
  // Editing the marked line means the report is being dealt with.
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (marked_line_ != 0) ClearMark();
  });
  UpdateMargin();
}

int CodeEditor::LineNumberWidth() const {
  int digits = 1;
  // Example: 1234 lines give four digits, so the width is 8 plus four widths of 9; fewer than 1000
  // lines still reserve three.
  for (int count = std::max(1, blockCount()); count >= 10; count /= 10)
    ++digits;
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(3, digits);
}

void CodeEditor::UpdateMargin() {
  setViewportMargins(LineNumberWidth(), 0, 0, 0);
  margin_->update();
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  margin_->setGeometry(QRect(area.left(), area.top(), LineNumberWidth(), area.height()));
}

void CodeEditor::PaintLineNumbers(QPaintEvent* event) {
  QPainter painter(margin_);
  painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
  QTextBlock block = firstVisibleBlock();
  // Blocks are walked from the first visible one, adding each height to top, so numbers stay level
  // with their lines while scrolled.
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  while (block.isValid() && top <= event->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    if (block.isVisible() && top + height >= event->rect().top()) {
      const int line = block.blockNumber() + 1;
      painter.setPen(line == marked_line_ ? QColor(Qt::red)
                                          : palette().color(QPalette::PlaceholderText));
      painter.drawText(0, top, margin_->width() - 4, height, Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(line));
    }
    block = block.next();
    top += height;
  }
}

void CodeEditor::GoToLine(int line) {
  // Lines below 1 go to the first line; a line past the end is an invalid block and nothing
  // happens.
  const QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  setTextCursor(cursor);
  centerCursor();
  setFocus();
  marked_line_ = block.blockNumber() + 1;
  ShowMark();
}

int CodeEditor::CurrentLine() const {
  return textCursor().blockNumber() + 1;
}

void CodeEditor::ClearMark() {
  marked_line_ = 0;
  setExtraSelections({});
  margin_->update();
}

void CodeEditor::ShowMark() {
  QTextEdit::ExtraSelection selection;
  selection.format.setBackground(QColor(255, 220, 220));
  selection.format.setProperty(QTextFormat::FullWidthSelection, true);
  selection.cursor = QTextCursor(document()->findBlockByNumber(marked_line_ - 1));
  setExtraSelections({selection});
  margin_->update();
}

}  // namespace rv::ide
