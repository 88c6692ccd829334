#pragma once
// Moves one focus over a grid of menu items with the keyboard and the pad (edge-triggered steps
// that wrap around), presses the focused item, and steps sliders while left or right is held.
// The mouse shares the same focus through focusItem. Static: a move or accept still held when
// one page closes and another opens counts as used on the new page too.
#include "ui/menu/MenuItem.h"

class MenuNavigator {
 public:
  // While false nothing moves, presses or adjusts, and the items ignore focus and press (the
  // options pages clear it while they wait for a key).
  static bool enabled;
  // Set by the first work call; focusItem does nothing before it.
  static bool created;
  static MenuGridPtr lastArray;
  static bool acceptMove;
  static bool acceptConfirm;
  static int previousHorizontal;
  // The item a held side stepped last frame; it hears onAdjustEnd once the side is let go.
  static std::weak_ptr<FocusableMenuItem> adjusting;

  // Once per frame from the update of the page or overlay whose menu is active.
  static void work(const MenuGridPtr& grid);
  // Focuses (row, column) and unfocuses every other item. column -1: previousHorizontal, cut to
  // the row. grid null: lastArray.
  static void focusItem(int row, int column = -1, const MenuGridPtr& grid = nullptr);
  static void unfocus(const MenuGridPtr& grid);
  // Starts the items' appearing animations 0.03 s apart.
  static void spawnGradually(const SpawnList& items);
  static void reset();
};
