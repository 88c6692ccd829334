#pragma once
// The update-and-draw passes of the play field. Each walks its list from the last element to the
// first and, per object: tests removal, runs its script, appends its sprite (six numbers) to the
// tile data, moves it and tests the hits or pick-ups that concern it. A sprite is drawn where it
// stood before the tick's move. Each returns a count for the debug line.
#include <vector>

#include "sim/Collectible.h"
#include "sim/Particle.h"
#include "stage/Enemy.h"

class Player;
class PlayField;

class Renderer {
 public:
  static constexpr double TEXTURE_SCALE = 0.5;

  static int effects(std::vector<float>& tileData, EffectList& list);
  static int enemies(std::vector<float>& tileData, EnemyList& enemies, ParticleList& bullets,
                     const Player& player, EffectList& effects);
  static int player(std::vector<float>& tileData, const Player& player);
  static int collectibles(std::vector<float>& tileData, CollectibleList& collectibles,
                          EffectList& effects, const Player& player, PlayField& field);
  static int bullets(std::vector<float>& tileData, ParticleList& bullets, const Player& player,
                     EnemyList& enemies, PlayField& field);

  // The enemy's two scripts for one tick: movement (may remove it from `list` by a kill step),
  // then firing. Returns the firing steps taken.
  static int moveEnemy(Enemy& enemy, EnemyList& list);
  static int fireEnemy(Enemy& enemy, ParticleList& bullets, const Player& player,
                       EffectList& effects);

  static void appendTile(std::vector<float>& tileData, double x, double y, int tile, double scale,
                         double rotation, double alpha) {
    tileData.push_back(static_cast<float>(x));
    tileData.push_back(static_cast<float>(y));
    tileData.push_back(static_cast<float>(tile));
    tileData.push_back(static_cast<float>(scale));
    tileData.push_back(static_cast<float>(rotation));
    tileData.push_back(static_cast<float>(alpha));
  }
};
