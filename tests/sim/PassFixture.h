#pragma once
// A play field with its player at (280, 600), builders for enemies, bullets and their scripts,
// and an enemy-shot sound that counts its plays.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/SoundMeister.h"
#include "settings/Settings.h"
#include "sim/PlayField.h"
#include "sim/Player.h"
#include "sim/Renderer.h"
#include "sim/RunState.h"
#include "stage/AttackType.h"
#include "stage/BulletType.h"
#include "stage/Enemy.h"
#include "stage/EnemyType.h"
#include "stage/MoveNode.h"
#include "stage/PatternType.h"
#include "support/Headless.h"
#include "support/SimKit.h"

namespace pass_test {

using testing_support::CountingSound;

// Tile ids that stand out in the tile data.
constexpr int BULLET_TILE = 41, BODY_TILE = 51, ATTACK_TILE = 52;

inline std::shared_ptr<const BulletType> bulletKind(int radius = 9, int emitter = 1) {
  return std::make_shared<BulletType>(BULLET_TILE, radius, emitter);
}

// A step that flies at a fixed velocity and acceleration.
inline AttackNode directNode(int ticks, double vx, double vy, double ax = 0, double ay = 0) {
  return AttackNode(ticks, vx, vy, ax, ay, 0, 0);
}

// A step whose motion is worked out from an angle and a speed.
inline AttackNode angledNode(int ticks, double angle, double vel, bool aim = false,
                             double acc = 0.1, bool limits = false, double minVel = 0.1,
                             double maxVel = 10, bool rotate = false) {
  return AttackNode(ticks, 0, 0, 0, 0, 0, 0, limits, 100, 100, -100, -100, true, aim, angle, vel,
                    acc, minVel, maxVel, rotate);
}

inline std::shared_ptr<const AttackType> attackOf(std::vector<AttackNode> nodes,
                                                  bool repeat = false) {
  return std::make_shared<AttackType>(bulletKind(), repeat, std::move(nodes));
}

// A firing step of `attack` after `delay` ticks.
inline PatternNode fireNode(int delay, std::shared_ptr<const AttackType> attack,
                            bool symmetry = false, double angleOffset = 0) {
  return PatternNode(delay, std::move(attack), 0, angleOffset, false, symmetry, -1, -1);
}
inline PatternNode waitNode(int delay) {
  return PatternNode(delay, nullptr, 0, 0, true, false, 1, 1);
}

inline std::shared_ptr<const PatternType> patternOf(std::vector<PatternNode> nodes,
                                                    double offsetX = 0, double offsetY = 0) {
  return std::make_shared<PatternType>(true, std::move(nodes), offsetX, offsetY);
}

inline MoveNode mv(int type, int ticks, int vx = 0, int vy = 0, int gotoIndex = 0) {
  return MoveNode(ticks, vx, vy, type, gotoIndex);
}

class PassFixture : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Settings::soundVolume = 100;
    SoundMeister::ENEMY_SHOOT = enemyShot;
    field = std::make_unique<PlayField>(&run);
    player = field->player.get();
    player->x = 280;
    player->y = 600;
  }
  void TearDown() override {
    field.reset();
    HeadlessTest::TearDown();
  }

  // An enemy of a kind with a 40 x 40 box, added to the field's list.
  std::shared_ptr<Enemy> addEnemy(double x, double y, std::vector<MoveNode> moves = {},
                                  std::shared_ptr<const PatternType> pattern = nullptr,
                                  int health = 10) {
    auto kind = std::make_shared<EnemyType>(BODY_TILE, ATTACK_TILE, 40, 40, health, 0, 0, 0,
                                            nullptr);
    auto e = std::make_shared<Enemy>();
    e->type = kind;
    e->currentType = BODY_TILE;
    e->x = x;
    e->y = y;
    e->boxWidth = e->boxHeight = 40;
    e->boxWidthHalf = e->boxHeightHalf = 20;
    e->health = health;
    e->movement = std::make_shared<std::vector<MoveNode>>(std::move(moves));
    e->attackPattern = std::move(pattern);
    field->enemies.push_back(e);
    return e;
  }

  // A bullet standing still at (x, y).
  Particle& addBullet(double x, double y, bool enemyBullet = true) {
    Particle b;
    b.x = x;
    b.y = y;
    b.type = BULLET_TILE;
    if (enemyBullet) {
      b.antiPlayer = true;
      b.radius = 9;
    } else {
      b.antiEnemy = true;
      b.damage = 3;
      b.boxWidthHalf = b.boxHeightHalf = 5;
    }
    return field->particles.push(b);
  }

  int enemyPass() {
    return Renderer::enemies(tiles, field->enemies, field->particles, *player,
                             field->effects_background);
  }
  int bulletPass() {
    return Renderer::bullets(tiles, field->particles, *player, field->enemies, *field);
  }
  int collectiblePass() {
    return Renderer::collectibles(tiles, field->collectibles, field->effects_background, *player,
                                  *field);
  }

  // The six numbers of sprite k in the tile data.
  std::vector<float> sprite(size_t k) const {
    return std::vector<float>(tiles.begin() + static_cast<long>(6 * k),
                              tiles.begin() + static_cast<long>(6 * k + 6));
  }
  size_t spriteCount() const { return tiles.size() / 6; }

  std::shared_ptr<CountingSound> enemyShot = std::make_shared<CountingSound>();
  RunState run;
  std::unique_ptr<PlayField> field;
  Player* player = nullptr;
  std::vector<float> tiles;
};

}  // namespace pass_test
