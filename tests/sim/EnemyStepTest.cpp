// Enemy movement and firing steps, one logic tick at a time through the enemy pass.
#include <algorithm>

#include "sim/PassFixture.h"

using namespace pass_test;

namespace {

class EnemyStepTest : public PassFixture {
 protected:
  bool onField(const std::shared_ptr<Enemy>& e) const {
    return std::find(field->enemies.begin(), field->enemies.end(), e) != field->enemies.end();
  }
  // One enemy pass; returns the bullets it fired.
  size_t tick() {
    const size_t before = field->particles.size();
    tiles.clear();
    enemyPass();
    return field->particles.size() - before;
  }
  std::shared_ptr<const AttackType> shot = attackOf({directNode(100, 0, 2)});
};

}  // namespace

// no_shoot, ease_out 60 by (0, 350), shoot, wait 60, no_shoot, wait 60, ease_in 120, kill, with
// a pattern that fires every tick.
TEST_F(EnemyStepTest, TimelineOfAnOrdinaryEnemy) {
  auto e = addEnemy(280, -50,
                    {mv(MoveNode::NO_SHOOT, 0), mv(MoveNode::EASE_OUT, 60, 0, 350),
                     mv(MoveNode::SHOOT, 0), mv(MoveNode::WAIT, 60), mv(MoveNode::NO_SHOOT, 0),
                     mv(MoveNode::WAIT, 60), mv(MoveNode::EASE_IN, 120, 0, -400),
                     mv(MoveNode::KILL, 0)},
                    patternOf({fireNode(1, shot)}));
  MoveNode easeOut = mv(MoveNode::EASE_OUT, 60, 0, 350);
  easeOut.initX = 280;
  easeOut.initY = -50;
  easeOut.destX = 280;
  easeOut.destY = 300;

  std::vector<int> firedAt;
  double lastY = e->y;
  int removedAt = 0;
  for (int t = 1; t <= 400 && !removedAt; ++t) {
    const size_t fired = tick();
    if (fired) {
      EXPECT_EQ(fired, 1u) << t;
      firedAt.push_back(t);
    }
    if (t == 1) {
      EXPECT_EQ(e->y, -50);
    } else if (t <= 60) {
      EXPECT_EQ(e->y, easeOut.move(t - 1).y) << t;
    } else if (t <= 181) {
      EXPECT_EQ(e->y, lastY) << t;  // stands from the ease-out's last tick through both waits
    } else if (t < 301) {
      EXPECT_LT(e->y, lastY) << t;
    }
    if (!onField(e)) removedAt = t;
    lastY = e->y;
  }
  ASSERT_EQ(firedAt.size(), 60u);
  EXPECT_EQ(firedAt.front(), 61);
  EXPECT_EQ(firedAt.back(), 120);
  EXPECT_FALSE(e->shooting);
  // The ease-in covers ticks 182 to 301 and the kill follows in its last one.
  EXPECT_EQ(removedAt, 301);
}

TEST_F(EnemyStepTest, WaitAndStopHoldTheEnemyWhileItFires) {
  auto waiting = addEnemy(100, 100, {mv(MoveNode::WAIT, 100), mv(MoveNode::LINEAR, 10, 100, 0),
                                     mv(MoveNode::STOP, 0)});
  auto stopped = addEnemy(300, 200, {mv(MoveNode::STOP, 0)}, patternOf({fireNode(3, shot)}));
  for (int t = 1; t <= 100; ++t) tick();
  EXPECT_EQ(waiting->x, 100);
  tick();
  EXPECT_EQ(waiting->x, 110);
  for (int t = 102; t <= 300; ++t) tick();
  EXPECT_EQ(waiting->x, 190);  // the linear step stops one short of its end
  EXPECT_EQ(stopped->x, 300);
  EXPECT_EQ(stopped->y, 200);
  EXPECT_EQ(stopped->currentMoveNode, 0);
  EXPECT_EQ(field->particles.size(), 100u);
  EXPECT_TRUE(onField(waiting));
  EXPECT_TRUE(onField(stopped));
}

// Every other moving step goes by its vector from where the enemy stands; the destination ease-out
// goes to its vector as a point of the field, wherever it starts (the bosses fly in this way).
TEST_F(EnemyStepTest, DestinationEaseOutEndsAtItsVectorAsAPoint) {
  for (const auto& [x, y] : {std::pair{100.0, -50.0}, {450.0, 300.0}}) {
    SCOPED_TRACE(testing::Message() << "from " << x << "," << y);
    field->enemies.clear();
    auto e = addEnemy(x, y, {mv(MoveNode::DEST_EASE_OUT, 60, 280, 150), mv(MoveNode::STOP, 0)});
    for (int t = 1; t <= 80; ++t) tick();
    EXPECT_NEAR(e->x, 280, 0.5);
    EXPECT_NEAR(e->y, 150, 0.5);
  }
}

TEST_F(EnemyStepTest, BossBodyLoopsFromItsGotoTarget) {
  auto body = addEnemy(280, -50,
                       {mv(MoveNode::NO_SHOOT, 0), mv(MoveNode::LINEAR, 10, 0, 150),
                        mv(MoveNode::LINEAR, 20, 50, 0), mv(MoveNode::LINEAR, 20, -50, 0),
                        mv(MoveNode::GOTO, 0, 0, 0, 2)});
  for (int t = 1; t <= 11; ++t) tick();
  const double y = body->y;
  for (int t = 12; t <= 2000; ++t) {
    tick();
    ASSERT_TRUE(body->currentMoveNode == 2 || body->currentMoveNode == 3) << t;
    ASSERT_EQ(body->y, y);
    ASSERT_GE(body->x, 280);
    ASSERT_LE(body->x, 330);
  }
  EXPECT_TRUE(onField(body));
}

TEST_F(EnemyStepTest, OddListsNeitherCrashNorTeleport) {
  // A steering step given five ticks stands for them, then acts.
  auto slowControl = addEnemy(100, 100, {mv(MoveNode::NO_SHOOT, 5), mv(MoveNode::STOP, 0)});
  // No steps at all.
  auto empty = addEnemy(200, 100, {}, patternOf({fireNode(2, shot)}));
  auto none = addEnemy(250, 100, {}, patternOf({fireNode(2, shot)}));
  none->movement.reset();
  // A list that runs out starts over.
  auto runsOut = addEnemy(300, 100, {mv(MoveNode::LINEAR, 3, 30, 0)});
  // A goto to nowhere starts over too.
  auto badGoto = addEnemy(400, 100, {mv(MoveNode::WAIT, 2), mv(MoveNode::GOTO, 0, 0, 0, 99)});

  for (int t = 1; t <= 4; ++t) tick();
  EXPECT_EQ(slowControl->x, 100);
  EXPECT_EQ(slowControl->y, 100);
  EXPECT_TRUE(slowControl->shooting);
  tick();
  EXPECT_FALSE(slowControl->shooting);
  EXPECT_EQ(slowControl->x, 100);

  EXPECT_EQ(empty->x, 200);
  EXPECT_EQ(none->x, 250);
  EXPECT_EQ(field->particles.size(), 4u);  // both still fire, at ticks 2 and 4

  // move(1), move(2), end and back to the first step, whose next pass starts where it stands:
  // 310, 320, 320, 330, 340.
  EXPECT_EQ(runsOut->currentMoveNode, 0);
  EXPECT_EQ(runsOut->x, 340);
  EXPECT_EQ(badGoto->x, 400);
  EXPECT_GE(badGoto->currentMoveNode, 0);
  EXPECT_LT(badGoto->currentMoveNode, 2);
}

TEST_F(EnemyStepTest, KilledEnemyStillFiresInThatTick) {
  auto e = addEnemy(100, 100, {mv(MoveNode::WAIT, 5), mv(MoveNode::KILL, 0)},
                    patternOf({fireNode(5, shot)}));
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(tick(), 0u);
  EXPECT_EQ(tick(), 1u);
  EXPECT_FALSE(onField(e));
  EXPECT_EQ(e.use_count(), 1);  // the pass keeps nothing of it
}

TEST_F(EnemyStepTest, FiringSteps) {
  auto aimed = attackOf({angledNode(50, 30, 3)});
  struct Case {
    const char* what;
    std::vector<PatternNode> nodes;
    int ticks;
    std::vector<int> firedAt;
    size_t bullets, sounds;
    int steps;
  } cases[] = {
      {"a mirrored pair is one sound", {fireNode(10, aimed, true)}, 25, {10, 20}, 4, 2, 2},
      {"waits fire nothing", {waitNode(4), waitNode(4)}, 10, {}, 0, 0, 2},
      {"zero-delay steps fan out at once",
       {fireNode(30, shot), fireNode(0, shot), fireNode(0, shot)}, 90, {30, 60, 90}, 9, 9, 9},
      {"no pattern, no bullets", {}, 50, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field->enemies.clear();
    field->particles.clear();
    enemyShot->plays.clear();
    auto e = addEnemy(280, 100, {mv(MoveNode::STOP, 0)},
                      c.nodes.empty() ? nullptr : patternOf(c.nodes));
    int steps = 0;
    std::vector<int> firedAt;
    for (int t = 1; t <= c.ticks; ++t) {
      const size_t before = field->particles.size();
      steps += enemyPass() - 1;  // one for the enemy walked, the rest are firing steps
      if (field->particles.size() > before) firedAt.push_back(t);
    }
    EXPECT_EQ(firedAt, c.firedAt);
    EXPECT_EQ(field->particles.size(), c.bullets);
    EXPECT_EQ(enemyShot->plays.size(), c.sounds);
    EXPECT_EQ(steps, c.steps);
    // The counter runs on whether or not anything fires.
    if (c.nodes.empty()) {
      EXPECT_EQ(e->ticks, c.ticks);
    }
  }
}

TEST_F(EnemyStepTest, FiredBulletsAndTheirTwins) {
  auto attack = attackOf({angledNode(50, 30, 3)});
  auto e = addEnemy(280, 100, {mv(MoveNode::STOP, 0)},
                    patternOf({PatternNode(1, attack, 0, 10, false, true, -1, -1), waitNode(50)},
                              5, 20));
  tick();
  ASSERT_EQ(field->particles.size(), 2u);
  EXPECT_EQ(e->attackTick, Enemy::MAX_ATTACK_TICK);
  for (size_t k = 0; k < 2; ++k) {
    const Particle& b = field->particles[k];
    EXPECT_EQ(b.x, 285);
    EXPECT_EQ(b.y, 120);
    EXPECT_TRUE(b.antiPlayer);
    EXPECT_FALSE(b.antiEnemy);
    EXPECT_EQ(b.type, BULLET_TILE);
    EXPECT_EQ(b.radius, 9);
    EXPECT_EQ(b.attackType, attack);
    EXPECT_EQ(b.currentAttackNode, 0);
    EXPECT_EQ(b.attackTicks, 50);
    EXPECT_EQ(b.repeatAngleOffset, 10);
    EXPECT_EQ(b.emitter.kind, EmitterKind::Blood);
    EXPECT_EQ(b.emitter.effects, &field->effects_background);
  }
  // The first flies at 30 + 10 degrees, its twin mirrored to -30 - 10.
  EXPECT_EQ(field->particles[0].symmetryAngle, 1);
  EXPECT_EQ(field->particles[1].symmetryAngle, -1);
  EXPECT_EQ(field->particles[1].symmetryRepeatAngle, -1);
  EXPECT_NEAR(field->particles[0].vel_y, -field->particles[1].vel_y, 1e-12);
  EXPECT_GT(field->particles[0].vel_y, 0);
  EXPECT_EQ(field->particles[0].vel_x, field->particles[1].vel_x);
  ASSERT_EQ(enemyShot->plays.size(), 1u);
  EXPECT_DOUBLE_EQ(enemyShot->plays[0].pan, 280 / 560.0 * 2 - 1);

  // A wait step leaves the pose counter alone.
  e->attackTick = 2;
  for (int t = 0; t < 50; ++t) tick();
  EXPECT_EQ(field->particles.size(), 2u);
  EXPECT_EQ(enemyShot->plays.size(), 1u);
}

// The firing counter runs on while an enemy holds its fire, so the step that is due fires in the
// very tick the enemy opens fire, and the time spent holding counts towards its next shot.
TEST_F(EnemyStepTest, FiringCounterRunsWhileTheEnemyHoldsItsFire) {
  const std::vector<MoveNode> flyIn = {mv(MoveNode::NO_SHOOT, 0), mv(MoveNode::WAIT, 40),
                                       mv(MoveNode::SHOOT, 0),    mv(MoveNode::WAIT, 50),
                                       mv(MoveNode::NO_SHOOT, 0), mv(MoveNode::STOP, 0)};
  const std::vector<MoveNode> pauseAndResume = {mv(MoveNode::WAIT, 10), mv(MoveNode::NO_SHOOT, 0),
                                                mv(MoveNode::WAIT, 20), mv(MoveNode::SHOOT, 0),
                                                mv(MoveNode::WAIT, 100), mv(MoveNode::STOP, 0)};
  struct Case {
    const char* what;
    std::vector<MoveNode> moves;
    int delay;
    std::vector<int> firedAt;
  } cases[] = {
      // Fire opens in tick 41 and closes in tick 91.
      {"held longer than the step's delay: fires as fire opens", flyIn, 30, {41, 71}},
      {"held shorter than the delay: fires when the delay is up", flyIn, 60, {60}},
      // Firing from birth, held from tick 10 to tick 30.
      {"a pause counts towards the next shot", pauseAndResume, 25, {30, 55, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field->enemies.clear();
    field->particles.clear();
    addEnemy(280, 100, c.moves, patternOf({fireNode(c.delay, shot)}));
    std::vector<int> firedAt;
    for (int t = 1; t <= 100; ++t)
      if (tick()) firedAt.push_back(t);
    EXPECT_EQ(firedAt, c.firedAt) << "ticks in which the enemy fired";
  }
}
