#pragma once

// A titled box of radio items in columns whose selection is an index, as
// the editor's radio groups are read and written. An index past the last
// item selects the last one; -1 selects none.

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

namespace rv {

class RadioItems final : public QGroupBox {
 public:
  RadioItems(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr)
      : QGroupBox(title, parent), group(new QButtonGroup(this)) {
    auto* grid = new QGridLayout(this);
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
      auto* button = new QRadioButton(items[i], this);
      group->addButton(button, i);
      grid->addWidget(button, i % rows, i / rows);
    }
  }

  int ItemIndex() const { return group->checkedId(); }
  void SetItemIndex(int index) {
    const int count = static_cast<int>(group->buttons().size());
    if (index >= count) index = count - 1;
    if (index >= 0) {
      group->button(index)->setChecked(true);
      return;
    }
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
      button->setChecked(false);
    group->setExclusive(true);
  }
  QAbstractButton* Item(int index) const { return group->button(index); }

  QButtonGroup* const group;
};

}  // namespace rv
