// Bullet flight scripts: aimed and mirrored angles, speed limits and the end of a script.
#include <cmath>

#include "engine/HelperElf.h"
#include "sim/Particle.h"
#include "sim/PassFixture.h"

using namespace pass_test;

namespace {

// Drives single bullets through their flight scripts by calling nextAttackNode by hand and
// comparing the motion it sets. Each test builds a script from steps, gives it to a bullet made by
// bulletAt, and lets each call move on to the next step, with the fixture's player as the target
// for aimed ones. No simulation ticks run in between, so position stays put and the fields show
// exactly what the step assigned. Angles are in degrees in a step and in radians on the bullet.
class AttackNodeTest : public PassFixture {
 protected:
  Particle bulletAt(double x, double y, std::shared_ptr<const AttackType> attack) {
    Particle b;
    b.x = x;
    b.y = y;
    b.attackType = std::move(attack);
    return b;
  }
};

// Uses the simulation's own conversion factor, so expected values carry the same rounding as the
// computed ones. The exact comparisons of the speed limits depend on that.
double rad(double degrees) { return degrees * HelperElf::DEG_TO_RAD; }

}  // namespace

// The angle is worked out from aim, mirror and offset, then speed and acceleration are split along
// it. With y growing downwards, a player 100 below the bullet gives a quarter turn, and a bullet
// on the player's own spot gets angle 0. With both mirrors at -1, an angle of 30 and an offset of
// 10 give -30 - 10 = -40 degrees. A reset angle drops the offset of 25 as well as the mirror.
TEST_F(AttackNodeTest, AngleFromAimMirrorAndOffset) {
  struct Case {
    const char* what;
    double bx, by;  // the player stands at (280, 600)
    bool aim;
    double calcAngle;
    bool resetAngle;
    int symmetryAngle, symmetryRepeatAngle;
    double offset;
    double expectedRadians;
  } cases[] = {
      {"aimed straight down", 280, 500, true, 0, false, 1, 1, 0, std::acos(-1.0) / 2},
      {"aimed from the player's own spot", 280, 600, true, 0, false, 1, 1, 0, 0},
      {"aimed straight right", 180, 600, true, 0, false, 1, 1, 0, 0},
      {"30 degrees", 0, 0, false, 30, false, 1, 1, 0, rad(30)},
      {"30 degrees mirrored", 0, 0, false, 30, false, -1, 1, 0, rad(-30)},
      {"reset angle ignores the mirror", 0, 0, false, 30, true, -1, -1, 25, rad(30)},
      {"offset and its mirror", 0, 0, false, 30, false, -1, -1, 10, rad(-30 + -1 * 10.0)},
      {"offset unmirrored", 0, 0, false, 30, false, 1, 1, 10, rad(30 + 10.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttackNode node = angledNode(10, c.calcAngle, 3, c.aim, 0.1, false, 0.1, 10, true);
    node.resetAngle = c.resetAngle;
    Particle b = bulletAt(c.bx, c.by, attackOf({node}));
    b.symmetryAngle = c.symmetryAngle;
    b.symmetryRepeatAngle = c.symmetryRepeatAngle;
    b.repeatAngleOffset = c.offset;
    b.nextAttackNode(*player);
    EXPECT_NEAR(b.rotation, c.expectedRadians, 1e-12);
    EXPECT_NEAR(b.vel_x, 3 * std::cos(c.expectedRadians), 1e-12);
    EXPECT_NEAR(b.vel_y, 3 * std::sin(c.expectedRadians), 1e-12);
    EXPECT_NEAR(b.acc_x, 0.1 * std::cos(c.expectedRadians), 1e-12);
    EXPECT_NEAR(b.acc_y, 0.1 * std::sin(c.expectedRadians), 1e-12);
    // The first call selects step 0 and loads its duration of 10 into the tick counter.
    EXPECT_EQ(b.attackTicks, 10);
    EXPECT_EQ(b.currentAttackNode, 0);
    // The step never moves the bullet.
    EXPECT_EQ(b.x, c.bx);
    EXPECT_EQ(b.y, c.by);
  }
}

TEST_F(AttackNodeTest, AimedStraightDownFliesDown) {
  Particle b = bulletAt(280, 100, attackOf({angledNode(10, 0, 3, true)}));
  // An arbitrary starting value that the step must leave alone, although it sets the direction of
  // flight.
  b.rotation = 0.7;
  b.nextAttackNode(*player);
  // The cosine of a quarter turn is not exactly 0 in floating point, hence the tolerance.
  EXPECT_NEAR(b.vel_x, 0, 1e-12);
  EXPECT_DOUBLE_EQ(b.vel_y, 3);
  // Turning is the step's choice.
  EXPECT_EQ(b.rotation, 0.7);
}

TEST_F(AttackNodeTest, LimitPairsAreOrdered) {
  struct Case {
    const char* what;
    double angle, vel, minVel, maxVel;
    // Expected limits per axis: the speed limits multiplied by the cosine for x and the sine for
    // y. To the left the cosine is negative, so 0.1 and 10 turn into -0.1 and -10, and the limit
    // of 10 supplies the minimum.
    double minX, maxX, minY, maxY;
  } cases[] = {
      // A still start: both pairs swap.
      {"speed 0 to the right", 0, 0, 0, 3, 3, 0, 0, 0},
      // The shipped rise-and-fall shot: up at 4, held between -4 and 2 on y.
      {"speed -4 at 90", 90, -4, -4, 2, -4 * std::cos(rad(90)), 2 * std::cos(rad(90)),
       -4 * std::sin(rad(90)), 2 * std::sin(rad(90))},
      {"speed 3 to the left", 180, 3, 0.1, 10, 10 * std::cos(rad(180)),
       0.1 * std::cos(rad(180)), 0.1 * std::sin(rad(180)), 10 * std::sin(rad(180))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Particle b = bulletAt(0, 0, attackOf({angledNode(5, c.angle, c.vel, false, 0.1, true,
                                                     c.minVel, c.maxVel)}));
    b.nextAttackNode(*player);
    EXPECT_TRUE(b.hasLimits);
    EXPECT_DOUBLE_EQ(b.minVelX, c.minX);
    EXPECT_DOUBLE_EQ(b.maxVelX, c.maxX);
    EXPECT_DOUBLE_EQ(b.minVelY, c.minY);
    EXPECT_DOUBLE_EQ(b.maxVelY, c.maxY);
  }
  // Ties the table to a plain number: its expression for a speed of -4 at 90 degrees really means
  // -4, up to the rounding of the conversion factor.
  EXPECT_NEAR(-4 * std::sin(rad(90)), -4, 1e-8);

  // Any non-zero speed in any direction keeps the minimum below the maximum.
  for (double vel : {-3.0, 3.0}) {
    for (int angle = 0; angle < 360; angle += 15) {
      Particle b = bulletAt(0, 0, attackOf({angledNode(5, angle, vel, false, 0.1, true, 0.1, 10)}));
      b.nextAttackNode(*player);
      // Equality is allowed because both limits vanish on an axis the bullet does not move along,
      // such as y at angle 0.
      EXPECT_LE(b.minVelX, b.maxVelX) << vel << " at " << angle;
      EXPECT_LE(b.minVelY, b.maxVelY) << vel << " at " << angle;
    }
  }
}

TEST_F(AttackNodeTest, DirectStepsAndTheEndOfTheScript) {
  AttackNode first = directNode(5, 1, 0, 0.5, 0);
  first.hasLimits = true;
  first.minVelX = -2;
  first.maxVelX = 2;
  first.minVelY = -3;
  first.maxVelY = 3;
  const AttackNode second = directNode(3, 0, 2, 0, 0.25);

  Particle b = bulletAt(100, 100, attackOf({first, second}));
  b.rotation = 0.3;
  b.nextAttackNode(*player);
  EXPECT_EQ(b.vel_x, 1);
  EXPECT_EQ(b.acc_x, 0.5);
  EXPECT_EQ(b.maxVelX, 2);
  EXPECT_EQ(b.attackTicks, 5);

  b.nextAttackNode(*player);
  EXPECT_EQ(b.currentAttackNode, 1);
  EXPECT_EQ(b.vel_x, 0);
  EXPECT_EQ(b.vel_y, 2);
  EXPECT_EQ(b.acc_y, 0.25);
  EXPECT_EQ(b.attackTicks, 3);
  // A step without limits switches them off but leaves the values of the step before.
  EXPECT_FALSE(b.hasLimits);
  EXPECT_EQ(b.minVelX, -2);
  EXPECT_EQ(b.maxVelY, 3);
  EXPECT_EQ(b.rotation, 0.3);

  // Without repeat the script ends and the bullet keeps its last motion.
  b.nextAttackNode(*player);
  EXPECT_EQ(b.attackType, nullptr);
  // The index ends one past the last step, equal to the number of steps, while the script pointer
  // is cleared.
  EXPECT_EQ(b.currentAttackNode, 2);
  EXPECT_EQ(b.vel_y, 2);
  EXPECT_EQ(b.acc_y, 0.25);
  EXPECT_EQ(b.attackTicks, 3);
  // Once it has no script, asking again changes nothing.
  b.nextAttackNode(*player);
  EXPECT_EQ(b.currentAttackNode, 2);

  // With repeat it starts over at the first step.
  Particle r = bulletAt(100, 100, attackOf({first, second}, true));
  // Three calls go through step 0, step 1 and back to step 0.
  for (int i = 0; i < 3; ++i) r.nextAttackNode(*player);
  EXPECT_NE(r.attackType, nullptr);
  EXPECT_EQ(r.currentAttackNode, 0);
  EXPECT_EQ(r.vel_x, 1);
  EXPECT_EQ(r.attackTicks, 5);
}

TEST_F(AttackNodeTest, ScriptWithoutStepsJustEnds) {
  // Repeat makes no difference without steps: there is no first step to return to, so the script
  // has to end instead of starting over.
  for (bool repeat : {false, true}) {
    Particle b = bulletAt(100, 100, attackOf({}, repeat));
    b.vel_x = 2;
    b.nextAttackNode(*player);
    EXPECT_EQ(b.attackType, nullptr);
    EXPECT_EQ(b.vel_x, 2);
  }
}
