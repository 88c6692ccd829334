/*
 * Runs a boss fight as one script step that is executed again and again. The first run puts the
 * opening phase into the level's enemy list; each later run counts the penalty down, refreshes the
 * HUD and looks at the health of the current body. A beaten body moves the fight to the next
 * phase, and after the last one bossKilled is set, which lets the script go on.
 */
#include "stage/SequenceItem_AddBoss.h"

#include <algorithm>

#include "stage/Boss.h"
#include "settings/Consts.h"
#include "stage/EnemyType.h"
#include "stage/Level.h"

SequenceItem_AddBoss::SequenceItem_AddBoss(Level* level_, std::shared_ptr<Boss> boss_)
    : SequenceItem(level_), boss(std::move(boss_)), penaltyTicks(Consts::BOSS_PENALTY_TICKS) {}

namespace {
// The running phase, or null once the fight is over (or for a boss without phases).
BossStage* currentPhase(Boss& boss) {
  // currentStage equals the number of phases once the last is beaten: with three phases, index 3
  // gives null.
  if (boss.currentStage < 0 || boss.currentStage >= static_cast<int>(boss.stages.size()))
    return nullptr;
  return boss.stages[static_cast<size_t>(boss.currentStage)].get();
}
}  // namespace

void SequenceItem_AddBoss::execute() {
  if (firstRun) {
    firstRun = false;
    onBossAdded();
  } else {
    onBossUpdate();
  }
}

void SequenceItem_AddBoss::onBossAdded() {
  spawnEnemies();
  if (level->hud && boss) level->hud->setBossPicture(*boss);
}

void SequenceItem_AddBoss::onBossUpdate() {
  if (!boss) {
    onBossDone();
    return;
  }
  // Counted before the phase is checked, so the update that finds a body beaten still pays when
  // the count reaches zero.
  if (--penaltyTicks == 0) {
    penaltyTicks = Consts::BOSS_PENALTY_TICKS;
    if (level->hud) level->hud->penaltyScore(1);
  }
  BossStage* phase = currentPhase(*boss);
  // Nothing left to fight (the loader rejects such bosses; a hand-made one must still end).
  if (!phase || !phase->enemy) {
    onBossDone();
    return;
  }
  if (level->hud) level->hud->updateBoss(*boss);
  if (phase->enemy->health < 1) onBossNext();
}

void SequenceItem_AddBoss::onBossNext() {
  BossStage* phase = currentPhase(*boss);
  const double x = phase && phase->enemy ? phase->enemy->x : 0;
  const double y = phase && phase->enemy ? phase->enemy->y : 0;
  // Must come before currentStage moves on, because it looks up the emitters of the current phase.
  removeEmitters();
  if (level->scene) level->scene->removeBossBullets();
  ++boss->currentStage;
  if (boss->currentStage >= static_cast<int>(boss->stages.size())) {
    onBossDone();
    return;
  }
  spawnEnemies();
  // Every later phase starts where the previous body was beaten.
  if (BossStage* next = currentPhase(*boss); next && next->enemy) {
    next->enemy->x = x;
    next->enemy->y = y;
  }
}

void SequenceItem_AddBoss::onBossDone() { bossKilled = true; }

void SequenceItem_AddBoss::spawnEnemies() {
  if (!boss || !level->enemies) return;
  BossStage* phase = currentPhase(*boss);
  if (!phase) return;
  if (phase->enemy) {
    if (level->scene)
      level->scene->addBossEmitter(*phase->enemy,
                                   phase->enemy->type ? phase->enemy->type->type : 0);
    level->enemies->push_back(phase->enemy);
  }
  for (const auto& e : phase->emitters) level->enemies->push_back(e);
}

// Only emitters still in the list are taken out; the beaten body is left there.
void SequenceItem_AddBoss::removeEmitters() {
  if (!boss || !level->enemies) return;
  BossStage* phase = currentPhase(*boss);
  if (!phase) return;
  auto& list = *level->enemies;
  for (const auto& e : phase->emitters) {
    auto it = std::find(list.begin(), list.end(), e);
    if (it != list.end()) list.erase(it);
  }
}
