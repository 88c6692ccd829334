#pragma once
// A kind of enemy: sprites, hit box, health, drops and effect kinds. Shared by every enemy of the
// kind; never changed after loading.
#include <memory>
#include <utility>
#include <vector>

#include "stage/CollectibleDrop.h"

class EnemyType {
 public:
  static constexpr int EFFECT_BASIC = 1;
  static constexpr int DEATH_BASIC = 1;
  static constexpr int DEATH_BOSS = 11;
  static constexpr int HIT_BASIC = 1;

  // The three effect kinds come before the drops, unlike the fields.
  EnemyType(int type_, int typeAttack_, double boxWidth_, double boxHeight_, int health_,
            int effectType_, int deathType_, int hitType_,
            std::shared_ptr<const std::vector<CollectibleDrop>> drops_)
      : type(type_),
        typeAttack(typeAttack_),
        boxWidth(boxWidth_),
        boxHeight(boxHeight_),
        boxWidthHalf(boxWidth_ * 0.5),
        boxHeightHalf(boxHeight_ * 0.5),
        health(health_),
        drops(std::move(drops_)),
        effectType(effectType_),
        deathType(deathType_),
        hitType(hitType_) {}

  int type;        // body tile
  int typeAttack;  // tile shown just after firing; 0 for a boss body
  double boxWidth, boxHeight, boxWidthHalf, boxHeightHalf;
  int health;
  std::shared_ptr<const std::vector<CollectibleDrop>> drops;
  int effectType;
  int deathType;
  int hitType;
};
