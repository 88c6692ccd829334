#include "sim/RunState.h"

#include <algorithm>
#include <cmath>

namespace {

// Lowers `until` by the whole points earned and turns every full `per` into one more point of
// `have`, up to `max`; the point that reaches the maximum drops the rest of the carry.
template <class Grant>
void convert(double points, int& have, int& until, int max, int per, Grant grant) {
  if (have >= max) {
    // No progress builds up while full.
    until = per;
    return;
  }
  // Scores are whole and small; the clamp only keeps a wild value from overflowing.
  const double whole = std::clamp(std::trunc(points), -1e9, 1e9);
  long long left = static_cast<long long>(until) - static_cast<long long>(whole);
  while (left < 1) {
    left += per;
    ++have;
    grant();
    if (have >= max) {
      left = per;
      break;
    }
  }
  until = static_cast<int>(std::min<long long>(left, 2147483647LL));
}

}  // namespace

void RunState::addScore(double points) {
  score += points;
  convert(points, lives, scoreUntilLife, Consts::MAX_LIVES, Consts::SCORE_PER_HEALTH,
          [this] { onLifeUp(); });
  convert(points, power, scoreUntilPower, Consts::MAX_POWER, Consts::SCORE_PER_POWER,
          [this] { onPowerUp(); });
}

void RunState::minusLife() {
  // Health never goes below empty, and a hit taken at empty ends the run too: a run that
  // started empty would otherwise go on for ever.
  lives = std::max(lives - 1, 0);
  if (lives == 0 && !Consts::INVULNERABLE)
    onDeath();
  else
    onHurt();
}

void RunState::resetRun() {
  lives = Consts::SPAWN_LIVES;
  power = Consts::SPAWN_POWER;
  scoreUntilLife = Consts::SCORE_PER_HEALTH;
  scoreUntilPower = Consts::SCORE_PER_POWER;
  score = 0;
  penalty = 0;
}
