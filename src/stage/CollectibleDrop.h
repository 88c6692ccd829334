#pragma once
// One drop entry of an enemy kind: how many crystals of which kind and look a kill releases, and
// the motion constants every collectible shares.
#include <array>
#include <utility>
#include <vector>

class CollectibleDrop {
 public:
  CollectibleDrop(int type_, int count_, std::vector<int> tiles_)
      : type(type_), count(count_), tiles(std::move(tiles_)) {}

  int type;
  int count;
  std::vector<int> tiles;

  static constexpr int D = 30;
  static constexpr int SMOOTH = 8;
  static constexpr double MAGNET_SMOOTH = 5.0;
  static constexpr int MAGNET_DISTANCE = 60;
  static constexpr int PICK_DISTANCE = 20;
  // Fly-out offsets as (dx, dy) pairs: left, right, down, up, then the four diagonals.
  static constexpr std::array<int, 16> DROP_DIRECTIONS = {-D, 0, D, 0,  0,  D, 0, -D,
                                                          -D, -D, D, D, -D, D, D, -D};
};
