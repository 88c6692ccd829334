/*
 * Stacks titles and buttons down a container while keeping the grid, the spawn list and the tab
 * indices in step. Titles and buttons share offsetY, but only buttons enter the grid, so focus
 * passes over titles.
 */
#include "ui/menu/MenuRows.h"

#include "kit/Tween.h"
#include "text/ZovadaTextField.h"

void MenuRows::reset(int firstOffsetY, int rowInterval) {
  // A new grid, not a cleared one: the navigator may still hold the old.
  buttons = std::make_shared<MenuGrid>();
  spawnables.clear();
  buttonIndex = 0;
  offsetY = firstOffsetY;
  interval = rowInterval;
}

std::shared_ptr<MenuButton> MenuRows::addButton(kit::Container& container, const std::string& text,
                                                MenuButton::Callback callback, int y) {
  auto b = std::make_shared<MenuButton>(buttonIndex, text, std::move(callback));
  ++buttonIndex;
  container.addChild(b);
  // After reset(100, 65) two buttons land at 100 and 165; one with y = 400 goes there, and the
  // next lands at 230.
  if (y > 0) {
    b->y = y;
  } else {
    b->y = offsetY;
    offsetY += interval;
  }
  buttons->push_back({b});
  spawnables.push_back(b);
  return b;
}

std::shared_ptr<ZovadaTextField> MenuRows::addTitleRow(kit::Container& container,
                                                       const std::string& text, ZovadaFont* font) {
  auto t = std::make_shared<ZovadaTextField>(320, 30, font, -1, 30, ZovadaTextField::ALIGN_CENTER);
  t->y = offsetY - 30;
  t->setText(text);
  container.addChild(t);
  t->x = 30;
  t->alpha = 0;
  // Slides down into its row while it fades in.
  kit::Tweens::tween(t, 0.4, {{"alpha", 1}, {"y", static_cast<double>(offsetY)}});
  offsetY += interval;
  return t;
}

void MenuRows::removeRow(size_t row) {
  if (row >= buttons->size()) return;
  // Removing row 1 of four turns tab indices 2 and 3 into 1 and 2. The button stays in its
  // container and the spawn list.
  buttons->erase(buttons->begin() + static_cast<std::ptrdiff_t>(row));
  for (size_t i = row; i < buttons->size(); ++i)
    for (auto& it : (*buttons)[i])
      if (it) it->setTabIndex(it->getTabIndex() - 1);
  // The next row added still gets the index of its place in the grid.
  if (buttonIndex > 0) --buttonIndex;
}
