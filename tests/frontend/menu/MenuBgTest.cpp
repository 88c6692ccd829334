// The menu background: the clouds warmed up when it opens and their spawn rhythm, the fit to the
// screen, the parallax, and the layers it takes off when the menu goes.
#include <gtest/gtest.h>

#include "engine/Keyz.h"
#include "engine/ScreenMeister.h"
#include "engine/TileIndices.h"
#include "kit/Stage.h"
#include "frontend/menu/MenuFixture.h"
#include "settings/Settings.h"
#include "ui/menu/MenuBg.h"

using menu_test::MenuFixture;

namespace {

class MenuBgTest : public MenuFixture {
 protected:
  MenuBg& bg() { return *menu->bg; }
  size_t drawnClouds() {
    const auto& batches = bg().bg->graphics.batches();
    return batches.empty() ? 0 : batches.front().data.size() / kit::Graphics::TILE_STRIDE;
  }
  // A background added to a scene of its own, so no frame has stepped it yet.
  std::shared_ptr<MenuBg> freshBg() {
    auto b = std::make_shared<MenuBg>();
    menu->add(b);
    return b;
  }
};

TEST_F(MenuBgTest, OpensWithFourCloudsOnTheirWayAndSpawnsEveryThirtyFirstStep) {
  auto b = freshBg();
  EXPECT_EQ(b->particles.size(), 4u);
  EXPECT_EQ(b->cloudSpawnTick, 4);
  EXPECT_TRUE(b->bg->graphics.batches().empty());  // the warm-up draws nothing
  for (const auto& p : b->particles) {
    EXPECT_EQ(p.type, TileIndices::BG_CLOUD_TWO);
    EXPECT_TRUE(p.vel_y == -1 || p.vel_y == -2 || p.vel_y == -3);
    EXPECT_TRUE(p.vel_x == -1 || p.vel_x == 0);
    EXPECT_GE(p.alpha, 0.02);
    EXPECT_LT(p.alpha, 0.17);
  }
  // The youngest cloud spawned at warm-up step 94 and has moved on steps 94 to 120.
  const auto& last = b->particles.back();
  EXPECT_DOUBLE_EQ(last.y, 820 + 27 * last.vel_y);

  b->update();
  ASSERT_EQ(b->bg->graphics.batches().size(), 1u);
  EXPECT_EQ(b->bg->graphics.batches().front().data.size(), 4u * 6);
  EXPECT_EQ(b->bg->graphics.batches().front().flags, 11);
  for (int i = 2; i <= 4; ++i) b->update();
  EXPECT_EQ(b->particles.size(), 4u);
  b->update();  // the fifth update spawns
  EXPECT_EQ(b->particles.size(), 5u);
  EXPECT_EQ(b->cloudSpawnTick, 30);
}

TEST_F(MenuBgTest, CloudsLeavingTheBoundsAreDroppedAndNotDrawn) {
  auto b = freshBg();
  b->particles.clear();
  b->cloudSpawnTick = 1000;
  const double outside[][2] = {{1481, 300}, {-301, 300}, {600, 921}, {600, -201}};
  for (const auto& xy : outside) {
    auto& p = b->particles.emplace_back();
    p.x = xy[0], p.y = xy[1];
  }
  auto& inside = b->particles.emplace_back();
  inside.x = 1480, inside.y = -200, inside.vel_x = -1;
  b->render(true);
  ASSERT_EQ(b->particles.size(), 1u);
  EXPECT_EQ(b->tileData.size(), 6u);
  EXPECT_FLOAT_EQ(b->tileData[0], 1480);  // drawn where it was before its move
  EXPECT_DOUBLE_EQ(b->particles[0].x, 1479);
}

TEST_F(MenuBgTest, FitsAFullHdScreenAndDriftsAgainstTheMouse) {
  kit::Stage::get().resize(1920, 1080);
  step();
  EXPECT_DOUBLE_EQ(bg().bg->scaleX, 1.5);
  EXPECT_DOUBLE_EQ(bg().bg->scaleY, 1.5);
  EXPECT_DOUBLE_EQ(bg().initContScale, 1.0);
  EXPECT_DOUBLE_EQ(bg().cont->scaleX, 1.1);
  // The band: 540 wide from x 690 to 1230, the full height.
  const auto& shapes = bg().overlay->graphics.shapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_DOUBLE_EQ(bg().overlay->x + shapes[0].x, 690);
  EXPECT_DOUBLE_EQ(bg().overlay->x + shapes[0].x + shapes[0].w, 1230);
  EXPECT_DOUBLE_EQ(shapes[0].h, 1080);
  EXPECT_DOUBLE_EQ(shapes[0].fillAlpha, 0.3);

  Mouze::x = 1920, Mouze::y = 0;
  bg().update();
  EXPECT_DOUBLE_EQ(bg().cont->x, -192);
  EXPECT_DOUBLE_EQ(bg().cont->y, 0);
  Mouze::x = 0, Mouze::y = 1080;
  bg().update();
  EXPECT_DOUBLE_EQ(bg().cont->y, -108);
}

// Wherever the pointer is, even outside the window, and however large the window, the drifting
// picture covers the whole screen; a fixed resolution stretched over a larger window too.
TEST_F(MenuBgTest, PictureCoversTheScreenWhereverThePointerIs) {
  struct Case {
    int stageW, stageH;
    const char* resolution;
  } cases[] = {{940, 720, "Auto"},    {1920, 1080, "Auto"}, {2560, 1440, "Auto"},
               {3840, 2160, "Auto"},  {2560, 720, "Auto"},  {1920, 1080, "1024x768"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stageW) + "x" + std::to_string(c.stageH) + " " + c.resolution);
    Settings::setResolutionByLabel(c.resolution);
    kit::Stage::get().resize(c.stageW, c.stageH);
    step();
    const double W = ScreenMeister::getWidth(), H = ScreenMeister::getHeight();
    for (double mx : {-500.0, 0.0, c.stageW * 0.5, double(c.stageW), c.stageW + 500.0})
      for (double my : {-500.0, 0.0, double(c.stageH), c.stageH + 500.0}) {
        Mouze::x = mx, Mouze::y = my;
        bg().update();
        const auto& cont = *bg().cont;
        EXPECT_LE(cont.x, 0) << mx << ", " << my;
        EXPECT_LE(cont.y, 0) << mx << ", " << my;
        EXPECT_GE(cont.x + MenuBg::BG_CONT_WIDTH * cont.scaleX, W) << mx << ", " << my;
        EXPECT_GE(cont.y + MenuBg::BG_CONT_HEIGHT * cont.scaleY, H) << mx << ", " << my;
      }
  }
}

TEST_F(MenuBgTest, BandOpensFromTheCentreAndKeepsItsScaleThroughAResize) {
  auto b = freshBg();
  EXPECT_DOUBLE_EQ(b->overlay->scaleX, 0);
  runFor(0.6);
  const double opening = b->overlay->scaleX;
  EXPECT_GT(opening, 0);
  EXPECT_LT(opening, 1);
  b->resized();
  EXPECT_DOUBLE_EQ(b->overlay->scaleX, opening);
  runFor(1.0);
  EXPECT_DOUBLE_EQ(b->overlay->scaleX, 1);
}

TEST_F(MenuBgTest, CloudsFollowTheSmoothingSettingWhileThePictureStaysSmooth) {
  for (bool smooth : {false, true}) {
    Settings::bitmapSmoothing = smooth;
    bg().update();
    EXPECT_EQ(bg().bg->graphics.batches().front().smooth, smooth);
    EXPECT_TRUE(bg().cont->smoothing);
  }
}

TEST_F(MenuBgTest, RemovedTakesItsThreeLayersOff) {
  auto b = freshBg();
  auto& layer = *Main::i->screen2D;
  ASSERT_TRUE(layer.contains(b->cont.get()) && layer.contains(b->bg.get()) &&
              layer.contains(b->overlay.get()));
  // Bottom to top: picture, clouds, band.
  EXPECT_LT(layer.getChildIndex(b->cont.get()), layer.getChildIndex(b->bg.get()));
  EXPECT_LT(layer.getChildIndex(b->bg.get()), layer.getChildIndex(b->overlay.get()));
  menu->remove(b);
  EXPECT_FALSE(layer.contains(b->cont.get()));
  EXPECT_FALSE(layer.contains(b->bg.get()));
  EXPECT_FALSE(layer.contains(b->overlay.get()));
}

}  // namespace
