#include "game/PlainUi.h"

#include <algorithm>

#include "game/GameScene.h"
#include "settings/Consts.h"
#include "settings/Score.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"

StageTally tallyStage(RunState& run) {
  StageTally t;
  t.score = static_cast<int>(run.score);
  if (run.lives < 0) run.lives = 0;
  t.life = run.lives * Consts::BONUS_PER_HEALTH;
  t.power = run.power * Consts::BONUS_PER_POWER;
  const int sum = t.score + t.life + t.power;
  t.penalty = std::min(run.penalty, sum);
  t.final = std::max(sum - t.penalty, 0);
  run.score = t.final;
  run.penalty = 0;
  return t;
}

void storeStageResult(const GameScene& game, int finalScore) {
  if (game.playingReplay()) return;
  const bool record = Score::keepRecord(GameDataMeister::getCurrentDifficulty(),
                                        game.field.player->char_, finalScore);
  // The level index is the number of the stage just cleared: clearing stage i opens i + 1.
  const int pilot = GameDataMeister::character;
  const bool opened = (pilot == 1 || pilot == 2) &&
                      Score::openStages(pilot, GameDataMeister::currentLevelIndex + 1);
  // One save for both, so that a save that fails says so once.
  if (record || opened) Score::saveScore();
}

void PlainHud::onDeath() {
  if (game) game->doDeath();
}

void PlainPause::onPause(bool resume) {
  if (!game) return;
  if (resume)
    game->doUnpause();
  else
    game->doPause();
}

void PlainDeath::dead() {
  isDead = true;
  if (!game) return;
  game->field.isDead = true;
  // The level stops running its script and recording input.
  if (game->field.currentLevel) game->field.currentLevel->finished = true;
  game->pausable = false;
}

void PlainComplete::complete() {
  if (!game || !game->ui.hud) return;
  lastTally = tallyStage(*game->ui.hud);
  storeStageResult(*game, lastTally.final);
}
