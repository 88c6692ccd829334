#include "frontend/PauseUI.h"

#include "engine/Dorodiruv.h"
#include "engine/ScreenMeister.h"
#include "engine/SoundMeister.h"
#include "frontend/TextMenu.h"
#include "game/GameScene.h"
#include "kit/Tween.h"

void PauseUI::added() {
  if (!game || !game->screen2D) return;
  pauseBg = overlay::makeBackdrop();
  game->screen2D->addChild(pauseBg);
  menu = std::make_shared<TextMenu>();
  menu->addRow(Dorodiruv::RESUME, [this] { onPause(true); });
  menu->addRow(Dorodiruv::BACK_TO_MENU, [this] {
    // The game stays paused under the transition.
    menu->close();
    if (game) game->backToMenu();
  });
  game->screen2D->addChild(menu);
  countdown = std::make_shared<kit::Sprite>();
  countdown->mouseEnabled = false;
  game->screen2D->addChild(countdown);
  resized();
}

void PauseUI::removed() {
  if (!game || !game->screen2D) return;
  for (const auto& o : {std::static_pointer_cast<kit::DisplayObject>(pauseBg),
                        std::static_pointer_cast<kit::DisplayObject>(menu),
                        std::static_pointer_cast<kit::DisplayObject>(countdown)})
    if (o) game->screen2D->removeChild(o.get());
}

void PauseUI::resized() {
  if (!pauseBg) return;
  overlay::placeBackdrop(*pauseBg);
  const double zoom = ScreenMeister::getZoom();
  menu->x = overlay::menuX(*pauseBg);
  menu->y = 150;
  countdown->x = pauseBg->x + GameScene::original_width / 2.0 * zoom;
  countdown->y = pauseBg->y + GameScene::original_height / 2.0 * zoom;
}

void PauseUI::update() {
  if (menu && visibleScreen == PauseMenuScreen::Menu) menu->work();
}

void PauseUI::onPause(bool resume) {
  if (!game || !pauseBg) return;
  if (!resume) {
    visibleScreen = PauseMenuScreen::Menu;
    menu->open();
    game->pausable = false;
    game->doPause();
    kit::Tweens::tween(pauseBg, 1.0, {{"alpha", 1}});
    SoundMeister::pauseCurrent();
    SoundMeister::playBGM("pause", true);
    return;
  }
  visibleScreen = PauseMenuScreen::Hidden;
  menu->close();
  game->pausable = false;
  addCountdown(1.0, -100);
  addCountdown(2.0, 0);
  addCountdown(3.0, 100);
  SoundMeister::stopMusic();
  std::weak_ptr<char> alive = alive_;
  // The tween kit keeps running while the game is paused: the fade-out is the countdown.
  kit::Tweens::tween(pauseBg, RESUME_TIME, {{"alpha", 0}})
      .ease(kit::Ease::Linear)
      .onComplete([this, alive] {
        if (alive.expired() || !game) return;
        game->pausable = true;
        game->doUnpause();
        SoundMeister::resumePaused();
      });
}

void PauseUI::addCountdown(double delay, double x) {
  auto ring = std::make_shared<kit::Sprite>();
  auto& g = ring->graphics;
  g.lineStyle(20, 0xffffff, 1);
  g.beginFill(0x000000, 1);
  g.drawCircle(0, 0, 20);
  g.endFill();
  ring->x = x;
  ring->alpha = 0;
  countdown->addChild(ring);
  kit::Tweens::tween(ring, 0.5, {{"alpha", 1}});
  std::weak_ptr<kit::Sprite> weakBox = countdown;
  kit::DisplayObject* raw = ring.get();
  kit::Tweens::tween(ring, 1.0, {{"scaleX", 0.01}, {"scaleY", 0.01}})
      .ease(kit::Ease::Linear)
      .delay(delay)
      .onComplete([weakBox, raw] {
        SoundMeister::playSound(SoundMeister::MENU_CLICK, 0);
        if (auto box = weakBox.lock()) box->removeChild(raw);
      });
}
