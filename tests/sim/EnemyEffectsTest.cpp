// An enemy's looks: the aura, the hit spark and the death debris with their blood trails.
#include "sim/EnemyEffects.h"

#include <gtest/gtest.h>

#include <memory>

#include "sim/Particle.h"
#include "sim/ScriptedRandom.h"
#include "stage/Enemy.h"
#include "stage/EnemyType.h"

namespace {

// The three ids are plain ints that the compiler cannot tell apart; their order is effect, death,
// hit, as the EnemyType constructor takes them.
Enemy enemyOf(int effectType, int deathType, int hitType) {
  Enemy e;
  e.type = std::make_shared<EnemyType>(5, 6, 40, 30, 10, effectType, deathType, hitType, nullptr);
  e.x = 120;
  e.y = 80;
  return e;
}

using EnemyEffectsTest = scripted_random::Fixture;

}  // namespace

// Three things can hold the aura back: another effect id, being a firing point, and having no
// type. All the enemies here share one list, so it must still hold the single first particle at
// the end.
TEST_F(EnemyEffectsTest, AuraOnlyForTheBasicEffectAndNeverForFiringPoints) {
  EffectList list;
  Enemy plain = enemyOf(EnemyType::EFFECT_BASIC, 0, 0);
  EnemyEffects::doEffect(plain, list);
  ASSERT_EQ(list.size(), 1u);
  const EffectParticle& p = list[0];
  EXPECT_EQ(p.type, TileIndices::TRAIL_3);
  EXPECT_EQ(p.x, 120);
  EXPECT_EQ(p.y, 80);
  EXPECT_EQ(p.tickLength, 33);
  EXPECT_FLOAT_EQ(p.alpha, 0.6);
  EXPECT_FLOAT_EQ(p.scaleVel, -0.04);
  EXPECT_EQ(p.scale, 1);
  EXPECT_EQ(p.vel_x, 0);
  EXPECT_EQ(p.vel_y, 0);
  EXPECT_EQ(p.alphaVel, 0);
  // The counter was 0 before this first call.
  EXPECT_EQ(plain.auraTick, 1);

  Enemy point = enemyOf(EnemyType::EFFECT_BASIC, 0, 0);
  point.isEmitter = true;
  EnemyEffects::doEffect(point, list);
  for (int effect : {0, 2, 99}) {
    Enemy other = enemyOf(effect, 0, 0);
    EnemyEffects::doEffect(other, list);
    // The counter moves on even when no aura is drawn.
    EXPECT_EQ(other.auraTick, 1);
  }
  // This enemy has no type set, and the call must cope with that instead of reading an effect id
  // from it.
  Enemy untyped;
  EnemyEffects::doEffect(untyped, list);
  EXPECT_EQ(list.size(), 1u);
  // The aura takes no random numbers, so drawing it cannot change what later draws decide.
  EXPECT_EQ(scripted_random::draws, 0);
}

// The 360th call reaches 360 and the next one goes back to 1, so after the first call the counter
// is never 0.
TEST_F(EnemyEffectsTest, AuraCounterRunsFromOneTo360) {
  EffectList list;
  Enemy e = enemyOf(0, 0, 0);
  for (int i = 0; i < 360; ++i) EnemyEffects::doEffect(e, list);
  EXPECT_EQ(e.auraTick, 360);
  EnemyEffects::doEffect(e, list);
  EXPECT_EQ(e.auraTick, 1);
}

// The draws are used in the order x speed, y speed, rotation, scale. A speed is 4 * r - 2 and so
// lies in [-2, 2): 0.1 gives -1.6. The scale starts at 0.5 and grows with the draw: 0.4 gives
// 0.74.
TEST_F(EnemyEffectsTest, HitSparkOnlyForTheBasicHit) {
  scripted_random::play({0.1, 0.2, 0.3, 0.4});
  EffectList list;
  EnemyEffects::doHitEffect(enemyOf(0, 0, EnemyType::HIT_BASIC), list);
  ASSERT_EQ(list.size(), 1u);
  const EffectParticle& p = list[0];
  EXPECT_EQ(p.type, TileIndices::BLOOD_TRAIL);
  EXPECT_EQ(p.x, 120);
  EXPECT_EQ(p.y, 80);
  EXPECT_FLOAT_EQ(p.vel_x, 4 * 0.1 - 2);
  EXPECT_FLOAT_EQ(p.vel_y, 4 * 0.2 - 2);
  EXPECT_FLOAT_EQ(p.rotation, 0.3);
  EXPECT_FLOAT_EQ(p.scale, 0.6 * 0.4 + 0.5);
  EXPECT_EQ(p.tickLength, 50);
  EXPECT_FLOAT_EQ(p.scaleVel, 0.02);
  EXPECT_FLOAT_EQ(p.alphaVel, -0.02);
  EXPECT_FALSE(p.hasLimits);
  EXPECT_FALSE(p.emitter);

  // The basic hit's spark stays in the list, so an unwanted one from these three calls would raise
  // the size to 2.
  EnemyEffects::doHitEffect(enemyOf(0, 0, 0), list);
  EnemyEffects::doHitEffect(enemyOf(0, 0, 7), list);
  EnemyEffects::doHitEffect(Enemy(), list);
  EXPECT_EQ(list.size(), 1u);
}

// A basic death throws 3 + 8 = 11 pieces and a boss 10 + 30 = 40; other ids and an enemy without a
// type throw none.
TEST_F(EnemyEffectsTest, DeathThrowsGibsByKindEachWithABloodTrail) {
  struct Case {
    int deathType;
    size_t small, large;
  };
  const Case cases[] = {
      {EnemyType::DEATH_BASIC, 3, 8},
      {EnemyType::DEATH_BOSS, 10, 30},
      {0, 0, 0},
      {2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deathType);
    EffectList list;
    EnemyEffects::doDeathEffect(enemyOf(0, c.deathType, 0), list);
    ASSERT_EQ(list.size(), c.small + c.large);
    for (size_t i = 0; i < list.size(); ++i) {
      const EffectParticle& g = list[i];
      // The GIB_1 pieces come first in the list, so the index alone tells which tile to expect.
      EXPECT_EQ(g.type, i < c.small ? TileIndices::GIB_1 : TileIndices::GIB_2);
      EXPECT_EQ(g.emitter.kind, EmitterKind::Blood);
      // The blood goes into the list that holds the gibs themselves, so ticking a gib's emitter
      // can move the gib in memory.
      EXPECT_EQ(g.emitter.effects, &list);
      EXPECT_EQ(g.emitter.ticks, 0);
    }
  }
  EffectList none;
  EnemyEffects::doDeathEffect(Enemy(), none);
  EXPECT_TRUE(none.empty());
}

TEST_F(EnemyEffectsTest, GibRisesThenFallsBackWithoutSpeedLimit) {
  scripted_random::play({0.25, 0.5, 0.75, 0.1});
  EffectList list;
  EnemyEffects::addGib(enemyOf(0, 0, 0), list, 42);
  ASSERT_EQ(list.size(), 1u);
  const EffectParticle& g = list[0];
  EXPECT_EQ(g.type, 42);
  EXPECT_EQ(g.x, 120);
  EXPECT_EQ(g.y, 80);
  EXPECT_EQ(g.vel_x, 8 * 0.25 - 4);
  EXPECT_EQ(g.vel_y, -3 - 5 * 0.5);
  EXPECT_EQ(g.acc_x, 0);
  EXPECT_FLOAT_EQ(g.acc_y, 0.2);
  EXPECT_EQ(g.rotation, 0.75);
  EXPECT_FLOAT_EQ(g.scale, 0.6 * 0.1 + 0.5);
  EXPECT_EQ(g.tickLength, 110);
  EXPECT_FLOAT_EQ(g.scaleVel, -0.01);
  EXPECT_EQ(g.alphaVel, 0);
  // With limits switched on, the speed gained in the fall could be capped.
  EXPECT_FALSE(g.hasLimits);

  // Upward speed spans [-8, -3).
  scripted_random::play({0.5, 0.9999999, 0.5, 0.5, 0.5, 0, 0.5, 0.5});
  EnemyEffects::addGib(enemyOf(0, 0, 0), list, 42);
  EnemyEffects::addGib(enemyOf(0, 0, 0), list, 42);
  // Index 0 is still the gib from the first half, so the new ones are at 1 and 2. A draw stays
  // below 1, so -8 itself is not reached.
  EXPECT_GT(list[1].vel_y, -8);
  EXPECT_LT(list[1].vel_y, -7.99);
  EXPECT_EQ(list[2].vel_y, -3);
}
