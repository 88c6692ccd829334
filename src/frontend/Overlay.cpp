#include "frontend/Overlay.h"

#include <exception>
#include <string>

#include "engine/Dorodiruv.h"
#include "engine/OakLog.h"
#include "engine/ScreenMeister.h"
#include "game/GameScene.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "ui/menu/MenuNavigator.h"

namespace overlay {

std::shared_ptr<kit::Sprite> makeBackdrop() {
  auto bg = std::make_shared<kit::Sprite>();
  auto& g = bg->graphics;
  g.beginFill(0x000000, 0.7);
  g.drawRect(0, 0, GameScene::original_width, GameScene::original_height);
  g.endFill();
  bg->alpha = 0;
  bg->mouseEnabled = false;
  return bg;
}

void placeBackdrop(kit::Sprite& bg) {
  const double zoom = ScreenMeister::getZoom();
  const double W = ScreenMeister::getWidth();
  bg.x = W / 2 - GameScene::full_original_width * zoom / 2 + GameScene::BG_PADDING * zoom;
  bg.y = (GameScene::full_original_height - GameScene::original_height) * zoom / 2;
  bg.scaleX = bg.scaleY = zoom;
}

void placeMenu(kit::Sprite& menu, const kit::Sprite& bg, double y) {
  const double z = ScreenMeister::getMenuZoom();
  menu.x = bg.x + GameScene::original_width / 2.0 * ScreenMeister::getZoom() - 190 * z;
  menu.y = y * z;
  menu.scaleX = menu.scaleY = z;
}

void takeOff(GameScene& game, const std::shared_ptr<kit::DisplayObject>& object) {
  if (object && game.screen2D) game.screen2D->removeChild(object.get());
}

void showMenu(kit::Sprite& menu, const MenuRows& rows) {
  menu.visible = true;
  MenuNavigator::spawnGradually(rows.spawnables);
  MenuNavigator::unfocus(rows.buttons);
}

void work(const MenuRows& rows) {
  const MenuGridPtr grid = rows.buttons;
  MenuNavigator::work(grid);
}

bool saveReplay(GameScene& game) {
  const auto& level = game.currentLevel();
  if (!level || !level->replay) {
    OakLog::error("Replay not saved: no stage is running");
    return false;
  }
  try {
    // The replay records the stage as the career chose it.
    level->replay->save(*level, GameDataMeister::getCurrentLevelPrefix(),
                        GameDataMeister::getCurrentDifficulty());
    return true;
  } catch (const std::exception& e) {
    // A folder that is a file, a full disk, no permission: the player may free room and try again.
    OakLog::error(std::string("Replay not saved: ") + e.what());
    return false;
  }
}

void fillEndMenu(kit::Sprite& menu, MenuRows& rows, GameScene& game,
                 MenuButton::Callback onContinue) {
  menu.removeChildren();
  rows.reset(0, 65);
  MenuRows* r = &rows;
  GameScene* g = &game;
  if (!game.playingReplay()) {
    rows.addButton(menu, Dorodiruv::CONTINUE, std::move(onContinue));
    rows.addButton(menu, Dorodiruv::SAVE_REPLAY, [r, g](MenuButton& pressed) {
      // Hidden once saved: a second press in the same frame writes no second file.
      if (!pressed.visible || !saveReplay(*g)) return;
      // Saved once: the row goes, and Quit keeps its place below the gap.
      pressed.hide();
      for (size_t i = 0; i < r->buttons->size(); ++i) {
        const auto& row = (*r->buttons)[i];
        if (!row.empty() && row[0].get() == &pressed) {
          r->removeRow(i);
          break;
        }
      }
    });
  }
  rows.addButton(menu, Dorodiruv::QUIT, [g](MenuButton&) { g->backToMenu(); });
}

}  // namespace overlay
