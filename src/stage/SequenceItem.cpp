/*
 * Applies each script step to its level, be it music, a tutorial message, a background, fireworks
 * or a new enemy; a step whose scene, HUD or enemy list is absent does nothing.
 */
#include "stage/SequenceItem.h"

#include "stage/Enemy.h"
#include "stage/EnemyType.h"
#include "stage/Level.h"

// The bound is inclusive: a delay of 30 allows the step from tick 30 on.
bool SequenceItem::canExecute() { return ticksDelay <= level->ticks; }

void SequenceItem_MusicChange::execute() {
  if (level->scene) level->scene->changeMusic(musicName, loop);
}

void SequenceItem_Message::execute() {
  if (level->hud) level->hud->setTutorialMessage(message);
}

void SequenceItem_Fireworks::execute() {
  if (level->scene) level->scene->activateFireworks();
}

void SequenceItem_BgChange::execute() {
  if (level->scene) level->scene->setBackground(bg);
}

void SequenceItem_AddEnemy::execute() {
  // The loader never builds a spawn without a kind; a hand-made one spawns nothing.
  if (!enemyType || !level->enemies) return;
  auto enemy = std::make_shared<Enemy>();
  enemy->type = enemyType;
  enemy->currentType = enemyType->type;
  enemy->x = enX;
  enemy->y = enY;
  enemy->attackPattern = attackPattern;
  // The pointer is shared, not the list copied, so running this step twice would give two enemies
  // one movement list.
  enemy->movement = movement;
  enemy->boxWidth = enemyType->boxWidth;
  enemy->boxHeight = enemyType->boxHeight;
  enemy->boxWidthHalf = enemyType->boxWidthHalf;
  enemy->boxHeightHalf = enemyType->boxHeightHalf;
  enemy->health = enemyType->health;
  enemy->drops = enemyType->drops;
  level->enemies->push_back(std::move(enemy));
}
