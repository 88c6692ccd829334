#pragma once
// A crystal on the play field: flies out from where its enemy died, then sinks; the player
// collects it by touch or pulls it in with the magnet. Held by value in the scene's pool.
#include <memory>
#include <vector>

#include "sim/Particle.h"

class Collectible {
 public:
  static constexpr int SCORE = 1;
  static constexpr int TILE_MAX_TICK = 2;

  Collectible() = default;
  Collectible(double x, double y, double goX, double goY,
              std::shared_ptr<const std::vector<int>> tiles, int type);

  double x = 0, y = 0;
  double goX = 0, goY = 0;
  std::shared_ptr<const std::vector<int>> tiles;  // shared with the drop entry
  int type = SCORE;
  bool falling = false;
  bool magneted = false;
  bool magnetToPlayer = false;
  int tileTick = TILE_MAX_TICK;
  int tileIndex = 0;
  bool removed = false;

  // Advances the animation one step and gives the tile to draw this tick.
  int getTile();
};

class CollectibleList : public Pool<Collectible> {};
