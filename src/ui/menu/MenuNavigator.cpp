#include "ui/menu/MenuNavigator.h"

bool MenuNavigator::enabled = true;
bool MenuNavigator::created = false;
MenuGridPtr MenuNavigator::lastArray;
bool MenuNavigator::acceptMove = false;
bool MenuNavigator::acceptConfirm = false;
int MenuNavigator::previousHorizontal = 0;

void MenuNavigator::work(const MenuGridPtr& grid) {
  created = true;
  lastArray = grid;
}

void MenuNavigator::focusItem(int row, int column, const MenuGridPtr& grid) {
  MenuGridPtr g = grid ? grid : lastArray;
  if (!created || !g) return;
  if (row < 0 || row >= static_cast<int>(g->size())) return;
  auto& r = (*g)[static_cast<size_t>(row)];
  if (r.empty()) return;
  if (column < 0) column = previousHorizontal;
  if (column >= static_cast<int>(r.size())) column = static_cast<int>(r.size()) - 1;
  for (size_t i = 0; i < g->size(); ++i)
    for (size_t j = 0; j < (*g)[i].size(); ++j) {
      auto& it = (*g)[i][j];
      if (!it) continue;
      if (static_cast<int>(i) == row && static_cast<int>(j) == column) it->focusOn();
      else if (it->focused) it->focusOut();
    }
  previousHorizontal = column;
}

void MenuNavigator::unfocus(const MenuGridPtr& grid) {
  if (!grid) return;
  for (auto& r : *grid)
    for (auto& it : r)
      if (it && it->focused) it->focusOut();
}

void MenuNavigator::spawnGradually(const SpawnList& items) {
  double d = 0;
  for (auto& it : items) {
    if (it) it->spawnAnim(d);
    d += 0.03;
  }
}

void MenuNavigator::reset() {
  enabled = true;
  created = false;
  lastArray.reset();
  acceptMove = false;
  acceptConfirm = false;
  previousHorizontal = 0;
}
