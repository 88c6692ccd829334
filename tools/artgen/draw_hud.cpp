// The in-game pictures: the backdrop that frames the play field and holds the side panel, the
// health and energy icons, the boss marker and the tutorial box.
#include <algorithm>
#include <cmath>

#include "ui.h"

using namespace art;
using namespace ui;

namespace {
constexpr RGB NEON_PINK = hex(0xff0095), NEON_TEAL = hex(0x27e6ff);

void heartPath(cairo_t* cr, double cx, double cy, double s) {
  // A heart s wide, its notch at (cx, cy - 0.28 s) and its point at (cx, cy + 0.5 s).
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy + 0.46 * s);
  cairo_curve_to(cr, cx - 0.18 * s, cy + 0.28 * s, cx - 0.5 * s, cy + 0.08 * s, cx - 0.5 * s, cy - 0.18 * s);
  cairo_curve_to(cr, cx - 0.5 * s, cy - 0.42 * s, cx - 0.3 * s, cy - 0.52 * s, cx - 0.22 * s, cy - 0.52 * s);
  cairo_curve_to(cr, cx - 0.1 * s, cy - 0.52 * s, cx, cy - 0.44 * s, cx, cy - 0.3 * s);
  cairo_curve_to(cr, cx, cy - 0.44 * s, cx + 0.1 * s, cy - 0.52 * s, cx + 0.22 * s, cy - 0.52 * s);
  cairo_curve_to(cr, cx + 0.3 * s, cy - 0.52 * s, cx + 0.5 * s, cy - 0.42 * s, cx + 0.5 * s, cy - 0.18 * s);
  cairo_curve_to(cr, cx + 0.5 * s, cy + 0.08 * s, cx + 0.18 * s, cy + 0.28 * s, cx, cy + 0.46 * s);
  cairo_close_path(cr);
}

void cellPath(cairo_t* cr, double cx, double cy, double r) {
  // A hexagonal energy cell, pointy at top and bottom.
  cairo_new_path(cr);
  for (int i = 0; i < 6; ++i) {
    double a = -PI / 2 + i * PI / 3;
    (i ? cairo_line_to : cairo_move_to)(cr, cx + r * 0.92 * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// Fills the current path dark and outlines it: how an icon looks while its slot is empty.
void switchedOff(cairo_t* cr, RGB body, RGB edge) {
  setColor(cr, body, 0.92);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, edge, 0.9);
  cairo_stroke(cr);
}

void boltPath(cairo_t* cr, double cx, double cy, double s) {
  polygon(cr, {{cx + 0.12 * s, cy - 0.5 * s}, {cx - 0.3 * s, cy + 0.08 * s}, {cx - 0.02 * s, cy + 0.08 * s},
               {cx - 0.14 * s, cy + 0.5 * s}, {cx + 0.3 * s, cy - 0.1 * s}, {cx + 0.02 * s, cy - 0.1 * s}});
}
}  // namespace

void drawLifeIcon(cairo_t* cr, int w, int h, bool active) {
  double cx = w / 2.0, cy = h / 2.0 + 0.5, s = 27;
  if (active) {
    halo(cr, w, h, [&](cairo_t* g) { heartPath(g, cx, cy, s); }, NEON_PINK, 0, 3, 0.9, true);
    heartPath(cr, cx, cy, s);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - s / 2, 0, cy + s / 2);
    shadedOutlined(cr, p, hex(0xff8fcb), NEON_PINK, hex(0x9a0a5c), 0.45);
    // Glossy highlight on the left lobe.
    cairo_save(cr);
    cairo_translate(cr, cx - 6.5, cy - 6.5);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 3.6, 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    setColor(cr, pal::WHITE, 0.75);
    cairo_fill(cr);
  } else {
    heartPath(cr, cx, cy, s);
    switchedOff(cr, hex(0x1a1230), hex(0x8a2f6e));
  }
}

void drawEnergyIcon(cairo_t* cr, int w, int h, bool active) {
  double cx = w / 2.0, cy = h / 2.0, r = 14.5;
  if (active) {
    halo(cr, w, h, [&](cairo_t* g) { cellPath(g, cx, cy, r); }, NEON_TEAL, 0, 3, 0.8, true);
    cellPath(cr, cx, cy, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    shadedOutlined(cr, p, hex(0x9ffcff), hex(0x18b8d8), hex(0x0b4f78), 0.5);
    boltPath(cr, cx, cy + 0.5, 19);
    setColor(cr, pal::WHITE, 0.95);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColor(cr, hex(0x0b3d66), 0.8);
    cairo_stroke(cr);
  } else {
    cellPath(cr, cx, cy, r);
    switchedOff(cr, hex(0x101a30), hex(0x1f6f86));
    boltPath(cr, cx, cy + 0.5, 17);
    setColor(cr, hex(0x1f6f86), 0.45);
    cairo_fill(cr);
  }
}

// The marker hangs from the field's bottom edge, where at most its top half shows above the
// screen's edge in the designed layout: arrow and rail live in the top 10 pixels.
void drawBossMarker(cairo_t* cr, int w, int h) {
  double cx = w / 2.0;
  RGB red = hex(0xff2a5c);
  auto rail = [&](cairo_t* g) {
    cairo_move_to(g, 6, 1.5);
    cairo_line_to(g, w - 6, 1.5);
  };
  halo(cr, w, h, rail, red, 3, 3, 0.8);
  fadingBar(cr, 2, w - 2, 0.5, {1, 0.45, 0.6}, {1, 0.8, 0.85});
  auto arrow = [&](cairo_t* g) {
    polygon(g, {{cx, 0.5}, {cx + 9, 10}, {cx + 3, 10}, {cx, 7}, {cx - 3, 10}, {cx - 9, 10}});
  };
  halo(cr, w, h, arrow, red, 0, 3, 1, true);
  arrow(cr);
  setColor(cr, hex(0xffd0dc), 1);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  setColor(cr, red, 1);
  cairo_stroke(cr);
  // Two fainter chevrons trailing below it.
  for (int i = 0; i < 2; ++i) {
    double y = 12 + i * 4;
    cairo_move_to(cr, cx - 6 + i, y + 3);
    cairo_line_to(cr, cx, y);
    cairo_line_to(cr, cx + 6 - i, y + 3);
    cairo_set_line_width(cr, 1.4);
    setColor(cr, red, 0.55 - i * 0.2);
    cairo_stroke(cr);
  }
}

void drawTutorialBox(cairo_t* cr, int w, int h) {
  const double m = 5, cut = 14;
  chamferRect(cr, m, m, w - 2 * m, h - 2 * m, cut);
  linearV(cr, 0, m, 0, h - m, {{0, hex(0x141034), 0.86}, {1, hex(0x0a0818), 0.9}});
  cairo_fill(cr);
  neonStroke(cr, w, h, [&](cairo_t* g) { chamferRect(g, m, m, w - 2 * m, h - 2 * m, cut); }, NEON_TEAL, 1.2, 0.55, 0.3);
  // Pink corner brackets on the two cut corners.
  neonStroke(cr, w, h, [&](cairo_t* g) {
    cairo_move_to(g, m, m + cut + 26);
    cairo_line_to(g, m, m + cut);
    cairo_line_to(g, m + cut, m);
    cairo_line_to(g, m + cut + 60, m);
    cairo_move_to(g, w - m, h - m - cut - 26);
    cairo_line_to(g, w - m, h - m - cut);
    cairo_line_to(g, w - m - cut, h - m);
    cairo_line_to(g, w - m - cut - 60, h - m);
  }, NEON_PINK, 2, 0.9, 0.35);
}

// ---------------------------------------------------------------- the in-game backdrop

// Drawn in the picture's logical 1280 x 720, at any size. The field's window is
// (190, 10) to (750, 710); the side panel's texts sit at x 795 to 1055, y 30 to 335.
void drawGameBackdrop(cairo_t* cr, int w, int h) {
  const double S = w / 1280.0;
  const double WX = 190, WY = 10, WW = 560, WH = 700;
  const double PX = 776, PY = 14, PW = 298, PH = 340;  // the calm plate behind the panel's texts
  Rng rng("gamebg");
  cairo_save(cr);
  cairo_scale(cr, S, S);

  // Sky: deep navy at the top, violet haze down at the horizon.
  cairo_rectangle(cr, 0, 0, 1280, 720);
  linearV(cr, 0, 0, 0, 720,
          {{0, hex(0x05041a), 1}, {0.45, hex(0x0d0a2a), 1}, {0.78, hex(0x2a0d45), 1}, {0.86, hex(0x3a0f4e), 1},
           {0.87, hex(0x0a0718), 1}, {1, hex(0x07050f), 1}});
  cairo_fill(cr);
  stars(cr, rng, 0, 0, 1280, 480, 520, 0.8);
  // A big low pink glow on the horizon behind the city.
  radial(cr, 935, 640, 380, {{0, NEON_PINK, 0.22}, {0.5, hex(0x7436ff), 0.1}, {1, hex(0x7436ff), 0}});
  radial(cr, 120, 640, 260, {{0, hex(0x7436ff), 0.18}, {1, hex(0x7436ff), 0}});

  // City: three rows of towers standing on the horizon at y 626, hazier with distance, and
  // traffic streaking between them.
  const double base = 626;
  std::vector<NeonMark> neon, far;
  // The sun sets below the side panel, at the end of an avenue: a gap in every row of towers.
  const double sunX = 935, sunR = 100;
  sunset(cr, w, h, sunX, base, sunR, 1280);
  auto row = [&](double gap, const std::function<void(double, double)>& draw) {
    besideGap(cr, sunX - sunR * gap, sunX + sunR * gap, 1280, 720, neon, draw);
  };
  row(0.85, [&](double a, double b) { skyline(cr, rng, a, b, base, 150, 300, hex(0x1a1036), 0.14, 0.75, nullptr, 0.55); });
  haze(cr, 0, 1280, base, 180, hex(0x4a1560), 0.55);
  traffic(rng, 770, 380, 1280, 520, 9, 1, far);
  traffic(rng, 0, 380, 190, 520, 3, 1, far);
  neonMarks(cr, w, h, far, 0.8, 0.6);
  row(0.5, [&](double a, double b) { skyline(cr, rng, a, b, base, 90, 220, hex(0x150d2e), 0.2, 0.95, &neon, 0.85); });
  haze(cr, 0, 1280, base, 90, hex(0x3a1050), 0.5);
  row(0.3, [&](double a, double b) { skyline(cr, rng, a, b, base, 40, 140, hex(0x0b0820), 0.3, 1.25, &neon); });
  neonMarks(cr, w, h, neon, 1.3, 0.8);
  // Horizon line and the floor grid below it, with the city's glow reflected.
  neonStroke(cr, w, h, [](cairo_t* g) { cairo_move_to(g, 0, 626.5); cairo_line_to(g, 1280, 626.5); }, NEON_PINK, 1.2, 0.7, 0.4);
  radial(cr, sunX, 640, 300, {{0, NEON_PINK, 0.12}, {1, NEON_PINK, 0}});
  for (int i = 0; i < 6; ++i) {
    double y = base + 4 + i * i * 3, hw = sunR * (0.9 - i * 0.12);
    cairo_rectangle(cr, sunX - hw, y, 2 * hw, 1.6);
    setColor(cr, hex(0xff7ac0), 0.35 - i * 0.05);
    cairo_fill(cr);
  }
  floorGrid(cr, 0, 1280, 627, 720, sunX, hex(0xff3ab0), 0.55, 46);

  // Left of the field: a signal mast of small lights beside the frame.
  for (int i = 0; i < 24; ++i) {
    double y = 40 + i * 24;
    softDot(cr, 166, y, 5, i % 4 == 0 ? NEON_PINK : NEON_TEAL, 0.5, 0.5);
  }
  neonStroke(cr, w, h, [](cairo_t* g) { cairo_move_to(g, 172, 30); cairo_line_to(g, 172, 610); }, hex(0x7436ff), 0.8, 0.5, 0.3);

  // The calm plate behind the side panel: dark, with a thin teal edge and a pink top accent.
  chamferRect(cr, PX, PY, PW, PH, 16);
  linearV(cr, 0, PY, 0, PY + PH, {{0, hex(0x0b0920), 0.94}, {1, hex(0x07061a), 0.94}});
  cairo_fill(cr);
  neonStroke(cr, w, h, [&](cairo_t* g) { chamferRect(g, PX, PY, PW, PH, 16); }, NEON_TEAL, 0.9, 0.45, 0.2);
  neonStroke(cr, w, h, [&](cairo_t* g) {
    cairo_move_to(g, PX + 16, PY);
    cairo_line_to(g, PX + 120, PY);
    cairo_move_to(g, PX + PW, PY + PH - 16);
    cairo_line_to(g, PX + PW - 16, PY + PH);
    cairo_line_to(g, PX + PW - 110, PY + PH);
  }, NEON_PINK, 1.6, 0.9, 0.35);
  // A faint divider between the score block and the health and power rows.
  cairo_rectangle(cr, PX + 20, 163, PW - 40, 1);
  cairo_pattern_t* d = cairo_pattern_create_linear(PX + 20, 0, PX + PW - 20, 0);
  cairo_pattern_add_color_stop_rgba(d, 0, 0.64, 0.36, 1, 0);
  cairo_pattern_add_color_stop_rgba(d, 0.5, 0.64, 0.36, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(d, 1, 0.64, 0.36, 1, 0);
  cairo_set_source(cr, d);
  cairo_fill(cr);
  cairo_pattern_destroy(d);

  // The field's frame: a dark bevel, a teal rim hugging the window and pink corner brackets.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, WX - 9, WY - 9, WW + 18, WH + 18);
  cairo_rectangle(cr, WX, WY, WW, WH);
  setColor(cr, hex(0x06050f), 0.92);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  neonStroke(cr, w, h, [&](cairo_t* g) { cairo_rectangle(g, WX - 1.5, WY - 1.5, WW + 3, WH + 3); }, NEON_TEAL, 1, 0.6, 0.25);
  neonStroke(cr, w, h, [&](cairo_t* g) {
    const double L = 46, o = 6;
    double xs[2] = {WX - o, WX + WW + o}, ys[2] = {WY - o, WY + WH + o};
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        double sx = i ? -1 : 1, sy = j ? -1 : 1;
        cairo_move_to(g, xs[i], ys[j] + sy * L);
        cairo_line_to(g, xs[i], ys[j]);
        cairo_line_to(g, xs[i] + sx * L, ys[j]);
      }
  }, NEON_PINK, 1.8, 0.9, 0.35);
  cairo_restore(cr);

  // The window itself is fully transparent.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_scale(cr, S, S);
  cairo_rectangle(cr, WX, WY, WW, WH);
  cairo_fill(cr);
  cairo_restore(cr);
}
