#pragma once
// One stage in play: its script of timed steps, advanced once per logic tick, and the recording
// of the run's input.
#include <memory>
#include <string>
#include <vector>

#include "game/Enemy.h"
#include "stage/LevelHost.h"

class Boss;
class EnemyType;
class PatternType;
class Particle;
class SequenceItem;

// The input of a run, one entry per logic tick: what a level records until the game's own replay
// record takes its place.
class TickRecord : public LevelReplay {
 public:
  void addTick(int tick) override { ticks.push_back(tick); }
  std::vector<int> ticks;
};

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
  std::vector<std::shared_ptr<Particle>>* particles = nullptr;
  EnemyList* enemies = nullptr;
  int ticks = 0;  // logic ticks since the last executed step
  std::vector<std::unique_ptr<SequenceItem>> sequence;
  int currentIndex = 0;
  bool finished = false;
  LevelHud* hud = nullptr;
  LevelScene* scene = nullptr;
  int totalTicks = 0;  // ticks run since the level was made: the replay index
  std::shared_ptr<LevelReplay> replay;

  // One logic tick of the script.
  virtual void update();

  // Builders: each appends one step; none runs it.
  virtual void addDelay(int ticks);
  virtual void addEnemy(int x, int y, std::shared_ptr<const EnemyType> enemyType,
                        std::shared_ptr<const PatternType> attackPattern,
                        std::shared_ptr<std::vector<MoveNode>> movement);
  virtual void addBoss(std::shared_ptr<Boss> boss);
  virtual void addTutorialMessage(const std::string& message);
  virtual void addMusicChange(const std::string& musicName, bool loop);
  virtual void addFireworks();
  virtual void addBgChange(int bg);

 private:
  void finish();
};
