/*
 * Turns an enemy's aura, hits and death into sprites appended to the list the caller passes. The
 * enemy's type decides which effects appear, and an enemy without a type adds none. Only the aura
 * call changes the enemy, by advancing its counter.
 */
#include "sim/EnemyEffects.h"

#include "engine/HelperElf.h"
#include "engine/TileIndices.h"
#include "sim/Particle.h"
#include "stage/Enemy.h"
#include "stage/EnemyType.h"

void EnemyEffects::doEffect(Enemy& enemy, EffectList& effects) {
  // Firing points of a boss are invisible: no aura, and their counter stands.
  if (enemy.isEmitter) return;
  enemy.auraTick += 1;
  // Keeps the counter in 1 to 360: 361 becomes 1. It advances even for types without an aura.
  if (enemy.auraTick > 360) enemy.auraTick -= 360;
  if (!enemy.type || enemy.type->effectType != EnemyType::EFFECT_BASIC) return;
  EffectParticle p;
  p.type = TileIndices::TRAIL_3;
  p.x = enemy.x;
  p.y = enemy.y;
  p.tickLength = 33;
  p.alpha = 0.6;
  p.scaleVel = -0.04;
  effects.push(p);
}

void EnemyEffects::doHitEffect(const Enemy& enemy, EffectList& effects) {
  if (!enemy.type || enemy.type->hitType != EnemyType::HIT_BASIC) return;
  EffectParticle p;
  p.type = TileIndices::BLOOD_TRAIL;
  p.x = enemy.x;
  p.y = enemy.y;
  // Drifts between -2 and 2 on each axis.
  p.vel_x = 4 * HelperElf::random() - 2;
  p.vel_y = 4 * HelperElf::random() - 2;
  p.rotation = HelperElf::random();
  p.tickLength = 50;
  p.scale = 0.6 * HelperElf::random() + 0.5;
  p.scaleVel = 0.02;
  // Over 50 steps this takes away 1.0 of alpha in total.
  p.alphaVel = -0.02;
  effects.push(p);
}

void EnemyEffects::doDeathEffect(const Enemy& enemy, EffectList& effects) {
  if (!enemy.type) return;
  // Any other death type leaves both counts at 0, so no gibs are thrown.
  int small = 0, large = 0;
  if (enemy.type->deathType == EnemyType::DEATH_BASIC) {
    small = 3;
    large = 8;
  } else if (enemy.type->deathType == EnemyType::DEATH_BOSS) {
    small = 10;
    large = 30;
  }
  for (int i = 0; i < small; ++i) addGib(enemy, effects, TileIndices::GIB_1);
  for (int i = 0; i < large; ++i) addGib(enemy, effects, TileIndices::GIB_2);
}

void EnemyEffects::addGib(const Enemy& enemy, EffectList& effects, int tile) {
  // Thrown upwards, falling back, trailing blood into the list it flies in.
  EffectParticle p;
  p.type = tile;
  p.x = enemy.x;
  p.y = enemy.y;
  p.vel_x = 8 * HelperElf::random() - 4;
  // Between -3 and -8, so each gib starts upwards.
  p.vel_y = -3 - 5 * HelperElf::random();
  p.acc_y = 0.2;
  p.rotation = HelperElf::random();
  p.tickLength = 110;
  p.scale = 0.6 * HelperElf::random() + 0.5;
  // Over 110 steps this removes 1.1, the largest starting scale.
  p.scaleVel = -0.01;
  // The emitter keeps a plain pointer to the list, so the list must outlive the gib.
  p.emitter = Emitter(EmitterKind::Blood, &effects);
  effects.push(p);
}
