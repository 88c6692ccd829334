// artgen: draws the game's sprite sheets with their frame lists, and the single pictures (the
// in-game backdrop, HUD icons, menu backdrops, logo, buttons, pilot cards).
//   artgen <output dir>              writes everything there
//   artgen <output dir> NAME ...     only the named sheets or pictures (gamebg, particles, ...)
// Same program, same bytes: all randomness is seeded per frame and the packer is deterministic.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>

#include <nlohmann/json.hpp>

#include "art.h"
#include "frames.h"
#include "ui.h"

#include <stb_image_write.h>

namespace {

constexpr int SHEET_WIDTH = 2048;
constexpr int PAD = 4;  // transparent gap around every frame (at least 2 is required)

using F = FrameSpec;

std::vector<FrameSpec> particleFrames() {
  std::vector<F> v;
  auto add = [&](std::string n, int w, int h, std::function<void(cairo_t*, int, int)> d,
                 bool wraps = false) { v.push_back({std::move(n), w, h, std::move(d), wraps}); };
  const char* shots[] = {"shot_circle", "shot_spiral", "side_circle", "delayed_circle"};
  for (int i = 0; i < 4; ++i) add(shots[i], 40, 40, [i](cairo_t* c, int w, int h) { drawShot(c, w, h, i); });
  add("big_circle", 60, 60, [](cairo_t* c, int w, int h) { drawShot(c, w, h, 4); });
  add("pink_spark", 30, 30, [](cairo_t* c, int w, int h) { drawSpark(c, w, h, 0); });
  add("blue_spark", 30, 30, [](cairo_t* c, int w, int h) { drawSpark(c, w, h, 1); });
  const char* enemies[] = {"enemy_one", "enemy_two", "enemy_three"};
  for (int i = 0; i < 3; ++i) {
    add(enemies[i], 80, 80, [i](cairo_t* c, int w, int h) { drawEnemy(c, w, h, i, false); });
    add(std::string(enemies[i]) + "_attack", 80, 80,
        [i](cairo_t* c, int w, int h) { drawEnemy(c, w, h, i, true); });
  }
  const char* bosses[] = {"boss_one", "boss_two", "boss_three", "boss_four", "boss_five"};
  for (int i = 0; i < 5; ++i) add(bosses[i], 160, 160, [i](cairo_t* c, int w, int h) { drawBoss(c, w, h, i); });
  add("player_one", 80, 80, drawPlayerIcon);
  add("player_dot", 40, 40, drawPlayerDot);
  add("collectible", 20, 20, [](cairo_t* c, int w, int h) { drawCollectible(c, w, h, 0); });
  add("collectible2", 20, 20, [](cairo_t* c, int w, int h) { drawCollectible(c, w, h, 1); });
  add("player_bullet_one", 30, 90, [](cairo_t* c, int w, int h) { drawPlayerBullet(c, w, h, 0); });
  add("effect_hit_bullet", 30, 90, [](cairo_t* c, int w, int h) { drawBulletHit(c, w, h, 0); });
  add("player_bullet_two", 30, 90, [](cairo_t* c, int w, int h) { drawPlayerBullet(c, w, h, 1); });
  add("effect_hit_bullet_2", 30, 90, [](cairo_t* c, int w, int h) { drawBulletHit(c, w, h, 1); });
  add("effect_magnet_aura", 160, 156, [](cairo_t* c, int w, int h) { drawAura(c, w, h, 0); });
  add("effect_focus_aura", 160, 156, [](cairo_t* c, int w, int h) { drawAura(c, w, h, 1); });
  add("effect_enemy_aura", 120, 120, [](cairo_t* c, int w, int h) { drawAura(c, w, h, 2); });
  add("effect_shockwave", 300, 300, drawShockwave);
  add("effect_gold_cloud", 200, 200, [](cairo_t* c, int w, int h) { drawCloud(c, w, h, 0); });
  add("effect_blue_cloud", 200, 200, [](cairo_t* c, int w, int h) { drawCloud(c, w, h, 1); });
  add("trail_1", 20, 20, [](cairo_t* c, int w, int h) { drawSmallTrail(c, w, h, 0); });
  add("trail_2", 20, 20, [](cairo_t* c, int w, int h) { drawSmallTrail(c, w, h, 1); });
  add("trail_3", 40, 40, [](cairo_t* c, int w, int h) { drawSmallTrail(c, w, h, 2); });
  add("gib_1", 60, 60, [](cairo_t* c, int w, int h) { drawGib(c, w, h, 0); });
  add("gib_2", 60, 60, [](cairo_t* c, int w, int h) { drawGib(c, w, h, 1); });
  const char* trails[] = {"blood_trail", "pink_trail", "teal_trail", "purple_trail", "yellow_trail", "blue_trail"};
  for (int i = 0; i < 6; ++i) add(trails[i], 60, 60, [i](cairo_t* c, int w, int h) { drawColourTrail(c, w, h, i); });
  const char* grounds[] = {"grass", "asphalt", "brownish_asphalt"};
  for (int i = 0; i < 3; ++i)
    add(grounds[i], 138, 78, [i](cairo_t* c, int w, int h) { drawGround(c, w, h, i); }, true);
  const size_t cityFrom = v.size();
  for (int i = 1; i <= 4; ++i)
    add("building" + std::to_string(i), 113, 190, [i](cairo_t* c, int w, int h) { drawBuilding(c, w, h, i); });
  for (int i = 1; i <= 8; ++i)
    add("building_effect" + std::to_string(i), 113, 190,
        [i](cairo_t* c, int w, int h) { drawBuildingEffect(c, w, h, i); });
  for (int i = 1; i <= 7; ++i)
    add("industry" + std::to_string(i), 113, 150, [i](cairo_t* c, int w, int h) { drawIndustry(c, w, h, i); });
  for (int i = 1; i <= 6; ++i)
    add("gardens" + std::to_string(i), 115, 175, [i](cairo_t* c, int w, int h) { drawGardens(c, w, h, i); });
  for (int i = 1; i <= 5; ++i)
    add("resident" + std::to_string(i), 135, 190, [i](cairo_t* c, int w, int h) { drawResident(c, w, h, i); });
  for (int i = 1; i <= 5; ++i)
    add("downtown" + std::to_string(i), 115, 190, [i](cairo_t* c, int w, int h) { drawDowntown(c, w, h, i); });
  // The scenery sits back: darker and greyer than the sprites that fly over it.
  for (size_t i = cityFrom - 3; i < v.size(); ++i) {
    bool overlay = v[i].name.rfind("building_effect", 0) == 0;
    v[i].brightness = overlay ? 0.8 : 0.62;
    v[i].saturation = overlay ? 0.9 : 0.72;
  }
  add("dust_cloud", 80, 80, drawDust);
  add("trail_purple", 40, 40, [](cairo_t* c, int w, int h) { drawCharTrail(c, w, h, 1); });
  add("trail_pink", 40, 40, [](cairo_t* c, int w, int h) { drawCharTrail(c, w, h, 0); });
  for (int who = 0; who < 2; ++who)
    for (int f = 0; f < 3; ++f)
      add("char" + std::to_string(who + 1) + "_flying" + std::to_string(f + 1), 160, 160,
          [who, f](cairo_t* c, int w, int h) { drawCharBody(c, w, h, who, f); });
  const char* poses[] = {"normal", "up", "down", "left", "right"};
  for (int who = 0; who < 2; ++who)
    for (int p = 0; p < 5; ++p)
      add("char" + std::to_string(who + 1) + "_legs_" + poses[p], 160, 160,
          [who, p](cairo_t* c, int w, int h) { drawCharLegs(c, w, h, who, p); });
  add("yellow_plus", 40, 40, [](cairo_t* c, int w, int h) { drawPlus(c, w, h, 0); });
  add("red_plus", 40, 40, [](cairo_t* c, int w, int h) { drawPlus(c, w, h, 1); });
  const char* confetti[] = {"confetti_green", "confetti_purple", "confetti_teal", "confetti_white", "confetti_yellow"};
  for (int i = 0; i < 5; ++i) add(confetti[i], 8, 8, [i](cairo_t* c, int w, int h) { drawConfetti(c, w, h, i); });
  add("black_underlay", 128, 160, drawUnderlay);
  return v;
}

std::vector<FrameSpec> bgFrames() {
  std::vector<F> v;
  const char* names[] = {"dark_cloud", "gold_cloud", "light_cloud"};
  for (int i = 0; i < 3; ++i)
    v.push_back({names[i], 200, 200, [i](cairo_t* c, int w, int h) { drawMenuCloud(c, w, h, i); }});
  return v;
}

// Scales brightness and saturation of a premultiplied layer in place.
void tone(art::Layer& l, double brightness, double saturation) {
  unsigned char* data = cairo_image_surface_get_data(l.surface);
  int stride = cairo_image_surface_get_stride(l.surface);
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < l.w; ++x) {
      uint32_t& p = reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x];
      double r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      double lum = 0.299 * r + 0.587 * g + 0.114 * b;
      const double alpha = p >> 24;
      auto adj = [&](double c) {
        return uint32_t(std::lround(std::clamp((lum + (c - lum) * saturation) * brightness, 0.0, alpha)));
      };
      p = (p & 0xFF000000u) | (adj(r) << 16) | (adj(g) << 8) | adj(b);
    }
  cairo_surface_mark_dirty(l.surface);
}

struct Placed {
  int x, y;
};

// Shelf packing, tallest frames first; ties keep the list order.
std::vector<Placed> pack(const std::vector<FrameSpec>& frames, int width, int& heightOut) {
  std::vector<size_t> order(frames.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (frames[a].h != frames[b].h) return frames[a].h > frames[b].h;
    return frames[a].w > frames[b].w;
  });
  std::vector<Placed> at(frames.size());
  int x = PAD, y = PAD, shelf = 0;
  for (size_t i : order) {
    const auto& f = frames[i];
    if (x + f.w + PAD > width) {
      x = PAD;
      y += shelf + PAD;
      shelf = 0;
    }
    at[i] = {x, y};
    x += f.w + PAD;
    shelf = std::max(shelf, f.h);
  }
  heightOut = (y + shelf + PAD + 15) / 16 * 16;
  return at;
}

// The part of a frame that is drawn: the bounds of its texels with any alpha, one clear texel
// wider on each side (as far as the frame reaches), so that smoothed sampling just outside the
// part still blends only clear texels and the sprite shows exactly the pixels of the whole frame.
struct Trim {
  int x, y, w, h;
};

Trim trimmed(const unsigned char* src, int stride, int w, int h) {
  int x0 = w, y0 = h, x1 = 0, y1 = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (reinterpret_cast<const uint32_t*>(src + size_t(y) * stride)[x] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      }
  if (x0 >= x1) return {0, 0, 0, 0};  // nothing to draw
  x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
  x1 = std::min(w, x1 + 1), y1 = std::min(h, y1 + 1);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool writeSheet(const std::string& dir, const std::string& name,
                const std::vector<FrameSpec>& frames, int width) {
  int height = 0;
  auto at = pack(frames, width, height);
  std::vector<unsigned char> rgba(size_t(width) * height * 4, 0);
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    art::Layer l(f.w, f.h);
    f.draw(l.cr, f.w, f.h);
    cairo_surface_flush(l.surface);
    if (f.brightness != 1 || f.saturation != 1) tone(l, f.brightness, f.saturation);
    const unsigned char* src = cairo_image_surface_get_data(l.surface);
    int stride = cairo_image_surface_get_stride(l.surface);
    int pad = f.wraps ? PAD : 0;
    for (int yy = -pad; yy < f.h + pad; ++yy)
      for (int xx = -pad; xx < f.w + pad; ++xx) {
        int sx = (xx + f.w) % f.w, sy = (yy + f.h) % f.h;
        uint32_t p = reinterpret_cast<const uint32_t*>(src + size_t(sy) * stride)[sx];
        unsigned a = p >> 24;
        unsigned char* d = &rgba[(size_t(at[i].y + yy) * width + at[i].x + xx) * 4];
        // Cairo keeps premultiplied colour; the sheet is straight alpha.
        auto un = [a](unsigned c) { return a ? (unsigned char)std::min(255u, (c * 255 + a / 2) / a) : 0; };
        d[0] = un((p >> 16) & 255);
        d[1] = un((p >> 8) & 255);
        d[2] = un(p & 255);
        d[3] = (unsigned char)a;
      }
    const Trim t = f.wraps ? Trim{0, 0, f.w, f.h} : trimmed(src, stride, f.w, f.h);
    list.push_back({{"name", f.name + ".png"},
                    {"x", at[i].x + t.x},
                    {"y", at[i].y + t.y},
                    {"w", t.w},
                    {"h", t.h},
                    {"offsetX", t.x},
                    {"offsetY", t.y},
                    {"sourceW", f.w},
                    {"sourceH", f.h}});
  }
  nlohmann::json doc = {{"frames", list},
                        {"meta", {{"image", name + ".png"}, {"size", {{"w", width}, {"h", height}}}, {"scale", "1"}}}};
  std::string png = dir + "/" + name + ".png", js = dir + "/" + name + ".json";
  if (!stbi_write_png(png.c_str(), width, height, 4, rgba.data(), width * 4)) {
    std::fprintf(stderr, "artgen: cannot write %s\n", png.c_str());
    return false;
  }
  std::ofstream out(js, std::ios::binary);
  out << doc.dump(1) << "\n";
  if (!out) {
    std::fprintf(stderr, "artgen: cannot write %s\n", js.c_str());
    return false;
  }
  std::printf("artgen: %s (%d x %d, %zu frames)\n", png.c_str(), width, height, frames.size());
  return true;
}

struct Picture {
  std::string name;
  int w, h;
  std::function<void(cairo_t*, int, int)> draw;
  // Drawn at this many times the size and then halved (each step averages 2 x 2 pixels).
  int drawnLarger = 1;
  // A rectangle of the picture, in its pixels, written on its own as <name>_<part>.png.
  struct Part {
    std::string part;
    int x, y, w, h;
  };
  // When not empty the picture is written as these parts alone, not whole.
  std::vector<Part> parts = {};
};

std::vector<Picture> pictures() {
  std::vector<Picture> v;
  // The game backdrop in three sizes, 100, 150 and 200 % of the designed layout's 1280 x 720, so
  // the game can show one with a texel for every screen pixel up to zoom 2. Each is drawn at twice
  // its size and halved: the 100 % one is pixel for pixel the frame the game showed when it
  // sampled a double-size picture at half size. The field covers the window, so only the frame
  // round it is written: the strips above and below the window at full width, and the sides
  // between them (the window is 560 x 700 at (190, 10) of the layout).
  for (int percent : {100, 150, 200}) {
    auto at = [percent](int layoutPixels) { return layoutPixels * percent / 100; };
    v.push_back({"gamebg_" + std::to_string(percent), at(1280), at(720), drawGameBackdrop, 2,
                 {{"top", 0, 0, at(1280), at(10)},
                  {"bottom", 0, at(710), at(1280), at(10)},
                  {"left", 0, at(10), at(190), at(700)},
                  {"right", at(750), at(10), at(530), at(700)}}});
  }
  v.push_back({"life_active", 36, 35, [](cairo_t* c, int w, int h) { drawLifeIcon(c, w, h, true); }});
  v.push_back({"life_empty", 36, 35, [](cairo_t* c, int w, int h) { drawLifeIcon(c, w, h, false); }});
  v.push_back({"energy_active", 36, 35, [](cairo_t* c, int w, int h) { drawEnergyIcon(c, w, h, true); }});
  v.push_back({"energy_empty", 36, 35, [](cairo_t* c, int w, int h) { drawEnergyIcon(c, w, h, false); }});
  v.push_back({"boss_marker", 80, 20, drawBossMarker});
  v.push_back({"tutorial_box", 560, 135, drawTutorialBox});
  // The intro lays its picture out for 960 x 540 and scales it to cover the window.
  v.push_back({"intro_bg", 960, 540, drawIntroBackdrop});
  v.push_back({"menu_bg", 1920, 1080, drawMenuBackdrop});
  v.push_back({"logo_text", 600, 100, drawLogo});
  const char* looks[] = {"", "_over", "_selected", "_selected_over"};
  for (int i = 0; i < 2; ++i)
    v.push_back({std::string("button_bg") + looks[i], 400, 50, [i](cairo_t* c, int w, int h) { drawButtonPlate(c, w, h, i); }});
  for (int i = 0; i < 4; ++i)
    v.push_back({std::string("button_bg_tiny") + looks[i], 160, 50,
                 [i](cairo_t* c, int w, int h) { drawButtonPlate(c, w, h, i); }});
  for (int i = 0; i < 2; ++i)
    v.push_back({std::string("list_button_bg") + looks[i], 400, 35,
                 [i](cairo_t* c, int w, int h) { drawButtonPlate(c, w, h, i); }});
  v.push_back({"button_locked", 400, 50, drawLockedButton});
  for (int who = 0; who < 2; ++who) {
    std::string n = "char" + std::to_string(who + 1);
    v.push_back({n, 350, 450, [who](cairo_t* c, int w, int h) { drawPilot(c, w, h, who); }});
    v.push_back({n + "_info", 150, 400, [who](cairo_t* c, int w, int h) { drawPilotInfo(c, w, h, who); }});
  }
  return v;
}

// Halves straight-alpha RGBA pixels: each channel averaged across a pair of pixels and then down
// a pair of rows, halves rounded up at each step (what a linear filter gives at half size).
std::vector<unsigned char> halve(const std::vector<unsigned char>& rgba, int w, int h) {
  const int hw = w / 2, hh = h / 2;
  std::vector<unsigned char> out(size_t(hw) * hh * 4);
  auto at = [&](int x, int y, int c) { return int(rgba[(size_t(y) * w + x) * 4 + c]); };
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < hw; ++x)
      for (int c = 0; c < 4; ++c) {
        const int top = (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + 1) >> 1;
        const int bottom = (at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 1) >> 1;
        out[(size_t(y) * hw + x) * 4 + c] = (unsigned char)((top + bottom + 1) >> 1);
      }
  return out;
}

bool writePng(const std::string& path, const unsigned char* rgba, int w, int h, int stride) {
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba, stride)) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("artgen: %s (%d x %d)\n", path.c_str(), w, h);
  return true;
}

bool writePicture(const std::string& dir, const Picture& p) {
  const int w = p.w * p.drawnLarger, h = p.h * p.drawnLarger;
  art::Layer l(w, h);
  p.draw(l.cr, w, h);
  cairo_surface_flush(l.surface);
  const unsigned char* src = cairo_image_surface_get_data(l.surface);
  int stride = cairo_image_surface_get_stride(l.surface);
  std::vector<unsigned char> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t px = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride)[x];
      unsigned a = px >> 24;
      auto un = [a](unsigned c) { return a ? (unsigned char)std::min(255u, (c * 255 + a / 2) / a) : 0; };
      unsigned char* d = &rgba[(size_t(y) * w + x) * 4];
      d[0] = un((px >> 16) & 255);
      d[1] = un((px >> 8) & 255);
      d[2] = un(px & 255);
      d[3] = (unsigned char)a;
    }
  for (int cw = w, ch = h; cw > p.w; cw /= 2, ch /= 2) rgba = halve(rgba, cw, ch);
  if (p.parts.empty()) return writePng(dir + "/" + p.name + ".png", rgba.data(), p.w, p.h, p.w * 4);
  for (const auto& part : p.parts)
    if (!writePng(dir + "/" + p.name + "_" + part.part + ".png",
                  &rgba[(size_t(part.y) * p.w + part.x) * 4], part.w, part.h, p.w * 4))
      return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: artgen <output dir, normally assets/img> [name ...]\n");
    return 2;
  }
  std::string dir = argv[1];
  std::vector<std::string> only(argv + 2, argv + argc);
  auto wanted = [&](const std::string& n) {
    return only.empty() || std::find(only.begin(), only.end(), n) != only.end();
  };
  bool ok = true;
  if (wanted("particles")) ok = ok && writeSheet(dir, "particles", particleFrames(), SHEET_WIDTH);
  if (wanted("bg_particles")) ok = ok && writeSheet(dir, "bg_particles", bgFrames(), 3 * (200 + PAD) + PAD);
  // A picture drawn in several sizes (gamebg_100, gamebg_150, ...) is also wanted by its family name.
  auto family = [](const std::string& n) {
    const size_t cut = n.find_last_of('_');
    const bool sized = cut != std::string::npos && cut + 1 < n.size() &&
                       n.find_first_not_of("0123456789", cut + 1) == std::string::npos;
    return sized ? n.substr(0, cut) : n;
  };
  for (const auto& p : pictures())
    if (ok && (wanted(p.name) || wanted(family(p.name)))) ok = writePicture(dir, p);
  return ok ? 0 : 1;
}
