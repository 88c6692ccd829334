#include "ui/menu/MenuNavigator.h"

#include "engine/Joyz.h"
#include "engine/Keyz.h"
#include "engine/TransitionMeister.h"
#include "kit/Resets.h"
#include "settings/KeyConfig.h"

bool MenuNavigator::enabled = true;
bool MenuNavigator::created = false;
MenuGridPtr MenuNavigator::lastArray;
bool MenuNavigator::acceptMove = true;
bool MenuNavigator::acceptConfirm = true;
int MenuNavigator::previousHorizontal = 0;
std::weak_ptr<FocusableMenuItem> MenuNavigator::adjusting;
// Main::resetAll returns the menu focus and its arming through this.
const bool resetRegistered = kit::Resets::add(&MenuNavigator::reset);

namespace {
MenuItemPtr itemAt(const MenuGrid& g, int row, int column) {
  if (row < 0 || column < 0 || row >= static_cast<int>(g.size())) return nullptr;
  const auto& r = g[static_cast<size_t>(row)];
  if (column >= static_cast<int>(r.size())) return nullptr;
  return r[static_cast<size_t>(column)];
}
}  // namespace

void MenuNavigator::work(const MenuGridPtr& grid) {
  // Our own reference: a press may make the page replace the grid it handed us.
  const MenuGridPtr g = grid;
  lastArray = g;
  created = true;
  if (!enabled || !TransitionMeister::allowInteraction || !g) return;

  int fi = 0, fj = 0, down = 0, up = 0, right = 0, left = 0;
  const int rows = static_cast<int>(g->size());
  for (int i = 0; i < rows; ++i) {
    const int len = static_cast<int>((*g)[static_cast<size_t>(i)].size());
    for (int j = 0; j < len; ++j) {
      const auto& it = (*g)[static_cast<size_t>(i)][static_cast<size_t>(j)];
      if (!it || !it->focused) continue;
      fi = i, fj = j;
      previousHorizontal = j;
      down = i == rows - 1 ? 0 : i + 1;
      up = i == 0 ? rows - 1 : i - 1;
      right = j == len - 1 ? 0 : j + 1;
      left = j == 0 ? len - 1 : j - 1;
    }
  }

  const bool keyDown = Keyz::isHeld(KeyConfig::moveBackward);
  const bool keyUp = Keyz::isHeld(KeyConfig::moveForward);
  const bool keyRight = Keyz::isHeld(KeyConfig::moveRight);
  const bool keyLeft = Keyz::isHeld(KeyConfig::moveLeft);

  // A move needs one frame with every direction released first, so a held key moves once.
  if (!acceptMove && !keyDown && !keyUp && !keyRight && !keyLeft && !Joyz::isMoving)
    acceptMove = true;
  if (acceptMove) {
    if (keyDown || Joyz::movingDown) {
      acceptMove = false;
      focusItem(down, fj, g);
    } else if (keyUp || Joyz::movingUp) {
      acceptMove = false;
      focusItem(up, fj, g);
    } else if (keyRight || Joyz::movingRight) {
      acceptMove = false;
      focusItem(fi, right, g);
    } else if (keyLeft || Joyz::movingLeft) {
      acceptMove = false;
      focusItem(fi, left, g);
    }
  }

  // The press goes to the item found focused before this frame's move, if it still is.
  const bool keyAccept = Keyz::isHeld(KeyConfig::accept);
  if (!acceptConfirm && !keyAccept && !Joyz::checkJoy(Joyz::ACCEPT)) acceptConfirm = true;
  if (acceptConfirm && (keyAccept || Joyz::checkJoy(Joyz::ACCEPT))) {
    acceptConfirm = false;
    if (auto it = itemAt(*g, fi, fj); it && it->focused) it->onPress();
  }

  // Sliders step every frame while a side is held; the item need not be focused.
  const bool stepRight = keyRight || Joyz::movingRight, stepLeft = keyLeft || Joyz::movingLeft;
  if (stepRight) {
    if (auto it = itemAt(*g, fi, fj)) it->onIncrease();
  }
  if (stepLeft) {
    if (auto it = itemAt(*g, fi, fj)) it->onDecrease();
  }
  // One end for a whole hold, however many frames it stepped: a slider keeps its value then,
  // not on every step.
  const MenuItemPtr stepped = stepRight || stepLeft ? itemAt(*g, fi, fj) : nullptr;
  const MenuItemPtr before = adjusting.lock();
  adjusting = stepped;
  if (before && before != stepped) before->onAdjustEnd();
}

void MenuNavigator::focusItem(int row, int column, const MenuGridPtr& grid) {
  if (column < 0) column = -1;
  if (!enabled || !created || !TransitionMeister::allowInteraction) return;
  const MenuGridPtr g = grid ? grid : lastArray;
  if (!g) return;
  bool first = true;
  for (size_t i = 0; i < g->size(); ++i) {
    const auto& r = (*g)[i];
    for (size_t j = 0; j < r.size(); ++j) {
      if (first) {
        if (column == -1) column = previousHorizontal;
        first = false;
      }
      const MenuItemPtr it = r[j];
      if (!it) continue;
      if (static_cast<int>(i) == row) {
        if (column >= static_cast<int>(r.size())) column = static_cast<int>(r.size()) - 1;
        if (static_cast<int>(j) == column) it->focusOn();
        else it->focusOut();
      } else {
        it->focusOut();
      }
    }
  }
}

void MenuNavigator::unfocus(const MenuGridPtr& grid) {
  if (!grid) return;
  const MenuGridPtr g = grid;
  for (size_t i = 0; i < g->size(); ++i)
    for (size_t j = 0; j < (*g)[i].size(); ++j) {
      const MenuItemPtr it = (*g)[i][j];
      if (it && it->focused) it->focusOut();
    }
}

void MenuNavigator::spawnGradually(const SpawnList& items) {
  for (size_t k = 0; k < items.size(); ++k)
    if (items[k]) items[k]->spawnAnim(static_cast<double>(k) * 0.03);
}

void MenuNavigator::reset() {
  enabled = true;
  created = false;
  lastArray.reset();
  acceptMove = true;
  acceptConfirm = true;
  previousHorizontal = 0;
  adjusting.reset();
}
