#pragma once
// An enemy's looks: its standing aura, the spark of a hit, and the debris of its death. Cosmetic.
class Enemy;
class EffectList;

class EnemyEffects {
 public:
  static void doEffect(Enemy& enemy, EffectList& effects);
  static void doHitEffect(const Enemy& enemy, EffectList& effects);
  static void doDeathEffect(const Enemy& enemy, EffectList& effects);
  static void addGib(const Enemy& enemy, EffectList& effects, int tile);
};
