// Night-city scenery for the backdrops: tower silhouettes with lit windows, neon trim, stars and
// the glowing floor grid below the horizon.
#include <algorithm>
#include <cmath>

#include "ui.h"

using namespace art;

namespace ui {

// Each tower takes its random draws in a fixed order, so an extra or skipped draw changes every
// tower after it. With neon null the trim draws are skipped as well, so the same seed gives a
// different row with and without neon.
void skyline(cairo_t* cr, Rng& rng, double x0, double x1, double base, double minH, double maxH, RGB body,
             double lit, double s, std::vector<NeonMark>* neon, double windowAlpha) {
  const RGB windowColours[] = {hex(0xffd9a0), hex(0xff7ac0), hex(0x7ff3ff), hex(0xb99cff)};
  // The row starts up to 30 * s left of x0, and the last tower may run past x1. A caller that
  // needs sharp ends has to clip.
  double x = x0 - rng.range(0, 30) * s;
  while (x < x1) {
    // Declarators in one statement are evaluated left to right, so the width is drawn before the
    // height.
    double bw = rng.range(28, 80) * s, bh = rng.range(minH, maxH);
    double top = base - bh;
    // Body with a faint lighter rim on the left edge (city glow from the horizon).
    cairo_new_path(cr);
    int roof = rng.irange(0, 3);
    if (roof == 1) {  // setback crown
      double inset = bw * 0.18;
      // A tower 50 wide at s = 1 gets an inset of 9 on each side, which leaves a crown 32 wide and
      // 14 high.
      polygon(cr, {{x, base}, {x, top + 14 * s}, {x + inset, top + 14 * s}, {x + inset, top},
                   {x + bw - inset, top}, {x + bw - inset, top + 14 * s}, {x + bw, top + 14 * s}, {x + bw, base}});
    } else if (roof == 2) {  // slanted roof
      polygon(cr, {{x, base}, {x, top + 18 * s}, {x + bw, top}, {x + bw, base}});
    } else {
      cairo_rectangle(cr, x, top, bw, bh);
    }
    // The path of whichever roof was chosen is still pending here, so one gradient and one fill
    // serve all the shapes.
    linearV(cr, 0, top, 0, base, {{0, lighten(body, 0.08), 1}, {1, darken(body, 0.35), 1}});
    cairo_fill(cr);
    if (roof == 0 && rng.uniform() < 0.5) {  // antenna with a red light
      double ax = x + bw * rng.range(0.3, 0.7);
      cairo_rectangle(cr, ax - 0.8 * s, top - 22 * s, 1.6 * s, 22 * s);
      setColor(cr, body, 1);
      cairo_fill(cr);
      softDot(cr, ax, top - 22 * s, 4 * s, hex(0xff3355), 0.9, 0.6);
    }
    // Windows.
    double ww = 3.2 * s, wh = 4.2 * s, gx = 7 * s, gy = 9 * s;
    RGB wc = windowColours[rng.irange(0, 3)];
    // Starting 22 * s down keeps the windows below the setback (14 * s) and the slant (18 * s).
    // The loop limits leave at least 2.8 * s to the right wall and 3.8 * s to the base.
    for (double wy = top + 22 * s; wy < base - 8 * s; wy += gy)
      for (double wx = x + 5 * s; wx < x + bw - 6 * s; wx += gx)
        if (rng.uniform() < lit) {
          cairo_rectangle(cr, wx, wy, ww, wh);
          // One draw per statement: argument order is unspecified and must not reorder the rolls.
          RGB c = rng.uniform() < 0.8 ? wc : windowColours[rng.irange(0, 3)];
          double a = rng.range(0.25, 0.75) * windowAlpha;
          setColor(cr, c, a);
          cairo_fill(cr);
        }
    if (neon && rng.uniform() < 0.4) {
      RGB c = rng.uniform() < 0.55 ? hex(0xff0095) : hex(0x27e6ff);
      double kind = rng.uniform();
      // The widest sign (18 * s) plus 4 * s on both sides needs 26 * s, so the width test keeps
      // the range for sx valid. A roll below 0.3 on a tower too small for a sign falls through to
      // the roof line.
      if (kind < 0.3 && bw > 30 * s && bh > 70 * s) {
        // A sign board hanging on the facade: a neon frame with two bars of light inside.
        double sw = rng.range(12, 18) * s, sh = rng.range(34, 60) * s;
        double sx = x + rng.range(4 * s, bw - sw - 4 * s), sy = top + rng.range(16, 30) * s;
        cairo_rectangle(cr, sx, sy, sw, sh);
        setColor(cr, hex(0x07050f), 0.9);
        cairo_fill(cr);
        neon->push_back({sx, sy, sx + sw, sy, c});
        neon->push_back({sx + sw, sy, sx + sw, sy + sh, c});
        neon->push_back({sx + sw, sy + sh, sx, sy + sh, c});
        neon->push_back({sx, sy + sh, sx, sy, c});
        // At s = 1 a sign 40 high gets bars at 6, 15, 24 and 33 below its top edge.
        for (double by = sy + 6 * s; by < sy + sh - 6 * s; by += 9 * s)
          neon->push_back({sx + sw * 0.3, by, sx + sw * 0.7, by, lighten(c, 0.2)});
      } else if (kind < 0.65)
        neon->push_back({x + 2 * s, top + 3 * s, x + bw - 2 * s, top + 3 * s, c});  // roof line
      else {
        double sx = x + bw * rng.range(0.25, 0.75);
        // The vertical tube is at most half the tower's height: for bh = 80 and a rolled length of
        // 60 it is 40 long.
        neon->push_back({sx, top + 20 * s, sx, top + 20 * s + std::min(bh * 0.5, rng.range(30, 90) * s), c});
      }
    }
    // A negative gap lets the next tower overlap this one. The narrowest tower is 28 * s, so x
    // still advances by at least 22 * s and the loop ends for positive s.
    x += bw + rng.range(-6, 10) * s;
  }
}

void neonMarks(cairo_t* cr, int w, int h, const std::vector<NeonMark>& marks, double width, double haloAlpha) {
  if (marks.empty()) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  Layer l(w, h);
  // The marks are in the user space of cr, so the layer takes the same transform; otherwise halo
  // and cores would not line up.
  cairo_set_matrix(l.cr, &m);
  cairo_set_line_cap(l.cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(l.cr, width * 3);
  for (auto& k : marks) {
    cairo_move_to(l.cr, k.x0, k.y0);
    cairo_line_to(l.cr, k.x1, k.y1);
    setColor(l.cr, k.c, 1);
    cairo_stroke(l.cr);
  }
  // The blur radius is in layer pixels, hence the scaling by m.xx: width 1.5 at scale 2 gives 12.
  // This expects the same scale on both axes and no rotation.
  blur(l, width * 4 * m.xx);
  paint(cr, l, haloAlpha, CAIRO_OPERATOR_ADD);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The cores come after the halo so that they lie on top of it, at a third of the width of the
  // halo strokes.
  cairo_set_line_width(cr, width);
  for (auto& k : marks) {
    cairo_move_to(cr, k.x0, k.y0);
    cairo_line_to(cr, k.x1, k.y1);
    setColor(cr, lighten(k.c, 0.5), 1);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void haze(cairo_t* cr, double x0, double x1, double base, double height, RGB c, double a) {
  // The rectangle joins the current path of cr, so a path left pending by the caller would be
  // filled with it.
  cairo_rectangle(cr, x0, base - height, x1 - x0, height);
  linearV(cr, 0, base - height, 0, base, {{0, c, 0}, {1, c, a}});
  cairo_fill(cr);
}

void traffic(Rng& rng, double x0, double y0, double x1, double y1, int count, double s, std::vector<NeonMark>& marks) {
  const RGB colours[] = {hex(0xff0095), hex(0x27e6ff), hex(0xffd9a0), hex(0xff5a5a)};
  for (int i = 0; i < count; ++i) {
    double x = rng.range(x0, x1), y = rng.range(y0, y1), len = rng.range(10, 40) * s;
    // The box bounds the start of a streak; its end may lie up to 40 * s past x1. It climbs
    // slightly to the right, by 0.8 for a length of 40.
    marks.push_back({x, y, x + len, y - len * 0.02, colours[rng.irange(0, 3)]});
  }
}

void sunset(cairo_t* cr, int w, int h, double x, double horizon, double r, double dw) {
  // For r = 100 the centre lies 62 above the horizon, so the lowest 38 of the disc are hidden by
  // the clip below. That clip also cuts the glow, since halo composites through cr.
  const double y = horizon - r * 0.62;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, dw, horizon);
  cairo_clip(cr);
  halo(cr, w, h, [&](cairo_t* g) { cairo_arc(g, x, y, r, 0, 2 * PI); }, hex(0xff0095), 0, r * 0.35, 0.45, true);
  // The disc goes on a layer of its own, so that its stripes cut only the sun, not the sky.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  Layer l(w, h);
  cairo_set_matrix(l.cr, &m);
  cairo_arc(l.cr, x, y, r, 0, 2 * PI);
  cairo_clip(l.cr);
  cairo_rectangle(l.cr, x - r, y - r, 2 * r, 2 * r);
  linearV(l.cr, 0, y - r, 0, horizon, {{0, hex(0xffe6a8), 0.95}, {0.45, hex(0xff5aa0), 0.9}, {1, hex(0xb0158a), 0.8}});
  cairo_fill(l.cr);
  // Stripes cut out of the lower half, wider towards the horizon.
  cairo_set_operator(l.cr, CAIRO_OPERATOR_DEST_OUT);
  // For r = 100 the stripes start 10 above the centre and follow every 14, growing from 2.2 to
  // 17.6 high. The sixth starts at 60 and crosses the horizon at 62; the last two lie below it.
  for (int i = 0; i < 8; ++i) cairo_rectangle(l.cr, x - r, y - r * 0.1 + i * r * 0.14, 2 * r, r * 0.022 * (i + 1));
  // DEST_OUT looks at the source's alpha alone, so the colour is irrelevant but the alpha must be
  // 1 to cut right through.
  setColor(l.cr, pal::WHITE, 1);
  cairo_fill(l.cr);
  // The layer already holds device pixels, so it is painted without the transform. The restore
  // brings back both transform and clip.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, l.surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void stars(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1, int count, double alpha) {
  for (int i = 0; i < count; ++i) {
    double x = rng.range(x0, x1), y = rng.range(y0, y1);
    // Fewer stars low in the sky, where the city's glow washes them out.
    double fade = 1 - (y - y0) / (y1 - y0);
    double a = alpha * rng.range(0.25, 1) * fade;
    double r = rng.uniform() < 0.08 ? rng.range(1.0, 1.6) : rng.range(0.35, 0.8);
    RGB c = rng.uniform() < 0.2 ? hex(0xffb8e0) : rng.uniform() < 0.3 ? hex(0xaef6ff) : pal::WHITE;
    if (r > 1) softDot(cr, x, y, r * 4, c, a * 0.5);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    setColor(cr, c, a);
    cairo_fill(cr);
  }
}

void floorGrid(cairo_t* cr, double x0, double x1, double horizon, double bottom, double vanishX, RGB c,
               double alpha, double spacing) {
  cairo_save(cr);
  cairo_rectangle(cr, x0, horizon, x1 - x0, bottom - horizon);
  cairo_clip(cr);
  cairo_set_line_width(cr, 0.8);
  // Lines into the distance, fanning out from the vanishing point.
  for (double bx = vanishX - 40 * spacing; bx <= vanishX + 40 * spacing; bx += spacing) {
    cairo_move_to(cr, vanishX + (bx - vanishX) * 0.04, horizon);
    cairo_line_to(cr, bx, bottom);
  }
  linearV(cr, 0, horizon, 0, bottom, {{0, c, 0}, {1, c, alpha}});
  // The whole fan is stroked as one path, so lines that touch near the horizon do not add up to a
  // brighter patch.
  cairo_stroke(cr);
  // Cross lines, closer together towards the horizon.
  for (int i = 1; i < 14; ++i) {
    double t = std::pow(i / 14.0, 2.2);
    double y = horizon + (bottom - horizon) * t;
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    setColor(cr, c, alpha * (0.25 + 0.75 * t));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void besideGap(cairo_t* cr, double gapX0, double gapX1, double width, double height,
               std::vector<NeonMark>& neon, const std::function<void(double, double)>& draw) {
  for (int side = 0; side < 2; ++side) {
    double a = side ? gapX1 : 0.0, b = side ? width : gapX0;
    cairo_save(cr);
    cairo_rectangle(cr, a, 0, b - a, height);
    cairo_clip(cr);
    // Remembering the count limits the clamping to marks added by this call of draw; earlier ones
    // stay as they are.
    size_t from = neon.size();
    draw(a, b);
    // Trim the trim of towers cut by the gap.
    for (size_t k = from; k < neon.size(); ++k) {
      // The clip affects drawing on cr, while the marks are merely collected for later, so their
      // ends are cut here. std::clamp needs a <= b: gapX0 must not be negative and gapX1 must not
      // exceed width.
      neon[k].x0 = std::clamp(neon[k].x0, a, b);
      neon[k].x1 = std::clamp(neon[k].x1, a, b);
    }
    cairo_restore(cr);
  }
}

}  // namespace ui
