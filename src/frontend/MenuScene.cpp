#include "frontend/MenuScene.h"

#include "engine/Dorodiruv.h"
#include "engine/Joyz.h"
#include "engine/Keyz.h"
#include "engine/Main.h"
#include "engine/ScreenMeister.h"
#include "engine/SoundMeister.h"
#include "engine/TransitionMeister.h"
#include "frontend/GameStart.h"
#include "frontend/TextMenu.h"
#include "kit/Stage.h"
#include "settings/KeyConfig.h"

void MenuScene::added() {
  view_ = std::make_shared<kit::Sprite>();
  screen2D->addChild(view_);
  menu = std::make_shared<TextMenu>(80);
  menu->addRow("", [this] {
    menu->close();
    GameStart::startStage(character, GameDifficulty::Normal, 1);
  });
  menu->addRow(Dorodiruv::TUTORIAL, [this] {
    menu->close();
    GameStart::startTutorial();
  });
  menu->addRow(Dorodiruv::QUIT, [this] {
    menu->close();
    TransitionMeister::startTransition([m = main] {
      if (m) m->quitGame();
    });
  });
  relabel();
  screen2D->addChild(menu);
  menu->open();
  leftHeld_ = Keyz::isHeld(KeyConfig::moveLeft) || Joyz::movingLeft;
  rightHeld_ = Keyz::isHeld(KeyConfig::moveRight) || Joyz::movingRight;
  resized();
  kit::Stage::get().window().showCursor(true);
  if (SoundMeister::lastSong != "pause" && SoundMeister::lastSong != "victory")
    SoundMeister::playBGM("pause", true);
}

void MenuScene::removed() {
  Scene::removed();
  if (!screen2D) return;
  if (view_) screen2D->removeChild(view_.get());
  if (menu) screen2D->removeChild(menu.get());
}

void MenuScene::relabel() {
  menu->setRowText(0, Dorodiruv::PLAY + " - " +
                          (character == 2 ? Dorodiruv::CHARACTER_TWO : Dorodiruv::CHARACTER_ONE));
}

void MenuScene::update() {
  Scene::update();
  if (!menu) return;
  // A start or a quit closes the menu; it stays closed while the screen fades.
  const bool wasOpen = menu->visible;
  menu->work();
  const bool left = Keyz::isHeld(KeyConfig::moveLeft) || Joyz::movingLeft;
  const bool right = Keyz::isHeld(KeyConfig::moveRight) || Joyz::movingRight;
  if (wasOpen && menu->visible && menu->focus() == 0 && TransitionMeister::allowInteraction &&
      ((left && !leftHeld_) || (right && !rightHeld_))) {
    character = character == 1 ? 2 : 1;
    relabel();
    SoundMeister::playSound(SoundMeister::MENU_OVER, 0);
  }
  leftHeld_ = left;
  rightHeld_ = right;
}

void MenuScene::resized() {
  Scene::resized();
  if (!view_) return;
  const double w = ScreenMeister::getWidth(), h = ScreenMeister::getHeight();
  auto& g = view_->graphics;
  g.clear();
  // The rows on a violet plate.
  g.beginFill(0x1c1030, 1);
  g.drawRect(w / 2 - 230, h / 2 - 160, 460, 320);
  g.endFill();
  menu->x = w / 2 - TextMenu::ROW_WIDTH / 2.0;
  menu->y = h / 2 - 120;
}
