#include "frontend/IntroScene.h"

#include <algorithm>

#include "engine/Main.h"
#include "engine/ScreenMeister.h"
#include "engine/SoundMeister.h"
#include "engine/TilesheetMeister.h"
#include "engine/TransitionMeister.h"
#include "frontend/MenuScene.h"
#include "kit/Tween.h"

// Loading screen until the real front end lands: a plain mark and a progress bar.
void IntroScene::added() {
  view_ = std::make_shared<kit::Sprite>();
  bar_ = std::make_shared<kit::Sprite>();
  view_->addChild(bar_);
  screen2D->addChild(view_);
  resized();
  auto self = std::static_pointer_cast<IntroScene>(shared_from_this());
  std::weak_ptr<IntroScene> weak = self;
  kit::Tweens::timer(1.0).onComplete([weak] {
    auto s = weak.lock();
    if (!s) return;
    TilesheetMeister::initParticles();
    s->started = 0;
    s->completed = 0;
    SoundMeister::init(*s);
    s->initProgress(s->completed, s->started);
  });
}

void IntroScene::removed() {
  Scene::removed();
  if (view_ && screen2D) screen2D->removeChild(view_.get());
}

void IntroScene::update() { Scene::update(); }

void IntroScene::resized() {
  Scene::resized();
  if (!view_) return;
  const double w = ScreenMeister::getWidth(), h = ScreenMeister::getHeight();
  auto& g = view_->graphics;
  g.clear();
  // A neon diamond over a dark plate.
  g.beginFill(0x14101c, 1);
  g.drawRect(w / 2 - 160, h / 2 - 120, 320, 200);
  g.endFill();
  g.beginFill(0xff3fa4, 0.9);
  g.drawCircle(w / 2, h / 2 - 30, 42);
  g.endFill();
  g.beginFill(0x3ff0ff, 0.9);
  g.drawCircle(w / 2, h / 2 - 30, 24);
  g.endFill();
  drawBar();
}

void IntroScene::drawBar() {
  const double w = ScreenMeister::getWidth(), h = ScreenMeister::getHeight();
  auto& g = bar_->graphics;
  g.clear();
  g.beginFill(0x2a2436, 1);
  g.drawRect(w / 2 - 120, h / 2 + 40, 240, 8);
  g.endFill();
  g.beginFill(0xffd23f, 1);
  g.drawRect(w / 2 - 120, h / 2 + 40, 240 * std::clamp(progress_, 0.0, 1.0), 8);
  g.endFill();
}

void IntroScene::incrementAssetsCount() { ++started; }

void IntroScene::incrementProgress() {
  ++completed;
  initProgress(completed, started);
}

void IntroScene::initProgress(int done, int total) {
  progress_ = total > 0 ? static_cast<double>(done) / total : 1.0;
  if (bar_) drawBar();
  if (done != total) return;
  kit::Tweens::timer(0.5).onComplete([] {
    TransitionMeister::startTransition([] {
      if (Main::i) Main::i->setScene(std::make_shared<MenuScene>());
    });
  });
}
