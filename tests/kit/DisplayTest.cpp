// Pointer routing through the display list, and bitmap-data composition.
#include "kit/Display.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "kit/Assets.h"
#include "kit/Stage.h"

namespace {
std::shared_ptr<kit::Sprite> box(double x, double y, double w, double h) {
  auto s = std::make_shared<kit::Sprite>();
  s->x = x, s->y = y;
  s->graphics.beginFill(0xffffff);
  s->graphics.drawRect(0, 0, w, h);
  s->graphics.endFill();
  return s;
}

class Pointer : public ::testing::Test {
 protected:
  void SetUp() override { kit::Stage::reset(); }
  void TearDown() override { kit::Stage::reset(); }
  kit::Stage& stage() { return kit::Stage::get(); }
  void click(double x, double y) {
    stage().mouseButton(1, true, x, y);
    stage().mouseButton(1, false, x, y);
  }
};
}  // namespace

TEST_F(Pointer, TopmostVisibleObjectTakesTheHitEvenAtAlphaZero) {
  auto below = box(0, 0, 100, 100), above = box(50, 50, 100, 100);
  stage().addChild(below);
  stage().addChild(above);
  EXPECT_EQ(stage().hitTest(60, 60), above.get());
  above->alpha = 0;
  EXPECT_EQ(stage().hitTest(60, 60), above.get());
  above->visible = false;
  EXPECT_EQ(stage().hitTest(60, 60), below.get());
}

TEST_F(Pointer, MouseEnabledAndMouseChildren) {
  auto button = box(0, 0, 200, 50);
  auto label = box(10, 10, 50, 20);
  button->addChild(label);
  stage().addChild(button);
  EXPECT_EQ(stage().hitTest(20, 20), label.get());
  button->mouseChildren = false;  // the button takes hits on its children
  EXPECT_EQ(stage().hitTest(20, 20), button.get());
  button->mouseEnabled = false;  // and now nothing in it takes any
  EXPECT_EQ(stage().hitTest(20, 20), nullptr);
  button->mouseEnabled = true;
  button->mouseChildren = true;
  label->mouseEnabled = false;  // the pointer reaches what lies below the label
  EXPECT_EQ(stage().hitTest(20, 20), button.get());
}

TEST_F(Pointer, ClipRectKeepsThePointerOffWhatItCutsAway) {
  // A panel scaled 2, cut to its first 30 x 20 (stage 20..80 by 10..50); the box inside and the
  // panel's own drawing reach far beyond it.
  auto panel = box(0, 0, 100, 100);
  panel->x = 20, panel->y = 10, panel->scaleX = panel->scaleY = 2;
  panel->clipRect = kit::Rect{0, 0, 30, 20};
  auto inner = box(10, 0, 100, 100);
  panel->addChild(inner);
  auto below = box(0, 0, 200, 200);
  stage().addChild(below);
  stage().addChild(panel);
  EXPECT_EQ(stage().hitTest(30, 20), panel.get());
  EXPECT_EQ(stage().hitTest(70, 40), inner.get());
  for (auto [x, y] : {std::pair{90.0, 40.0}, {70.0, 55.0}, {15.0, 20.0}})
    EXPECT_EQ(stage().hitTest(x, y), below.get()) << x << "," << y;
  // A clip on a child cuts it alone.
  panel->clipRect.reset();
  inner->clipRect = kit::Rect{0, 0, 5, 5};
  EXPECT_EQ(stage().hitTest(70, 40), panel.get());
  EXPECT_EQ(stage().hitTest(45, 15), inner.get());
}

TEST_F(Pointer, ClickBubblesWithLocalCoordinatesOfTheTarget) {
  auto panel = std::make_shared<kit::Sprite>();
  panel->x = 100, panel->y = 100, panel->scaleX = 2, panel->scaleY = 0.5;
  auto button = box(10, 20, 50, 50);
  panel->addChild(button);
  stage().addChild(panel);
  std::vector<std::string> seen;
  double lx = 0, ly = 0;
  button->addEventListener("click", [&](kit::Event& e) {
    seen.push_back("button");
    lx = e.localX, ly = e.localY;
  });
  panel->addEventListener("click", [&](kit::Event& e) {
    seen.push_back(e.target == button.get() ? "panel(from button)" : "panel");
  });
  click(100 + (10 + 5) * 2, 100 + (20 + 8) * 0.5);
  EXPECT_EQ(seen, (std::vector<std::string>{"button", "panel(from button)"}));
  EXPECT_DOUBLE_EQ(lx, 5);
  EXPECT_DOUBLE_EQ(ly, 8);
}

TEST_F(Pointer, ClickNeedsDownAndUpOnTheSameObject) {
  auto a = box(0, 0, 50, 50), b = box(100, 0, 50, 50);
  stage().addChild(a);
  stage().addChild(b);
  int clicks = 0;
  a->addEventListener("click", [&](kit::Event&) { ++clicks; });
  b->addEventListener("click", [&](kit::Event&) { ++clicks; });
  stage().mouseButton(1, true, 10, 10);
  stage().mouseButton(1, false, 110, 10);
  EXPECT_EQ(clicks, 0);
  click(10, 10);
  EXPECT_EQ(clicks, 1);
}

// The second press of a double-click counts where the first one's click still lies under the
// pointer; where that click swapped the page, the repeat is dropped whole.
TEST_F(Pointer, DoubleClickRepeatsOnlyOnWhatTheFirstClickPressed) {
  auto first = box(0, 0, 50, 50);
  stage().addChild(first);
  std::vector<std::string> seen;
  auto listen = [&](kit::Sprite& s, const std::string& name) {
    for (const char* type : {"mouseDown", "mouseUp", "click"})
      s.addEventListener(type, [&seen, name, type](kit::Event&) { seen.push_back(name + " " + type); });
  };
  listen(*first, "first");
  auto doubleClick = [&](double x, double y) {
    stage().mouseButton(1, true, x, y, 1);
    stage().mouseButton(1, false, x, y, 1);
    stage().mouseButton(1, true, x, y, 2);
    stage().mouseButton(1, false, x, y, 2);
  };
  doubleClick(10, 10);
  EXPECT_EQ(seen.size(), 6u) << "the same object takes both clicks";
  EXPECT_EQ(seen.back(), "first click");

  // The first click replaces the page: the next page's item under the pointer hears nothing.
  seen.clear();
  auto next = box(0, 0, 50, 50);
  listen(*next, "next");
  first->addEventListener("click", [&](kit::Event&) {
    stage().removeChild(first.get());
    stage().addChild(next);
  });
  doubleClick(10, 10);
  EXPECT_EQ(seen, (std::vector<std::string>{"first mouseDown", "first mouseUp", "first click"}));
  seen.clear();
  click(10, 10);  // a press of its own counts again
  EXPECT_EQ(seen, (std::vector<std::string>{"next mouseDown", "next mouseUp", "next click"}));
}

TEST_F(Pointer, AClickOnNothingGoesToTheStage) {
  auto a = box(0, 0, 50, 50);
  a->mouseEnabled = false;  // lets the pointer through, as backgrounds do
  stage().addChild(a);
  std::vector<std::string> seen;
  stage().addEventListener("click", [&](kit::Event& e) {
    seen.push_back(e.target == &stage() ? "stage" : "child");
  });
  click(10, 10);
  click(500, 500);
  EXPECT_EQ(seen, (std::vector<std::string>{"stage", "stage"}));
  a->mouseEnabled = true;
  click(10, 10);
  EXPECT_EQ(seen.back(), "child");
}

TEST_F(Pointer, OverAndOutFollowThePointer) {
  auto a = box(0, 0, 50, 50);
  stage().addChild(a);
  std::vector<std::string> seen;
  for (const char* t : {"mouseOver", "mouseOut", "mouseMove"})
    a->addEventListener(t, [&seen, t](kit::Event&) { seen.push_back(t); });
  stage().mouseMove(10, 10);
  stage().mouseMove(20, 20);
  stage().mouseMove(80, 80);
  EXPECT_EQ(seen, (std::vector<std::string>{"mouseOver", "mouseMove", "mouseMove", "mouseOut"}));
}

TEST_F(Pointer, ListenerMayRemoveItsObject) {
  auto a = box(0, 0, 50, 50);
  stage().addChild(a);
  kit::DisplayObject* raw = a.get();
  a->addEventListener("mouseDown", [&, raw](kit::Event&) { stage().removeChild(raw); });
  a.reset();
  stage().mouseButton(1, true, 10, 10);
  stage().mouseButton(1, false, 10, 10);
  EXPECT_EQ(stage().numChildren(), 0u);
}

TEST(BitmapData, CopyPixelsClipsAndMergesAlpha) {
  kit::BitmapData dst(4, 4, true, 0xFF0000FF);  // opaque blue
  kit::BitmapData src(3, 3, true, 0x80FF0000);  // half red
  dst.copyPixels(src, {0, 0, 3, 3}, {2, 2}, true);
  EXPECT_EQ(dst.getPixel32(1, 1), 0xFF0000FFu);  // untouched
  uint32_t merged = dst.getPixel32(3, 3);
  EXPECT_EQ(merged >> 24, 0xFFu);
  EXPECT_NEAR(double((merged >> 16) & 0xFF), 128, 1);
  EXPECT_NEAR(double(merged & 0xFF), 127, 1);
  dst.copyPixels(src, {-1, -1, 3, 3}, {-1, 0}, false);  // clipped on both sides, replaces
  // Source row/column -1 does not exist: only src (0..1, 0..1) lands, at dest (0..1, 1..2).
  EXPECT_EQ(dst.getPixel32(0, 1), 0x80FF0000u);
  EXPECT_EQ(dst.getPixel32(1, 2), 0x80FF0000u);
  EXPECT_EQ(dst.getPixel32(0, 0), 0xFF0000FFu);
  EXPECT_EQ(dst.getPixel32(2, 1), 0xFF0000FFu);
  EXPECT_EQ(dst.getPixel32(10, 10), 0u);
}

// A damaged font or sprite sheet can put a glyph anywhere a 32-bit number or a double reaches.
TEST(BitmapData, CopyAndFillClipRectsFarOutsideTheBitmap) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double MIN = std::numeric_limits<int>::min(), MAX = std::numeric_limits<int>::max();
  struct Case {
    kit::Rect from;
    kit::Point to;
    bool lands;  // the whole 2x2 source lands at (0,0)
  } cases[] = {
      {{MIN, MIN, 8, 8}, {}, false},      {{MAX, 0, 8, 8}, {}, false},
      {{0, 0, 8, 8}, {MIN, MIN}, false},  {{0, 0, 8, 8}, {MAX, MAX}, false},
      {{NaN, NaN, NaN, NaN}, {}, false},  {{-INF, 0, INF, 8}, {}, false},
      {{0, 0, 1e300, 1e300}, {}, true},   {{0, 0, INF, INF}, {}, true},
      {{-1e300, -1e300, 1e300, 1e300}, {}, false},
  };
  for (const auto& c : cases) {
    kit::BitmapData src(2, 2, true, 0xFFFF0000), dst(3, 3, true, 0xFF0000FF);
    dst.copyPixels(src, c.from, c.to);
    EXPECT_EQ(dst.getPixel32(1, 1), c.lands ? 0xFFFF0000u : 0xFF0000FFu)
        << c.from.x << "," << c.from.y << " " << c.from.width << "x" << c.from.height;
    EXPECT_EQ(dst.getPixel32(2, 2), 0xFF0000FFu);
  }
  kit::BitmapData bd(3, 3, true, 0);
  bd.fillRect({NaN, MIN, INF, 1e300}, 0xFFFFFFFF);
  bd.fillRect({-1e300, 1, 1e301, 1}, 0xFF00FF00);
  EXPECT_EQ(bd.getPixel32(0, 0), 0u);
  EXPECT_EQ(bd.getPixel32(2, 1), 0xFF00FF00u);
}

TEST(BitmapData, VersionChangesOnWrite) {
  kit::BitmapData bd(2, 2);
  auto v = bd.version();
  bd.setPixel32(0, 0, 0xFFFFFFFF);
  EXPECT_NE(bd.version(), v);
}

// A picture decoded from the embedded bytes hands its pixels over once (for the GPU) and decodes
// them again for whoever reads later; a written bitmap is its own and always keeps its pixels.
TEST(BitmapData, AHandedOverPictureReadsTheSameAgain) {
  const auto bytes = kit::Assets::getBytes("img/boss_marker.png");
  ASSERT_TRUE(bytes);
  const auto plain = kit::BitmapData::decode(bytes->data(), bytes->size());
  ASSERT_TRUE(plain);
  const size_t n = size_t(plain->width()) * plain->height() * 4;
  const std::vector<uint8_t> original(plain->rgba(), plain->rgba() + n);
  EXPECT_TRUE(plain->takePixels().empty());  // nothing to decode it from again

  struct Reader {
    const char* what;
    std::function<void(kit::BitmapData&)> read;
  };
  const Reader readers[] = {
      {"rgba", [](kit::BitmapData& bd) { (void)bd.rgba(); }},
      {"getPixel32", [](kit::BitmapData& bd) { (void)bd.getPixel32(3, 3); }},
      {"copyPixels source",
       [](kit::BitmapData& bd) {
         kit::BitmapData into(bd.width(), bd.height());
         into.copyPixels(bd, {0, 0, double(bd.width()), double(bd.height())}, {});
       }},
  };
  for (const auto& reader : readers) {
    SCOPED_TRACE(reader.what);
    auto picture = kit::BitmapData::decodeRestorable(*bytes);
    ASSERT_TRUE(picture);
    const auto version = picture->version();
    EXPECT_EQ(picture->takePixels(), original);
    EXPECT_FALSE(picture->holdsPixels());
    EXPECT_TRUE(picture->takePixels().empty());  // handed over once
    reader.read(*picture);
    EXPECT_TRUE(picture->holdsPixels());
    EXPECT_EQ(std::vector<uint8_t>(picture->rgba(), picture->rgba() + n), original);
    EXPECT_EQ(picture->version(), version);  // the same picture: nothing to upload again
    EXPECT_EQ(picture->takePixels(), original);  // and it can go again
  }

  struct Writer {
    const char* what;
    std::function<void(kit::BitmapData&)> write;
  };
  const Writer writers[] = {
      {"setPixel32", [](kit::BitmapData& bd) { bd.setPixel32(0, 0, 0xFF123456); }},
      {"fillRect", [](kit::BitmapData& bd) { bd.fillRect({0, 0, 1, 1}, 0xFF123456); }},
      {"rgbaMutable", [](kit::BitmapData& bd) { bd.rgbaMutable()[0] = 1; }},
      {"copyPixels target",
       [](kit::BitmapData& bd) {
         kit::BitmapData from(1, 1, true, 0xFF123456);
         bd.copyPixels(from, {0, 0, 1, 1}, {});
       }},
  };
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.what);
    auto picture = kit::BitmapData::decodeRestorable(*bytes);
    ASSERT_FALSE(picture->takePixels().empty());
    writer.write(*picture);  // on the decoded-again pixels: the rest of the picture stays
    EXPECT_EQ(picture->getPixel32(5, 5), plain->getPixel32(5, 5));
    EXPECT_TRUE(picture->takePixels().empty());
    EXPECT_TRUE(picture->holdsPixels());
  }
}

// The cache gives one image per path while anything holds it, even after letting it go, so a
// picture is never decoded twice at once; once nobody holds it, the next request decodes it anew.
TEST(Assets, ALetGoPictureLivesWhileHeldAndDecodesAgainAfter) {
  const char* path = "img/life_active.png";
  std::weak_ptr<kit::BitmapData> first = kit::Assets::getBitmapData(path);
  EXPECT_FALSE(first.expired());  // the cache keeps it
  EXPECT_EQ(first.lock(), kit::Assets::getBitmapData(path));

  auto held = kit::Assets::getBitmapData(path);
  kit::Assets::releaseBitmapData(path);
  EXPECT_FALSE(kit::Assets::bitmapDataCached(path));
  EXPECT_EQ(kit::Assets::getBitmapData(path), held);  // asked for again: the same, kept again
  EXPECT_TRUE(kit::Assets::bitmapDataCached(path));

  kit::Assets::releaseBitmapData(path);
  held.reset();
  EXPECT_TRUE(first.expired());
  auto again = kit::Assets::getBitmapData(path);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->width(), 36);
  EXPECT_NE(again->getPixel32(18, 17) >> 24, 0u);
  EXPECT_TRUE(kit::Assets::bitmapDataCached(path));
}

TEST(Tilesheet, IdsFollowRegistrationOrder) {
  kit::Tilesheet sheet(std::make_shared<kit::BitmapData>(8, 8));
  EXPECT_EQ(sheet.addTileRect({0, 0, 4, 4}, {2, 2}), 0);
  EXPECT_EQ(sheet.addTileRect({4, 0, 4, 4}, {-10, 50}), 1);
  EXPECT_DOUBLE_EQ(sheet.tiles()[1].centre.y, 50);
}
