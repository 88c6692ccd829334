#include "frontend/Overlay.h"

#include "engine/Dorodiruv.h"
#include "engine/OakLog.h"
#include "engine/ScreenMeister.h"
#include "frontend/TextMenu.h"
#include "game/GameScene.h"
#include "kit/Error.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "ui/ZovadaFonts.h"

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

double menuX(const kit::Sprite& bg) {
  return bg.x + GameScene::original_width / 2.0 * ScreenMeister::getZoom() - 190;
}

bool saveReplay(GameScene& game) {
  const auto& level = game.currentLevel();
  if (!level || !level->replay) {
    OakLog::log("No replay to save", 300, "", ZovadaFonts::debug_red, true);
    return false;
  }
  try {
    level->replay->save(*level);
    return true;
  } catch (const kit::KitError& e) {
    OakLog::log(std::string("Replay not saved: ") + e.what(), 300, "", ZovadaFonts::debug_red,
                true);
    return false;
  }
}

void fillEndMenu(TextMenu& menu, GameScene& game, std::function<void()> onContinue) {
  menu.clearRows();
  TextMenu* m = &menu;
  GameScene* g = &game;
  if (!game.playingReplay()) {
    menu.addRow(Dorodiruv::CONTINUE, std::move(onContinue));
    menu.addRow(Dorodiruv::SAVE_REPLAY, [m, g] {
      // Once saved the row goes and Quit keeps its place; a failed save leaves it to try again.
      if (saveReplay(*g) && m->rowCount() > 1 && m->rows()[1].text == Dorodiruv::SAVE_REPLAY)
        m->removeRow(1);
    });
  }
  menu.addRow(Dorodiruv::QUIT, [m, g] {
    m->close();
    g->backToMenu();
  });
}

}  // namespace overlay
