/*
 * Plays a stage as a queue of steps that the add methods append and update works through from the
 * front. One update can run several steps, as a step that lets the script go on hands over within
 * the same tick. When the queue runs out, the scene is told and later updates do nothing.
 */
#include "stage/Level.h"

#include "stage/Boss.h"
#include "stage/SequenceItem.h"
#include "stage/SequenceItem_AddBoss.h"

Level::Level() : replay(std::make_shared<Replay>()) {}

Level::~Level() = default;

void Level::finish() {
  // Set before the scene is told, so an update called from within endLevel returns at once.
  finished = true;
  if (scene) scene->endLevel();
}

void Level::update() {
  if (finished || !scene) return;
  // Recorded before totalTicks advances, so a fresh level's first input belongs to index 0.
  if (!scene->isPlayingReplay() && replay) replay->addTick(scene->currentInput());
  ++ticks;
  ++totalTicks;
  while (!finished) {
    // A script without steps (all of them dropped as bad) has nothing to wait for.
    if (currentIndex >= static_cast<int>(sequence.size())) {
      finish();
      break;
    }
    SequenceItem& step = *sequence[static_cast<size_t>(currentIndex)];
    if (!step.canExecute()) break;
    step.execute();
    ticks = 0;
    // A step that holds stays current: the next update asks its canExecute again, with ticks at 1.
    if (!step.canGoToNext()) break;
    ++currentIndex;
    if (currentIndex == static_cast<int>(sequence.size())) finish();
  }
}

void Level::addDelay(int ticks_) {
  auto step = std::make_unique<SequenceItem>(this);
  step->ticksDelay = ticks_;
  sequence.push_back(std::move(step));
}

void Level::addEnemy(int x, int y, std::shared_ptr<const EnemyType> enemyType,
                     std::shared_ptr<const PatternType> attackPattern,
                     std::shared_ptr<std::vector<MoveNode>> movement) {
  // The step takes movement before pattern, the reverse of this method's parameters.
  sequence.push_back(std::make_unique<SequenceItem_AddEnemy>(
      this, x, y, std::move(enemyType), std::move(movement), std::move(attackPattern)));
}

void Level::addBoss(std::shared_ptr<Boss> boss) {
  sequence.push_back(std::make_unique<SequenceItem_AddBoss>(this, std::move(boss)));
}

void Level::addTutorialMessage(const std::optional<std::string>& message) {
  sequence.push_back(std::make_unique<SequenceItem_Message>(this, message));
}

void Level::addMusicChange(const std::string& musicName, bool loop) {
  sequence.push_back(std::make_unique<SequenceItem_MusicChange>(this, musicName, loop));
}

void Level::addFireworks() { sequence.push_back(std::make_unique<SequenceItem_Fireworks>(this)); }

void Level::addBgChange(int bg) {
  sequence.push_back(std::make_unique<SequenceItem_BgChange>(this, bg));
}
