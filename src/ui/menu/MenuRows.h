#pragma once
// The rows of one page or overlay menu, built top to bottom: each addButton makes a MenuButton
// with the next tab index at offsetY inside the container, then moves offsetY down by interval;
// the button becomes a one-item row of the grid and joins the spawn list.
#include <memory>
#include <string>

#include "kit/Display.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/MenuItem.h"

class ZovadaFont;
class ZovadaTextField;

struct MenuRows {
  MenuGridPtr buttons = std::make_shared<MenuGrid>();
  SpawnList spawnables;
  int buttonIndex = 0;
  int offsetY = 0;
  int interval = 65;

  // Empties the grid and the spawn list and restarts the rows at offsetY.
  void reset(int firstOffsetY, int rowInterval);
  // y > 0 fixes the button's y and leaves offsetY alone.
  std::shared_ptr<MenuButton> addButton(kit::Container& container, const std::string& text,
                                        MenuButton::Callback callback, int y = 0);
  // A centred 320 x 30 title that slides 30 pixels down into place while it fades in over 0.4 s.
  std::shared_ptr<ZovadaTextField> addTitleRow(kit::Container& container, const std::string& text,
                                               ZovadaFont* font);
  // Takes a row out of the grid and lowers the tab index of every row after it.
  void removeRow(size_t row);
};
