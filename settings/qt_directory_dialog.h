#pragma once

// The directory chooser on Qt's file dialog.

#include "settings/directory_dialog.h"

class QWidget;

namespace rv {

class QtDirectoryDialog final : public DirectoryDialog {
 public:
  explicit QtDirectoryDialog(QWidget* parent = nullptr) : parent_(parent) {}
  std::optional<std::string> ChooseDirectory(const std::string& caption) override;

 private:
  QWidget* parent_;
};

}  // namespace rv
