#pragma once

// A radio group as the task dialogs use it: a titled box of items in
// columns, filled top to bottom, whose selected item is its position (or
// none).

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <optional>
#include <vector>

namespace rv {

inline QGroupBox* RadioGroup(const QString& title, const std::vector<QString>& captions,
                             int columns, QButtonGroup*& group, QObject* owner) {
  auto* box = new QGroupBox(title);
  auto* grid = new QGridLayout(box);
  group = new QButtonGroup(owner);
  const int rows = (static_cast<int>(captions.size()) + columns - 1) / columns;
  for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
    auto* item = new QRadioButton(captions[static_cast<size_t>(i)], box);
    group->addButton(item, i);
    grid->addWidget(item, i % rows, i / rows);
  }
  return box;
}

// None clears the selection.
inline void SelectItem(QButtonGroup* group, std::optional<int> item) {
  if (item) {
    group->button(*item)->setChecked(true);
    return;
  }
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons())
    button->setChecked(false);
  group->setExclusive(true);
}

inline std::optional<int> SelectedItem(const QButtonGroup* group) {
  const int id = group->checkedId();
  return id < 0 ? std::nullopt : std::optional<int>(id);
}

}  // namespace rv
