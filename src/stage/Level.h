#pragma once
// One stage in play: its script of timed steps, advanced once per logic tick, and the recording
// of the run's input.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/Enemy.h"
#include "stage/LevelHost.h"
#include "stage/Replay.h"

class Boss;
class EnemyType;
class PatternType;
class ParticleList;
class SequenceItem;

class Level {
 public:
  Level();
  virtual ~Level();
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  std::string name;     // stage title
  std::string subname;  // stage subtitle
  // The scene's bullet and enemy lists, its HUD and the scene itself: not owned, set when the
  // scene takes the level.
  ParticleList* particles = nullptr;
  EnemyList* enemies = nullptr;
  int ticks = 0;  // logic ticks since the last executed step
  std::vector<std::unique_ptr<SequenceItem>> sequence;
  int currentIndex = 0;
  bool finished = false;
  LevelHud* hud = nullptr;
  LevelScene* scene = nullptr;
  int totalTicks = 0;  // ticks run since the level was made: the replay index
  // The run's input; a fresh, empty one for every level, replaced by the one played back.
  std::shared_ptr<Replay> replay;

  // One logic tick of the script.
  virtual void update();

  // Builders: each appends one step; none runs it.
  virtual void addDelay(int ticks);
  virtual void addEnemy(int x, int y, std::shared_ptr<const EnemyType> enemyType,
                        std::shared_ptr<const PatternType> attackPattern,
                        std::shared_ptr<std::vector<MoveNode>> movement);
  virtual void addBoss(std::shared_ptr<Boss> boss);
  virtual void addTutorialMessage(const std::optional<std::string>& message);
  virtual void addMusicChange(const std::string& musicName, bool loop);
  virtual void addFireworks();
  virtual void addBgChange(int bg);

 private:
  void finish();
};
