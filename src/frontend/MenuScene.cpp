#include "frontend/MenuScene.h"

#include "engine/ScreenMeister.h"
#include "engine/SoundMeister.h"

void MenuScene::added() {
  view_ = std::make_shared<kit::Sprite>();
  screen2D->addChild(view_);
  resized();
  if (SoundMeister::lastSong != "pause" && SoundMeister::lastSong != "victory")
    SoundMeister::playBGM("pause", true);
}

void MenuScene::removed() {
  Scene::removed();
  if (view_ && screen2D) screen2D->removeChild(view_.get());
}

void MenuScene::update() { Scene::update(); }

void MenuScene::resized() {
  Scene::resized();
  if (!view_) return;
  const double w = ScreenMeister::getWidth(), h = ScreenMeister::getHeight();
  auto& g = view_->graphics;
  g.clear();
  // Three menu rows on a violet plate.
  g.beginFill(0x1c1030, 1);
  g.drawRect(w / 2 - 200, h / 2 - 160, 400, 320);
  g.endFill();
  for (int row = 0; row < 3; ++row) {
    g.beginFill(row == 0 ? 0xff3fa4 : 0x6a4c9c, 1);
    g.drawRect(w / 2 - 150, h / 2 - 110 + row * 80, 300, 50);
    g.endFill();
  }
}
