#include "sim/PlayField.h"

#include "sim/Backgrounder.h"
#include "sim/Player.h"
#include "sim/RunState.h"
#include "stage/Level.h"

PlayField::PlayField(RunState* run) : hud(run) {
  player = std::make_shared<Player>(Player::CHAR_ONE, *this);
  player->x = 280;
  player->y = 600;
  backgrounder = std::make_shared<Backgrounder>(background_tiles, background_objects,
                                                background_effects, *this);
}

PlayField::~PlayField() = default;

void PlayField::initLevel(const std::shared_ptr<Level>& level, int character) {
  clearLevel();
  currentLevel = level;
  if (level) {
    level->particles = &particles;
    level->enemies = &enemies;
    level->hud = hud;
    level->scene = this;
  }
  player->setChar(character);
}

void PlayField::playReplay(const std::shared_ptr<Replay>& replay) {
  playingReplay = true;
  if (currentLevel) currentLevel->replay = replay;
}

void PlayField::clearLevel() {
  particles.clear();
  effects_foreground.clear();
  effects_background.clear();
  background_tiles.clear();
  background_objects.clear();
  background_effects.clear();
  collectibles.clear();
  enemies.clear();
}

void PlayField::prerenderBackground() {}

int PlayField::step() {
  if (currentLevel) currentLevel->update();
  tileData.clear();
  lastPassCount = 0;
  return lastPassCount;
}

void PlayField::runFrame() {
  player->update();
  backgrounder->update();
  step();
}

void PlayField::drawBgBlacker() {}
void PlayField::playerHit() {}
void PlayField::enemyHit(Enemy&, Particle&) {}
void PlayField::collectibleHit(size_t index) { collectibles.remove(index); }
void PlayField::magnetOne() {}
void PlayField::magnetMode() {}
void PlayField::focusMode() {}
void PlayField::magnetAll() {}
void PlayField::removeBulletsInCircle(double, double, double) {}
void PlayField::addParticle() {}
void PlayField::doFireworks() {}
void PlayField::spawnFireworks() {}
void PlayField::spawnConfetti() {}

int PlayField::currentInput() const { return player->currentTick.val; }
int PlayField::playerCharacter() const { return player->char_; }
void PlayField::changeMusic(const std::string&, bool) {}
void PlayField::setBackground(int) {}
void PlayField::removeBossBullets() {}
void PlayField::endLevel() {
  if (onEndLevel) onEndLevel();
}
void PlayField::addBossEmitter(Enemy&, int) {}

uint64_t PlayField::stateHash() const { return 0; }
