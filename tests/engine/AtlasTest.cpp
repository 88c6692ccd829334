// The shared sprite sheet and its frame lists: every registered frame is shipped, in order, with
// room around it; the frame-list reading rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <tuple>

#include "engine/Atlas.h"
#include "engine/TileIndices.h"
#include "engine/TilesheetMeister.h"
#include "kit/Assets.h"

namespace {

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override { TilesheetMeister::reset(); }
  void TearDown() override { TilesheetMeister::reset(); }
};

TEST_F(SheetTest, IdsAreZeroUntilTheSheetIsRegistered) {
  EXPECT_EQ(TileIndices::BLACK_UNDERLAY, 0);
  EXPECT_EQ(TileIndices::CONFETTI_GREEN, 0);
  EXPECT_EQ(TilesheetMeister::particleSheet, nullptr);
  EXPECT_EQ(TilesheetMeister::particleAtlas, nullptr);
}

TEST_F(SheetTest, EveryRegisteredFrameGetsItsIdInTableOrder) {
  TilesheetMeister::initParticles();
  const auto& table = TileIndices::registrations();
  ASSERT_EQ(table.size(), 108u);
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(*table[i].id, int(i)) << table[i].frame;

  struct Expect {
    int id, want;
  } spot[] = {{TileIndices::SHOT_CIRCLE, 0},     {TileIndices::BIG_CIRCLE, 4},
              {TileIndices::ENEMY_ONE, 7},       {TileIndices::BOSS_ONE, 13},
              {TileIndices::PLAYER_ONE, 18},     {TileIndices::COLLECTIBLE, 20},
              {TileIndices::PLAYER_BULLET_ONE, 22}, {TileIndices::EFFECT_MAGNET_AURA, 26},
              {TileIndices::TRAIL_1, 32},        {TileIndices::GIB_1, 35},
              {TileIndices::GRASS, 43},          {TileIndices::BUILDING_1, 46},
              {TileIndices::DUST_CLOUD, 81},     {TileIndices::CHAR1_FLYING1, 84},
              {TileIndices::YELLOW_PLUS, 100},   {TileIndices::CONFETTI_GREEN, 102},
              {TileIndices::BLACK_UNDERLAY, 107}};
  for (auto& s : spot) EXPECT_EQ(s.id, s.want);
  // Declared but never registered.
  EXPECT_EQ(TileIndices::MUZZLE_BLUE, 0);
  EXPECT_EQ(TileIndices::HUD_HEART_ACTIVE, 0);
  EXPECT_EQ(TileIndices::HUD_POWER_BLACK, 0);

  auto& atlas = *TilesheetMeister::particleAtlas;
  EXPECT_EQ(atlas.tiles.size(), 108u);
  EXPECT_EQ(atlas.tiles.at("shot_circle"), 0);
  EXPECT_EQ(atlas.tiles.at("collectible2"), 21);
  EXPECT_EQ(atlas.tiles.at("black_underlay"), 107);
  EXPECT_EQ(TilesheetMeister::particleSheet->tiles().size(), 108u);
  auto& ground = TilesheetMeister::particleSheet->tiles()[TileIndices::GRASS];
  EXPECT_EQ(ground.centre.x, 0);
  EXPECT_EQ(ground.centre.y, 310);
}

// The shipped list holds exactly the registered frames, each drawn (not blank), inside the image,
// at the sizes the game places them by, with at least 2 px of clear space to its neighbours.
TEST_F(SheetTest, ShippedSheetHoldsEveryFrameWithPadding) {
  Atlas atlas("particles");
  auto image = kit::Assets::getBitmapData("img/particles.png");
  const auto& table = TileIndices::registrations();
  ASSERT_EQ(atlas.map.size(), table.size());
  ASSERT_EQ(atlas.json["frames"].size(), table.size());

  std::set<std::string> placedByCorner = {"dust_cloud", "black_underlay"};
  for (const auto& r : table) {
    SCOPED_TRACE(r.frame);
    ASSERT_TRUE(atlas.map.count(r.frame));
    const kit::Rect& f = atlas.map.at(r.frame);
    EXPECT_GE(f.x, 0);
    EXPECT_GE(f.y, 0);
    EXPECT_LE(f.x + f.width, image->width());
    EXPECT_LE(f.y + f.height, image->height());
    std::string n = r.frame;
    if (r.centreX == 0 && r.centreY == 0) {
      EXPECT_GT(f.width, 0);  // placed by the top left corner
    } else if (n.find("bullet") != std::string::npos) {
      EXPECT_EQ(f.width, 30);
      EXPECT_EQ(f.height, 90);
    } else if (n.find("aura") != std::string::npos && n != "effect_enemy_aura") {
      EXPECT_EQ(f.width, 160);
      EXPECT_EQ(f.height, 156);
    } else if (r.centreY == 310) {
      EXPECT_EQ(f.width, 138);
      EXPECT_EQ(f.height, 78);
    } else {
      EXPECT_EQ(f.width, 2 * r.centreX);
      EXPECT_EQ(f.height, 2 * r.centreY);
    }
    int opaque = 0;
    for (int y = int(f.y); y < int(f.y + f.height); ++y)
      for (int x = int(f.x); x < int(f.x + f.width); ++x) opaque += (image->getPixel32(x, y) >> 24) > 0;
    EXPECT_GT(opaque, 0) << "blank frame";
  }
  // Scenery sizes the background's spacing is laid out for.
  struct Size {
    const char* prefix;
    double w, h;
  } sizes[] = {{"building_effect", 113, 190}, {"industry", 113, 150}, {"gardens", 115, 175},
               {"resident", 135, 190},        {"downtown", 115, 190},  {"dust_cloud", 80, 80}};
  for (auto& s : sizes) {
    int frames = 0;
    for (auto& [k, f] : atlas.map)
      if (k.rfind(s.prefix, 0) == 0) {
        ++frames;
        EXPECT_EQ(f.width, s.w) << k;
        EXPECT_EQ(f.height, s.h) << k;
      }
    EXPECT_GT(frames, 0) << "no frame named " << s.prefix << "...";  // renamed: nothing checked
  }

  for (auto a = atlas.map.begin(); a != atlas.map.end(); ++a)
    for (auto b = std::next(a); b != atlas.map.end(); ++b) {
      const kit::Rect &p = a->second, &q = b->second;
      bool apart = p.x + p.width + 2 <= q.x || q.x + q.width + 2 <= p.x ||
                   p.y + p.height + 2 <= q.y || q.y + q.height + 2 <= p.y;
      EXPECT_TRUE(apart) << a->first << " touches " << b->first;
    }
}

// Each shipped frame is cut to the texels it shows: nothing with any alpha lies outside its cut,
// and each cut edge inside the frame runs along clear texels, so smoothed sampling across it sees
// only clear texels, as it did when the whole frame was drawn. Ground strips tile: never cut.
TEST_F(SheetTest, ShippedFramesAreCutToTheirVisibleTexels) {
  for (const char* list : {"particles", "bg_particles"}) {
    Atlas atlas(list);
    auto image = kit::Assets::getBitmapData(std::string("img/") + list + ".png");
    ASSERT_FALSE(atlas.map.empty()) << list;
    double wholeArea = 0, cutArea = 0;
    for (const auto& [name, whole] : atlas.map) {
      SCOPED_TRACE(name);
      const kit::Rect& cut = atlas.trimmed.at(name);
      ASSERT_GE(cut.x, whole.x);
      ASSERT_GE(cut.y, whole.y);
      ASSERT_LE(cut.x + cut.width, whole.x + whole.width);
      ASSERT_LE(cut.y + cut.height, whole.y + whole.height);
      if (name == "grass" || name == "asphalt" || name == "brownish_asphalt") {
        EXPECT_EQ(cut.width, whole.width);
        EXPECT_EQ(cut.height, whole.height);
      }
      auto alpha = [&](int x, int y) { return image->getPixel32(x, y) >> 24; };
      int strays = 0;
      for (int y = int(whole.y); y < int(whole.y + whole.height); ++y)
        for (int x = int(whole.x); x < int(whole.x + whole.width); ++x)
          if (!cut.contains(x, y)) strays += alpha(x, y) > 0;
      EXPECT_EQ(strays, 0) << "visible texels outside the cut";
      const int x0 = int(cut.x), y0 = int(cut.y), x1 = int(cut.x + cut.width) - 1,
                y1 = int(cut.y + cut.height) - 1;
      int edge = 0;
      for (int y = y0; y <= y1; ++y) {
        if (x0 > whole.x) edge += alpha(x0, y) > 0;
        if (x1 + 1 < whole.x + whole.width) edge += alpha(x1, y) > 0;
      }
      for (int x = x0; x <= x1; ++x) {
        if (y0 > whole.y) edge += alpha(x, y0) > 0;
        if (y1 + 1 < whole.y + whole.height) edge += alpha(x, y1) > 0;
      }
      EXPECT_EQ(edge, 0) << "a cut edge inside the frame runs through visible texels";
      wholeArea += whole.width * whole.height;
      cutArea += cut.width * cut.height;
    }
    // The point of cutting: the clear texels no longer reach the GPU.
    EXPECT_LT(cutArea, 0.7 * wholeArea) << list;
  }
}

// Ground strips are laid edge to edge both ways: opaque, and the wrap seam (last column next to
// the first, last row above the first) changes no more than neighbouring columns and rows do.
TEST_F(SheetTest, GroundStripsTileSeamlessly) {
  Atlas atlas("particles");
  auto image = kit::Assets::getBitmapData("img/particles.png");
  auto diff = [&](int x0, int y0, int x1, int y1) {
    uint32_t a = image->getPixel32(x0, y0), b = image->getPixel32(x1, y1);
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(int((a >> s) & 255) - int((b >> s) & 255));
    return d;
  };
  for (const char* name : {"grass", "asphalt", "brownish_asphalt"}) {
    SCOPED_TRACE(name);
    const kit::Rect& f = atlas.map.at(name);
    int x = int(f.x), y = int(f.y), w = int(f.width), h = int(f.height);
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) ASSERT_EQ(image->getPixel32(xx, yy) >> 24, 255u);
    double seamX = 0, innerX = 0, seamY = 0, innerY = 0;
    for (int yy = y; yy < y + h; ++yy) {
      seamX += diff(x + w - 1, yy, x, yy);
      for (int xx = x; xx + 1 < x + w; ++xx) innerX += diff(xx, yy, xx + 1, yy);
    }
    for (int xx = x; xx < x + w; ++xx) {
      seamY += diff(xx, y + h - 1, xx, y);
      for (int yy = y; yy + 1 < y + h; ++yy) innerY += diff(xx, yy, xx, yy + 1);
    }
    seamX /= h, innerX /= double(h) * (w - 1), seamY /= w, innerY /= double(w) * (h - 1);
    EXPECT_LE(seamX, innerX * 2 + 2);
    EXPECT_LE(seamY, innerY * 2 + 2);
  }
}

TEST(AtlasTest, MenuBackgroundListHoldsItsThreeClouds) {
  Atlas atlas("bg_particles");
  auto image = kit::Assets::getBitmapData("img/bg_particles.png");
  ASSERT_EQ(atlas.map.size(), 3u);
  for (const char* n : {"dark_cloud", "gold_cloud", "light_cloud"}) {
    ASSERT_TRUE(atlas.map.count(n)) << n;
    EXPECT_EQ(atlas.map.at(n).width, 200);
    EXPECT_EQ(atlas.map.at(n).height, 200);
    EXPECT_LE(atlas.map.at(n).x + 200, image->width());
  }
  auto sheet = std::make_shared<kit::Tilesheet>(image);
  EXPECT_EQ(atlas.addTileRect("gold_cloud", sheet, {100, 100}), 0);
  EXPECT_EQ(atlas.addTileRect("dark_cloud", sheet, {100, 100}), 1);
  EXPECT_EQ(atlas.tiles.at("dark_cloud"), 1);
}

TEST(AtlasTest, FrameListReadingRules) {
  Atlas atlas("test", R"({"frames": [
      {"name": "a.png", "x": 1, "y": 2, "w": 3, "h": 4},
      {"name": "a", "x": 5, "y": 6, "w": 7, "h": 8},
      {"name": "twice.png.png", "x": 9, "y": 9, "w": 9, "h": 9},
      {"name": "nowidth.png", "x": 1.5, "y": 2, "h": 4},
      {"name": "odd.pngx", "w": 2, "h": 2}
    ], "meta": {"image": "test.png"}})");
  ASSERT_TRUE(atlas.map.count("a"));
  EXPECT_EQ(atlas.map.at("a").x, 5);  // the later element wins
  EXPECT_EQ(atlas.map.at("a").height, 8);
  EXPECT_TRUE(atlas.map.count("twice"));
  EXPECT_EQ(atlas.map.at("nowidth").width, 0);
  EXPECT_EQ(atlas.map.at("nowidth").x, 1.5);
  EXPECT_TRUE(atlas.map.count("oddx"));
  EXPECT_EQ(atlas.map.size(), 4u);
  EXPECT_EQ(Atlas::frameKey("a.p.pngng"), "a.png");  // one pass, no re-scan

  // A name the list lacks still takes the next id, so later ids stay in place.
  auto sheet = std::make_shared<kit::Tilesheet>(std::make_shared<kit::BitmapData>(16, 16));
  EXPECT_EQ(atlas.addTileRect("missing", sheet, {}), 0);
  EXPECT_EQ(atlas.addTileRect("a", sheet, {2, 3}), 1);
  EXPECT_EQ(sheet->tiles()[1].rect.width, 7);
  EXPECT_EQ(sheet->tiles()[1].centre.y, 3);
}

// A cut frame gives its part ("x", "y", "w", "h"), where the part lies in the whole frame and the
// whole frame's size; the sheet gets the part, placed by the centre of the whole frame.
TEST(AtlasTest, CutFramesKeepTheirWholeSizeAndPlace) {
  struct Case {
    const char* element;
    kit::Rect whole, part;
    kit::Point centre;  // registered at (40, 40) of the whole frame
  } cases[] = {
      {R"({"x": 110, "y": 58, "w": 66, "h": 64, "offsetX": 4, "offsetY": 8, "sourceW": 80,
           "sourceH": 80})",
       {106, 50, 80, 80}, {110, 58, 66, 64}, {36, 32}},
      // An uncut list: the part is the whole frame.
      {R"({"x": 10, "y": 20, "w": 80, "h": 80})", {10, 20, 80, 80}, {10, 20, 80, 80}, {40, 40}},
      // Offsets without a whole size: the smallest whole frame that holds the part.
      {R"({"x": 10, "y": 20, "w": 30, "h": 40, "offsetX": 5, "offsetY": 6})",
       {5, 14, 35, 46}, {10, 20, 30, 40}, {35, 34}},
      // Only the size given: the part sits at the whole frame's top left.
      {R"({"x": 10, "y": 20, "w": 30, "h": 40, "sourceW": 80, "sourceH": 90})",
       {10, 20, 80, 90}, {10, 20, 30, 40}, {40, 40}},
      // Keys that are not numbers count as missing.
      {R"({"x": 10, "y": 20, "w": 30, "h": 40, "offsetX": "4", "sourceW": null})",
       {10, 20, 30, 40}, {10, 20, 30, 40}, {40, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    nlohmann::json frame = nlohmann::json::parse(c.element);
    frame["name"] = "f.png";
    Atlas atlas("test", nlohmann::json{{"frames", {frame}}}.dump());
    const kit::Rect &whole = atlas.map.at("f"), &part = atlas.trimmed.at("f");
    EXPECT_EQ(std::tie(whole.x, whole.y, whole.width, whole.height),
              std::tie(c.whole.x, c.whole.y, c.whole.width, c.whole.height));
    EXPECT_EQ(std::tie(part.x, part.y, part.width, part.height),
              std::tie(c.part.x, c.part.y, c.part.width, c.part.height));
    auto sheet = std::make_shared<kit::Tilesheet>(std::make_shared<kit::BitmapData>(4, 4));
    ASSERT_EQ(atlas.addTileRect("f", sheet, {40, 40}), 0);
    const auto& tile = sheet->tiles()[0];
    EXPECT_EQ(std::tie(tile.rect.x, tile.rect.y, tile.rect.width, tile.rect.height),
              std::tie(c.part.x, c.part.y, c.part.width, c.part.height));
    EXPECT_EQ(tile.centre.x, c.centre.x);
    EXPECT_EQ(tile.centre.y, c.centre.y);
  }
}

TEST(AtlasTest, BrokenListLeavesAnEmptyAtlas) {
  Atlas broken("test", "{not json");
  EXPECT_TRUE(broken.map.empty());
  Atlas noFrames("test", R"({"meta": {}})");
  EXPECT_TRUE(noFrames.map.empty());
  Atlas missing("no_such_list");
  EXPECT_TRUE(missing.map.empty());
}

}  // namespace
