#pragma once
// The rules of a run: health and power limits, how score is earned and turned into health and
// power, the stage-end bonuses and the boss-time penalty. Fixed for the whole program.

class Consts {
 public:
  Consts() = delete;

  // Health and power: the most the player can hold, and what a run (or a Continue) starts with.
  static constexpr int MAX_LIVES = 8;
  static constexpr int MAX_POWER = 8;
  static constexpr int SPAWN_LIVES = 3;
  static constexpr int SPAWN_POWER = 2;

  // Score per point of bullet damage dealt to an enemy, and per collectible picked up.
  static constexpr int SCORE_PER_HIT = 1;
  static constexpr int SCORE_PER_CRYSTAL = 35;

  // Score that earns one more health / power point (also the full scale of the HUD's bars).
  static constexpr int SCORE_PER_HEALTH = 5000;
  static constexpr int SCORE_PER_POWER = 3000;

  // Stage-end bonus per health / power point left.
  static constexpr int BONUS_PER_HEALTH = 1000;
  static constexpr int BONUS_PER_POWER = 750;

  // Frames the player cannot be hit again after a hit.
  static constexpr int DEATH_TICKS = 240;
  // Frames of boss fight per point of boss-time penalty (30 points a second).
  static constexpr int BOSS_PENALTY_TICKS = 2;

  // Debug switch: the last health point is never lost and U / I fast-forward the game scene.
  static constexpr bool INVULNERABLE = false;
};
