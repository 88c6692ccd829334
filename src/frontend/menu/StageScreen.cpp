#include "frontend/menu/StageScreen.h"

#include "engine/Dorodiruv.h"
#include "frontend/GameStart.h"
#include "settings/Score.h"
#include "stage/GameDataMeister.h"
#include "ui/ZovadaFonts.h"
#include "ui/menu/MenuPictures.h"
#include "ui/menu/MenuNavigator.h"

namespace {
constexpr int LOCKED_W = 400, LOCKED_H = 50;
}

StageScreen::StageScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback)
    : backCallback(std::move(backCallback)), container(std::move(container)) {}

void StageScreen::update() { MenuNavigator::work(rows.buttons); }

void StageScreen::added() {
  rows.reset(65, 65);
  container->removeChildren();
  addTitleRow(Dorodiruv::STAGE_SELECT, ZovadaFonts::quicksand_book);

  // Any pilot but the second reads the first pilot's unlocks.
  const int unlocked =
      GameDataMeister::character == 2 ? Score::char2_stage_unlock : Score::char1_stage_unlock;
  for (int i = 1; i <= STAGE_COUNT; ++i) {
    if (i <= unlocked)
      addButton(Dorodiruv::STAGE + " " + std::to_string(i), [this, i](MenuButton&) { selectStage(i); });
    else
      addLockedButton();
  }
  addButton(Dorodiruv::BACK, backCallback);
  MenuNavigator::spawnGradually(rows.spawnables);
}

void StageScreen::removed() { container->removeChildren(); }

void StageScreen::selectStage(int stage) {
  GameStart::startStage(GameDataMeister::character,
                       GameDataMeister::difficulty.value_or(GameDifficulty::Normal), stage);
}

std::shared_ptr<MenuButton> StageScreen::addButton(const std::string& text,
                                                   MenuButton::Callback callback, int y) {
  return rows.addButton(*container, text, std::move(callback), y);
}

void StageScreen::addLockedButton() {
  auto locked =
      std::make_shared<kit::Bitmap>(MenuPictures::get("img/button_locked.png", LOCKED_W, LOCKED_H));
  locked->mouseEnabled = false;
  locked->x = 0;
  locked->y = rows.offsetY;
  container->addChild(locked);
  rows.offsetY += rows.interval;
}

void StageScreen::addTitleRow(const std::string& text, ZovadaFont* font) {
  rows.addTitleRow(*container, text, font);
}
