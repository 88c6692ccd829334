#include "ui/game/GameBG.h"

#include "game/GameScene.h"
#include "ui/game/Picture.h"

// The scene lays the field out with its own copies of these; both must describe one layout.
static_assert(GameBG::PADDING == GameScene::BG_PADDING);
static_assert(GameBG::MARGIN == GameScene::BG_MARGIN);
static_assert(GameBG::PICTURE_WIDTH * GameBG::PICTURE_SCALE == GameScene::BG_PICTURE_WIDTH);
static_assert(GameBG::PICTURE_HEIGHT * GameBG::PICTURE_SCALE == GameScene::full_original_height);
static_assert(GameBG::WINDOW_WIDTH == GameScene::original_width &&
              GameBG::WINDOW_HEIGHT == GameScene::original_height);
static_assert(GameBG::WINDOW_Y * 2 == GameScene::full_original_height - GameScene::original_height);

namespace {

// Until the picture is in the build: a dark opaque frame with a neon edge round the window.
void paintStandIn(kit::BitmapData& bd) {
  constexpr double k = 1 / GameBG::PICTURE_SCALE;
  constexpr double wx = GameBG::WINDOW_X * k, wy = GameBG::WINDOW_Y * k;
  constexpr double ww = GameBG::WINDOW_WIDTH * k, wh = GameBG::WINDOW_HEIGHT * k;
  constexpr double edge = 4;
  bd.fillRect({0, 0, double(bd.width()), double(bd.height())}, 0xFF0C0818);
  bd.fillRect({wx - edge, wy - edge, ww + 2 * edge, wh + 2 * edge}, 0xFF6A4C9C);
  bd.fillRect({wx, wy, ww, wh}, 0x00000000);
}

}  // namespace

GameBG::GameBG() {
  picture = pictures::bitmap(PICTURE, PICTURE_WIDTH, PICTURE_HEIGHT, paintStandIn);
  picture->scaleX = picture->scaleY = PICTURE_SCALE;
  addChild(picture);
}
