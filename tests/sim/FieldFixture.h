/*
 * Builds a fresh play field for each test and offers helpers that put enemies, bullets and
 * crystals straight into its lists. The field reports to a run state that counts its hooks, and
 * three global sound slots are pointed at counting sounds, so a test can act on the field and then
 * read what happened from the counters. SetUp has to prepare tiles and sounds before it creates
 * the field, and TearDown drops the field before the shared state is reset.
 */
#pragma once
// A play field over the real sprite ids, a run state that records its hooks, sounds that record
// their plays, and keys held by Tick bits.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/HelperElf.h"
#include "engine/SoundMeister.h"
#include "engine/TileIndices.h"
#include "engine/TilesheetMeister.h"
#include "settings/Settings.h"
#include "sim/PlayField.h"
#include "sim/Player.h"
#include "sim/RunState.h"
#include "stage/EnemyType.h"
#include "support/Headless.h"
#include "support/SimKit.h"

namespace field_test {

using testing_support::CountingSound;
using testing_support::holdKeys;

// The run state with its hooks counted and the boss bar switchable.
struct RecordingRun : RunState {
  int lifeUps = 0, powerUps = 0, hurts = 0, deaths = 0;
  bool boss = false;
  // Lets a test switch the boss bar with a plain flag, without a boss on the field.
  bool bossShown() const override { return boss; }

 protected:
  // The four hooks count and do nothing else; none of them calls the base version.
  void onLifeUp() override { ++lifeUps; }
  void onPowerUp() override { ++powerUps; }
  void onHurt() override { ++hurts; }
  void onDeath() override { ++deaths; }
};

class FieldFixture : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    TilesheetMeister::initParticles();
    Settings::soundVolume = 100;
    SoundMeister::BOSS_HIT = bossHit;
    SoundMeister::COLLECT = collect;
    SoundMeister::SHIELD_BULLET = shieldBullet;
    // The field gets a bare pointer to run, which therefore has to outlive it.
    field = std::make_unique<PlayField>(&run);
  }
  void TearDown() override {
    field.reset();
    // Takes out any random source a test has installed, so the next test does not inherit its
    // script.
    HelperElf::setRandomSource(nullptr);
    HeadlessTest::TearDown();
  }

  // An enemy on the field with a kind of `kindHealth` and the given drops.
  std::shared_ptr<Enemy> addEnemy(double x, double y, int health, int kindHealth = 10,
                                  std::shared_ptr<const std::vector<CollectibleDrop>> drops = {}) {
    // kindHealth belongs to the type and health to this one enemy, so a test can start with an
    // enemy that is already damaged.
    auto kind = std::make_shared<EnemyType>(TileIndices::ENEMY_ONE, TileIndices::ENEMY_ONE, 40, 40,
                                            kindHealth, 0, 0, 0, drops);
    auto e = std::make_shared<Enemy>();
    e->type = kind;
    e->x = x;
    e->y = y;
    e->health = health;
    e->boxWidth = e->boxHeight = 40;
    // The halves are stored separately and must be kept in step with the box by hand.
    e->boxWidthHalf = e->boxHeightHalf = 20;
    e->drops = drops;
    // The field and the caller share the enemy, so a test can still inspect it after the field has
    // removed it.
    field->enemies.push_back(e);
    return e;
  }
  Particle& addBullet(double x, double y, bool enemyBullet, double radius = 5, int damage = 1) {
    Particle b;
    b.x = x;
    b.y = y;
    b.radius = radius;
    // The two flags are always set as opposites here, so a bullet is aimed at one side only.
    b.antiPlayer = enemyBullet;
    b.antiEnemy = !enemyBullet;
    b.damage = damage;
    // The box encloses the circle: radius 5 gives a box of 10 with halves of 5.
    b.boxWidth = b.boxHeight = 2 * radius;
    b.boxWidthHalf = b.boxHeightHalf = radius;
    return field->particles.push(b);
  }
  Collectible& addCrystal(double x, double y) {
    // One constant tile list serves all crystals of all tests; start and goal are the same point,
    // so a crystal has no fly-out.
    static const auto tiles = std::make_shared<const std::vector<int>>(std::vector<int>{1, 2});
    return field->collectibles.push(Collectible(x, y, x, y, tiles, Collectible::SCORE));
  }
  size_t countTile(const EffectList& list, int tile) const {
    size_t n = 0;
    // The comparison counts as 1 or 0, so the sum is the number of matches.
    for (const auto& p : list.items) n += p.type == tile;
    return n;
  }

  std::shared_ptr<CountingSound> bossHit = std::make_shared<CountingSound>();
  std::shared_ptr<CountingSound> collect = std::make_shared<CountingSound>();
  std::shared_ptr<CountingSound> shieldBullet = std::make_shared<CountingSound>();
  // Declared before field, so it is destroyed after it.
  RecordingRun run;
  std::unique_ptr<PlayField> field;
};

}  // namespace field_test
