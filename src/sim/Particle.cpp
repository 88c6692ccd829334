#include "sim/Particle.h"

#include <cmath>

#include "engine/HelperElf.h"
#include "sim/Player.h"
#include "stage/AttackType.h"

void Particle::nextAttackNode(const Player& player) {
  if (!attackType) return;
  const std::vector<AttackNode>& nodes = attackType->nodes;
  ++currentAttackNode;
  if (currentAttackNode >= static_cast<int>(nodes.size())) {
    // A script without steps has nothing to repeat: the bullet flies on as it is.
    if (!attackType->repeat || nodes.empty()) {
      attackType.reset();
      return;
    }
    currentAttackNode = 0;
  }
  const AttackNode& node = nodes[static_cast<size_t>(currentAttackNode)];
  hasLimits = node.hasLimits;
  if (node.needsCalculating) {
    // The aim is taken once, when the step starts: aimed bullets do not home.
    const double base = node.aimAtPlayer ? std::atan2(player.y - y, player.x - x) : 0.0;
    const double degrees = node.resetAngle ? node.calcAngle
                                           : node.calcAngle * symmetryAngle +
                                                 symmetryRepeatAngle * repeatAngleOffset;
    const double a = base + degrees * HelperElf::DEG_TO_RAD;
    const double c = std::cos(a), s = std::sin(a);
    vel_x = node.calcVel * c;
    vel_y = node.calcVel * s;
    acc_x = node.calcAcc * c;
    acc_y = node.calcAcc * s;
    if (node.rotate) rotation = a;
    if (hasLimits) {
      // Project the speed bounds on each axis and keep each pair in order.
      if ((node.calcVel < 0 && vel_x < 0) || (node.calcVel >= 0 && vel_x > 0)) {
        minVelX = node.calcMinVel * c;
        maxVelX = node.calcMaxVel * c;
      } else {
        minVelX = node.calcMaxVel * c;
        maxVelX = node.calcMinVel * c;
      }
      if ((node.calcVel < 0 && vel_y < 0) || (node.calcVel >= 0 && vel_y > 0)) {
        minVelY = node.calcMinVel * s;
        maxVelY = node.calcMaxVel * s;
      } else {
        minVelY = node.calcMaxVel * s;
        maxVelY = node.calcMinVel * s;
      }
    }
  } else {
    vel_x = node.velX;
    vel_y = node.velY;
    acc_x = node.accX;
    acc_y = node.accY;
    if (hasLimits) {
      minVelX = node.minVelX;
      maxVelX = node.maxVelX;
      minVelY = node.minVelY;
      maxVelY = node.maxVelY;
    }
  }
  attackTicks = node.ticksDelay;
}
