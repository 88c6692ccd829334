// Draws small scenes offscreen and reads the pixels back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "engine/Atlas.h"
#include "kit/Assets.h"
#include "kit/Display.h"
#include "kit/Stage.h"
#include "kit/platform/GLWindow.h"
#include "kit/platform/Renderer.h"
#include "kit/platform/glFuncs.h"

namespace {

using kit::Bitmap;
using kit::BitmapData;
using kit::Container;
using kit::Sprite;
using kit::Stage;
using kit::Tilesheet;

constexpr int W = 160, H = 160;

struct Rgb {
  int r, g, b;
};

class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error_ = SDL_GetError();
      return;
    }
    window_ = kit::GLWindow::create("render test", W, H, false, false, false, &error_);
    if (!window_) return;
    renderer_ = std::make_unique<kit::Renderer>();
    if (!renderer_->init(&error_)) {
      ADD_FAILURE() << "renderer init: " << error_;
      renderer_.reset();
    }
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    window_.reset();
    SDL_Quit();
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL context: " << error_;
    if (!renderer_) GTEST_FAIL() << "renderer did not initialise";
    Stage::reset(W, H);
  }
  void TearDown() override { Stage::reset(); }

  // Draws the stage (stage points onto W x H drawable pixels) and reads it back.
  void render(uint32_t background = 0x000000) {
    renderer_->draw(Stage::get(), W, H, background);
    pixels_ = renderer_->readPixels(W, H);
    EXPECT_EQ(kit::gl.GetError(), GLenum(GL_NO_ERROR));
  }
  Rgb at(int x, int y) const {
    const uint8_t* p = &pixels_[(size_t(y) * W + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static std::shared_ptr<Sprite> addSprite(Container& parent) {
    auto s = std::make_shared<Sprite>();
    parent.addChild(s);
    return s;
  }

  static inline std::unique_ptr<kit::GLWindow> window_;
  static inline std::unique_ptr<kit::Renderer> renderer_;
  static inline std::string error_;
  std::vector<uint8_t> pixels_;
};

::testing::AssertionResult Near(Rgb c, int r, int g, int b) {
  if (std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel is (" << c.r << ", " << c.g << ", " << c.b
                                       << "), expected (" << r << ", " << g << ", " << b << ")";
}
#define EXPECT_RGB(px, R, G, B) EXPECT_TRUE(Near(px, R, G, B))

TEST_F(RendererTest, FilledShapesBlendOverTheBackground) {
  auto s = addSprite(Stage::get());
  s->graphics.beginFill(0xFF8000, 0.5);
  s->graphics.drawRect(10, 10, 20, 20);
  s->graphics.beginFill(0x00FF00, 1);
  s->graphics.drawCircle(80, 80, 10);
  s->graphics.endFill();
  s->graphics.lineStyle(2, 0xFFFFFF, 1);
  s->graphics.moveTo(100, 20);
  s->graphics.lineTo(140, 20);
  render(0x204060);

  EXPECT_RGB(at(20, 20), 0x90, 0x60, 0x30);  // half of each over the background
  EXPECT_RGB(at(9, 20), 0x20, 0x40, 0x60);
  EXPECT_RGB(at(30, 20), 0x20, 0x40, 0x60);
  EXPECT_RGB(at(80, 80), 0, 255, 0);
  EXPECT_RGB(at(72, 72), 0x20, 0x40, 0x60);  // inside the box, outside the circle
  EXPECT_RGB(at(120, 19), 255, 255, 255);
  EXPECT_RGB(at(120, 22), 0x20, 0x40, 0x60);
}

TEST_F(RendererTest, AlphaMultipliesDownTheTreeAndInvisibleSubtreesAreSkipped) {
  auto outer = std::make_shared<Container>();
  outer->alpha = 0.5;
  Stage::get().addChild(outer);
  auto s = addSprite(*outer);
  s->alpha = 0.5;
  s->graphics.beginFill(0xFFFFFF);
  s->graphics.drawRect(0, 0, 20, 20);

  auto hidden = std::make_shared<Container>();
  hidden->visible = false;
  Stage::get().addChild(hidden);
  auto h = addSprite(*hidden);
  h->graphics.beginFill(0xFF0000);
  h->graphics.drawRect(40, 0, 20, 20);

  auto clear = std::make_shared<Container>();
  clear->alpha = 0;
  Stage::get().addChild(clear);
  auto c = addSprite(*clear);
  c->alpha = 1;
  c->graphics.beginFill(0x00FF00);
  c->graphics.drawRect(80, 0, 20, 20);
  render();

  EXPECT_RGB(at(10, 10), 64, 64, 64);
  EXPECT_RGB(at(50, 10), 0, 0, 0);
  EXPECT_RGB(at(90, 10), 0, 0, 0);
}

// Position and scale compose down the tree; stage points map to drawable pixels (HiDPI doubles).
TEST_F(RendererTest, ContainerScaleAndDrawableSize) {
  for (int pixelsPerPoint : {1, 2}) {
    SCOPED_TRACE(pixelsPerPoint);
    Stage::reset(W / pixelsPerPoint, H / pixelsPerPoint);
    auto layer = std::make_shared<Container>();
    layer->x = 10, layer->y = 5, layer->scaleX = 2, layer->scaleY = 3;
    Stage::get().addChild(layer);
    auto s = addSprite(*layer);
    s->x = 2;
    s->graphics.beginFill(0xFF0000);
    s->graphics.drawRect(1, 1, 4, 2);  // stage points x 16..24, y 8..14
    render();
    auto px = [&](double p) { return int(p * pixelsPerPoint); };
    EXPECT_RGB(at(px(16), px(8)), 255, 0, 0);
    EXPECT_RGB(at(px(24) - 1, px(14) - 1), 255, 0, 0);
    EXPECT_RGB(at(px(16) - 1, px(10)), 0, 0, 0);
    EXPECT_RGB(at(px(24), px(10)), 0, 0, 0);
    EXPECT_RGB(at(px(20), px(14)), 0, 0, 0);
    EXPECT_RGB(at(px(20), px(8) - 1), 0, 0, 0);
  }
}

TEST_F(RendererTest, BitmapSmoothingAndStraightAlphaEdges) {
  auto redBlue = std::make_shared<BitmapData>(2, 1, true, 0xFFFF0000);
  redBlue->setPixel32(1, 0, 0xFF0000FF);
  // Opaque red beside a fully transparent green texel.
  auto redClear = std::make_shared<BitmapData>(2, 1, true, 0x0000FF00);
  redClear->setPixel32(0, 0, 0xFFFF0000);
  for (bool smooth : {false, true}) {
    SCOPED_TRACE(smooth);
    Stage::reset(W, H);
    auto b = std::make_shared<Bitmap>(redBlue, smooth);
    b->scaleX = 16, b->scaleY = 16;  // 32 x 16 pixels at the origin
    Stage::get().addChild(b);
    // On white, the edge between red and transparent must show no trace of the hidden green.
    auto edge = std::make_shared<Bitmap>(redClear, smooth);
    edge->y = 40, edge->scaleX = 16, edge->scaleY = 16;
    Stage::get().addChild(edge);
    auto backdrop = addSprite(Stage::get());
    Stage::get().addChildAt(backdrop, 0);
    backdrop->graphics.beginFill(0xFFFFFF);
    backdrop->graphics.drawRect(0, 40, 40, 16);
    render();

    EXPECT_RGB(at(2, 8), 255, 0, 0);
    EXPECT_RGB(at(29, 8), 0, 0, 255);
    Rgb mid = at(16, 8);
    if (smooth) {
      EXPECT_TRUE(mid.r > 60 && mid.r < 200 && mid.b > 60 && mid.b < 200) << mid.r << " " << mid.b;
    } else {
      EXPECT_RGB(mid, 0, 0, 255);
    }
    for (int x = 0; x < 40; ++x) {
      Rgb c = at(x, 48);
      EXPECT_TRUE(c.r >= 253 && std::abs(c.g - c.b) <= 2) << "x " << x << ": " << c.r << " " << c.g
                                                           << " " << c.b;
    }
    EXPECT_RGB(at(2, 48), 255, 0, 0);
    EXPECT_RGB(at(38, 48), 255, 255, 255);
  }
}

// Tile 0 is an 8 x 4 rectangle in quadrants (red, green over blue, white) whose centre (-10, 2)
// lies left of it. At scale 2 and a quarter turn clockwise about that centre, a texel (u, v) of
// the tile lands at centre + (-(2v - 4), 2u + 20).
TEST_F(RendererTest, TilesTurnAndScaleAboutACentreOutsideTheirRectangle) {
  auto image = std::make_shared<BitmapData>(16, 4, true, 0);
  image->fillRect({0, 0, 4, 2}, 0xFFFF0000);
  image->fillRect({4, 0, 4, 2}, 0xFF00FF00);
  image->fillRect({0, 2, 4, 2}, 0xFF0000FF);
  image->fillRect({4, 2, 4, 2}, 0xFFFFFFFF);
  image->fillRect({8, 0, 8, 4}, 0xFFFFFF00);
  auto sheet = std::make_shared<Tilesheet>(image);
  ASSERT_EQ(sheet->addTileRect({0, 0, 8, 4}, {-10, 2}), 0);
  ASSERT_EQ(sheet->addTileRect({8, 0, 8, 4}, {4, 2}), 1);

  auto layer = addSprite(Stage::get());
  layer->x = 20, layer->y = 10;
  const float quarter = std::numbers::pi_v<float> / 2;
  std::vector<float> data = {
      100, 100, 0,  2, quarter, 1,    // stage centre (120, 110): lands on x 116..124, y 130..146
      20,  30,  7,  1, 0,       1,    // ids outside the sheet draw nothing
      40,  30,  -1, 1, 0,       1,    //
      10,  50,  1,  1, 0,       1,    // yellow on x 26..34, y 58..62 ...
      -2,  51,  0,  1, 0,       1,    // ... partly covered by tile 0 on x 28..36, y 59..63
      60,  50,  1,  1, 0,       0.5,  // half yellow over black
  };
  layer->graphics.beginFill(0x00FFFF);
  layer->graphics.drawRect(6, 48, 4, 4);  // under the yellow tile
  layer->graphics.drawTiles(sheet, data, false, 11);
  layer->graphics.drawRect(58, 48, 4, 4);  // over it
  render();

  EXPECT_RGB(at(122, 133), 255, 0, 0);
  EXPECT_RGB(at(122, 141), 0, 255, 0);
  EXPECT_RGB(at(117, 133), 0, 0, 255);
  EXPECT_RGB(at(117, 141), 255, 255, 255);
  for (auto [x, y] : {std::pair{125, 135}, {115, 135}, {120, 129}, {120, 146}, {125, 112}})
    EXPECT_RGB(at(x, y), 0, 0, 0) << x << "," << y;
  EXPECT_RGB(at(40, 40), 0, 0, 0);
  EXPECT_RGB(at(60, 40), 0, 0, 0);
  EXPECT_RGB(at(26, 58), 255, 255, 0);
  EXPECT_RGB(at(29, 59), 255, 0, 0);
  EXPECT_RGB(at(83, 60), 128, 128, 0);
  EXPECT_RGB(at(80, 60), 0, 255, 255);
  EXPECT_RGB(at(27, 60), 255, 255, 0);
}

TEST_F(RendererTest, ClipRectsCutDrawingsTilesPicturesAndChildren) {
  auto sheet = std::make_shared<Tilesheet>(std::make_shared<BitmapData>(4, 4, true, 0xFFFFFF00));
  sheet->addTileRect({0, 0, 4, 4}, {2, 2});
  auto quarters = std::make_shared<BitmapData>(2, 2, true, 0xFF0000FF);
  quarters->setPixel32(1, 0, 0xFFFF00FF);
  for (int pixelsPerPoint : {1, 2}) {
    SCOPED_TRACE(pixelsPerPoint);
    Stage::reset(W / pixelsPerPoint, H / pixelsPerPoint);
    // A panel scaled 2, cut to its first 20 x 15: stage points 10..50 by 5..35.
    auto panel = addSprite(Stage::get());
    panel->x = 10, panel->y = 5, panel->scaleX = panel->scaleY = 2;
    panel->clipRect = kit::Rect{0, 0, 20, 15};
    panel->graphics.beginFill(0xFF0000);
    panel->graphics.drawRect(-50, -50, 200, 200);
    // Tiles of 8 x 8 points over the clip's right edge.
    panel->graphics.drawTiles(sheet, {20, 4, 0, 1, 0, 1}, false, 11);
    // A child cut again, to its right half: what both clips leave is x 30..50.
    auto half = addSprite(*panel);
    half->clipRect = kit::Rect{10, 0, 100, 100};
    half->graphics.beginFill(0x00FF00);
    half->graphics.drawRect(0, 10, 100, 100);  // stage y 25..
    // A picture shown only through the clip on its right column (stage 50..60).
    auto piece = std::make_shared<Bitmap>(quarters);
    piece->x = 40, piece->y = 40, piece->scaleX = piece->scaleY = 10;
    piece->clipRect = kit::Rect{1, 0, 1, 2};
    Stage::get().addChild(piece);
    // Unclipped, after them: drawn across the whole stage.
    auto band = addSprite(Stage::get());
    band->graphics.beginFill(0x0000FF);
    band->graphics.drawRect(0, 70, 80, 2);
    render(0x202020);

    auto at2 = [&](double x, double y) { return at(int(x * pixelsPerPoint), int(y * pixelsPerPoint)); };
    EXPECT_RGB(at2(12, 7), 255, 0, 0);
    EXPECT_RGB(at2(49.5, 20), 255, 0, 0);
    for (auto [x, y] : {std::pair{9.5, 20.0}, {50.5, 20.0}, {30.0, 4.5}, {30.0, 35.5}})
      EXPECT_RGB(at2(x, y), 0x20, 0x20, 0x20) << x << "," << y;
    EXPECT_RGB(at2(47, 11), 255, 255, 0);  // the tile's left part: x 42..50
    EXPECT_RGB(at2(52, 11), 0x20, 0x20, 0x20);
    EXPECT_RGB(at2(31, 30), 0, 255, 0);
    EXPECT_RGB(at2(29, 30), 255, 0, 0);
    EXPECT_RGB(at2(51, 30), 0x20, 0x20, 0x20);
    EXPECT_RGB(at2(49, 45), 0x20, 0x20, 0x20);
    EXPECT_RGB(at2(51, 45), 255, 0, 255);
    EXPECT_RGB(at2(51, 55), 0, 0, 255);
    EXPECT_RGB(at2(1, 71), 0, 0, 255);
    EXPECT_RGB(at2(79, 71), 0, 0, 255);
  }
}

// Sprites are left out before the draw when nothing of them can show; the bound must hold every
// turn of the tile about a centre that may lie outside it.
TEST_F(RendererTest, SpritesThatReachIntoTheClipFromOutsideAreDrawn) {
  auto image = std::make_shared<BitmapData>(16, 8, true, 0xFFFFFFFF);
  auto sheet = std::make_shared<Tilesheet>(image);
  sheet->addTileRect({0, 0, 8, 8}, {4, 4});      // 0: centred
  sheet->addTileRect({8, 0, 8, 8}, {-20, 4});    // 1: centre 20 left of the rectangle
  auto field = addSprite(Stage::get());
  field->clipRect = kit::Rect{40, 40, 80, 80};  // stage 40..120
  const float eighth = std::numbers::pi_v<float> / 4;
  field->graphics.drawTiles(sheet,
                            {
                                35.5f, 80, 0, 1, eighth, 1,  // a corner 5.66 out: to x 41.1
                                16, 60, 1, 1, 0, 1,          // x 36..44 from a centre at 16
                                80, 22, 1, 1, 0, 1,          // the same above: x 100..108 at y 18..26
                                124, 100, 0, 2, 0, 1,        // scale 2: x 116..132
                                126, 60, 0, 2, 0, 1,         // x 118..134; unscaled only from 120.3
                            },
                            false, 11);
  render();
  EXPECT_RGB(at(40, 80), 255, 255, 255);
  EXPECT_RGB(at(39, 80), 0, 0, 0);
  EXPECT_RGB(at(42, 60), 255, 255, 255);
  EXPECT_RGB(at(104, 45), 0, 0, 0);
  EXPECT_RGB(at(118, 100), 255, 255, 255);
  EXPECT_RGB(at(121, 100), 0, 0, 0);
  EXPECT_RGB(at(119, 60), 255, 255, 255);
}

TEST_F(RendererTest, ChangedBitmapsAndTileSheetsReachTheScreen) {
  auto data = std::make_shared<BitmapData>(1, 1, true, 0xFFFF0000);
  auto b = std::make_shared<Bitmap>(data);
  b->scaleX = 10, b->scaleY = 10;
  Stage::get().addChild(b);
  render();
  EXPECT_RGB(at(5, 5), 255, 0, 0);

  data->setPixel32(0, 0, 0xFF0000FF);
  render();
  EXPECT_RGB(at(5, 5), 0, 0, 255);

  b->bitmapData = std::make_shared<BitmapData>(1, 1, true, 0xFF00FF00);
  data.reset();
  render();
  EXPECT_RGB(at(5, 5), 0, 255, 0);

  // A tile registered after the sheet was first drawn is drawn from then on.
  auto sheet = std::make_shared<Tilesheet>(std::make_shared<BitmapData>(4, 4, true, 0xFFFFFFFF));
  sheet->addTileRect({0, 0, 2, 2});
  auto layer = addSprite(Stage::get());
  layer->graphics.drawTiles(sheet, {50, 50, 1, 1, 0, 1}, false, 11);
  render();
  EXPECT_RGB(at(50, 50), 0, 0, 0);
  sheet->addTileRect({0, 0, 4, 4});
  render();
  EXPECT_RGB(at(50, 50), 255, 255, 255);
}

// Frames of the shipped sheet, cut to their visible texels, land on the pixels their whole frames
// did: each drawn both ways, smoothed, scaled and turned, over a backdrop. The two quads
// interpolate the texture over different corners, so a pixel may round one step apart, no more.
TEST_F(RendererTest, CutFramesDrawWhatTheWholeFramesDid) {
  Atlas atlas("particles");
  auto sheet = std::make_shared<Tilesheet>(kit::Assets::getBitmapData("img/particles.png"));
  struct Case {
    const char* frame;
    kit::Point centre;
    float x, y, scale, rotation;
  } cases[] = {
      {"dust_cloud", {0, 0}, 12.3f, 10.6f, 1.7f, 0},
      {"building_effect3", {0, 0}, 20.25f, 3.5f, 0.8f, 0},
      {"char1_legs_left", {80, 80}, 80.4f, 79.7f, 0.9f, 0.4f},
      {"enemy_one", {40, 40}, 79.5f, 80.5f, 1.3f, 2.0f},
      {"effect_gold_cloud", {100, 100}, 81.1f, 78.2f, 0.7f, -0.6f},
  };
  auto back = addSprite(Stage::get());
  back->graphics.beginFill(0x336699);
  back->graphics.drawRect(0, 0, W, H);
  auto layer = addSprite(Stage::get());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    const int cut = atlas.addTileRect(c.frame, sheet, c.centre);
    const int whole = sheet->addTileRect(atlas.map.at(c.frame), c.centre);
    ASSERT_LT(sheet->tiles()[size_t(cut)].rect.width * sheet->tiles()[size_t(cut)].rect.height,
              atlas.map.at(c.frame).width * atlas.map.at(c.frame).height);
    std::vector<uint8_t> drawn[2];
    for (int i = 0; i < 2; ++i) {
      layer->graphics.clear();
      layer->graphics.drawTiles(sheet, {c.x, c.y, float(i ? whole : cut), c.scale, c.rotation, 1},
                                true, 11);
      render();
      drawn[i] = pixels_;
    }
    int most = 0, shown = 0;
    for (size_t p = 0; p < drawn[0].size(); p += 4)
      for (int ch = 0; ch < 3; ++ch) {
        most = std::max(most, std::abs(int(drawn[0][p + ch]) - int(drawn[1][p + ch])));
        shown += ch == 0 && drawn[1][p] != 0x33;
      }
    EXPECT_LE(most, 1);
    EXPECT_GT(shown, 100);
  }
}

// An embedded picture keeps no pixels of its own once it is on the GPU, draws the same from then
// on, and still reads back whole; a bitmap the game writes (text) keeps its pixels.
TEST_F(RendererTest, AnUploadedPictureKeepsNoPixelsAndStillReadsBack) {
  const auto bytes = kit::Assets::getBytes("img/boss_marker.png");
  ASSERT_TRUE(bytes);
  auto picture = BitmapData::decodeRestorable(*bytes);
  const auto plain = BitmapData::decode(bytes->data(), bytes->size());
  ASSERT_TRUE(picture && plain);
  int ox = -1, oy = -1;  // an opaque pixel of the picture
  for (int y = 0; y < plain->height() && ox < 0; ++y)
    for (int x = 0; x < plain->width() && ox < 0; ++x)
      if (plain->getPixel32(x, y) >> 24 == 255) ox = x, oy = y;
  ASSERT_GE(ox, 0);
  const uint32_t c = plain->getPixel32(ox, oy);
  auto text = std::make_shared<BitmapData>(2, 2, true, 0xFF00FF00);

  auto bitmap = std::make_shared<Bitmap>(picture);
  Stage::get().addChild(bitmap);
  auto written = std::make_shared<Bitmap>(text);
  written->y = 100;
  Stage::get().addChild(written);
  for (int frame = 0; frame < 2; ++frame) {
    render();
    EXPECT_RGB(at(ox, oy), int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
    EXPECT_RGB(at(1, 101), 0, 255, 0);
    EXPECT_FALSE(picture->holdsPixels());
    EXPECT_TRUE(text->holdsPixels());
  }
  for (int y = 0; y < plain->height(); ++y)
    for (int x = 0; x < plain->width(); ++x)
      ASSERT_EQ(picture->getPixel32(x, y), plain->getPixel32(x, y)) << x << "," << y;
}

}  // namespace
