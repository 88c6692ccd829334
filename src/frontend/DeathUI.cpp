#include "frontend/DeathUI.h"

#include "engine/OakLog.h"
#include "engine/SoundMeister.h"
#include "engine/TransitionMeister.h"
#include "frontend/HUD.h"
#include "game/GameScene.h"
#include "kit/Tween.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"

void DeathUI::added() {
  if (!game || !game->screen2D) return;
  deathBg = overlay::makeBackdrop();
  game->screen2D->addChild(deathBg);
  menu = std::make_shared<kit::Sprite>();
  menu->visible = false;
  game->screen2D->addChild(menu);
  setMouse(false);
  resized();
}

void DeathUI::removed() {
  if (!game) return;
  overlay::takeOff(*game, deathBg);
  overlay::takeOff(*game, menu);
}

void DeathUI::resized() {
  if (!deathBg) return;
  overlay::placeBackdrop(*deathBg);
  overlay::placeMenu(*menu, *deathBg, 250);
}

void DeathUI::update() {
  if (menu && menu->visible) overlay::work(rows);
}

void DeathUI::setMouse(bool on) { deathBg->mouseEnabled = menu->mouseEnabled = on; }

void DeathUI::initMenu() {
  overlay::fillEndMenu(*menu, rows, *game, [this](MenuButton&) {
    std::weak_ptr<char> alive = alive_;
    // The menu ignores input while the screen fades.
    TransitionMeister::startTransition([this, alive] {
      if (!alive.expired()) continueRun();
    });
  });
}

void DeathUI::dead() {
  if (!game || !deathBg || isDead) return;
  SoundMeister::playBGM("loss", false);
  initMenu();
  // The script stops, and with it the recording of the replay.
  if (game->currentLevel()) game->currentLevel()->finished = true;
  isDead = true;
  game->field.isDead = true;
  game->pausable = false;
  std::weak_ptr<char> alive = alive_;
  kit::Tweens::timer(MENU_TIME).onComplete([this, alive] {
    if (alive.expired() || !isDead) return;
    setMouse(true);
    overlay::showMenu(*menu, rows);
  });
  // Four seconds of the stage running on without the player, then the picture freezes.
  kit::Tweens::timer(FREEZE_TIME).onComplete([this, alive] {
    if (alive.expired() || !isDead) return;
    game->doPause();
    kit::Tweens::tween(deathBg, 1.0, {{"alpha", 1}});
  });
}

void DeathUI::continueRun() {
  if (!game || !isDead) return;
  isDead = false;
  game->field.isDead = false;
  // The whole run state starts again, the boss-time penalty too: the replay header cannot hold
  // a penalty, so a kept one would make the live tally differ from the replay's.
  game->ui.hud->resetRun();
  if (auto* hud = dynamic_cast<HUD*>(game->ui.hud.get())) hud->displayScore = 0;
  auto level = GameDataMeister::getCurrentLevel();
  menu->visible = false;
  deathBg->alpha = 0;
  setMouse(false);
  if (!level) {
    OakLog::error("The stage could not be loaded again");
    // At full black already: straight to the menu.
    if (game->backToMenuHook) game->backToMenuHook();
    return;
  }
  game->initLevel(level, game->field.player->char_);
  game->ui.hud->refresh();
}
