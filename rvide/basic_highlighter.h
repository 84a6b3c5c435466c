#pragma once

// Colours for BASIC scripts: keywords and types, the three automation
// objects, strings, numbers and comments (' and Rem).

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace rv::ide {

class BasicHighlighter final : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit BasicHighlighter(QTextDocument* document);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  QRegularExpression keywords_, objects_, numbers_;
  QTextCharFormat keyword_format_, object_format_, string_format_, number_format_, comment_format_;
};

}  // namespace rv::ide
