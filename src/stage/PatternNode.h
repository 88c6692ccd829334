#pragma once
// One step of an enemy's firing pattern: after a delay, fire one bullet (or a mirrored pair) that
// flies by an attack script, or only wait.
#include <memory>
#include <utility>

class AttackType;

class PatternNode {
 public:
  PatternNode(int delayTicks_, std::shared_ptr<const AttackType> attack_, int repeat_,
              double repeatAngleOffset_, bool wait_, bool symmetry_, int symmetryRepeatAngle_,
              int symmetryAngle_)
      : delayTicks(delayTicks_),
        attack(std::move(attack_)),
        repeat(repeat_),
        repeatAngleOffset(repeatAngleOffset_),
        wait(wait_),
        symmetry(symmetry_),
        symmetryRepeatAngle(symmetryRepeatAngle_),
        symmetryAngle(symmetryAngle_) {}

  int delayTicks;  // ticks after the previous step before this one acts; 0 = same tick
  std::shared_ptr<const AttackType> attack;
  int repeat;                // the script node's repeat count (not read by the firing step)
  double repeatAngleOffset;  // degrees added to the flight angle
  bool wait;                 // fires nothing
  bool symmetry;             // also fires a mirrored twin
  int symmetryRepeatAngle;   // twin's factor of repeatAngleOffset
  int symmetryAngle;         // twin's factor of each attack step's angle
};
