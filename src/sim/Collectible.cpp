/*
 * Steps a crystal through its shared tile list, wrapping at the end; a missing or empty list gives
 * tile 0.
 */
#include "sim/Collectible.h"

#include <utility>

Collectible::Collectible(double x_, double y_, double goX_, double goY_,
                         std::shared_ptr<const std::vector<int>> tiles_, int type_)
    : x(x_), y(y_), goX(goX_), goY(goY_), tiles(std::move(tiles_)), type(type_) {}

int Collectible::getTile() {
  const int n = tiles ? static_cast<int>(tiles->size()) : 0;
  // With TILE_MAX_TICK at 2, a tile lasts four calls: one sets 2, three count down to -1. The
  // first tile gets three.
  if (tileTick < 0) {
    if (++tileIndex >= n) tileIndex = 0;
    tileTick = TILE_MAX_TICK;
  } else {
    --tileTick;
  }
  if (tileIndex < 0 || tileIndex >= n) return 0;
  return (*tiles)[static_cast<size_t>(tileIndex)];
}
