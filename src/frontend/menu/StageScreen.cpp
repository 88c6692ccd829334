/*
 * Walks the stage numbers in order and gives each a button or a locked picture, depending on the
 * pilot's unlock count, then hands the pressed stage to GameStart with the pilot and difficulty
 * held in GameDataMeister.
 */
#include "frontend/menu/StageScreen.h"

#include "engine/Dorodiruv.h"
#include "frontend/GameStart.h"
#include "settings/Score.h"
#include "stage/GameDataMeister.h"
#include "text/ZovadaFonts.h"
#include "ui/menu/MenuPictures.h"
#include "ui/menu/MenuNavigator.h"

namespace {
constexpr int LOCKED_W = 400, LOCKED_H = 50;
}

StageScreen::StageScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback)
    : MenuPage(std::move(container), std::move(backCallback)) {}

void StageScreen::added() {
  restart(65, 65);
  addTitleRow(Dorodiruv::STAGE_SELECT, ZovadaFonts::quicksand_book);

  // Any pilot but the second reads the first pilot's unlocks.
  const int unlocked =
      GameDataMeister::character == 2 ? Score::char2_stage_unlock : Score::char1_stage_unlock;
  for (int i = 1; i <= STAGE_COUNT; ++i) {
    // With 3 unlocked, stages 1 to 3 become buttons and 4 and 5 are locked. The callback copies i,
    // which is gone by the time a button is pressed.
    if (i <= unlocked)
      addButton(Dorodiruv::STAGE + " " + std::to_string(i), [this, i](MenuButton&) { selectStage(i); });
    else
      addLockedButton();
  }
  addButton(Dorodiruv::BACK, backCallback);
  MenuNavigator::spawnGradually(rows.spawnables);
}

void StageScreen::selectStage(int stage) {
  // An unset difficulty counts as Normal.
  GameStart::startStage(GameDataMeister::character,
                       GameDataMeister::difficulty.value_or(GameDifficulty::Normal), stage);
}

void StageScreen::addLockedButton() {
  auto locked =
      std::make_shared<kit::Bitmap>(MenuPictures::get("img/button_locked.png", LOCKED_W, LOCKED_H));
  locked->mouseEnabled = false;
  locked->x = 0;
  locked->y = rows.offsetY;
  container->addChild(locked);
  // Without this step the next locked picture would land on the same y.
  rows.offsetY += rows.interval;
}
