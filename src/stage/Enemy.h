#pragma once
// One enemy on the play field: an ordinary enemy of a wave, a boss phase's body, or one of a
// boss phase's invisible firing points. Plain data here; the enemy pass moves and fires it.
#include <memory>
#include <vector>

#include "stage/CollectibleDrop.h"
#include "stage/GameEntity.h"
#include "stage/MoveNode.h"

class EnemyType;
class PatternType;
class Emitter;

class Enemy : public GameEntity {
 public:
  static constexpr int MAX_ATTACK_TICK = 5;

  double x = 0, y = 0;
  double rotation = 0;
  std::shared_ptr<const EnemyType> type;
  int currentType = 0;
  // Absent for an enemy that never fires.
  std::shared_ptr<const PatternType> attackPattern;
  int ticks = 0;
  int currentPatternNode = 0;
  // The enemy's own movement list (never shared with another enemy).
  std::shared_ptr<std::vector<MoveNode>> movement;
  int currentMoveNode = 0;
  int moveTicks = 0;
  // Shared with the kind; absent or empty drops nothing.
  std::shared_ptr<const std::vector<CollectibleDrop>> drops;
  double alpha = 1;
  double scale = 1;
  int auraTick = 0;
  double boxWidth = 0, boxHeight = 0, boxWidthHalf = 0, boxHeightHalf = 0;
  int health = 0;
  bool shooting = true;
  int attackTick = 0;
  // Boss firing points: moved and firing, but neither drawn nor hit.
  bool isEmitter = false;
  std::shared_ptr<Emitter> emitter;
};

using EnemyList = std::vector<std::shared_ptr<Enemy>>;
