// Craft: the two player characters, the enemy kinds, the bosses and the hit-box marker. The
// player flies up the screen, enemies face down it. Hulls are dark metal with a light rim from
// above; every craft carries neon trim in its own colour.
#include <cmath>

#include "art.h"
#include "frames.h"

using namespace art;

namespace {

using Pts = std::vector<std::pair<double, double>>;

// A metal panel: vertical gradient fill, dark outline, a thin light rim along the top edge.
void panel(cairo_t* cr, RGB top, RGB bottom, double y0, double y1, double outline = 1.6,
           RGB line = pal::NIGHT) {
  // The caller must leave the hull outline as the current path. It is copied here because the
  // stroke below clears it and the rim needs the same shape twice more, once as a clip and once as
  // a line. Cairo hands the copy back in user coordinates, so appending it after a translate moves
  // it.
  cairo_path_t* path = cairo_copy_path(cr);
  linearV(cr, 0, y0, 0, y1, {{0, top, 1}, {1, bottom, 1}});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, outline);
  // Set outside the save and restore pair, so the round join, like the outline width, stays on the
  // context after the call. Callers set their own width before they stroke again.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, line, 1);
  cairo_stroke(cr);
  // Light rim: the same outline, clipped to its upper part, shifted down a pixel.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  // Clipping to the unshifted hull before the translate is what makes the rim one-sided. The line,
  // 1.2 wide and moved 1.2 down, covers 0.6 to 1.8 pixels below a level edge: inside the hull
  // along the top, outside it and cut away along the bottom.
  cairo_clip(cr);
  cairo_translate(cr, 0, 1.2);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_set_line_width(cr, 1.2);
  // The white runs out halfway down, so the flanks lose their light gradually. For Rosa's wing,
  // with y0 62 and y1 112, it goes from 0.55 at 62 to nothing at 87, before the 1.2 shift.
  linearV(cr, 0, y0, 0, y0 + (y1 - y0) * 0.5, {{0, pal::WHITE, 0.55}, {1, pal::WHITE, 0}});
  cairo_stroke(cr);
  cairo_restore(cr);
  // cairo_copy_path allocates, so the copy has to be released here.
  cairo_path_destroy(path);
}

// A neon line with its halo.
void neonLine(cairo_t* cr, int w, int h, const Pts& pts, RGB c, double width, bool closed = false) {
  // Shared by the halo pass and the core pass, which draw on different contexts. It starts a new
  // path so that leftovers on either one cannot join the line, and an empty point list simply
  // draws nothing.
  auto trace = [&](cairo_t* g) {
    cairo_new_path(g);
    for (size_t i = 0; i < pts.size(); ++i)
      (i ? cairo_line_to : cairo_move_to)(g, pts[i].first, pts[i].second);
    if (closed) cairo_close_path(g);
  };
  // The callback gets its own context, so width, cap and colour are set there and then again on cr
  // for the core. A line of width 2 gets a stroke of 4.4 in the pure colour under a core of 2 in a
  // lighter tint, which reads as a lit tube.
  glow(cr, w, h, width * 3, 0.9, [&](cairo_t* g) {
    trace(g);
    cairo_set_line_width(g, width * 2.2);
    cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
    setColor(g, c, 1);
    cairo_stroke(g);
  });
  trace(cr);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, lighten(c, 0.45), 1);
  cairo_stroke(cr);
}

// A glassy dome (canopy, lens) lit from the top left.
void glass(cairo_t* cr, double x, double y, double rx, double ry, RGB c) {
  // The unit circle becomes an ellipse while the scale is active, and the restore comes before any
  // stroking so that the outline keeps an even width. Start with an empty path: cairo_arc would
  // otherwise draw a line from the current point to the start of the arc.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
  cairo_restore(cr);
  // The gradient starts up and left of the centre and its radius is the longer half-axis, so it
  // spans a narrow canopy too. For Rosa's 7.5 by 15 canopy it starts 2.25 left and 5.25 above the
  // middle, with radius 15.
  shadedOutlined(cr,
                 cairo_pattern_create_radial(x - rx * 0.3, y - ry * 0.35, 0, x, y, std::max(rx, ry)),
                 lighten(c, 0.7), c, darken(c, 0.6), 0.45);
  cairo_save(cr);
  cairo_translate(cr, x - rx * 0.32, y - ry * 0.4);
  cairo_scale(cr, rx * 0.35, ry * 0.2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
  cairo_restore(cr);
  setColor(cr, pal::WHITE, 0.7);
  cairo_fill(cr);
}

// An exhaust plume pointing down from (x, y): a white-hot core inside a coloured flame.
void flame(cairo_t* cr, int w, int h, double x, double y, double width, double length, RGB c) {
  // A plume of no length is skipped, which also keeps the gradients below from having both ends at
  // the same y.
  if (length <= 0) return;
  glow(cr, w, h, width * 0.9, 1, [&](cairo_t* g) {
    cairo_move_to(g, x - width / 2, y);
    cairo_curve_to(g, x - width / 2, y + length * 0.4, x - width * 0.15, y + length * 0.8, x, y + length);
    cairo_curve_to(g, x + width * 0.15, y + length * 0.8, x + width / 2, y + length * 0.4, x + width / 2, y);
    cairo_close_path(g);
    // The alpha reaches zero exactly at the tip, so the flame thins out instead of ending in a
    // hard point.
    linearV(g, 0, y, 0, y + length, {{0, lighten(c, 0.3), 1}, {0.6, c, 0.8}, {1, c, 0}});
    cairo_fill(g);
  });
  // The core goes on after the glow so that it stays on top. For a plume 12 wide and 24 long it is
  // 6.72 wide at the nozzle and ends after 14.4.
  cairo_move_to(cr, x - width * 0.28, y);
  cairo_curve_to(cr, x - width * 0.25, y + length * 0.3, x - width * 0.08, y + length * 0.5, x, y + length * 0.6);
  cairo_curve_to(cr, x + width * 0.08, y + length * 0.5, x + width * 0.25, y + length * 0.3, x + width * 0.28, y);
  cairo_close_path(cr);
  linearV(cr, 0, y, 0, y + length * 0.6, {{0, pal::WHITE, 1}, {0.5, lighten(c, 0.6), 0.9}, {1, c, 0}});
  cairo_fill(cr);
}

// One pilot's palette. craft fills it by position, so the order of the fields must match its two
// brace lists. The hull and flame shades serve the wings and engines; the fuselage takes its
// accent and canopy tint from here but has its own metal shades.
struct CraftColours {
  RGB accent, hullTop, hullBottom, glassC, flameC;
};
// Zero selects Rosa and any other value Violet, the same test the drawing code uses to choose the
// shape, so colours and outline cannot disagree.
CraftColours craft(int who) {
  if (who == 0) return {pal::PINK, hex(0xe9e4f5), hex(0x8c86a8), hex(0xff4fa3), hex(0xff5fb0)};
  return {pal::PURPLE, hex(0x5b4c8c), hex(0x241c45), hex(0xb07cff), hex(0xa65bff)};
}

}  // namespace

// ---------------------------------------------------------------- player characters

// Wings and engines, which lean with the movement: up burns long, down short with retro jets,
// left and right bank the craft (the near wing shortens).
void drawCharLegs(cairo_t* cr, int w, int h, int who, int pose) {
  CraftColours k = craft(who);
  // Horizontal positions follow the picture's centre, but the y values below are fixed numbers. A
  // different h does not move or resize the craft; the portrait code draws it on 160 by 160.
  double cx = w / 2.0;
  // Wing span factors for left and right, and a factor on the plume length. A pose outside 1 to 4
  // keeps them at 1, which is the level craft.
  double sL = 1, sR = 1, burn = 1;
  if (pose == 1) burn = 1.8;
  if (pose == 2) burn = 0.45;
  // Rosa's left wing tip then sits 8 + 58 * 0.72 = 49.76 from the centre and the right one 70.64,
  // against 66 when level.
  if (pose == 3) sL = 0.72, sR = 1.08;
  if (pose == 4) sL = 1.08, sR = 0.72;
  // The exhaust slides three pixels towards the side whose wing is shortened.
  double shift = pose == 3 ? -3 : pose == 4 ? 3 : 0;

  if (who == 0) {
    // Rosa: a swept delta, engines close to the spine.
    double ex = 13;
    // Plumes go down before the engine pods, which reach y 116 and so hide the start of the flame
    // at 114. The length 24 becomes 43.2 in pose 1 and 10.8 in pose 2.
    flame(cr, w, h, cx - ex + shift, 114, 12, 24 * burn, k.flameC);
    flame(cr, w, h, cx + ex + shift, 114, 12, 24 * burn, k.flameC);
    for (int side = -1; side <= 1; side += 2) {
      double s = side < 0 ? sL : sR;
      // Just the part beyond the first 8 pixels is scaled, so the wing root stays under the
      // fuselage while the span changes.
      Pts wing = {{cx + side * 8, 62}, {cx + side * (8 + 52 * s), 100}, {cx + side * (8 + 58 * s), 112},
                  {cx + side * (8 + 30 * s), 106}, {cx + side * 8, 110}};
      polygon(cr, wing);
      panel(cr, k.hullTop, k.hullBottom, 62, 112);
      neonLine(cr, w, h, {{cx + side * 14, 72}, {cx + side * (8 + 50 * s), 101}}, k.accent, 2);
      softDot(cr, cx + side * (8 + 56 * s), 109, 6, k.accent, 1, 0.8);
    }
    for (int side = -1; side <= 1; side += 2) {
      // The pods take 0.3 of the shift, 0.9 pixels against 3 for the flames, so the plume appears
      // to swing while the engine barely moves.
      roundRect(cr, cx + side * ex - 6 + shift * 0.3, 92, 12, 24, 4);
      panel(cr, hex(0x6b6488), hex(0x2c2648), 92, 116);
      softDot(cr, cx + side * ex + shift * 0.3, 115, 5, lighten(k.flameC, 0.5), 1, 1);
    }
    if (pose == 2)
      for (int side = -1; side <= 1; side += 2) softDot(cr, cx + side * 30, 80, 8, k.accent, 0.8, 0.6);
  } else {
    // Violet: crescent wings on twin booms, engines at the boom ends.
    double ex = 28;
    // Violet's engines hang on the wings, so the plumes use the same span factor as the booms
    // below. In pose 3 they lie 20.16 left and 30.24 right of the centre before the shift; using
    // another factor here would part flame from engine.
    flame(cr, w, h, cx - ex * sL + shift, 116, 12, 26 * burn, k.flameC);
    flame(cr, w, h, cx + ex * sR + shift, 116, 12, 26 * burn, k.flameC);
    for (int side = -1; side <= 1; side += 2) {
      double s = side < 0 ? sL : sR;
      cairo_new_path(cr);
      cairo_move_to(cr, cx + side * 10, 70);
      cairo_curve_to(cr, cx + side * 40 * s, 52, cx + side * 66 * s, 64, cx + side * 68 * s, 92);
      cairo_curve_to(cr, cx + side * 56 * s, 84, cx + side * 44 * s, 88, cx + side * 36 * s, 100);
      cairo_line_to(cr, cx + side * 10, 104);
      cairo_close_path(cr);
      panel(cr, k.hullTop, k.hullBottom, 52, 104);
      neonLine(cr, w, h, {{cx + side * 16, 70}, {cx + side * 40 * s, 60}, {cx + side * 62 * s, 70}}, k.accent, 2);
      softDot(cr, cx + side * 67 * s, 91, 6, k.accent, 1, 0.8);
      // The boom is moved by the span factor but keeps its width of 14. It is drawn over the wing
      // and ends at y 118, covering the top of the plume, which starts at 116.
      roundRect(cr, cx + side * ex * s - 7, 80, 14, 38, 6);
      panel(cr, hex(0x4a3d78), hex(0x1a1433), 80, 118);
      softDot(cr, cx + side * ex * s, 117, 5, lighten(k.flameC, 0.5), 1, 1);
    }
    if (pose == 2)
      for (int side = -1; side <= 1; side += 2) softDot(cr, cx + side * 40, 70, 8, k.accent, 0.8, 0.6);
  }
}

// The fuselage with the pilot's canopy; the three frames pulse the running lights.
void drawCharBody(cairo_t* cr, int w, int h, int who, int frame) {
  CraftColours k = craft(who);
  double cx = w / 2.0;
  // Frame 0 is dim, frame 1 is full and any other frame lies between them.
  double pulse = frame == 0 ? 0.55 : frame == 1 ? 1.0 : 0.75;
  if (who == 0) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, 26);
    cairo_curve_to(cr, cx + 10, 40, cx + 15, 70, cx + 14, 104);
    cairo_curve_to(cr, cx + 10, 116, cx - 10, 116, cx - 14, 104);
    cairo_curve_to(cr, cx - 15, 70, cx - 10, 40, cx, 26);
    cairo_close_path(cr);
    panel(cr, hex(0xfaf7ff), hex(0x9d96bd), 26, 116);
    // Pink spine stripe and the canopy.
    neonLine(cr, w, h, {{cx, 36}, {cx, 48}}, k.accent, 2.2);
    glass(cr, cx, 64, 7.5, 15, k.glassC);
    neonLine(cr, w, h, {{cx - 9, 88}, {cx - 12, 104}}, k.accent, 1.6);
    neonLine(cr, w, h, {{cx + 9, 88}, {cx + 12, 104}}, k.accent, 1.6);
  } else {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, 34);
    cairo_curve_to(cr, cx + 16, 40, cx + 20, 70, cx + 16, 100);
    cairo_curve_to(cr, cx + 12, 112, cx - 12, 112, cx - 16, 100);
    cairo_curve_to(cr, cx - 20, 70, cx - 16, 40, cx, 34);
    cairo_close_path(cr);
    panel(cr, hex(0x7a68b8), hex(0x2a2050), 34, 112);
    // Dorsal fin and the wide canopy.
    polygon(cr, {{cx - 3, 84}, {cx, 76}, {cx + 3, 84}, {cx + 2, 108}, {cx - 2, 108}});
    // A finer outline than the default 1.6, because the fin is just 6 pixels wide at its broadest.
    panel(cr, hex(0xd9ccff), hex(0x6a58a8), 76, 108, 1.2);
    glass(cr, cx, 60, 10, 14, k.glassC);
    neonLine(cr, w, h, {{cx - 13, 70}, {cx - 15, 92}}, k.accent, 1.8);
    neonLine(cr, w, h, {{cx + 13, 70}, {cx + 15, 92}}, k.accent, 1.8);
  }
  // Running lights: nose and tail blink in turn.
  softDot(cr, cx, who == 0 ? 30 : 38, 7, pal::WHITE, pulse, 1);
  softDot(cr, cx, who == 0 ? 30 : 38, 12, k.accent, 0.5 * pulse);
  // The tail runs against the nose: pulses of 0.55, 1.0 and 0.75 give it 0.72, 0.45 and 0.60.
  softDot(cr, cx, 110, 8, k.accent, 1.05 - pulse * 0.6, 0.7);
}

// Reuses the in-game drawing instead of a separate small one. Since the craft's y positions are
// fixed, it is drawn on a layer of twice the icon's size and then reduced; an 80 by 80 icon gives
// the 160 by 160 picture the portrait also uses.
void drawPlayerIcon(cairo_t* cr, int w, int h) {
  // Rosa's craft at half size: the reserve-ship icon.
  cairo_save(cr);
  cairo_translate(cr, -w / 2.0 + 0.5, -h / 2.0 + 2);
  cairo_scale(cr, 1, 1);
  Layer l(w * 2, h * 2);
  // Wings first, fuselage second: the body has to cover the inner ends of the wings. Pose 0 is
  // level flight and frame 1 has the nose light at its brightest.
  drawCharLegs(l.cr, w * 2, h * 2, 0, 0);
  drawCharBody(l.cr, w * 2, h * 2, 0, 1);
  cairo_restore(cr);
  cairo_save(cr);
  // The scale must come before the source is set, because cairo fixes a pattern to the transform
  // in force at that moment.
  cairo_scale(cr, 0.5, 0.5);
  cairo_set_source_surface(cr, l.surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Built from the back forwards: a halo, a ring, a dark disc and a bright core. The ring covers
// radii 10.75 to 13.25 and the disc ends at 9.5, so a thin band of halo shows between them. The
// dark edge around the core keeps the point readable on bright backgrounds.
void drawPlayerDot(cairo_t* cr, int w, int h) {
  double cx = w / 2.0, cy = h / 2.0;
  softDot(cr, cx, cy, w / 2.0, pal::PINK, 0.8);
  cairo_arc(cr, cx, cy, 12, 0, 2 * PI);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, pal::ROSE, 1);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 9.5, 0, 2 * PI);
  setColor(cr, pal::NIGHT, 0.9);
  cairo_fill(cr);
  // Pure white as far as radius 6.4, then a blend to pale pink at 8.
  radial(cr, cx, cy, 8, {{0, pal::WHITE, 1}, {0.8, pal::WHITE, 1}, {1, lighten(pal::PINK, 0.6), 1}});
}

// ---------------------------------------------------------------- enemies

void drawEnemy(cairo_t* cr, int w, int h, int kind, bool attacking) {
  // Kinds 0 and 1 have their own branches and any other value draws the Warden. The firing picture
  // keeps the same centre as the idle one, so swapping them does not make the enemy jump.
  double cx = w / 2.0, cy = h / 2.0;
  if (kind == 0) {
    // Drone: a round saucer with four rotor pods and one red lens; firing, the lens blazes and
    // the pods fold out.
    RGB eye = pal::RED;
    // Painted before the hull, so the drone's body covers the middle and the light shows around
    // its edge.
    if (attacking) softDot(cr, cx, cy + 6, 30, eye, 0.6);
    double pod = attacking ? 27 : 24;
    for (int i = 0; i < 4; ++i) {
      // The pods sit on the diagonals, at 45, 135, 225 and 315 degrees. A reach of 24 puts them
      // about 17 pixels out on both axes, and 27 about 19.
      double a = PI / 4 + i * PI / 2, px = cx + pod * std::cos(a), py = cy + pod * std::sin(a);
      cairo_new_path(cr);
      // The arm starts at the very centre; the hull disc of radius 19 drawn after the loop hides
      // its inner end.
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, px, py);
      cairo_set_line_width(cr, 5);
      setColor(cr, pal::NIGHT, 1);
      cairo_stroke(cr);
      cairo_arc(cr, px, py, 9, 0, 2 * PI);
      panel(cr, hex(0x5a5480), hex(0x221d3d), py - 9, py + 9);
      cairo_arc(cr, px, py, 6.5, 0, 2 * PI);
      setColor(cr, attacking ? pal::ORANGE : hex(0x8a84b0), attacking ? 0.55 : 0.35);
      cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, 19, 0, 2 * PI);
    panel(cr, hex(0x6d6699), hex(0x241e40), cy - 19, cy + 19, 2);
    cairo_arc(cr, cx, cy, 13, 0, 2 * PI);
    setColor(cr, pal::NIGHT, 1);
    cairo_fill(cr);
    neonLine(cr, w, h, {{cx - 15, cy - 10}, {cx - 8, cy - 16}}, pal::RED, 1.4);
    glass(cr, cx, cy + 2, 8, 8, attacking ? hex(0xff6a4a) : eye);
    if (attacking) softDot(cr, cx, cy + 3, 12, pal::YELLOW, 0.9, 1);
  } else if (kind == 1) {
    // Dart: a V interceptor pointing down; firing, the wings spread and the guns flash.
    double spread = attacking ? 1.12 : 1.0;
    // The right half of the outline, from nose to tail notch. The first and last points lie on the
    // centre line and must stay there for the mirroring below to close properly.
    Pts wing = {{cx, 70}, {cx + 34 * spread, 18}, {cx + 22 * spread, 14}, {cx + 8, 30}, {cx, 24}};
    Pts full;
    for (auto& p : wing) full.push_back(p);
    // Walks back through points 3, 2 and 1: the decrement happens after the test, so the start
    // value 4 is not used itself. Both centre points are thus left undoubled, and the reversed
    // order carries the outline round without crossing, giving 8 points from 5.
    for (size_t i = wing.size() - 1; i-- > 1;) full.push_back({2 * cx - wing[i].first, wing[i].second});
    polygon(cr, full);
    panel(cr, hex(0x6a5f95), hex(0x231c42), 14, 70);
    for (int side = -1; side <= 1; side += 2)
      neonLine(cr, w, h, {{cx + side * 6, 52}, {cx + side * 28 * spread, 20}}, pal::GOLD, 1.6);
    polygon(cr, {{cx, 66}, {cx + 7, 40}, {cx, 20}, {cx - 7, 40}});
    panel(cr, hex(0xa79fd0), hex(0x3b3366), 20, 66, 1.4);
    glass(cr, cx, 46, 4, 8, pal::GOLD);
    for (int side = -1; side <= 1; side += 2) {
      flame(cr, w, h, cx + side * 22 * spread, 16, 6, -0.0, pal::GOLD);
      softDot(cr, cx + side * 20 * spread, 14, 5, pal::ORANGE, 0.9, 0.5);
      if (attacking) {
        softDot(cr, cx + side * 28 * spread, 26, 13, pal::YELLOW, 1, 0.9);
        softDot(cr, cx + side * 28 * spread, 26, 5, pal::WHITE, 1);
      }
    }
  } else {
    // Warden: a hexagonal armoured gunship with twin cannons; firing, the barrels glow white.
    Pts hexagon;
    for (int i = 0; i < 6; ++i) {
      // Starting at 30 degrees puts corners at the top and bottom. The shape is centred on cy - 4
      // with a vertical radius of 24, so it spans cy - 28 to cy + 20, the range its panel gradient
      // uses.
      double a = PI / 6 + i * PI / 3;
      hexagon.push_back({cx + 26 * std::cos(a), cy - 4 + 24 * std::sin(a)});
    }
    for (int side = -1; side <= 1; side += 2) {
      double bl = attacking ? 32 : 28;
      // Barrels go down before the hull, which hides about the first 13 pixels of them. Roughly 15
      // stay visible at rest and 19 when firing.
      roundRect(cr, cx + side * 13 - 4, cy, 8, bl, 2);
      panel(cr, hex(0x8a84b0), hex(0x2f2852), cy, cy + bl, 1.4);
      if (attacking) {
        softDot(cr, cx + side * 13, cy + bl, 14, pal::TEAL, 1, 0.8);
        softDot(cr, cx + side * 13, cy + bl, 5, pal::WHITE, 1);
      } else {
        softDot(cr, cx + side * 13, cy + bl - 2, 4, pal::TEAL, 0.8);
      }
    }
    polygon(cr, hexagon);
    panel(cr, hex(0x6f6a98), hex(0x1f1a38), cy - 28, cy + 20, 2);
    Pts inner;
    // Shrinks the outline about the hexagon's own centre, cy - 4, not the picture's. The bottom
    // corner moves from cy + 20 to cy + 10.88.
    for (auto& p : hexagon) inner.push_back({cx + (p.first - cx) * 0.62, cy - 4 + (p.second - cy + 4) * 0.62});
    neonLine(cr, w, h, inner, pal::TEAL, 1.5, true);
    glass(cr, cx, cy - 4, 7, 7, attacking ? lighten(pal::TEAL, 0.3) : pal::TEAL);
    for (int side = -1; side <= 1; side += 2) softDot(cr, cx + side * 24, cy - 16, 5, pal::TEAL, 0.9, 0.6);
  }
}

// ---------------------------------------------------------------- bosses

void drawBoss(cairo_t* cr, int w, int h, int kind) {
  double cx = w / 2.0, cy = h / 2.0;
  // Kinds 0 to 3 have their own case and any other value draws the crown. The braces give each
  // case its own scope for locals such as the two ring lists.
  switch (kind) {
    case 0: {
      // Neon District: a broad saucer ringed in pink light, three eyes.
      softDot(cr, cx, cy, 76, pal::PINK, 0.35);
      // Squashes a circle of radius 66 to a half-height of about 54, the range the panel gradient
      // is given. The scale is dropped before the panel strokes it, so the outline does not thin
      // at top and bottom.
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, 1, 0.82);
      cairo_arc(cr, 0, 0, 66, 0, 2 * PI);
      cairo_restore(cr);
      panel(cr, hex(0x6a6398), hex(0x1c1735), cy - 54, cy + 54, 2.4);
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, 1, 0.82);
      Pts ring;
      for (int i = 0; i <= 48; ++i) ring.push_back({52 * std::cos(i * PI / 24), 52 * std::sin(i * PI / 24)});
      cairo_restore(cr);
      // The points are plain numbers that no cairo transform has touched, so the same 0.82 squash
      // is applied by hand while moving them to the centre. The lowest point, 52 down, lands at cy
      // + 42.64.
      for (auto& p : ring) p = {cx + p.first, cy + p.second * 0.82};
      neonLine(cr, w, h, ring, pal::PINK, 2.4, true);
      for (int i = 0; i < 12; ++i) {
        double a = i * PI / 6;
        // The lamps follow the same ellipse, 60 across and 49 down, between the neon ring and the
        // rim.
        softDot(cr, cx + 60 * std::cos(a), cy + 49 * std::sin(a), 5, i % 2 ? pal::CYAN : pal::ROSE, 1, 0.7);
      }
      cairo_arc(cr, cx, cy, 32, 0, 2 * PI);
      panel(cr, hex(0x8b84b8), hex(0x2a2450), cy - 32, cy + 32, 2);
      glass(cr, cx, cy + 4, 12, 12, pal::PINK);
      glass(cr, cx - 20, cy - 12, 6, 6, pal::CYAN);
      glass(cr, cx + 20, cy - 12, 6, 6, pal::CYAN);
      break;
    }
    case 1: {
      // Industrial Complex: a heavy crab mech with hazard stripes and two claws.
      for (int side = -1; side <= 1; side += 2) {
        // Claws and legs come before the body, whose sides at cx - 40 and cx + 40 cover the joints
        // where they start.
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * 34, cy + 6);
        cairo_curve_to(cr, cx + side * 62, cy + 10, cx + side * 70, cy + 40, cx + side * 52, cy + 66);
        cairo_line_to(cr, cx + side * 44, cy + 56);
        cairo_curve_to(cr, cx + side * 54, cy + 38, cx + side * 50, cy + 24, cx + side * 32, cy + 22);
        cairo_close_path(cr);
        panel(cr, hex(0x9a7a52), hex(0x3a2818), cy, cy + 66, 2);
        softDot(cr, cx + side * 50, cy + 62, 8, pal::ORANGE, 0.9, 0.6);
        for (int leg = 0; leg < 3; ++leg) {
          // The knees and feet drop by an extra 6 per leg, so the legs fan out: the feet land at
          // cy - 28, cy - 6 and cy + 16.
          double ly = cy - 30 + leg * 16;
          cairo_move_to(cr, cx + side * 30, ly);
          cairo_line_to(cr, cx + side * 60, ly - 12 + leg * 6);
          cairo_line_to(cr, cx + side * 72, ly + 2 + leg * 6);
          cairo_set_line_width(cr, 6);
          setColor(cr, pal::NIGHT, 1);
          // Keeping the path lets the same leg be stroked again at half the width, which leaves
          // 1.5 pixels of dark edge on both sides.
          cairo_stroke_preserve(cr);
          cairo_set_line_width(cr, 3);
          setColor(cr, hex(0x7a6a58), 1);
          cairo_stroke(cr);
        }
      }
      roundRect(cr, cx - 40, cy - 46, 80, 78, 14);
      panel(cr, hex(0xb08a58), hex(0x3a2614), cy - 46, cy + 32, 2.4);
      cairo_save(cr);
      roundRect(cr, cx - 40, cy + 14, 80, 18, 6);
      cairo_clip(cr);
      // The slanted stripes repeat every 12 pixels and the count overshoots the plate on both
      // sides, so no corner is left bare. The clip trims the surplus.
      for (int i = -6; i < 8; ++i) {
        polygon(cr, {{cx - 40 + i * 12, cy + 32}, {cx - 34 + i * 12, cy + 32}, {cx - 22 + i * 12, cy + 14}, {cx - 28 + i * 12, cy + 14}});
        setColor(cr, pal::YELLOW, 0.9);
        cairo_fill(cr);
      }
      // Lifts the clip, without which the face plate and lamps that follow would be cut to the
      // hazard band.
      cairo_restore(cr);
      roundRect(cr, cx - 24, cy - 34, 48, 34, 8);
      panel(cr, hex(0x5a4a3a), hex(0x1e1610), cy - 34, cy, 1.6);
      for (int i = -1; i <= 1; ++i) glass(cr, cx + i * 14, cy - 17, 5, 5, pal::ORANGE);
      for (int side = -1; side <= 1; side += 2) softDot(cr, cx + side * 30, cy - 40, 6, pal::YELLOW, 1, 0.8);
      break;
    }
    case 2: {
      // Roof Gardens: a moth-like bloom of teal petals around a green core.
      softDot(cr, cx, cy, 78, pal::TEAL, 0.3);
      for (int i = 0; i < 6; ++i) {
        // The angles run from -60 degrees in steps of 60, so one petal points straight right, one
        // straight left, and the top falls in a gap.
        double a = -PI / 2 + i * PI / 3 + PI / 6;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        cairo_new_path(cr);
        cairo_move_to(cr, 10, 0);
        cairo_curve_to(cr, 30, -30, 66, -24, 70, 0);
        cairo_curve_to(cr, 66, 24, 30, 30, 10, 0);
        cairo_close_path(cr);
        // Defined in the petal's rotated space, so the colour runs from dark root to bright tip
        // whichever way the petal points.
        cairo_pattern_t* p = cairo_pattern_create_linear(10, 0, 70, 0);
        RGB a0 = hex(0x1c4a48), a1 = hex(0x2fd8b0);
        cairo_pattern_add_color_stop_rgba(p, 0, a0.r, a0.g, a0.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, a1.r, a1.g, a1.b, 1);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern, so this one can be dropped before
        // the outline is stroked.
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 2);
        setColor(cr, pal::NIGHT, 1);
        cairo_stroke(cr);
        cairo_move_to(cr, 14, 0);
        cairo_line_to(cr, 62, 0);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, lighten(pal::TEAL, 0.5), 0.9);
        cairo_stroke(cr);
        cairo_restore(cr);
        // The rotation has been undone by now, so the lamp near the petal tip is placed with
        // cosine and sine.
        softDot(cr, cx + 64 * std::cos(a), cy + 64 * std::sin(a), 6, pal::LIME, 1, 0.8);
      }
      cairo_arc(cr, cx, cy, 26, 0, 2 * PI);
      panel(cr, hex(0x4f7a5a), hex(0x14261c), cy - 26, cy + 26, 2.2);
      star(cr, cx, cy, 18, 8, 6, -PI / 2);
      setColor(cr, hex(0x203a2a), 1);
      cairo_fill(cr);
      glass(cr, cx, cy, 10, 10, pal::LIME);
      break;
    }
    case 3: {
      // Residential District: a blue satellite station with solar wings and a dish.
      for (int side = -1; side <= 1; side += 2) {
        // A rectangle grows rightwards from its corner, so the left panel needs its own x rather
        // than a sign flip: the pair spans cx - 76 to cx - 30 and cx + 30 to cx + 76.
        roundRect(cr, side < 0 ? cx - 76 : cx + 30, cy - 22, 46, 44, 4);
        panel(cr, hex(0x2a4aa0), hex(0x101c48), cy - 22, cy + 22, 2);
        for (int i = 1; i < 4; ++i) {
          // A quarter of the 46 pixel width. Three uprights and one level line, stroked together
          // as one path, split the panel into eight cells.
          double gx = (side < 0 ? cx - 76 : cx + 30) + i * 11.5;
          cairo_move_to(cr, gx, cy - 20);
          cairo_line_to(cr, gx, cy + 20);
        }
        cairo_move_to(cr, side < 0 ? cx - 74 : cx + 32, cy);
        cairo_line_to(cr, side < 0 ? cx - 32 : cx + 74, cy);
        cairo_set_line_width(cr, 1);
        setColor(cr, pal::CYAN, 0.5);
        cairo_stroke(cr);
        // The strut overlaps the panel by 2 pixels, and its inner 10 disappear under the hub of
        // radius 30 drawn after the loop.
        cairo_rectangle(cr, side < 0 ? cx - 32 : cx + 20, cy - 4, 12, 8);
        setColor(cr, hex(0x3a3660), 1);
        cairo_fill(cr);
      }
      cairo_arc(cr, cx, cy, 30, 0, 2 * PI);
      panel(cr, hex(0x8aa0e0), hex(0x1e2a60), cy - 30, cy + 30, 2.4);
      Pts ring;
      for (int i = 0; i <= 40; ++i) ring.push_back({cx + 22 * std::cos(i * PI / 20), cy + 22 * std::sin(i * PI / 20)});
      neonLine(cr, w, h, ring, pal::BLUE, 1.8, true);
      cairo_arc(cr, cx, cy + 44, 16, 0, 2 * PI);
      panel(cr, hex(0xc8d0f0), hex(0x4a5290), cy + 28, cy + 60, 1.8);
      softDot(cr, cx, cy + 44, 6, pal::CYAN, 1, 0.9);
      glass(cr, cx, cy - 2, 11, 11, pal::CYAN);
      // The index picks the corner: 0 and 1 are left, 2 and 3 right, and odd values are the lower
      // ones.
      for (int i = 0; i < 4; ++i) softDot(cr, cx + (i < 2 ? -1 : 1) * 76, cy + (i % 2 ? 22 : -22), 4, pal::RED, 1, 0.6);
      break;
    }
    default: {
      // Downtown: a violet and gold crown fortress, the last guardian.
      softDot(cr, cx, cy, 80, pal::VIOLET, 0.45);
      // Clockwise from the top spike, the left side mirroring the right. The lamps below pick the
      // spikes by index, so adding or moving a point means updating that list as well. The y
      // values are fixed, not taken from h.
      Pts crown = {{cx, 12}, {cx + 16, 36}, {cx + 38, 18}, {cx + 44, 48}, {cx + 70, 40}, {cx + 60, 92},
                   {cx + 40, 130}, {cx, 146}, {cx - 40, 130}, {cx - 60, 92}, {cx - 70, 40}, {cx - 44, 48},
                   {cx - 38, 18}, {cx - 16, 36}};
      polygon(cr, crown);
      panel(cr, hex(0x6a4aa8), hex(0x1a1034), 12, 146, 2.6);
      Pts trim;
      // Shrinks the crown towards the picture's centre, so the trim depends on h although the
      // crown does not. At a height of 160 the top spike moves from 12 to 26.96 and the base from
      // 146 to 131.48, a nearly even margin.
      for (auto& p : crown) trim.push_back({cx + (p.first - cx) * 0.78, cy + (p.second - cy) * 0.78});
      neonLine(cr, w, h, trim, pal::GOLD, 2, true);
      // Indices 0, 2, 4, 10 and 12 are the five spikes; the 6 pixel drop keeps the lamp inside the
      // metal, below the point.
      for (int i : {0, 2, 4, 10, 12}) softDot(cr, crown[i].first, crown[i].second + 6, 6, pal::YELLOW, 1, 0.8);
      cairo_arc(cr, cx, cy + 4, 30, 0, 2 * PI);
      panel(cr, hex(0x9a7ae0), hex(0x2a1a50), cy - 26, cy + 34, 2);
      glass(cr, cx, cy + 4, 14, 14, pal::PURPLE);
      softDot(cr, cx, cy + 4, 6, pal::WHITE, 0.9);
      for (int side = -1; side <= 1; side += 2) {
        glass(cr, cx + side * 36, cy + 40, 6, 6, pal::GOLD);
        glass(cr, cx + side * 46, cy - 10, 5, 5, pal::PINK);
      }
      break;
    }
  }
}
