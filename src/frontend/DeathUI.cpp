#include "frontend/DeathUI.h"

#include "engine/OakLog.h"
#include "engine/SoundMeister.h"
#include "engine/TransitionMeister.h"
#include "frontend/HUD.h"
#include "frontend/TextMenu.h"
#include "game/GameScene.h"
#include "kit/Tween.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "ui/ZovadaFonts.h"

void DeathUI::added() {
  if (!game || !game->screen2D) return;
  deathBg = overlay::makeBackdrop();
  game->screen2D->addChild(deathBg);
  menu = std::make_shared<TextMenu>();
  menu->mouseEnabled = false;
  game->screen2D->addChild(menu);
  resized();
}

void DeathUI::removed() {
  if (!game || !game->screen2D) return;
  if (deathBg) game->screen2D->removeChild(deathBg.get());
  if (menu) game->screen2D->removeChild(menu.get());
}

void DeathUI::resized() {
  if (!deathBg) return;
  overlay::placeBackdrop(*deathBg);
  menu->x = overlay::menuX(*deathBg);
  menu->y = 250;
}

void DeathUI::update() {
  if (menu && menu->visible) menu->work();
}

void DeathUI::initMenu() {
  overlay::fillEndMenu(*menu, *game, [this] {
    menu->close();
    std::weak_ptr<char> alive = alive_;
    TransitionMeister::startTransition([this, alive] {
      if (!alive.expired()) continueRun();
    });
  });
}

void DeathUI::dead() {
  if (!game || !deathBg) return;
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
    menu->open();
    deathBg->mouseEnabled = true;
  });
  kit::Tweens::timer(FREEZE_TIME).onComplete([this, alive] {
    if (alive.expired() || !isDead) return;
    game->doPause();
    kit::Tweens::tween(deathBg, 1.0, {{"alpha", 1}});
  });
}

void DeathUI::continueRun() {
  if (!game) return;
  isDead = false;
  game->field.isDead = false;
  // The whole run state starts again, the boss-time penalty too, so a replay of the continued
  // stage tallies like the live run.
  game->ui.hud->resetRun();
  if (auto* hud = dynamic_cast<HUD*>(game->ui.hud.get())) hud->displayScore = 0;
  auto level = GameDataMeister::getCurrentLevel();
  menu->close();
  deathBg->alpha = 0;
  deathBg->mouseEnabled = false;
  if (!level) {
    OakLog::log("The stage could not be loaded again", 300, "", ZovadaFonts::debug_red, true);
    // At full black already: straight to the menu.
    if (game->backToMenuHook) game->backToMenuHook();
    return;
  }
  game->initLevel(level, game->field.player->char_);
  game->ui.hud->refresh();
}
