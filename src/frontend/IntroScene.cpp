/*
 * Shows the loading picture and drives the sound loading that leads to the main menu. added builds
 * the display and sets a timer for loadStep, which hands this scene to SoundMeister; the two
 * increment methods keep the counts, and initProgress turns them into the fraction that update
 * passes to the bar. Once the counts are equal, a short wait and a fade lead to openMenu.
 */
#include "frontend/IntroScene.h"

#include <algorithm>

#include "engine/Dorodiruv.h"
#include "engine/Main.h"
#include "engine/OakLog.h"
#include "engine/ScreenMeister.h"
#include "engine/SoundMeister.h"
#include "engine/TilesheetMeister.h"
#include "engine/TransitionMeister.h"
#include "frontend/MenuScene.h"
#include "kit/Tween.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"
#include "ui/VevirProgressBar.h"
#include "ui/menu/MenuPictures.h"

namespace {
std::shared_ptr<ZovadaTextField> logoLine(ZovadaFont* font, const std::string& text, double y) {
  auto t = std::make_shared<ZovadaTextField>(400, 30, font, -1, 30, ZovadaTextField::ALIGN_CENTER);
  t->setText(text);
  // Half the field's width of 400 to the left, so the centred text sits on the logo's origin and
  // positionLogo only has to move the logo.
  t->x = -200;
  t->y = y;
  return t;
}
}  // namespace

void IntroScene::added() {
  bg = std::make_shared<kit::Bitmap>(MenuPictures::get("img/intro_bg.png", bWidth, bHeight), true);
  screen2D->addChild(bg);
  logo = std::make_shared<kit::Sprite>();
  screen2D->addChild(logo);
  logo->addChild(logoLine(ZovadaFonts::quicksand_book, Dorodiruv::GAME_BY, -30));
  logo->addChild(logoLine(ZovadaFonts::quicksand_label, Dorodiruv::INITIALIZING, 30));
  progressBar = std::make_shared<VevirProgressBar>(PROGRESS_BAR_WIDTH, 3);
  progress = 0;
  screen2D->addChild(progressBar);
  OakLog::log(std::string(BUILD_LABEL) + " on " + BUILD_DATE, -1, "", nullptr, true);

  // The timer may fire after this scene has been replaced; the weak pointer then locks to null and
  // nothing is loaded.
  std::weak_ptr<Scene> weak = weak_from_this();
  kit::Tweens::timer(1.0).onComplete([weak] {
    if (auto self = std::static_pointer_cast<IntroScene>(weak.lock())) self->loadStep();
  });
  positionLogo();
}

void IntroScene::loadStep() {
  TilesheetMeister::initParticles();
  // Zeroed before SoundMeister gets the scene, so that loads counted during init are kept.
  assets = 0;
  assetsDone = 0;
  SoundMeister::init(*this);
  initProgress(assetsDone, assets);
}

void IntroScene::removed() {
  Scene::removed();
  if (!screen2D) return;
  if (logo) screen2D->removeChild(logo.get());
  if (progressBar) screen2D->removeChild(progressBar.get());
  if (bg) screen2D->removeChild(bg.get());
}

void IntroScene::update() {
  Scene::update();
  if (progressBar) progressBar->update(progress);
}

void IntroScene::resized() {
  Scene::resized();
  positionLogo();
}

void IntroScene::incrementAssetsCount() { assets += 1; }

void IntroScene::incrementProgress() {
  assetsDone += 1;
  initProgress(assetsDone, assets);
}

// The cast keeps the fraction: 3 of 12 gives 0.25, where whole-number division would give 0. Equal
// counts also start the way out to the menu.
void IntroScene::initProgress(int done, int total) {
  // With nothing to load (no sound files at all) the bar is full at once.
  progress = total > 0 ? static_cast<double>(done) / total : 1.0;
  if (done != total) return;
  std::weak_ptr<Scene> weak = weak_from_this();
  kit::Tweens::timer(0.5).onComplete([weak] {
    TransitionMeister::startTransition([weak] {
      if (auto self = std::static_pointer_cast<IntroScene>(weak.lock())) self->openMenu();
    });
  });
}

void IntroScene::openMenu() {
  Main* m = main ? main : Main::i;
  if (m) m->setScene(std::make_shared<MenuScene>());
}

void IntroScene::positionLogo() {
  if (!bg || !logo || !progressBar) return;
  const double W = ScreenMeister::getWidth(), H = ScreenMeister::getHeight();
  // The larger ratio makes the picture cover the window, with the overflow cut evenly on both
  // sides. At 1280 x 1024 the ratios are 1.33 and 1.90, so the picture is about 1820 wide and
  // starts near x = -270, with y at 0.
  const double s = std::max(W / bWidth, H / bHeight);
  // The picture is laid out for 960 x 540; a larger drawing of it is shown at that size.
  const int pw = bg->bitmapData ? bg->bitmapData->width() : bWidth;
  // A drawing 1920 wide gets half the scale of one 960 wide, so both cover the same area.
  bg->scaleX = bg->scaleY = s * bWidth / (pw > 0 ? pw : bWidth);
  bg->x = (W - bWidth * s) / 2;
  bg->y = (H - bHeight * s) / 2;
  logo->x = W / 2;
  logo->y = H / 2;
  progressBar->x = W / 2 - PROGRESS_BAR_WIDTH / 2.0;
  progressBar->y = H / 2 + 90;
}
