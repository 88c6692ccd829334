#include "ui/game/GameBG.h"

#include <algorithm>
#include <cmath>

#include "engine/Main.h"
#include "engine/ScreenMeister.h"
#include "game/GameScene.h"
#include "kit/Assets.h"
#include "kit/Stage.h"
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

// Until the pictures are in the build: a dark opaque frame with a neon edge round the window,
// the part of it that falls on `piece`, `k` texels to a pixel of the layout.
pictures::StandIn standIn(const GameBG::Piece& piece, double k) {
  return [piece, k](kit::BitmapData& bd) {
    constexpr double edge = 2;
    const double wx = (GameBG::WINDOW_X - piece.x) * k, wy = (GameBG::WINDOW_Y - piece.y) * k;
    const double ww = GameBG::WINDOW_WIDTH * k, wh = GameBG::WINDOW_HEIGHT * k;
    bd.fillRect({0, 0, double(bd.width()), double(bd.height())}, 0xFF0C0818);
    bd.fillRect({wx - edge * k, wy - edge * k, ww + 2 * edge * k, wh + 2 * edge * k}, 0xFF6A4C9C);
  };
}

}  // namespace

std::string GameBG::piecePath(int detail, const Piece& piece) {
  return "img/gamebg_" + std::to_string(detail) + "_" + piece.name + ".png";
}

int GameBG::detailFor(double scale) {
  for (int detail : DETAILS)
    // A hair of slack for scales that are sums: zoom 1.5 stays at 150.
    if (scale * 100 <= detail + 1e-6) return detail;
  return DETAILS.back();
}

GameBG::GameBG() {
  double layer = 1;
  if (Main::i && Main::i->screen2D)
    layer = std::max(std::abs(Main::i->screen2D->scaleX), std::abs(Main::i->screen2D->scaleY));
  showAt(ScreenMeister::getZoom() * layer);
  // The window may change size while a stage runs; by each frame's turn the scene has placed
  // the frame for it.
  kit::Stage& stage = kit::Stage::get();
  stage_ = stage.weak_from_this();
  frameListener_ = stage.addEventListener("enterFrame", [this](kit::Event&) {
    if (!parent()) return;
    const kit::Point a = localToGlobal({0, 0}), b = localToGlobal({1, 1});
    showAt(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)));
  });
}

GameBG::~GameBG() {
  // A test may have replaced the stage since; only the one we listened on is told.
  if (auto s = stage_.lock())
    if (auto* stage = dynamic_cast<kit::DisplayObject*>(s.get()))
      stage->removeEventListener("enterFrame", frameListener_);
  releasePictures();
}

void GameBG::showAt(double scale) {
  const int detail = detailFor(scale);
  if (detail == detail_) return;
  releasePictures();
  removeChildren();
  detail_ = detail;
  const double k = detail / 100.0;
  for (size_t i = 0; i < PIECES.size(); ++i) {
    const Piece& p = PIECES[i];
    auto& piece = pieces[i];
    piece = pictures::bitmap(piecePath(detail, p), int(std::lround(p.width * k)),
                             int(std::lround(p.height * k)), standIn(p, k));
    piece->x = p.x;
    piece->y = p.y;
    piece->scaleX = piece->scaleY = 1 / k;
    addChild(piece);
  }
}

void GameBG::releasePictures() const {
  if (!detail_) return;
  for (const Piece& p : PIECES) kit::Assets::releaseBitmapData(piecePath(detail_, p));
}
