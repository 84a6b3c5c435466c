/*
 * Reads and writes plain text on the application clipboard.
 */
#include "settings/qt_text_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace rv {

std::optional<std::string> QtTextClipboard::Text() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // No clipboard data, or data without text, gives no value rather than an empty string.
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

void QtTextClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace rv
