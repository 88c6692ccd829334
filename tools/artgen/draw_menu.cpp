// The menu pictures: the intro and menu backdrops, the logo, the button plates and the two
// pilots' portraits with their info cards.
#include <algorithm>
#include <cmath>

#include "frames.h"
#include "ui.h"

using namespace art;
using namespace ui;

namespace {
constexpr RGB NEON_PINK = hex(0xff0095), NEON_TEAL = hex(0x27e6ff), NEON_VIOLET = hex(0xa25bff);

// A city night: sky, stars, a low striped sun, three rows of towers hazier with distance,
// traffic, searchlights and the glowing floor grid. Drawn in a design space of dw x dh, which
// the caller's transform maps onto the w x h target.
struct Night {
  const char* seed;
  double dw, dh, horizon, sunX, sunR;
  int beams = 2;
  double windows = 1;
  double tall = 1;  // tower heights
};
void cityNight(cairo_t* cr, int w, int h, const Night& n) {
  Rng rng(n.seed);
  const double dw = n.dw, dh = n.dh, horizon = n.horizon, s = dh / 720;
  cairo_rectangle(cr, 0, 0, dw, dh);
  double hz = horizon / dh;
  linearV(cr, 0, 0, 0, dh,
          {{0, hex(0x05041a), 1}, {hz * 0.55, hex(0x0d0a2a), 1}, {hz * 0.9, hex(0x2a0d45), 1}, {hz, hex(0x40104f), 1},
           {hz + 0.001, hex(0x0a0718), 1}, {1, hex(0x06040e), 1}});
  cairo_fill(cr);
  stars(cr, rng, 0, 0, dw, horizon * 0.75, int(dw * dh / 1600), 0.85);
  radial(cr, n.sunX, horizon, dw * 0.4, {{0, NEON_PINK, 0.28}, {0.45, hex(0x7436ff), 0.12}, {1, hex(0x7436ff), 0}});
  // Searchlights sweeping up from the city.
  for (int i = 0; i < n.beams; ++i) {
    double bx = rng.range(0.1, 0.9) * dw, ang = rng.range(-0.5, 0.5), len = dh * rng.range(0.6, 0.9);
    double tx = bx + std::sin(ang) * len, ty = horizon - std::cos(ang) * len, spread = len * 0.06;
    halo(cr, w, h, [&](cairo_t* g) {
      polygon(g, {{bx - 2 * s, horizon}, {tx - spread, ty}, {tx + spread, ty}, {bx + 2 * s, horizon}});
    }, i % 2 ? hex(0x27a8ff) : hex(0xb05bff), 0, 8 * s, 0.12, true);
  }
  const double sunR = n.sunR;
  sunset(cr, w, h, n.sunX, horizon, sunR, dw);

  std::vector<NeonMark> neon, far;
  // The two back rows leave a gap where the sun sets.
  auto row = [&](double gap, const std::function<void(double, double)>& draw) {
    besideGap(cr, n.sunX - sunR * gap, n.sunX + sunR * gap, dw, dh, neon, draw);
  };
  row(0.75, [&](double a, double b) {
    skyline(cr, rng, a, b, horizon, dh * 0.2 * n.tall, dh * 0.42 * n.tall, hex(0x1a1036), 0.14 * n.windows, s * 0.8, nullptr, 0.55);
  });
  haze(cr, 0, dw, horizon, dh * 0.25, hex(0x4a1560), 0.55);
  traffic(rng, 0, horizon - dh * 0.38 * n.tall, dw, horizon - dh * 0.15 * n.tall, int(dw / (60 * s)), s, far);
  neonMarks(cr, w, h, far, 0.8 * s, 0.6);
  row(0.35, [&](double a, double b) {
    skyline(cr, rng, a, b, horizon, dh * 0.12 * n.tall, dh * 0.3 * n.tall, hex(0x150d2e), 0.2 * n.windows, s, &neon, 0.85);
  });
  haze(cr, 0, dw, horizon, dh * 0.12, hex(0x3a1050), 0.5);
  skyline(cr, rng, 0, dw, horizon, dh * 0.05 * n.tall, dh * 0.19 * n.tall, hex(0x0b0820), 0.3 * n.windows, s * 1.3, &neon);
  neonMarks(cr, w, h, neon, 1.3 * s, 0.8);
  neonStroke(cr, w, h, [&](cairo_t* g) { cairo_move_to(g, 0, horizon + 0.5); cairo_line_to(g, dw, horizon + 0.5); }, NEON_PINK, 1.2 * s, 0.7, 0.4);
  // The sun's reflection on the wet floor, then the grid.
  radial(cr, n.sunX, horizon, sunR * 1.6, {{0, NEON_PINK, 0.22}, {1, NEON_PINK, 0}});
  for (int i = 0; i < 7; ++i) {
    double y = horizon + 4 * s + i * i * 3 * s, hw = sunR * (0.9 - i * 0.1);
    cairo_rectangle(cr, n.sunX - hw, y, 2 * hw, 1.6 * s);
    setColor(cr, hex(0xff7ac0), 0.35 - i * 0.04);
    cairo_fill(cr);
  }
  floorGrid(cr, 0, dw, horizon + 1, dh, n.sunX, hex(0xff3ab0), 0.55, 46 * s);
}
}  // namespace

void drawIntroBackdrop(cairo_t* cr, int w, int h) {
  // The middle, where the author line, the loading line and the bar sit, stays open sky: the
  // city keeps low and the sun sets off to the side.
  cityNight(cr, w, h, {"intro_bg", double(w), double(h), h * 0.9, w * 0.3, h * 0.16, 2, 1, 0.55});
  radial(cr, w * 0.5, h * 0.5, w * 0.3, {{0, hex(0x05041a), 0.5}, {1, hex(0x05041a), 0}});
}

void drawMenuBackdrop(cairo_t* cr, int w, int h) {
  // Most windows show the left two thirds (the picture covers the screen and drifts with the
  // mouse), so the sun stands left of the centre column of buttons.
  cityNight(cr, w, h, {"menu_bg", double(w), double(h), h * 0.74, w * 0.11, h * 0.15, 3});
}

void drawLogo(cairo_t* cr, int w, int h) {
  const std::string word = "LUMAVEX";
  const double px = 72, spacing = 9;
  useFont(cr, Font::Bold, px);
  double tw = textWidth(cr, word, spacing);
  double x = (w - tw) / 2 + 6, y = 66;
  // Leaning forward: every layer shares the slant.
  cairo_matrix_t slant;
  cairo_matrix_init(&slant, 1, 0, -0.2, 1, 0.2 * y, 0);
  auto trace = [&](cairo_t* g) {
    cairo_save(g);
    cairo_transform(g, &slant);
    useFont(g, Font::Bold, px);
    textPath(g, word, x, y, spacing);
    cairo_restore(g);
  };
  // A teal speed line under the word, fading at both ends.
  auto line = [&](cairo_t* g) {
    cairo_move_to(g, 40, 84);
    cairo_line_to(g, w - 40, 84);
  };
  halo(cr, w, h, line, NEON_TEAL, 3, 5, 0.8);
  fadingBar(cr, 40, w - 40, 83, {0.6, 1, 1}, {0.85, 1, 1});
  // Teal echo offset behind, then the pink tube with its glow and a bright gradient core.
  cairo_save(cr);
  cairo_translate(cr, 4, 3);
  cairo_new_path(cr);
  trace(cr);
  cairo_set_line_width(cr, 2);
  setColor(cr, NEON_TEAL, 0.85);
  cairo_stroke(cr);
  cairo_restore(cr);
  halo(cr, w, h, trace, NEON_PINK, 7, 9, 1.0);
  cairo_new_path(cr);
  trace(cr);
  linearV(cr, 0, y - px * 0.72, 0, y,
          {{0, hex(0xfff0fa), 1}, {0.45, hex(0xffb0dc), 1}, {0.55, hex(0xff4fae), 1}, {1, hex(0xc0208a), 1}});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.8);
  setColor(cr, NEON_PINK, 1);
  cairo_stroke(cr);
}

void drawButtonPlate(cairo_t* cr, int w, int h, int look) {
  const bool over = look == 1 || look == 3, selected = look >= 2;
  const double m = 3, cut = std::min(12.0, h * 0.3);
  auto shape = [&](cairo_t* g) { chamferRect(g, m, m, w - 2 * m, h - 2 * m, cut); };
  shape(cr);
  linearV(cr, 0, m, 0, h - m,
          {{0, over ? hex(0x2a1040) : hex(0x141030), 0.84}, {1, over ? hex(0x170a2a) : hex(0x0a0818), 0.88}});
  cairo_fill(cr);
  // A wash of light from the middle: pink when focused, teal on the option in use.
  cairo_save(cr);
  shape(cr);
  cairo_clip(cr);
  if (over || selected) {
    RGB c = over ? NEON_PINK : NEON_TEAL;
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h);
    cairo_scale(cr, w / 2.0, h * 0.9);
    radial(cr, 0, 0, 1, {{0, c, over ? 0.22 : 0.12}, {1, c, 0}});
    cairo_restore(cr);
  }
  // Glassy top rim.
  cairo_rectangle(cr, m + cut, m + 1.5, w - 2 * m - cut, 1);
  setColor(cr, pal::WHITE, over ? 0.16 : 0.08);
  cairo_fill(cr);
  cairo_restore(cr);
  if (over) {
    neonStroke(cr, w, h, shape, NEON_PINK, 1.3, 0.85, 0.35);
  } else {
    shape(cr);
    cairo_set_line_width(cr, 1);
    setColor(cr, selected ? hex(0x2fb8d0) : hex(0x5b4a9a), 0.85);
    cairo_stroke(cr);
    // A small teal tick on the cut corner.
    cairo_move_to(cr, w - m - cut + 2, h - m - 2.5);
    cairo_line_to(cr, w - m - 2.5, h - m - cut + 2);
    cairo_set_line_width(cr, 2);
    setColor(cr, NEON_TEAL, 0.7);
    cairo_stroke(cr);
  }
  if (selected) {
    // A teal bar inside the left edge marks the option in use.
    auto mark = [&](cairo_t* g) {
      cairo_move_to(g, m + 6, m + cut + 1);
      cairo_line_to(g, m + 6, h - m - 6);
    };
    neonStroke(cr, w, h, mark, NEON_TEAL, 2.6, 1, 0.3);
  }
}

void drawLockedButton(cairo_t* cr, int w, int h) {
  const double m = 3, cut = 12;
  auto shape = [&](cairo_t* g) { chamferRect(g, m, m, w - 2 * m, h - 2 * m, cut); };
  shape(cr);
  setColor(cr, hex(0x0a0818), 0.72);
  cairo_fill(cr);
  // Faint diagonal hatching: a closed door.
  cairo_save(cr);
  shape(cr);
  cairo_clip(cr);
  for (double x = -h; x < w + h; x += 14) {
    cairo_move_to(cr, x, h);
    cairo_line_to(cr, x + h, 0);
  }
  cairo_set_line_width(cr, 4);
  setColor(cr, hex(0x3a3060), 0.22);
  cairo_stroke(cr);
  cairo_restore(cr);
  shape(cr);
  cairo_set_line_width(cr, 1);
  const double dash[] = {6, 4};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, hex(0x4a4070), 0.9);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // Padlock and a dim caption.
  const RGB dim = hex(0x8a80b0);
  useFont(cr, Font::Bold, 20);
  double tw = textWidth(cr, "Locked");
  double lx = w / 2.0 - (tw + 26) / 2, ly = h / 2.0;
  auto lock = [&](cairo_t* g) {
    cairo_new_sub_path(g);
    cairo_arc(g, lx + 8, ly - 3, 5, PI, 2 * PI);
    roundRect(g, lx, ly - 3, 16, 12, 2);
  };
  halo(cr, w, h, lock, hex(0x7436ff), 2, 4, 0.6);
  cairo_new_path(cr);
  cairo_arc(cr, lx + 8, ly - 3, 5, PI, 2 * PI);
  cairo_set_line_width(cr, 2.2);
  setColor(cr, dim, 0.95);
  cairo_stroke(cr);
  roundRect(cr, lx, ly - 3, 16, 12, 2);
  setColor(cr, dim, 0.95);
  cairo_fill(cr);
  cairo_arc(cr, lx + 8, ly + 2, 1.8, 0, 2 * PI);
  setColor(cr, hex(0x0a0818), 1);
  cairo_fill(cr);
  cairo_new_path(cr);
  textPath(cr, "Locked", lx + 26, ly + 7);
  setColor(cr, dim, 0.95);
  cairo_fill(cr);
}

void drawPilot(cairo_t* cr, int w, int h, int who) {
  const RGB accent = who == 0 ? NEON_PINK : NEON_VIOLET;
  // The two panels stand 250 pixels apart on the character page and each one's pointer area is
  // x 45 to 295, so the card keeps to that strip and the rest stays clear: the focused panel grows
  // without running into its neighbour. Everything below is drawn in the card's own coordinates.
  const double left = 45, pw = 250;
  cairo_save(cr);
  cairo_translate(cr, left, 0);
  // Card: city behind, tinted in the pilot's colour.
  cairo_save(cr);
  chamferRect(cr, 4, 4, pw - 8, h - 8, 20);
  cairo_clip(cr);
  cityNight(cr, w, h, {who == 0 ? "char1" : "char2", pw, double(h), h * 0.62, pw * 0.5 - 8, 84, 1, 0.8});
  cairo_rectangle(cr, 0, 0, pw, h);
  setColor(cr, who == 0 ? hex(0x2a0420) : hex(0x16083a), 0.35);
  cairo_fill(cr);
  // The pilot's craft, large, climbing behind her.
  {
    Layer ship(320, 320);
    cairo_scale(ship.cr, 2, 2);
    drawCharLegs(ship.cr, 160, 160, who, 1);
    drawCharBody(ship.cr, 160, 160, who, 1);
    cairo_save(cr);
    cairo_translate(cr, pw / 2 + 12, 30);
    cairo_rotate(cr, 0.35);
    cairo_scale(cr, 0.8, 0.8);
    cairo_translate(cr, -160, -60);
    cairo_set_source_surface(cr, ship.surface, 0, 0);
    cairo_paint_with_alpha(cr, 0.85);
    cairo_restore(cr);
  }
  // Bust: hair (Rosa), shoulders with pads and harness, collar, helmet, visor; a little smaller
  // than life so the shoulders and Rosa's ponytail stay on the narrow card.
  cairo_save(cr);
  cairo_translate(cr, pw / 2, h);
  cairo_scale(cr, 0.88, 0.88);
  cairo_translate(cr, -pw / 2, -h);
  const double cx = pw / 2, hy = 240;
  const RGB suit = who == 0 ? hex(0xe8e2f4) : hex(0x4a3c80), suitD = who == 0 ? hex(0x8c86a8) : hex(0x1e1638);
  const RGB metal = who == 0 ? hex(0x5a5478) : hex(0x2c2450), glassC = who == 0 ? hex(0xff4fa3) : hex(0xb07cff);
  // Shoulders and chest.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 130, h);
  cairo_curve_to(cr, cx - 128, 370, cx - 100, 334, cx - 40, 326);
  cairo_line_to(cr, cx + 40, 326);
  cairo_curve_to(cr, cx + 100, 334, cx + 128, 370, cx + 130, h);
  cairo_close_path(cr);
  shadedOutlined(cr, cairo_pattern_create_linear(0, 320, 0, h), suit, mix(suit, suitD, 0.5), suitD, 0.5);
  // Harness straps meeting at a glowing buckle.
  for (int side = -1; side <= 1; side += 2) {
    polygon(cr, {{cx + side * 52, 330}, {cx + side * 66, 334}, {cx + side * 12, 392}, {cx + side * 2, 384}});
    setColor(cr, darken(metal, 0.3), 1);
    cairo_fill(cr);
  }
  halo(cr, w, h, [&](cairo_t* g) { cairo_arc(g, cx, 382, 9, 0, 2 * PI); }, accent, 0, 6, 0.9, true);
  cairo_arc(cr, cx, 382, 9, 0, 2 * PI);
  shadedOutlined(cr, cairo_pattern_create_radial(cx - 3, 378, 0, cx, 382, 9), pal::WHITE, lighten(accent, 0.3), accent, 0.5);
  // Shoulder pads with neon trim.
  for (int side = -1; side <= 1; side += 2) {
    double px = cx + side * 88;
    auto pad = [&](cairo_t* g) {
      cairo_move_to(g, px - side * 42, 346);
      cairo_curve_to(g, px - side * 30, 322, px + side * 20, 320, px + side * 40, 350);
      cairo_curve_to(g, px + side * 44, 362, px + side * 40, 374, px + side * 34, 380);
      cairo_curve_to(g, px + side * 10, 366, px - side * 20, 360, px - side * 42, 366);
      cairo_close_path(g);
    };
    pad(cr);
    shadedOutlined(cr, cairo_pattern_create_linear(0, 322, 0, 380), lighten(metal, 0.35), metal, darken(metal, 0.5), 0.5);
    neonStroke(cr, w, h, [&](cairo_t* g) {
      cairo_move_to(g, px - side * 34, 344);
      cairo_curve_to(g, px - side * 20, 330, px + side * 16, 330, px + side * 32, 352);
    }, accent, 1.8, 0.9, 0.45);
  }
  // Collar.
  roundRect(cr, cx - 38, 298, 76, 34, 12);
  shadedOutlined(cr, cairo_pattern_create_linear(0, 298, 0, 332), lighten(metal, 0.2), metal, darken(metal, 0.6), 0.5);
  neonStroke(cr, w, h, [&](cairo_t* g) { cairo_move_to(g, cx - 30, 322); cairo_line_to(g, cx + 30, 322); }, accent, 1.6, 0.8, 0.4);

  if (who == 0) {
    // A long pink ponytail out of the back of the helmet, over her left shoulder.
    auto tail = [&](cairo_t* g) {
      cairo_move_to(g, cx + 30, hy + 20);
      cairo_curve_to(g, cx + 90, hy + 30, cx + 96, hy + 90, cx + 110, hy + 150);
      cairo_curve_to(g, cx + 114, hy + 170, cx + 104, hy + 190, cx + 96, hy + 196);
      cairo_curve_to(g, cx + 92, hy + 150, cx + 70, hy + 100, cx + 30, hy + 70);
      cairo_close_path(g);
    };
    halo(cr, w, h, tail, NEON_PINK, 0, 8, 0.5, true);
    tail(cr);
    shadedOutlined(cr, cairo_pattern_create_linear(cx + 30, hy, cx + 110, hy + 190), hex(0xff9ad0), hex(0xff3a9a), hex(0x8a0a5a), 0.5);
    for (int i = 0; i < 4; ++i) {
      cairo_move_to(cr, cx + 50 + i * 6, hy + 34 + i * 4);
      cairo_curve_to(cr, cx + 80 + i * 4, hy + 70, cx + 92 + i * 2, hy + 120, cx + 100 + i, hy + 160 + i * 6);
      cairo_set_line_width(cr, 1);
      setColor(cr, hex(0xffd0ea), 0.45);
      cairo_stroke(cr);
    }
  }
  // Helmet: a dome with cheek guards, darker chin piece, crest stripes, ear modules.
  auto helmet = [&](cairo_t* g) {
    cairo_move_to(g, cx - 62, hy);
    cairo_curve_to(g, cx - 62, hy - 96, cx + 62, hy - 96, cx + 62, hy);
    cairo_curve_to(g, cx + 62, hy + 30, cx + 52, hy + 56, cx + 24, hy + 72);
    cairo_line_to(g, cx - 24, hy + 72);
    cairo_curve_to(g, cx - 52, hy + 56, cx - 62, hy + 30, cx - 62, hy);
    cairo_close_path(g);
  };
  if (who == 1) {
    // Violet's antenna fins sweep back from the ear modules.
    neonStroke(cr, w, h, [&](cairo_t* g) {
      cairo_move_to(g, cx - 66, hy - 2);
      cairo_line_to(g, cx - 88, hy - 70);
      cairo_move_to(g, cx + 66, hy - 2);
      cairo_line_to(g, cx + 88, hy - 70);
    }, accent, 2.4, 0.9, 0.5);
    softDot(cr, cx - 88, hy - 70, 9, pal::WHITE, 0.9, 1);
    softDot(cr, cx + 88, hy - 70, 9, pal::WHITE, 0.9, 1);
  }
  helmet(cr);
  shadedOutlined(cr, cairo_pattern_create_radial(cx - 24, hy - 40, 0, cx, hy, 90), lighten(suit, 0.55), suit, suitD, 0.62);
  cairo_save(cr);
  helmet(cr);
  cairo_clip(cr);
  // An open face below the visor.
  const RGB skin = who == 0 ? hex(0xf4c9b8) : hex(0xc08a6a);
  cairo_save(cr);
  cairo_translate(cr, cx, hy + 30);
  cairo_scale(cr, 36, 42);
  cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
  cairo_restore(cr);
  cairo_pattern_t* fp = cairo_pattern_create_radial(cx - 8, hy + 20, 0, cx, hy + 30, 44);
  cairo_pattern_add_color_stop_rgba(fp, 0, lighten(skin, 0.2).r, lighten(skin, 0.2).g, lighten(skin, 0.2).b, 1);
  cairo_pattern_add_color_stop_rgba(fp, 0.7, skin.r, skin.g, skin.b, 1);
  cairo_pattern_add_color_stop_rgba(fp, 1, darken(skin, 0.35).r, darken(skin, 0.35).g, darken(skin, 0.35).b, 1);
  cairo_set_source(cr, fp);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fp);
  cairo_set_line_width(cr, 1.4);
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
  // A small smile and a touch of blush in the visor's light.
  cairo_move_to(cr, cx - 9, hy + 52);
  cairo_curve_to(cr, cx - 4, hy + 57, cx + 4, hy + 57, cx + 9, hy + 52);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, who == 0 ? hex(0xc0306a) : hex(0x6a2a5a), 0.9);
  cairo_stroke(cr);
  softDot(cr, cx - 22, hy + 40, 9, NEON_PINK, 0.25);
  softDot(cr, cx + 22, hy + 40, 9, NEON_PINK, 0.25);
  // Locks of hair framing the face under the visor: Rosa's pink, Violet's a longer violet bob.
  const RGB hairL = who == 0 ? hex(0xff9ad0) : hex(0xc9a0ff), hairD = who == 0 ? hex(0xb0106a) : hex(0x4a1e90);
  const double len = who == 0 ? 60 : 72;
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + side * 40, hy - 4);
    cairo_curve_to(cr, cx + side * 40, hy + len * 0.5, cx + side * 36, hy + len * 0.8, cx + side * 30, hy + len);
    cairo_curve_to(cr, cx + side * 27, hy + len * 0.7, cx + side * 22, hy + len * 0.35, cx + side * 14, hy + 10);
    cairo_close_path(cr);
    shadedOutlined(cr, cairo_pattern_create_linear(0, hy, 0, hy + len), hairL, mix(hairL, hairD, 0.5), hairD, 0.5);
  }
  const int stripes = who == 0 ? 1 : 2;
  for (int i = 0; i < stripes; ++i) {
    double sx = stripes == 1 ? cx : cx + (i ? 12 : -12);
    cairo_rectangle(cr, sx - 4, hy - 80, 8, 60);
    linearV(cr, 0, hy - 80, 0, hy - 20, {{0, lighten(accent, 0.3), 1}, {1, accent, 1}});
    cairo_fill(cr);
  }
  cairo_restore(cr);
  helmet(cr);
  cairo_set_line_width(cr, 1.6);
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
  for (int side = -1; side <= 1; side += 2) {
    cairo_arc(cr, cx + side * 62, hy + 4, 15, 0, 2 * PI);
    shadedOutlined(cr, cairo_pattern_create_radial(cx + side * 62 - 4, hy, 0, cx + side * 62, hy + 4, 15),
                   lighten(metal, 0.4), metal, darken(metal, 0.5), 0.5);
    neonStroke(cr, w, h, [&](cairo_t* g) { cairo_arc(g, cx + side * 62, hy + 4, 9, 0, 2 * PI); }, accent, 1.5, 0.8, 0.4);
  }
  // Visor: Rosa's rounded, Violet's a wide pointed band; the city glows in its glass.
  auto visor = [&](cairo_t* g) {
    if (who == 0) {
      cairo_move_to(g, cx - 50, hy - 16);
      cairo_curve_to(g, cx - 30, hy - 34, cx + 30, hy - 34, cx + 50, hy - 16);
      cairo_curve_to(g, cx + 50, hy + 22, cx + 22, hy + 36, cx, hy + 36);
      cairo_curve_to(g, cx - 22, hy + 36, cx - 50, hy + 22, cx - 50, hy - 16);
    } else {
      cairo_move_to(g, cx - 56, hy - 6);
      cairo_line_to(g, cx - 20, hy - 20);
      cairo_line_to(g, cx, hy - 12);
      cairo_line_to(g, cx + 20, hy - 20);
      cairo_line_to(g, cx + 56, hy - 6);
      cairo_line_to(g, cx + 40, hy + 24);
      cairo_line_to(g, cx, hy + 30);
      cairo_line_to(g, cx - 40, hy + 24);
    }
    cairo_close_path(g);
  };
  halo(cr, w, h, visor, accent, 0, 10, 0.7, true);
  visor(cr);
  shadedOutlined(cr, cairo_pattern_create_linear(0, hy - 30, 0, hy + 36), hex(0x1a0a30), darken(glassC, 0.35), lighten(glassC, 0.2), 0.55);
  cairo_save(cr);
  visor(cr);
  cairo_clip(cr);
  // Reflected skyline along the visor's lower part and a low sun.
  Rng vr(who == 0 ? "visor1" : "visor2");
  softDot(cr, cx + 14, hy + 18, 26, hex(0xffc070), 0.5, 0.4);
  for (double x = cx - 60; x < cx + 60;) {
    double bw = vr.range(5, 12), bh = vr.range(3, 13);
    cairo_rectangle(cr, x, hy + 24 - bh, bw, bh + 20);
    setColor(cr, hex(0x12081e), 0.6);
    cairo_fill(cr);
    x += bw + 1;
  }
  cairo_move_to(cr, cx - 44, hy - 6);
  cairo_curve_to(cr, cx - 26, hy - 22, cx + 4, hy - 26, cx + 30, hy - 22);
  cairo_set_line_width(cr, 4);
  setColor(cr, pal::WHITE, 0.55);
  cairo_stroke(cr);
  cairo_restore(cr);
  neonStroke(cr, w, h, visor, lighten(accent, 0.2), 1.4, 0.8, 0.4);
  cairo_restore(cr);
  cairo_restore(cr);
  // A dark name plate behind the caption the game writes at y 410 to 440, centred on the whole
  // picture (x 175), then the card's edge.
  const double plateX = 175 - left;
  cairo_rectangle(cr, 0, h - 80, pw, 80);
  linearV(cr, 0, h - 80, 0, h, {{0, hex(0x05041a), 0}, {0.5, hex(0x05041a), 0.6}, {1, hex(0x05041a), 0.85}});
  cairo_fill(cr);
  chamferRect(cr, plateX - 90, 404, 180, 40, 10);
  setColor(cr, hex(0x07051a), 0.8);
  cairo_fill(cr);
  neonStroke(cr, w, h, [&](cairo_t* g) {
    cairo_move_to(g, plateX - 80, 404);
    cairo_line_to(g, plateX + 80, 404);
  }, accent, 1.2, 0.8, 0.4);
  neonStroke(cr, w, h, [&](cairo_t* g) { chamferRect(g, 4, 4, pw - 8, h - 8, 20); }, accent, 1.5, 0.8, 0.35);
  cairo_restore(cr);
}

namespace {
// Small neon pictograms of a pilot's weapon (0), special attack (1) and defense (2), centred on
// (x, y) and about 22 pixels across.
void weaponIcon(cairo_t* cr, int w, int h, int who, int slot, double x, double y, RGB accent) {
  auto bolt = [&](cairo_t* g, double bx, double top, double len, double width) {
    cairo_move_to(g, bx, top);
    cairo_line_to(g, bx, top + len);
    cairo_set_line_width(g, width);
  };
  if (slot == 0) {
    if (who == 0) {
      neonStroke(cr, w, h, [&](cairo_t* g) { bolt(g, x - 4, y - 9, 18, 0); bolt(g, x + 4, y - 9, 18, 0); }, accent, 2.6, 0.9, 0.5);
    } else {
      neonStroke(cr, w, h, [&](cairo_t* g) { bolt(g, x, y - 10, 20, 0); }, accent, 4.5, 0.9, 0.5);
    }
  } else if (slot == 1) {
    if (who == 0) {
      // A fan of shots spreading from the ship.
      neonStroke(cr, w, h, [&](cairo_t* g) {
        for (int k = -2; k <= 2; ++k) {
          double a = k * 0.38;
          cairo_move_to(g, x + std::sin(a) * 5, y + 10 - std::cos(a) * 5);
          cairo_line_to(g, x + std::sin(a) * 14, y + 10 - std::cos(a) * 18);
        }
      }, accent, 1.8, 0.9, 0.5);
    } else {
      // Two rockets side by side.
      for (int side = -1; side <= 1; side += 2) {
        double rx = x + side * 5;
        auto rocket = [&](cairo_t* g) {
          cairo_move_to(g, rx, y - 11);
          cairo_curve_to(g, rx + 3.5, y - 7, rx + 3, y + 2, rx + 3, y + 6);
          cairo_line_to(g, rx + 5, y + 10);
          cairo_line_to(g, rx - 5, y + 10);
          cairo_line_to(g, rx - 3, y + 6);
          cairo_curve_to(g, rx - 3, y + 2, rx - 3.5, y - 7, rx, y - 11);
          cairo_close_path(g);
        };
        halo(cr, w, h, rocket, accent, 0, 4, 0.8, true);
        rocket(cr);
        setColor(cr, lighten(accent, 0.5), 1);
        cairo_fill(cr);
      }
    }
  } else {
    neonStroke(cr, w, h, [&](cairo_t* g) { cairo_arc(g, x, y, 10, 0, 2 * PI); }, NEON_TEAL, 1.6, 0.9, 0.4);
    if (who == 0) {
      // The ring moves with the ship.
      polygon(cr, {{x, y - 5}, {x + 4.5, y + 4}, {x - 4.5, y + 4}});
      setColor(cr, lighten(accent, 0.5), 1);
      cairo_fill(cr);
    } else {
      // The ring stays pinned where it was raised.
      neonStroke(cr, w, h, [&](cairo_t* g) {
        cairo_move_to(g, x - 4, y);
        cairo_line_to(g, x + 4, y);
        cairo_move_to(g, x, y - 4);
        cairo_line_to(g, x, y + 4);
      }, accent, 1.6, 0.8, 0.5);
    }
  }
}
}  // namespace

void drawPilotInfo(cairo_t* cr, int w, int h, int who) {
  const RGB accent = who == 0 ? NEON_PINK : NEON_VIOLET;
  chamferRect(cr, 3, 3, w - 6, h - 6, 12);
  linearV(cr, 0, 0, 0, h, {{0, hex(0x141034), 0.88}, {1, hex(0x0a0818), 0.9}});
  cairo_fill(cr);
  neonStroke(cr, w, h, [&](cairo_t* g) { chamferRect(g, 3, 3, w - 6, h - 6, 12); }, accent, 1.2, 0.7, 0.3);
  struct Row {
    const char* label;
    const char* name;
    const char* lines[3];
  };
  const Row rosa[] = {{"WEAPON", "Twin shot", {"Quick pairs of", "bolts", nullptr}},
                      {"SPECIAL", "Bullet rain", {"A wide fan of", "shots", nullptr}},
                      {"DEFENSE", "Shield", {"Clears bullets", "around you as", "you fly"}}};
  const Row violet[] = {{"WEAPON", "Heavy shot", {"One strong,", "fast bolt", nullptr}},
                        {"SPECIAL", "Missiles", {"Twelve heavy", "rockets", nullptr}},
                        {"DEFENSE", "Static shield", {"Clears bullets", "where you", "raise it"}}};
  const Row* rows = who == 0 ? rosa : violet;
  useFont(cr, Font::Bold, 26);
  halo(cr, w, h, [&](cairo_t* g) {
    useFont(g, Font::Bold, 26);
    double tw = textWidth(g, who == 0 ? "ROSA" : "VIOLET", 3);
    textPath(g, who == 0 ? "ROSA" : "VIOLET", w / 2.0 - tw / 2, 44, 3);
  }, accent, 0, 5, 0.9, true);
  centredText(cr, who == 0 ? "ROSA" : "VIOLET", w / 2.0, 44, lighten(accent, 0.6), 1, 3);
  double y = 84;
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, 16, y - 18, w - 32, 1);
    setColor(cr, accent, 0.5);
    cairo_fill(cr);
    useFont(cr, Font::Bold, 14);
    cairo_new_path(cr);
    textPath(cr, rows[i].label, 14, y, 1.5);
    setColor(cr, NEON_TEAL, 1);
    cairo_fill(cr);
    weaponIcon(cr, w, h, who, i, w - 30, y - 5, accent);
    useFont(cr, Font::Bold, 18);
    cairo_new_path(cr);
    textPath(cr, rows[i].name, 14, y + 24);
    setColor(cr, pal::WHITE, 1);
    cairo_fill(cr);
    useFont(cr, Font::Medium, 15);
    double ly = y + 45;
    for (const char* l : rows[i].lines) {
      if (!l) break;
      cairo_new_path(cr);
      textPath(cr, l, 14, ly);
      setColor(cr, hex(0xc8c0e8), 1);
      cairo_fill(cr);
      ly += 19;
    }
    y += 106;
  }
}
