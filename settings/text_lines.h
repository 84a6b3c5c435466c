#pragma once

// The lines of a multi-line text field, as the task keeps them: a final
// line end closes the last line and starts no other.

#include <QPlainTextEdit>
#include <QStringList>
#include <string>
#include <vector>

namespace rv {

inline std::vector<std::string> LinesOf(const QPlainTextEdit* edit) {
  const QString text = edit->toPlainText();
  std::vector<std::string> lines;
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n'))
    lines.push_back(line.toStdString());
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

inline QString TextOf(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines)
    text << QString::fromStdString(line);
  return text.join('\n');
}

}  // namespace rv
