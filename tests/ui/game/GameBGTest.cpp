// The backdrop: the opaque pieces of a frame round a window of exactly the field's size, and their
// place in the game scene at several window sizes, with the dark strips covering what they do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Main.h"
#include "engine/ScreenMeister.h"
#include "engine/TilesheetMeister.h"
#include "game/GameScene.h"
#include "kit/Assets.h"
#include "kit/Stage.h"
#include "settings/Settings.h"
#include "support/Headless.h"
#include "ui/game/GameBG.h"

using testing_support::HeadlessTest;

namespace {

// Each piece of the frame, in every size, is in the build (not the stand-in), at its share of the
// size it takes in the layout, and opaque all over: a clear texel would let the field or the
// window's black show through the frame.
TEST(GameBG, PiecesAreOpaquePicturesInTheBuild) {
  GameBG bg;
  for (int detail : GameBG::DETAILS) {
    SCOPED_TRACE(detail);
    bg.showAt(detail / 100.0);
    ASSERT_EQ(bg.detail(), detail);
    ASSERT_EQ(bg.numChildren(), GameBG::PIECES.size());
    for (size_t i = 0; i < GameBG::PIECES.size(); ++i) {
      const auto& p = GameBG::PIECES[i];
      const std::string path = GameBG::piecePath(detail, p);
      SCOPED_TRACE(path);
      EXPECT_TRUE(kit::Assets::exists(path));
      const auto& piece = bg.pieces[i];
      ASSERT_TRUE(piece && piece->bitmapData);
      EXPECT_EQ(bg.getChildAt(i), piece);
      EXPECT_TRUE(piece->smoothing);
      const auto& bd = *piece->bitmapData;
      ASSERT_EQ(bd.width() * 100, p.width * detail);
      ASSERT_EQ(bd.height() * 100, p.height * detail);
      const uint8_t* px = bd.rgba();
      size_t clear = 0;
      for (size_t t = 0; t < size_t(bd.width()) * bd.height(); ++t) clear += px[t * 4 + 3] != 255;
      EXPECT_EQ(clear, 0u);
    }
  }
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
  // Smaller by e on every side: edges that meet in sums a hair apart do not count as overlap.
  Box inset(double e) const { return {left + e, top + e, right - e, bottom - e}; }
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
      // Full screen on the most common desktop.
      {"automatic 1920x1080", ScreenRes(0, 0, true), 1920, 1080, 1.5, 30, 315, 15, 2},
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

    // The pieces tile the picture but the field, edge to edge and none over another, and each is
    // drawn at a texel per window pixel or finer, so nothing of the frame is magnified; but at
    // less than the next size's 1.5, so it holds no more than it needs.
    const Box picture{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    double piecesArea = 0;
    std::vector<Box> pieceBoxes;
    for (const auto& piece : bg->pieces) {
      const auto& bd = *piece->bitmapData;
      const auto a = Main::i->screen2D->globalToLocal(piece->localToGlobal({0, 0}));
      const auto b = Main::i->screen2D->globalToLocal(piece->localToGlobal({double(bd.width()), double(bd.height())}));
      const Box box{a.x, a.y, b.x, b.y};
      EXPECT_TRUE(picture.contains(box.inset(1e-9)));
      EXPECT_FALSE(box.inset(1e-9).overlaps(field));
      for (const auto& other : pieceBoxes) EXPECT_FALSE(box.inset(1e-9).overlaps(other));
      pieceBoxes.push_back(box);
      piecesArea += (box.right - box.left) * (box.bottom - box.top);
      const auto ga = piece->localToGlobal({0, 0});
      const auto gb = piece->localToGlobal({double(bd.width()), double(bd.height())});
      const double windowPixels = c.windowW / double(kit::Stage::get().stageWidth);
      for (double texels : {bd.width() / ((gb.x - ga.x) * windowPixels),
                            bd.height() / ((gb.y - ga.y) * windowPixels)}) {
        EXPECT_GE(texels, 1 - 1e-9);
        EXPECT_LT(texels, 1.5);
      }
    }
    // The sizes it left are no longer kept.
    for (int detail : GameBG::DETAILS)
      for (const auto& p : GameBG::PIECES)
        EXPECT_EQ(kit::Assets::bitmapDataCached(GameBG::piecePath(detail, p)), detail == bg->detail())
            << GameBG::piecePath(detail, p);
    const double pictureArea = (picture.right - picture.left) * (picture.bottom - picture.top);
    const double fieldArea = (field.right - field.left) * (field.bottom - field.top);
    EXPECT_NEAR(piecesArea, pictureArea - fieldArea, 1e-6);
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
