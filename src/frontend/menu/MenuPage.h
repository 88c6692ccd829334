#pragma once
// What the pages of the main menu share: the container their owner made and places, the Back
// callback, the rows (grid, spawn list, tab index, offsetY and interval), the navigator run over
// the grid every frame while the page is in the scene, and an empty container once it has left.
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "kit/Display.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/MenuRows.h"

class ZovadaFont;

class MenuPage : public Entity {
 public:
  MenuPage(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback);

  MenuButton::Callback backCallback;
  std::shared_ptr<kit::Sprite> container;
  // The grid, the spawn list, the tab index and offsetY/interval of the next row.
  MenuRows rows;

  void update() override;
  void removed() override;
  // The owner moves the container.
  void resized() override {}

  // y > 0 fixes the button's y and leaves offsetY alone; otherwise it takes the next row.
  virtual std::shared_ptr<MenuButton> addButton(const std::string& text,
                                                MenuButton::Callback callback, int y = 0);
  // A centred title that slides 30 pixels down into its row while it fades in.
  virtual void addTitleRow(const std::string& text, ZovadaFont* font);

 protected:
  // Starts a rebuild from scratch: no rows, the next at firstOffsetY, and an empty container.
  void restart(int firstOffsetY, int rowInterval);
};
