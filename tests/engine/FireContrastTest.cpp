// Enemy fire reads apart from the pilot's own shots: on every stage, the mean colour of every frame
// a pilot's shots show (the shot, the sparkle it leaves, the flash where it hits) lies at least 30
// (CIE76, Lab D65) from the mean colour of every enemy bullet frame the stage fires and of every
// trail frame those bullets leave ("<emitter>_trail").
// A frame's mean colour is its texels' sRGB values weighted by their alpha. The table it prints
// is the one to read when redrawing the sheet (tools/artgen).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Atlas.h"
#include "kit/Assets.h"

namespace {

using Lab = std::array<double, 3>;

double linear(double srgb) {
  return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}

Lab labOf(double r, double g, double b) {
  r = linear(r), g = linear(g), b = linear(b);
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double deltaE(const Lab& a, const Lab& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The alpha-weighted mean colour of one frame of the shared sheet.
Lab meanColour(const Atlas& atlas, const kit::BitmapData& sheet, const std::string& frame) {
  const kit::Rect& f = atlas.map.at(frame);
  double sum[3] = {0, 0, 0}, weight = 0;
  for (int y = int(f.y); y < int(f.y + f.height); ++y)
    for (int x = int(f.x); x < int(f.x + f.width); ++x) {
      const uint32_t p = sheet.getPixel32(x, y);
      const double a = p >> 24;
      for (int k = 0; k < 3; ++k) sum[k] += a * ((p >> (16 - 8 * k)) & 255);
      weight += a;
    }
  return labOf(sum[0] / weight / 255, sum[1] / weight / 255, sum[2] / weight / 255);
}

nlohmann::json asset(const std::string& path) { return nlohmann::json::parse(kit::Assets::getText(path)); }

// The enemy frames a stage shows: every bullet kind that an attack of any difficulty fires, and
// the trail its emitter leaves.
std::set<std::string> enemyFireFrames(int stage) {
  const std::string dir = "/stage" + std::to_string(stage) + "/";
  std::map<std::string, std::string> emitterOf;
  const nlohmann::json bullets = asset("common" + dir + "bullets.json");
  for (const auto& b : bullets["bulletTypes"]) emitterOf[b["name"]] = b["emitter"];
  std::set<std::string> frames;
  for (const char* difficulty : {"easy", "normal", "hard"}) {
    const nlohmann::json attacks = asset(difficulty + dir + "attacks.json");
    for (const auto& attack : attacks["attackTypes"]) {
      const std::string bullet = attack.value("bullet", "");
      if (bullet.empty()) continue;
      EXPECT_TRUE(emitterOf.count(bullet)) << "stage " << stage << " fires unknown " << bullet;
      frames.insert(bullet);
      frames.insert(emitterOf[bullet] + "_trail");
    }
  }
  return frames;
}

TEST(FireContrastTest, EnemyFireStandsApartFromEachPilotsShots) {
  const Atlas atlas("particles");
  const auto sheet = kit::Assets::getBitmapData("img/particles.png");
  const struct {
    const char* pilot;
    std::vector<std::string> frames;
  } pilots[] = {
      // Her pair of shots and her rain, their pink sparkle, the flash where they hit.
      {"Rosa", {"player_bullet_one", "trail_pink", "effect_hit_bullet"}},
      // Her shot and her missiles (drawn with Rosa's shot frame), their purple sparkle, her flash.
      {"Violet", {"player_bullet_two", "player_bullet_one", "trail_purple", "effect_hit_bullet_2"}},
  };
  std::printf("stage  pilot    closest pilot frame   closest enemy frame     dE\n");
  for (int stage = 1; stage <= 5; ++stage) {
    const auto frames = enemyFireFrames(stage);
    ASSERT_FALSE(frames.empty()) << "stage " << stage;
    for (const auto& p : pilots) {
      double closest = 1e9;
      std::string own, which;
      for (const auto& mine : p.frames) {
        ASSERT_TRUE(atlas.map.count(mine)) << mine;
        const Lab colour = meanColour(atlas, *sheet, mine);
        for (const auto& frame : frames) {
          ASSERT_TRUE(atlas.map.count(frame)) << frame;
          const double d = deltaE(colour, meanColour(atlas, *sheet, frame));
          if (d < closest) closest = d, own = mine, which = frame;
        }
      }
      std::printf("%5d  %-7s  %-20s  %-22s %5.1f\n", stage, p.pilot, own.c_str(), which.c_str(),
                  closest);
      EXPECT_GE(closest, 30.0) << "stage " << stage << ", " << p.pilot << "'s " << own
                               << " against " << which;
    }
  }
}

// The measure itself, on colours with known Lab values (D65).
TEST(FireContrastTest, LabOfKnownColours) {
  struct Case {
    double r, g, b;
    Lab want;
  } cases[] = {{1, 1, 1, {100, 0, 0}},
               {0, 0, 0, {0, 0, 0}},
               {1, 0, 0, {53.24, 80.09, 67.20}},
               {0, 0, 1, {32.30, 79.19, -107.86}},
               {0.5, 0.5, 0.5, {53.39, 0, 0}}};
  for (const auto& c : cases) {
    const Lab got = labOf(c.r, c.g, c.b);
    EXPECT_LT(deltaE(got, c.want), 0.05) << c.r << " " << c.g << " " << c.b;
  }
}

}  // namespace
