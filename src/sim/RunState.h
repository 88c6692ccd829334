#pragma once
// The run beside the play field: score, health, power, the score still needed for the next health
// and power point, and the boss-time penalty. Score turns into health and power here, so this is
// part of the simulation; the HUD shows it and adds sounds and pictures through the hooks.
#include <string>

#include "settings/Consts.h"
#include "stage/LevelHost.h"

class Boss;

class RunState : public LevelHud {
 public:
  int lives = Consts::SPAWN_LIVES;
  int power = Consts::SPAWN_POWER;
  int scoreUntilLife = Consts::SCORE_PER_HEALTH;
  int scoreUntilPower = Consts::SCORE_PER_POWER;
  double score = 0;
  int penalty = 0;

  // Adds score; while below the maxima, each SCORE_PER_HEALTH / SCORE_PER_POWER earned grants a
  // health / power point (onLifeUp / onPowerUp).
  virtual void addScore(double points);
  // Takes one health point: onDeath on the last one (unless Consts::INVULNERABLE), else onHurt.
  virtual void minusLife();
  // The power number changed (a special was launched).
  virtual void updatePower() {}
  // Back to the values a run (or a Continue) starts with.
  void resetRun();

  // LevelHud: the penalty counts; the pictures are the HUD's.
  void setTutorialMessage(const std::optional<std::string>&) override {}
  void setBossPicture(Boss&) override {}
  void updateBoss(Boss&) override {}
  void penaltyScore(int n) override { penalty += n; }
  // True while the boss bar is shown (a boss is being fought).
  virtual bool bossShown() const { return false; }

 protected:
  virtual void onLifeUp() {}
  virtual void onPowerUp() {}
  virtual void onHurt() {}
  virtual void onDeath() {}
};
