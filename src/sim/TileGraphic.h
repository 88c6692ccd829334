#pragma once
// The player's sprite parts: a tile at an offset from the owner, and a part that cycles tiles.
#include <vector>

class TileGraphic {
 public:
  TileGraphic(double x_, double y_, int tile_, double rotation_ = 0, bool visible_ = true)
      : x(x_), y(y_), tile(tile_), rotation(rotation_), visible(visible_) {}
  virtual ~TileGraphic() = default;
  double x, y;
  int tile;
  double rotation;
  bool visible;
};

class AnimatedTileGraphic : public TileGraphic {
 public:
  AnimatedTileGraphic(double x_, double y_, std::vector<int> tiles_, int tickDelay_,
                      double rotation_ = 0, bool visible_ = true)
      : TileGraphic(x_, y_, tiles_.empty() ? 0 : tiles_.front(), rotation_, visible_),
        tickDelay(tickDelay_),
        currentTick(tickDelay_),
        tiles(std::move(tiles_)) {}
  int tickDelay;
  int currentTick;
  int currentIndex = 0;
  std::vector<int> tiles;

  // Shows each tile for tickDelay calls.
  void tick() {
    if (--currentTick > 0) return;
    currentTick = tickDelay;
    if (++currentIndex >= static_cast<int>(tiles.size())) currentIndex = 0;
    tile = tiles.empty() ? 0 : tiles[static_cast<size_t>(currentIndex)];
  }
};
