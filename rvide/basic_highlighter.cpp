/*
 * Colours one line at a time. highlightBlock first scans the line for string literals and the
 * start of a comment. It then formats regex matches in the code before the comment, then strings,
 * then the comment. Later setFormat calls replace earlier ones, so a keyword or number inside a
 * string ends up in the string format.
 */
#include "rvide/basic_highlighter.h"

namespace rv::ide {

// All three expressions ignore case and need word boundaries, so dim and DIM match Dim but
// Dimension does not.
BasicHighlighter::BasicHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document),
      keywords_(
          "\\b(?:And|As|Boolean|ByRef|ByVal|Byte|Call|Case|Const|Currency|Date|Debug|Dim|Do|"
          "Double|Each|Else|ElseIf|Empty|End|Erase|Error|Exit|Explicit|False|For|Function|Global|"
          "GoTo|If|In|Integer|Is|Let|Like|Long|LongLong|Loop|Mod|Next|Not|Nothing|Null|Object|On|"
          "Option|Or|Preserve|Print|Private|Public|ReDim|Resume|Select|Set|Single|Step|String|Sub|"
          "Then|To|True|Until|Variant|Wend|While|With|Xor)\\b",
          QRegularExpression::CaseInsensitiveOption),
      objects_("\\b(?:CurrentTask|Runvane|Action)\\b", QRegularExpression::CaseInsensitiveOption),
      numbers_("\\b(?:&H[0-9A-F]+|\\d+(?:\\.\\d+)?(?:E[+-]?\\d+)?)\\b",
               QRegularExpression::CaseInsensitiveOption) {
  keyword_format_.setForeground(QColor(0x1f, 0x3f, 0xa8));
  keyword_format_.setFontWeight(QFont::Bold);
  object_format_.setForeground(QColor(0x8a, 0x2b, 0x9e));
  string_format_.setForeground(QColor(0xa3, 0x15, 0x15));
  number_format_.setForeground(QColor(0x09, 0x86, 0x58));
  comment_format_.setForeground(QColor(0x6a, 0x73, 0x7d));
  comment_format_.setFontItalic(true);
}

void BasicHighlighter::highlightBlock(const QString& text) {
  // Where the code ends: at a comment that is not inside a string.
  int code_end = static_cast<int>(text.size());
  bool in_string = false;
  int string_start = 0;
  QList<std::pair<int, int>> strings;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (in_string) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          ++i;  // "" is a quote inside the string
        } else {
          in_string = false;
          strings.append({string_start, i + 1 - string_start});
        }
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
      string_start = i;
    } else if (c == '\'') {
      code_end = i;
      break;
    } else if ((i == 0 || !text[i - 1].isLetterOrNumber()) &&
               text.mid(i, 3).compare("Rem", Qt::CaseInsensitive) == 0 &&
               (i + 3 == text.size() || text[i + 3].isSpace())) {
      // Rem starts a comment only where a statement may start.
      const QString before = text.left(i).trimmed();
      // Example: in x = 1: Rem note, the text before Rem trims to x = 1: and the comment starts;
      // in Print Rem it trims to Print, so Rem stays code.
      if (before.isEmpty() || before.endsWith(':')) {
        code_end = i;
        break;
      }
    }
  }
  // A string still open at the end runs to the end of the line, since code_end never moved while
  // inside it.
  if (in_string) strings.append({string_start, code_end - string_start});

  // Regexes see only the code, so words in a comment get no keyword format.
  const QString code = text.left(code_end);
  for (const auto& [expression, format] :
       {std::pair{&numbers_, &number_format_}, std::pair{&keywords_, &keyword_format_},
        std::pair{&objects_, &object_format_}}) {
    for (auto it = expression->globalMatch(code); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()),
                *format);
    }
  }
  for (const auto& [start, length] : strings)
    setFormat(start, length, string_format_);
  if (code_end < text.size()) {
    setFormat(code_end, static_cast<int>(text.size()) - code_end, comment_format_);
  }
}

}  // namespace rv::ide
