#pragma once
// One step of a bullet's flight script: for ticksDelay ticks the bullet flies with a velocity and
// acceleration, given per axis or derived from an angle and a speed when the step starts.

class AttackNode {
 public:
  AttackNode(int ticksDelay_, double velX_, double velY_, double accX_, double accY_, int type_,
             double radius_, bool hasLimits_ = false, double maxVelX_ = 100,
             double maxVelY_ = 100, double minVelX_ = -100, double minVelY_ = -100,
             bool needsCalculating_ = false, bool aimAtPlayer_ = false, double calcAngle_ = 0,
             double calcVel_ = 3, double calcAcc_ = 0.1, double calcMinVel_ = 0.1,
             double calcMaxVel_ = 10, bool rotate_ = false)
      : ticksDelay(ticksDelay_),
        velX(velX_),
        velY(velY_),
        accX(accX_),
        accY(accY_),
        type(type_),
        maxVelX(maxVelX_),
        maxVelY(maxVelY_),
        minVelX(minVelX_),
        minVelY(minVelY_),
        hasLimits(hasLimits_),
        needsCalculating(needsCalculating_),
        aimAtPlayer(aimAtPlayer_),
        calcAngle(calcAngle_),
        calcVel(calcVel_),
        calcAcc(calcAcc_),
        calcMinVel(calcMinVel_),
        calcMaxVel(calcMaxVel_),
        rotate(rotate_),
        radius(radius_) {}

  int ticksDelay;
  double velX, velY;
  double accX, accY;
  int type;
  double maxVelX, maxVelY;
  double minVelX, minVelY;
  bool hasLimits;
  bool needsCalculating;
  bool aimAtPlayer;
  double calcAngle;  // degrees
  double calcVel;
  double calcAcc;
  double calcMinVel;
  double calcMaxVel;
  bool rotate;
  double radius;
  // The angle is calcAngle alone, without the bullet's mirror factor and angle offset.
  bool resetAngle = false;
};
