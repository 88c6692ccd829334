#include "sim/RunState.h"

void RunState::addScore(double points) { score += points; }

void RunState::minusLife() { --lives; }

void RunState::resetRun() {
  lives = Consts::SPAWN_LIVES;
  power = Consts::SPAWN_POWER;
  scoreUntilLife = Consts::SCORE_PER_HEALTH;
  scoreUntilPower = Consts::SCORE_PER_POWER;
  score = 0;
  penalty = 0;
}
