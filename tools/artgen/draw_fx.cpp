// Shots, sparks, auras, clouds, trails, debris, confetti and pick-ups: light and energy, drawn as
// hot white cores inside coloured halos.
#include <cmath>

#include "art.h"
#include "frames.h"

using namespace art;

namespace {
const RGB TRAIL_COLOURS[6] = {pal::RED, pal::PINK, pal::TEAL, pal::PURPLE, pal::YELLOW, pal::BLUE};

// The pilots' own fire is pale, their colour washed towards white (Rosa pinkish white, Violet
// lilac white), so that it never reads as the saturated, dark-rimmed enemy fire.
RGB pilotFire(int who) { return who == 0 ? lighten(pal::PINK, 0.62) : lighten(pal::PURPLE, 0.58); }
// The dark rim round an enemy bullet's body: its own colour, deep in the night.
RGB rim(RGB c) { return mix(darken(c, 0.6), pal::NIGHT, 0.5); }

// An enemy orb made to read against any background: a coloured halo, a dark rim, a solid
// coloured body and a white-hot core.
void orb(cairo_t* cr, double cx, double cy, double R, RGB c, double body = 0.58, double core = 0.34) {
  softDot(cr, cx, cy, R, c, 0.85);
  cairo_arc(cr, cx, cy, R * body + 2, 0, 2 * PI);
  setColor(cr, rim(c), 0.95);
  cairo_fill(cr);
  radial(cr, cx, cy, R * body, {{0, lighten(c, 0.55), 1}, {0.8, c, 1}, {1, darken(c, 0.15), 1}});
  radial(cr, cx, cy, R * core, {{0, pal::WHITE, 1}, {0.7, pal::WHITE, 0.95}, {1, lighten(c, 0.6), 0}});
}
}  // namespace

void drawShot(cairo_t* cr, int w, int h, int kind) {
  double cx = w / 2.0, cy = h / 2.0, R = w / 2.0;
  switch (kind) {
    case 0:  // shot_circle: the common pink orb
      orb(cr, cx, cy, R, pal::PINK);
      break;
    case 1: {  // shot_spiral: a teal orb with a swirl
      orb(cr, cx, cy, R, pal::TEAL, 0.5, 0.28);
      cairo_set_line_width(cr, 2.2);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        for (int k = 0; k <= 24; ++k) {
          double t = k / 24.0, a = arm * 2 * PI / 3 + t * 2.4, r = 4 + t * (R * 0.78);
          double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
          if (k == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
        }
        setColor(cr, lighten(pal::TEAL, 0.6), 0.9);
        cairo_stroke(cr);
      }
      break;
    }
    case 2:  // side_circle: an amber orb with a bright rim
      orb(cr, cx, cy, R, pal::GOLD);
      cairo_arc(cr, cx, cy, R * 0.58, 0, 2 * PI);
      cairo_set_line_width(cr, 1.6);
      setColor(cr, lighten(pal::YELLOW, 0.5), 1);
      cairo_stroke(cr);
      break;
    case 3:  // delayed_circle: a violet ring that reads as "armed later"
      softDot(cr, cx, cy, R, pal::PURPLE, 0.8);
      cairo_arc(cr, cx, cy, R * 0.52, 0, 2 * PI);
      cairo_set_line_width(cr, 8);
      setColor(cr, rim(pal::PURPLE), 0.95);
      cairo_stroke(cr);
      cairo_arc(cr, cx, cy, R * 0.52, 0, 2 * PI);
      cairo_set_line_width(cr, 4);
      setColor(cr, lighten(pal::PURPLE, 0.4), 1);
      cairo_stroke(cr);
      radial(cr, cx, cy, R * 0.3, {{0, pal::WHITE, 1}, {0.6, lighten(pal::PURPLE, 0.6), 0.9}, {1, pal::PURPLE, 0}});
      break;
    default:  // big_circle: a heavy blue orb with a glint
      orb(cr, cx, cy, R, pal::BLUE, 0.62, 0.36);
      radial(cr, cx - R * 0.2, cy - R * 0.22, R * 0.16, {{0, pal::WHITE, 1}, {1, pal::WHITE, 0}});
      break;
  }
}

void drawSpark(cairo_t* cr, int w, int h, int kind) {
  RGB c = kind == 0 ? pal::PINK : pal::CYAN;
  double cx = w / 2.0, cy = h / 2.0;
  softDot(cr, cx, cy, w / 2.0, c, 0.7);
  glow(cr, w, h, 3, 1, [&](cairo_t* g) {
    star(g, cx, cy, w * 0.46, w * 0.08, 4, -PI / 2);
    setColor(g, c, 1);
    cairo_fill(g);
  });
  star(cr, cx, cy, w * 0.4, w * 0.06, 4, -PI / 2);
  setColor(cr, lighten(c, 0.7), 1);
  cairo_fill(cr);
  softDot(cr, cx, cy, 4, pal::WHITE, 1);
}

void drawCollectible(cairo_t* cr, int w, int h, int frame) {
  // A faceted cyan crystal; the second frame catches the light on the other facet.
  double cx = w / 2.0, cy = h / 2.0;
  softDot(cr, cx, cy, w / 2.0, pal::CYAN, 0.6);
  std::vector<std::pair<double, double>> d = {{cx, 2}, {w - 4.0, cy}, {cx, h - 2.0}, {4, cy}};
  polygon(cr, d);
  setColor(cr, hex(0x1aa6d6), 1);
  cairo_fill(cr);
  polygon(cr, {{cx, 2}, {frame ? 4.0 : w - 4.0, cy}, {cx, cy}});
  setColor(cr, lighten(pal::CYAN, frame ? 0.75 : 0.35), 1);
  cairo_fill(cr);
  polygon(cr, {{cx, h - 2.0}, {frame ? w - 4.0 : 4.0, cy}, {cx, cy}});
  setColor(cr, lighten(pal::CYAN, frame ? 0.2 : 0.6), 1);
  cairo_fill(cr);
  polygon(cr, d);
  cairo_set_line_width(cr, 1);
  setColor(cr, pal::WHITE, 0.9);
  cairo_stroke(cr);
}

void drawPlayerBullet(cairo_t* cr, int w, int h, int who) {
  // Head at (14, 8), the registration point; a fading streak below it.
  RGB c = pilotFire(who);
  double hx = 14.5, hy = 9;
  glow(cr, w, h, 6, 1, [&](cairo_t* g) {
    linearV(g, 0, hy, 0, h, {{0, c, 1}, {1, c, 0}});
    roundRect(g, hx - 5, hy - 4, 10, h - hy, 5);
    cairo_fill(g);
  });
  linearV(cr, 0, hy, 0, h - 8, {{0, lighten(c, 0.6), 1}, {0.5, c, 0.6}, {1, c, 0}});
  roundRect(cr, hx - 3, hy - 3, 6, h - hy - 8, 3);
  cairo_fill(cr);
  softDot(cr, hx, hy, 9, lighten(c, 0.5), 1, 1);
}

void drawBulletHit(cairo_t* cr, int, int h, int who) {
  RGB c = pilotFire(who);
  double hx = 14.5, hy = 9;
  softDot(cr, hx, hy, 14, c, 1, 0.6);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Rng rng(who ? "hit2" : "hit1");
  for (int i = 0; i < 7; ++i) {
    double a = PI * 0.15 + i * PI * 0.7 / 6 + rng.range(-0.15, 0.15), l = rng.range(8, 20);
    cairo_move_to(cr, hx + 4 * std::cos(a), hy + 4 * std::sin(a));
    cairo_line_to(cr, hx + l * std::cos(a), std::min(h - 2.0, hy + l * std::sin(a)));
    setColor(cr, lighten(c, 0.5), 0.9);
    cairo_stroke(cr);
  }
  softDot(cr, hx, hy, 5, pal::WHITE, 1);
}

void drawAura(cairo_t* cr, int w, int h, int kind) {
  RGB c = kind == 0 ? pal::GOLD : kind == 1 ? pal::CYAN : pal::RED;
  double cx = w / 2.0, cy = h / 2.0, R = std::min(w, h) / 2.0 - 3;
  radial(cr, cx, cy, R, {{0, c, 0}, {0.6, c, 0.05}, {0.86, c, 0.35}, {0.93, c, 0.15}, {1, c, 0}});
  // Dashed ring segments so the aura's spin shows.
  glow(cr, w, h, 4, 1, [&](cairo_t* g) {
    cairo_set_line_width(g, 3);
    for (int i = 0; i < 6; ++i) {
      cairo_new_path(g);
      cairo_arc(g, cx, cy, R * 0.86, i * PI / 3, i * PI / 3 + PI / 5);
      setColor(g, c, 1);
      cairo_stroke(g);
    }
  });
  cairo_set_line_width(cr, 1.5);
  for (int i = 0; i < 6; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, R * 0.86, i * PI / 3, i * PI / 3 + PI / 5);
    setColor(cr, lighten(c, 0.6), 0.9);
    cairo_stroke(cr);
  }
}

void drawShockwave(cairo_t* cr, int w, int h) {
  double cx = w / 2.0, cy = h / 2.0, R = w / 2.0 - 4;
  radial(cr, cx, cy, R, {{0, pal::WHITE, 0}, {0.55, pal::ROSE, 0.04}, {0.82, pal::PINK, 0.28},
                         {0.92, lighten(pal::ROSE, 0.6), 0.9}, {0.96, pal::PINK, 0.35}, {1, pal::PINK, 0}});
}

void drawCloud(cairo_t* cr, int w, int h, int kind) {
  // A billowing burst of smoke lit from inside: soft puffs filling most of the frame, hotter
  // towards the middle.
  RGB c = kind == 0 ? pal::GOLD : pal::BLUE;
  RGB deep = kind == 0 ? hex(0xc0501a) : hex(0x4a2aa0);
  Rng rng(kind ? "bluecloud" : "goldcloud");
  Layer l(w, h);
  for (int i = 0; i < 22; ++i) {
    double a = rng.range(0, 2 * PI), d = rng.range(w * 0.08, w * 0.3), r = rng.range(w * 0.1, w * 0.17);
    double x = w / 2.0 + d * std::cos(a), y = h / 2.0 + d * std::sin(a);
    puff(l.cr, x, y, r, lighten(c, 0.2), deep, 0.45 * (1.1 - d / (w * 0.4)));
  }
  puff(l.cr, w / 2.0, h / 2.0, w * 0.22, lighten(c, 0.55), c, 0.55);
  blur(l, 7);
  paint(cr, l);
}

void drawSmallTrail(cairo_t* cr, int w, int h, int kind) {
  RGB c = kind == 0 ? pal::CYAN : kind == 1 ? pal::GOLD : pal::WHITE;
  if (kind == 2) {
    softDot(cr, w / 2.0, h / 2.0, w / 2.0, pal::ROSE, 0.8, 0.8);
    softDot(cr, w / 2.0, h / 2.0, w / 5.0, pal::WHITE, 1);
  } else {
    softDot(cr, w / 2.0, h / 2.0, w / 2.0, c, 1, 0.7);
  }
}

void drawGib(cairo_t* cr, int w, int h, int kind) {
  // Hot metal shards: a chunky plate (1) or a small fragment cluster (2).
  Rng rng(kind ? "gib2" : "gib1");
  double cx = w / 2.0, cy = h / 2.0;
  softDot(cr, cx, cy, w * 0.45, pal::ORANGE, 0.45);
  int n = kind == 0 ? 7 : 5;
  double rmax = kind == 0 ? 20 : 11;
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < n; ++i) {
    double a = i * 2 * PI / n + rng.range(-0.3, 0.3), r = rng.range(rmax * 0.55, rmax);
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  polygon(cr, pts);
  linearV(cr, cx - rmax, cy - rmax, cx + rmax, cy + rmax, {{0, pal::HAZE, 1}, {1, pal::STEEL, 1}});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColor(cr, pal::ORANGE, 0.95);
  cairo_stroke(cr);
  softDot(cr, cx + rmax * 0.2, cy - rmax * 0.2, rmax * 0.5, pal::YELLOW, 0.6);
}

void drawColourTrail(cairo_t* cr, int w, int h, int colour) {
  RGB c = TRAIL_COLOURS[colour];
  softDot(cr, w / 2.0, h / 2.0, w / 2.0, c, 0.9, 0.25);
  softDot(cr, w / 2.0, h / 2.0, w / 6.0, lighten(c, 0.7), 0.9);
}

void drawCharTrail(cairo_t* cr, int w, int h, int who) {
  // The craft's exhaust and its shots' sparkle: the pale colour of the pilot's fire.
  RGB c = pilotFire(who);
  softDot(cr, w / 2.0, h / 2.0, w / 2.0, c, 0.9, 0.4);
  softDot(cr, w / 2.0, h / 2.0, w / 7.0, pal::WHITE, 0.8);
}

void drawPlus(cairo_t* cr, int w, int h, int kind) {
  RGB c = kind == 0 ? pal::YELLOW : pal::RED;
  double cx = w / 2.0, cy = h / 2.0;
  glow(cr, w, h, 5, 1, [&](cairo_t* g) {
    roundRect(g, cx - 4, cy - 12, 8, 24, 2);
    roundRect(g, cx - 12, cy - 4, 24, 8, 2);
    setColor(g, c, 1);
    cairo_fill(g);
  });
  roundRect(cr, cx - 3, cy - 11, 6, 22, 2);
  roundRect(cr, cx - 11, cy - 3, 22, 6, 2);
  setColor(cr, lighten(c, 0.5), 1);
  cairo_fill(cr);
}

void drawConfetti(cairo_t* cr, int w, int h, int colour) {
  const RGB cs[5] = {pal::GREEN, pal::PURPLE, pal::TEAL, pal::WHITE, pal::YELLOW};
  RGB c = cs[colour];
  roundRect(cr, 1, 2, w - 2, h - 4, 1);
  setColor(cr, c, 1);
  cairo_fill(cr);
  cairo_rectangle(cr, 1, 2, w - 2, 1.5);
  setColor(cr, lighten(c, 0.6), 1);
  cairo_fill(cr);
}
