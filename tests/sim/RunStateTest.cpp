// The run state: score turning into health and power, losing health, and a fresh run.
#include <gtest/gtest.h>

#include "FieldFixture.h"

using field_test::RecordingRun;

// Each row gives lives, countdown and points, then what must be left. 12000 points at 3 lives with
// 5000 to go buy two lives, and the other 2000 leave 3000 to go. At 8 lives the countdown returns
// to 5000 and surplus points buy nothing.
TEST(RunState, ScoreTurnsIntoHealth) {
  struct Case {
    const char* what;
    int lives, until;
    double points;
    int livesAfter, untilAfter, grants;
  } cases[] = {
      {"plain progress", 2, 100, 35, 2, 65, 0},
      {"exactly reaching the mark", 2, 35, 35, 3, 5000, 1},
      {"the point that fills health drops the rest", 7, 1000, 1500, 8, 5000, 1},
      {"no progress while full", 8, 5000, 35, 8, 5000, 0},
      {"full with a stale counter", 8, 17, 35, 8, 5000, 0},
      {"several points at once", 3, 5000, 12000, 5, 3000, 2},
      {"fractions count whole", 2, 100, 35.9, 2, 65, 0},
      {"a wild score stops at the maximum", 1, 5000, 1e15, 8, 5000, 7},
  };
  for (const auto& c : cases) {
    RecordingRun run;
    run.lives = c.lives;
    run.scoreUntilLife = c.until;
    run.addScore(c.points);
    EXPECT_EQ(run.lives, c.livesAfter) << c.what;
    EXPECT_EQ(run.scoreUntilLife, c.untilAfter) << c.what;
    EXPECT_EQ(run.lifeUps, c.grants) << c.what;
    // The total keeps what the countdown ignores, such as the fraction of 35.9 and the points
    // beyond full health.
    EXPECT_EQ(run.score, c.points) << c.what;
  }
}

TEST(RunState, ScoreTurnsIntoPowerBesideHealth) {
  RecordingRun run;  // 3 health with 5000 to go, 2 power with 3000 to go
  // Both countdowns get all 6500 points: 5000 buy a life and leave 3500 to go, 6000 buy two power
  // and leave 2500.
  run.addScore(6500);
  EXPECT_EQ(run.lives, 4);
  EXPECT_EQ(run.scoreUntilLife, 3500);
  EXPECT_EQ(run.power, 4);
  EXPECT_EQ(run.scoreUntilPower, 2500);
  EXPECT_EQ(run.powerUps, 2);

  // At full power the started 2500 goes back to the whole amount, while health still takes its 35.
  run.power = Consts::MAX_POWER;
  run.addScore(35);
  EXPECT_EQ(run.scoreUntilPower, Consts::SCORE_PER_POWER);
  EXPECT_EQ(run.scoreUntilLife, 3465);
}

TEST(RunState, LosingHealth) {
  struct Case {
    int lives;
    int livesAfter, hurts, deaths;
  } cases[] = {{2, 1, 1, 0}, {1, 0, 0, 1}, {0, 0, 0, 1}, {-3, 0, 0, 1}};  // empty or below ends it
  for (const auto& c : cases) {
    RecordingRun run;
    run.lives = c.lives;
    // The step from 1 to 0 is a death without a hurt, and negative health comes back to 0.
    run.minusLife();
    EXPECT_EQ(run.lives, c.livesAfter) << c.lives;
    EXPECT_EQ(run.hurts, c.hurts) << c.lives;
    EXPECT_EQ(run.deaths, c.deaths) << c.lives;
  }
}

TEST(RunState, ResetGivesAFreshRun) {
  RecordingRun run;
  // Lives go from 3 to 7, then to 6 with the loss, so the reset has something to undo.
  run.addScore(20000);
  run.minusLife();
  run.penaltyScore(40);
  run.resetRun();
  EXPECT_EQ(run.score, 0);
  EXPECT_EQ(run.lives, Consts::SPAWN_LIVES);
  EXPECT_EQ(run.power, Consts::SPAWN_POWER);
  EXPECT_EQ(run.scoreUntilLife, Consts::SCORE_PER_HEALTH);
  EXPECT_EQ(run.scoreUntilPower, Consts::SCORE_PER_POWER);
  EXPECT_EQ(run.penalty, 0);
}
