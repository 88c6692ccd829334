#pragma once
// The steps of a stage script. The base step, used by itself, is a delay: it does nothing and
// may run once `ticksDelay` ticks have passed since the step before it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/MoveNode.h"

class Level;
class EnemyType;
class PatternType;

class SequenceItem {
 public:
  explicit SequenceItem(Level* level_) : level(level_) {}
  virtual ~SequenceItem() = default;

  int ticksDelay = 0;
  Level* level;

  virtual void execute() {}
  virtual bool canExecute();
  virtual bool canGoToNext() { return true; }
};

class SequenceItem_MusicChange : public SequenceItem {
 public:
  SequenceItem_MusicChange(Level* level_, std::string musicName_, bool loop_)
      : SequenceItem(level_), musicName(std::move(musicName_)), loop(loop_) {}
  std::string musicName;
  bool loop;
  void execute() override;
};

class SequenceItem_Message : public SequenceItem {
 public:
  SequenceItem_Message(Level* level_, std::optional<std::string> message_)
      : SequenceItem(level_), message(std::move(message_)) {}
  std::optional<std::string> message;  // none: the script's step had no text
  void execute() override;
};

class SequenceItem_Fireworks : public SequenceItem {
 public:
  explicit SequenceItem_Fireworks(Level* level_) : SequenceItem(level_) {}
  void execute() override;
};

class SequenceItem_BgChange : public SequenceItem {
 public:
  SequenceItem_BgChange(Level* level_, int bg_) : SequenceItem(level_), bg(bg_) {}
  int bg;  // background district
  void execute() override;
};

class SequenceItem_AddEnemy : public SequenceItem {
 public:
  // Movement before pattern here, unlike the fields and Level::addEnemy.
  SequenceItem_AddEnemy(Level* level_, int x, int y, std::shared_ptr<const EnemyType> enemyType_,
                        std::shared_ptr<std::vector<MoveNode>> movement_,
                        std::shared_ptr<const PatternType> attackPattern_)
      : SequenceItem(level_),
        enX(x),
        enY(y),
        enemyType(std::move(enemyType_)),
        attackPattern(std::move(attackPattern_)),
        movement(std::move(movement_)) {}
  int enX;
  int enY;
  std::shared_ptr<const EnemyType> enemyType;
  std::shared_ptr<const PatternType> attackPattern;
  // Made for this one step; it becomes the spawned enemy's own list.
  std::shared_ptr<std::vector<MoveNode>> movement;
  void execute() override;
};
