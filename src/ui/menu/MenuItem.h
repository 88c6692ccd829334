#pragma once
// What every menu item offers the focus navigator: an appearing animation, visibility, focus,
// press and the held left/right adjustment (sliders). A menu is a grid of rows of items.
#include <memory>
#include <vector>

class SpawnableMenuItem {
 public:
  virtual ~SpawnableMenuItem() = default;
  // Fades the item in, starting after delay seconds.
  virtual void spawnAnim(double delay = 0) = 0;
  virtual void hide() = 0;
  virtual void show() = 0;
};

class FocusableMenuItem : public SpawnableMenuItem {
 public:
  virtual void focusOn() = 0;
  virtual void focusOut() = 0;
  virtual void onPress() = 0;
  // Right or left held while the item is at the navigator's position (sliders step their value).
  virtual void onIncrease() = 0;
  virtual void onDecrease() = 0;
  // The side held to step the item was let go: a slider's change is over.
  virtual void onAdjustEnd() {}
  // Set by an accepted focusOn, cleared by an accepted focusOut: the navigator learns the focus
  // only from here.
  bool focused = false;
  virtual int getTabIndex() const = 0;
  virtual void setTabIndex(int i) = 0;
};

using MenuItemPtr = std::shared_ptr<FocusableMenuItem>;
using SpawnablePtr = std::shared_ptr<SpawnableMenuItem>;
// Rows of items; rows may differ in length. Held by pointer so the navigator can keep the last
// grid alive after its page has gone.
using MenuGrid = std::vector<std::vector<MenuItemPtr>>;
using MenuGridPtr = std::shared_ptr<MenuGrid>;
using SpawnList = std::vector<SpawnablePtr>;
