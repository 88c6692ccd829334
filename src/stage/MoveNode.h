#pragma once
// One step of an enemy's movement script. Each enemy owns its list, because a node keeps the
// start, destination and arc centre of its current pass.
#include <optional>

#include "kit/Display.h"

class MoveNode {
 public:
  static constexpr int WAIT = 0;
  static constexpr int LINEAR = 1;
  static constexpr int EASE_OUT = 2;
  static constexpr int EASE_IN = 3;
  static constexpr int ARC_POS = 4;
  static constexpr int ARC_NEG = 5;
  static constexpr int ARC_POS_REVERSE = 6;
  static constexpr int ARC_NEG_REVERSE = 7;
  static constexpr int GOTO = 8;
  static constexpr int STOP = 9;
  static constexpr int DEST_EASE_OUT = 10;
  static constexpr int SHOOT = 664;
  static constexpr int NO_SHOOT = 665;
  static constexpr int KILL = 666;
  // The angle an arc sweeps over its whole duration (this eight-decimal value on purpose).
  static constexpr double PI_RAD = 3.14159265;

  MoveNode(int ticksDelay, int vectorX, int vectorY, int type, int gotoIndex);

  int ticksDelay;
  double initX = 0, initY = 0;
  double destX = 0, destY = 0;
  // The step's displacement; for DEST_EASE_OUT the absolute destination.
  double vectorX, vectorY;
  int type;
  kit::Point p;
  int gotoIndex;
  // Centre and angle step of the arc kinds, fixed by the first arc call for the node's life.
  std::optional<kit::Point> pivotPoint;
  double anglePerTick = 0;

  // The position at tick `tick` of the step, written into and returned as `p`. Control kinds and
  // WAIT leave `p` as it was.
  const kit::Point& move(int tick);

  // Kinds that only steer the script and never move the enemy.
  static bool isControl(int type) {
    return type == GOTO || type == STOP || type == SHOOT || type == NO_SHOOT || type == KILL;
  }
};
