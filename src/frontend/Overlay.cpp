#include "frontend/Overlay.h"

#include "engine/OakLog.h"
#include "engine/ScreenMeister.h"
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

}  // namespace overlay
