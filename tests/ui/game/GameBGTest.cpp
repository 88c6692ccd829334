// The backdrop: a picture opaque but for a window of exactly the field's size, and its place in
// the game scene at several window sizes, with the dark strips covering what it does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Main.h"
#include "engine/ScreenMeister.h"
#include "engine/TilesheetMeister.h"
#include "game/GameScene.h"
#include "kit/Stage.h"
#include "settings/Settings.h"
#include "support/Headless.h"
#include "ui/game/GameBG.h"

using testing_support::HeadlessTest;

namespace {

TEST(GameBG, PictureIsOpaqueButForTheFieldsWindow) {
  GameBG bg;
  ASSERT_TRUE(bg.picture);
  const auto& bd = *bg.picture;
  ASSERT_EQ(bd.width(), 1280);
  ASSERT_EQ(bd.height(), 720);
  // Pixels 190 .. 749 by 10 .. 709 are the window over the field.
  const uint8_t* px = bd.rgba();
  int wrong = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < bd.height(); ++y) {
    for (int x = 0; x < bd.width(); ++x) {
      const bool window = x >= 190 && x < 750 && y >= 10 && y < 710;
      const uint8_t a = px[(static_cast<size_t>(y) * bd.width() + x) * 4 + 3];
      if (a != (window ? 0 : 255) && wrong++ == 0) firstX = x, firstY = y;
    }
  }
  EXPECT_EQ(wrong, 0) << "first at (" << firstX << ", " << firstY << ")";
}

// The frame is drawn as pieces of the one picture at its own size: together they show every
// pixel of it but the window, each once.
TEST(GameBG, PiecesShowThePictureButTheWindowOnce) {
  GameBG bg;
  ASSERT_EQ(bg.numChildren(), bg.pieces.size());
  std::vector<int> shown(1280 * 720, 0);
  for (const auto& piece : bg.pieces) {
    EXPECT_EQ(piece->bitmapData, bg.picture);
    EXPECT_TRUE(piece->smoothing);
    EXPECT_EQ(piece->x, 0);
    EXPECT_EQ(piece->y, 0);
    EXPECT_EQ(piece->scaleX, 1);
    EXPECT_EQ(piece->scaleY, 1);
    ASSERT_TRUE(piece->clipRect);
    const auto& r = *piece->clipRect;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
      for (int x = int(r.x); x < int(r.x + r.width); ++x) ++shown[size_t(y) * 1280 + x];
  }
  int wrong = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      const bool window = x >= 190 && x < 750 && y >= 10 && y < 710;
      wrong += shown[size_t(y) * 1280 + x] != (window ? 0 : 1);
    }
  EXPECT_EQ(wrong, 0);
}

struct Box {
  double left, top, right, bottom;
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(const Box& o) const {
    return o.left >= left && o.right <= right && o.top >= top && o.bottom <= bottom;
  }
  bool overlaps(const Box& o) const {
    return o.left < right && left < o.right && o.top < bottom && top < o.bottom;
  }
  Box clip(const Box& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
};

class BackdropLayoutTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
    TilesheetMeister::initParticles();
    bg = std::make_shared<GameBG>();
    scene = std::make_shared<GameScene>();
    scene->setUi({nullptr, nullptr, nullptr, nullptr, bg});
    Main::i->setScene(scene);
  }
  void TearDown() override {
    scene.reset();
    bg.reset();
    HeadlessTest::TearDown();
  }
  // A point of the picture, in the game layer's logical pixels.
  kit::Point picturePoint(double x, double y) const {
    return Main::i->screen2D->globalToLocal(bg->localToGlobal({x, y}));
  }
  kit::Point fieldPoint(double x, double y) const {
    return Main::i->screen2D->globalToLocal(scene->gameArea->localToGlobal({x, y}));
  }
  // The strips as boxes, whichever way their width and height point.
  std::vector<Box> strips() const {
    std::vector<Box> out;
    for (const auto& s : scene->underGameBg->graphics.shapes()) {
      EXPECT_EQ(s.kind, kit::Graphics::Shape::RECT);
      EXPECT_TRUE(s.filled);
      EXPECT_EQ(s.fillColor, 0x070707u);
      EXPECT_EQ(s.fillAlpha, 1);
      out.push_back({std::min(s.x, s.x + s.w), std::min(s.y, s.y + s.h), std::max(s.x, s.x + s.w),
                     std::max(s.y, s.y + s.h)});
    }
    return out;
  }

  std::shared_ptr<GameBG> bg;
  std::shared_ptr<GameScene> scene;
};

TEST_F(BackdropLayoutTest, WindowLiesOverTheFieldAndStripsCoverTheRestAtEverySize) {
  struct Case {
    const char* name;
    ScreenRes res;
    int windowW, windowH;
    double zoom, pictureX, fieldX, fieldY;
    int stripsOnScreen;
  };
  const Case cases[] = {
      // A fixed resolution shown full screen on a larger display: the layout as designed.
      {"fixed 940x720", ScreenRes(940, 720), 1880, 1440, 1, -150, 40, 10, 0},
      // Wider than the layout: the picture stays centred, strips left and right.
      {"automatic 1600x720", ScreenRes(0, 0, true), 1600, 720, 1, 180, 370, 10, 2},
      // Zoom rounded to 1.11: a sliver below the picture.
      {"automatic 1280x800", ScreenRes(0, 0, true), 1280, 800, 1.11, 640 - 620 * 1.11,
       640 - 430 * 1.11, 11.1, 1},
      // Taller than the layout: a strip below.
      {"automatic 1000x1000", ScreenRes(0, 0, true), 1000, 1000, 1.06, 500 - 620 * 1.06,
       500 - 430 * 1.06, 10.6, 1},
  };
  // The display keeps its size, as a full-screen window does.
  kit::Stage::get().nullWindow()->applyRequests = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::resolution = c.res;
    kit::Stage::get().resize(c.windowW, c.windowH);
    step();
    const double W = ScreenMeister::getWidth(), H = ScreenMeister::getHeight();
    const double z = c.zoom;
    ASSERT_DOUBLE_EQ(scene->zoom, z);
    EXPECT_NEAR(bg->x, c.pictureX, 1e-9);
    EXPECT_EQ(bg->y, 0);
    EXPECT_DOUBLE_EQ(bg->scaleX, z);
    EXPECT_DOUBLE_EQ(bg->scaleY, z);
    EXPECT_NEAR(scene->gameArea->x, c.fieldX, 1e-9);
    EXPECT_NEAR(scene->gameArea->y, c.fieldY, 1e-9);

    // The picture's window and the field are one rectangle.
    for (auto [px, py, fx, fy] : {std::array<double, 4>{190, 10, 0, 0}, {750, 710, 560, 700}}) {
      const auto p = picturePoint(px, py), f = fieldPoint(fx, fy);
      EXPECT_NEAR(p.x, f.x, 1e-9);
      EXPECT_NEAR(p.y, f.y, 1e-9);
    }

    // What the picture leaves uncovered on screen, each part under one strip; no strip
    // reaches into the field, which the strips lie above.
    const Box screen{0, 0, W, H};
    const auto topLeft = picturePoint(0, 0), bottomRight = picturePoint(1280, 720);
    const Box uncovered[] = {{0, 0, topLeft.x, H},
                             {bottomRight.x, 0, W, H},
                             {0, bottomRight.y, W, H}};
    const auto boxes = strips();
    for (const auto& gap : uncovered) {
      const Box part = screen.clip(gap);
      if (part.empty()) continue;
      EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                              [&](const Box& s) { return s.contains(part); }))
          << part.left << "," << part.top << " - " << part.right << "," << part.bottom;
    }
    const auto fieldTL = fieldPoint(0, 0), fieldBR = fieldPoint(560, 700);
    const Box field{fieldTL.x, fieldTL.y, fieldBR.x, fieldBR.y};
    int onScreen = 0;
    for (const auto& s : boxes) {
      EXPECT_FALSE(s.overlaps(field));
      if (!screen.clip(s).empty()) ++onScreen;
    }
    EXPECT_EQ(onScreen, c.stripsOnScreen);
  }
  // Bottom to top: field, strips, picture.
  const auto& layer = *Main::i->screen2D;
  EXPECT_LT(layer.getChildIndex(scene->gameArea.get()), layer.getChildIndex(scene->underGameBg.get()));
  EXPECT_LT(layer.getChildIndex(scene->underGameBg.get()), layer.getChildIndex(bg.get()));
}

}  // namespace
