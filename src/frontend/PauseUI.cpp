#include "frontend/PauseUI.h"

#include "engine/Dorodiruv.h"
#include "engine/ScreenMeister.h"
#include "engine/SoundMeister.h"
#include "frontend/menu/OptionsScreen.h"
#include "game/GameScene.h"
#include "kit/Stage.h"
#include "kit/Tween.h"
#include "ui/menu/MenuNavigator.h"

void PauseUI::added() {
  if (!game || !game->screen2D) return;
  pauseBg = overlay::makeBackdrop();
  game->screen2D->addChild(pauseBg);
  menu = std::make_shared<kit::Sprite>();
  menu->visible = false;
  game->screen2D->addChild(menu);
  initMenu();
  options = std::make_shared<kit::Sprite>();
  countdown = std::make_shared<kit::Sprite>();
  countdown->mouseEnabled = false;
  countdown->mouseChildren = false;
  game->screen2D->addChild(countdown);
  resized();
}

void PauseUI::removed() {
  if (!game) return;
  for (const auto& o : {std::static_pointer_cast<kit::DisplayObject>(pauseBg),
                        std::static_pointer_cast<kit::DisplayObject>(menu),
                        std::static_pointer_cast<kit::DisplayObject>(countdown),
                        std::static_pointer_cast<kit::DisplayObject>(options)})
    overlay::takeOff(*game, o);
}

void PauseUI::resized() {
  if (!pauseBg) return;
  overlay::placeBackdrop(*pauseBg);
  const double zoom = ScreenMeister::getZoom();
  overlay::placeMenu(*menu, *pauseBg, 150);
  overlay::placeMenu(*options, *pauseBg, 85);
  countdown->x = pauseBg->x + GameScene::original_width / 2.0 * zoom;
  countdown->y = pauseBg->y + GameScene::original_height / 2.0 * zoom;
}

void PauseUI::update() {
  // On the options pages their own entity navigates.
  if (visibleScreen == PauseMenuScreen::Menu) overlay::work(rows);
}

void PauseUI::initMenu() {
  menu->removeChildren();
  rows.reset(0, interval);
  rows.addButton(*menu, Dorodiruv::RESUME, [this](MenuButton&) { onPause(true); });
  rows.addButton(*menu, Dorodiruv::OPTIONS, [this](MenuButton&) { openOptions(); });
  // The game stays paused under the transition.
  rows.addButton(*menu, Dorodiruv::BACK_TO_MENU, [this](MenuButton&) {
    if (game) game->backToMenu();
  });
}

void PauseUI::onPause(bool resume) {
  if (!game || !pauseBg) return;
  if (!resume) {
    if (visibleScreen != PauseMenuScreen::Hidden) return;
    visibleScreen = PauseMenuScreen::Menu;
    menu->visible = true;
    game->pausable = false;
    game->doPause();
    kit::Tweens::tween(pauseBg, 1.0, {{"alpha", 1}});
    overlay::showMenu(*menu, rows);
    SoundMeister::pauseCurrent();
    SoundMeister::playBGM("pause", true);
    return;
  }
  // A second press in the same frame (key and click) must not start a second countdown.
  if (visibleScreen != PauseMenuScreen::Menu) return;
  visibleScreen = PauseMenuScreen::Hidden;
  menu->visible = false;
  game->pausable = false;
  addCountdown(1.0, -100);
  addCountdown(2.0, 0);
  addCountdown(3.0, 100);
  SoundMeister::stopMusic();
  std::weak_ptr<char> alive = alive_;
  // The tween kit keeps running while the game is paused: the fade-out is the countdown. It
  // replaces a fade-in still running and starts from the alpha reached.
  kit::Tweens::tween(pauseBg, RESUME_TIME, {{"alpha", 0}})
      .ease(kit::Ease::Linear)
      .onComplete([this, alive] {
        if (alive.expired() || !game) return;
        game->pausable = true;
        game->doUnpause();
        SoundMeister::resumePaused();
        // A focus lost during the countdown opened nothing; if the window is still away, the
        // game is not left running with nobody at it.
        if (!kit::Stage::get().hasFocus()) game->windowDeactivate();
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
  std::weak_ptr<kit::Sprite> weakRing = ring;
  kit::Tweens::tween(ring, 1.0, {{"scaleX", 0.01}, {"scaleY", 0.01}})
      .ease(kit::Ease::Linear)
      .delay(delay)
      .onComplete([weakBox, weakRing] {
        SoundMeister::playSound(SoundMeister::MENU_CLICK, 0);
        auto box = weakBox.lock();
        auto r = weakRing.lock();
        if (box && r) box->removeChild(r.get());
      });
}

void PauseUI::openOptions() {
  if (!game || visibleScreen != PauseMenuScreen::Menu) return;
  visibleScreen = PauseMenuScreen::Options;
  menu->visible = false;
  game->pausable = false;
  if (!optionsScreen)
    optionsScreen =
        std::make_shared<OptionsScreen>(options, [this](MenuButton&) { closeOptions(); });
  // Built afresh from the current settings each time it is shown.
  game->add(optionsScreen);
  if (game->screen2D) game->screen2D->addChild(options);
  // The longer option pages reach down over the tutorial's message box: it waits out of sight.
  if (game->ingameOverlay) game->ingameOverlay->visible = false;
}

void PauseUI::closeOptions() {
  if (!game || visibleScreen != PauseMenuScreen::Options) return;
  menu->visible = true;
  game->pausable = false;
  overlay::takeOff(*game, options);
  if (optionsScreen) game->remove(optionsScreen);
  if (game->ingameOverlay) game->ingameOverlay->visible = true;
  visibleScreen = PauseMenuScreen::Menu;
  // The focus stays where it was.
  MenuNavigator::spawnGradually(rows.spawnables);
}
