#include "ui/game/GameBG.h"

#include "game/GameScene.h"
#include "ui/game/Picture.h"

// The scene lays the field out with its own copies of these; both must describe one layout.
static_assert(GameBG::PADDING == GameScene::BG_PADDING);
static_assert(GameBG::MARGIN == GameScene::BG_MARGIN);
static_assert(GameBG::PICTURE_WIDTH == GameScene::BG_PICTURE_WIDTH);
static_assert(GameBG::PICTURE_HEIGHT == GameScene::full_original_height);
static_assert(GameBG::WINDOW_WIDTH == GameScene::original_width &&
              GameBG::WINDOW_HEIGHT == GameScene::original_height);
static_assert(GameBG::WINDOW_Y * 2 == GameScene::full_original_height - GameScene::original_height);

namespace {

// Until the picture is in the build: a dark opaque frame with a neon edge round the window.
void paintStandIn(kit::BitmapData& bd) {
  constexpr double wx = GameBG::WINDOW_X, wy = GameBG::WINDOW_Y;
  constexpr double ww = GameBG::WINDOW_WIDTH, wh = GameBG::WINDOW_HEIGHT;
  constexpr double edge = 2;
  bd.fillRect({0, 0, double(bd.width()), double(bd.height())}, 0xFF0C0818);
  bd.fillRect({wx - edge, wy - edge, ww + 2 * edge, wh + 2 * edge}, 0xFF6A4C9C);
  bd.fillRect({wx, wy, ww, wh}, 0x00000000);
}

}  // namespace

GameBG::GameBG() {
  picture = pictures::data(PICTURE, PICTURE_WIDTH, PICTURE_HEIGHT, paintStandIn);
  constexpr double W = PICTURE_WIDTH, H = PICTURE_HEIGHT;
  constexpr double wx = WINDOW_X, wy = WINDOW_Y, wr = WINDOW_X + WINDOW_WIDTH,
                   wb = WINDOW_Y + WINDOW_HEIGHT;
  const kit::Rect sides[] = {{0, 0, W, wy},
                             {0, wb, W, H - wb},
                             {0, wy, wx, wb - wy},
                             {wr, wy, W - wr, wb - wy}};
  for (const auto& side : sides) {
    auto piece = std::make_shared<kit::Bitmap>(picture, true);
    piece->clipRect = side;
    pieces.push_back(piece);
    addChild(piece);
  }
}
