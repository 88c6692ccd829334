// Movement node positions at chosen ticks of each kind.
#include <cmath>

#include <gtest/gtest.h>

#include "stage/MoveNode.h"

namespace {

// A node set up the way the movement step does on the step's first tick.
MoveNode startedAt(int type, int ticks, double x0, double y0, double vx, double vy) {
  MoveNode n(ticks, static_cast<int>(vx), static_cast<int>(vy), type, 0);
  n.initX = x0;
  n.initY = y0;
  n.destX = type == MoveNode::DEST_EASE_OUT ? vx : x0 + vx;
  n.destY = type == MoveNode::DEST_EASE_OUT ? vy : y0 + vy;
  return n;
}

}  // namespace

TEST(MoveNode, ConstructorStoresValuesAndStartsEmpty) {
  MoveNode n(60, 330, -20, MoveNode::LINEAR, 3);
  EXPECT_EQ(n.ticksDelay, 60);
  EXPECT_EQ(n.vectorX, 330.0);
  EXPECT_EQ(n.vectorY, -20.0);
  EXPECT_EQ(n.type, MoveNode::LINEAR);
  EXPECT_EQ(n.gotoIndex, 3);
  EXPECT_EQ(n.p.x, 0);
  EXPECT_EQ(n.p.y, 0);
  EXPECT_FALSE(n.pivotPoint.has_value());
  EXPECT_EQ(MoveNode::PI_RAD, 3.14159265);
}

TEST(MoveNode, LinearCoversEqualStepsAndStopsOneShort) {
  MoveNode n = startedAt(MoveNode::LINEAR, 60, 0, 0, 330, 0);
  EXPECT_DOUBLE_EQ(n.move(1).x, 5.5);
  // The last call the movement step makes.
  EXPECT_DOUBLE_EQ(n.move(59).x, 324.5);
  EXPECT_DOUBLE_EQ(n.p.y, 0);
  // move hands back the node's own point.
  EXPECT_EQ(&n.move(10), &n.p);
}

TEST(MoveNode, EasingsAtHalfTime) {
  struct Case {
    int type;
    double expectedFraction;
  } cases[] = {
      {MoveNode::EASE_OUT, 0.75},
      {MoveNode::DEST_EASE_OUT, 0.75},
      {MoveNode::EASE_IN, 0.25},
      {MoveNode::LINEAR, 0.5},
  };
  for (const auto& c : cases) {
    MoveNode n = startedAt(c.type, 80, 100, 50, 200, -40);
    if (c.type == MoveNode::DEST_EASE_OUT) {
      // The same end point as the others: the node eases to whatever end it is given. That the
      // movement step gives it its vector as a point is checked on the enemy pass (EnemyStepTest).
      n.destX = 300;
      n.destY = 10;
    }
    const auto& p = n.move(40);
    EXPECT_DOUBLE_EQ(p.x, 100 + 200 * c.expectedFraction) << c.type;
    EXPECT_DOUBLE_EQ(p.y, 50 - 40 * c.expectedFraction) << c.type;
  }
  MoveNode out = startedAt(MoveNode::EASE_OUT, 80, 100, 50, 200, -40);
  EXPECT_DOUBLE_EQ(out.move(80).x, 300);  // the full time would reach the destination
}

TEST(MoveNode, ArcsBulgeToTheirSide) {
  const int d = 100;
  struct Case {
    int type;
    double vx, vy, midX, midY;
  } cases[] = {
      {MoveNode::ARC_POS, 100, 0, 50, -50},          // rightwards, bulging up the screen
      {MoveNode::ARC_NEG, 100, 0, 50, 50},           // rightwards, bulging down
      {MoveNode::ARC_POS_REVERSE, 0, 100, 50, 50},   // downwards, bulging right
      {MoveNode::ARC_NEG_REVERSE, 0, 100, -50, 50},  // downwards, bulging left
  };
  for (const auto& c : cases) {
    MoveNode n = startedAt(c.type, d, 0, 0, c.vx, c.vy);
    const auto& mid = n.move(d / 2);
    EXPECT_NEAR(mid.x, c.midX, 1e-6) << c.type;
    EXPECT_NEAR(mid.y, c.midY, 1e-6) << c.type;
    ASSERT_TRUE(n.pivotPoint);
    EXPECT_DOUBLE_EQ(n.pivotPoint->x, c.vx / 2);
    EXPECT_DOUBLE_EQ(n.pivotPoint->y, c.vy / 2);
    EXPECT_DOUBLE_EQ(n.anglePerTick, MoveNode::PI_RAD / d);
    // Starts near the start point and ends near the destination.
    const auto first = n.move(1);
    EXPECT_NEAR(first.x, 0, 3.2) << c.type;
    EXPECT_NEAR(first.y, 0, 3.2) << c.type;
    const auto last = n.move(d - 1);
    EXPECT_NEAR(last.x, c.vx, 3.2) << c.type;
    EXPECT_NEAR(last.y, c.vy, 3.2) << c.type;
  }
}

TEST(MoveNode, ArcSweepUsesTheShortPi) {
  // At the end of the sweep the short constant leaves a trace a full-precision pi would not.
  MoveNode n = startedAt(MoveNode::ARC_POS, 100, 0, 0, 100, 0);
  const auto& end = n.move(100);
  EXPECT_NEAR(end.y, -50 * std::sin(3.14159265), 1e-15);
  EXPECT_GT(std::fabs(end.y), 1e-7);
}

TEST(MoveNode, ArcKeepsItsFirstPivotOnLaterPasses) {
  MoveNode n = startedAt(MoveNode::ARC_POS, 50, 0, 0, 100, 0);
  n.move(1);
  n.initX = 200;
  n.destX = 300;
  n.initY = n.destY = 80;
  n.ticksDelay = 100;  // even a changed duration keeps the first angle step
  const auto& p = n.move(25);
  EXPECT_DOUBLE_EQ(n.pivotPoint->x, 50);
  EXPECT_DOUBLE_EQ(n.pivotPoint->y, 0);
  EXPECT_DOUBLE_EQ(n.anglePerTick, MoveNode::PI_RAD / 50);
  const double a = 25 * (MoveNode::PI_RAD / 50);
  EXPECT_DOUBLE_EQ(p.x, 50 + 150 * std::cos(a) - 80 * std::sin(a));
}

TEST(MoveNode, ControlKindsAndWaitLeaveThePointAlone) {
  for (int type : {MoveNode::WAIT, MoveNode::GOTO, MoveNode::STOP, MoveNode::SHOOT,
                   MoveNode::NO_SHOOT, MoveNode::KILL}) {
    MoveNode n = startedAt(type, 10, 40, 40, 10, 10);
    n.p = {7, 9};
    const auto& p = n.move(5);
    EXPECT_EQ(p.x, 7) << type;
    EXPECT_EQ(p.y, 9) << type;
  }
}
