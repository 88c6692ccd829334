// The city below the play field, seen from the south at a steep angle: each piece shows its roof
// on top and its lit south face below it, so the rows that scroll further down the screen (drawn
// later, over the ones behind) hide the lower part of the rows behind them. Ground strips are
// seamless noise textures; the dust is a soft violet smog.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "frames.h"

using namespace art;

namespace {

// ---------------------------------------------------------------- pixel access

// Writes an opaque colour per pixel from fn(x, y).
template <class F>
void fillPixels(cairo_t* cr, int w, int h, F fn) {
  // The target must be an image surface of at least w by h pixels, since the loops write straight
  // into its memory. Flushing first and marking it dirty afterwards keeps cairo's view of the
  // pixels in step.
  cairo_surface_t* s = cairo_get_target(cr);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      RGB c = fn(x, y);
      // Clamping stops an out-of-range channel from spilling into its neighbour when the bytes are
      // packed; 0.5 becomes 127.5 and rounds to 128.
      auto b = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      // With full alpha the premultiplied and plain colour values are equal, so no multiplication
      // is needed.
      reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] = 0xFF000000u | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
    }
  cairo_surface_mark_dirty(s);
}

// A dot drawn at every wrapped copy, so specks that cross the frame's edge continue on the
// opposite side.
void wrappedDot(cairo_t* cr, int w, int h, double x, double y, double r, RGB c, double a) {
  // Draws nine copies, one frame size apart in both directions. A dot at x = 1 with radius 2 loses
  // its left part, and the copy at w + 1 supplies that part at the right edge.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) softDot(cr, x + dx * w, y + dy * h, r, c, a, 0.3);
}

// ---------------------------------------------------------------- building parts

const RGB WARM = hex(0xffd58a), COOL = hex(0x8fe8ff), ROSY = hex(0xff9ad0), LILAC = hex(0xc9a8ff);

// A soft dark footprint shadow around a block's base, so it sits on the ground.
void baseShadow(cairo_t* cr, int w, int h, double x0, double x1, double y0, double y1) {
  // The rectangle reaches 2 pixels beyond the left side, 4 beyond the right and 6 below the base,
  // so the shadow leans right and down. It must be drawn before the block that covers its middle.
  // The operator is OVER because adding a near-black colour would not darken the ground.
  glow(cr, w, h, 8, 0.75, [&](cairo_t* g) {
    cairo_rectangle(g, x0 - 2, y0 + 4, x1 - x0 + 6, y1 - y0 + 2);
    setColor(g, hex(0x05040c), 1);
    cairo_fill(g);
  }, CAIRO_OPERATOR_OVER);
}

// Layout and colours of a window grid, in pixels. The defaults serve as a starting point and the
// callers override what differs; lights must hold at least one colour if a window can be lit,
// because the choice is taken modulo its size.
struct Windows {
  int cols = 6;
  double winW = 5, winH = 6, rowStep = 10, margin = 6;
  double lit = 0.55;  // share of lit windows
  std::vector<RGB> lights = {WARM, COOL};
  RGB dark = hex(0x1a1a34);
};

// The south face: wall gradient, pilasters, a grid of windows (lit ones with a halo).
void facade(cairo_t* cr, int w, int h, double x0, double x1, double y0, double y1, RGB wall,
            const Windows& win, Rng& rng) {
  // The face consumes random numbers row by row: one roll per window, a second for the colour of a
  // lit one, and a last one for the door. Changing the grid or the lit share therefore shifts what
  // is drawn later from the same generator, such as the roof specks.
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  linearV(cr, 0, y0, 0, y1, {{0, lighten(wall, 0.08), 1}, {1, darken(wall, 0.45), 1}});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
  double span = x1 - x0 - 2 * win.margin;
  // Spaces the columns so the last window ends exactly at the right margin. For a face from 10 to
  // 101 with seven 5-pixel windows and margin 6, span is 79 and step 12.33, so the last one starts
  // at 90 and ends at 95. A single column would divide by zero, hence the 0.
  double step = win.cols > 1 ? (span - win.winW) / (win.cols - 1) : 0;
  std::vector<std::pair<std::pair<double, double>, RGB>> lit;
  // Rows start 6 pixels below the top and stop before one would come within 4 pixels of the
  // bottom. A face from 32 to 150 with 5-pixel windows every 9 pixels gets twelve rows, the last
  // at 137.
  for (double y = y0 + 6; y + win.winH < y1 - 4; y += win.rowStep)
    for (int c = 0; c < win.cols; ++c) {
      double x = x0 + win.margin + c * step;
      bool on = rng.uniform() < win.lit;
      // The upper bound of irange is inclusive, hence the size minus one. An unlit window skips
      // this roll.
      RGB col = on ? win.lights[size_t(rng.irange(0, int(win.lights.size()) - 1))] : win.dark;
      cairo_rectangle(cr, x, y, win.winW, win.winH);
      if (on) {
        // The gradient is in frame coordinates, not relative to the rectangle, so it has to be
        // rebuilt at this window's own height.
        linearV(cr, 0, y, 0, y + win.winH, {{0, lighten(col, 0.3), 1}, {1, col, 1}});
        // Lit windows are collected so that one layer and one blur serve the whole face instead of
        // a full-frame layer per window.
        lit.push_back({{x, y}, col});
      } else {
        setColor(cr, col, 1);
      }
      cairo_fill(cr);
    }
  // The halo is added after the windows are painted, so it brightens both the panes and the wall
  // around them. Each source rectangle is a pixel larger than its window on every side.
  glow(cr, w, h, 5, 0.5, [&](cairo_t* g) {
    for (auto& [p, col] : lit) {
      cairo_rectangle(g, p.first - 1, p.second - 1, win.winW + 2, win.winH + 2);
      setColor(g, col, 1);
      cairo_fill(g);
    }
  });
  // Ground-floor band: darker, with a lit entrance.
  cairo_rectangle(cr, x0, y1 - 8, x1 - x0, 8);
  // Painted after the halo, so the band also covers light and window bottoms that reach into the
  // lowest 8 pixels.
  setColor(cr, darken(wall, 0.6), 1);
  cairo_fill(cr);
  // Rolls the door's left edge between 30 and 60 percent of the width; on a face from 10 to 101
  // that is 37.3 to 64.6.
  double door = x0 + (x1 - x0) * rng.range(0.3, 0.6);
  cairo_rectangle(cr, door, y1 - 7, 8, 7);
  setColor(cr, WARM, 1);
  cairo_fill(cr);
  softDot(cr, door + 4, y1 - 3, 9, WARM, 0.5);
}

// The flat roof: a parapet rim around a slightly darker deck with a little noise.
void flatRoof(cairo_t* cr, double x0, double x1, double y0, double y1, RGB c, Rng& rng) {
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  // Runs from darker at the far edge to lighter at the front, the reverse of the wall gradient,
  // which makes the two planes read as separate.
  linearV(cr, 0, y0, 0, y1, {{0, darken(c, 0.1), 1}, {1, lighten(c, 0.06), 1}});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.4);
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
  // A 2-pixel stroke centred 2 pixels inside the edge covers 1 to 3 pixels inward, so it stays
  // clear of the dark outline, which reaches in just 0.7.
  cairo_rectangle(cr, x0 + 2, y0 + 2, x1 - x0 - 4, y1 - y0 - 4);
  cairo_set_line_width(cr, 2);
  setColor(cr, lighten(c, 0.22), 1);
  cairo_stroke(cr);
  // Thirty specks at three rolls apiece: y, x, then light or dark. Reordering them would change
  // the roofs and whatever is drawn afterwards from the same generator.
  for (int i = 0; i < 30; ++i) {
    // Rolls in their own statements (argument order is unspecified), in the order g++ made them.
    double ry = rng.range(y0 + 4, y1 - 6), rx = rng.range(x0 + 4, x1 - 6);
    cairo_rectangle(cr, rx, ry, 2, 1);
    setColor(cr, rng.uniform() < 0.5 ? lighten(c, 0.12) : darken(c, 0.2), 0.8);
    cairo_fill(cr);
  }
}

// A small box on a roof (air conditioning, stair house), in the same 3/4 view.
void roofBox(cairo_t* cr, double x, double y, double bw, double bd, double bh, RGB c) {
  // The front face hangs below the lid: with y = 9, depth 9 and height 5 the lid covers 9 to 18
  // and the face 18 to 23. The lid is painted second so its outline settles the shared edge.
  cairo_rectangle(cr, x, y + bd, bw, bh);
  setColor(cr, darken(c, 0.35), 1);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, x, y, bw, bd);
  setColor(cr, lighten(c, 0.12), 1);
  cairo_fill_preserve(cr);
  // The line width of 1 set for the front face still applies here.
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
}

void fan(cairo_t* cr, double x, double y, double r, RGB c) {
  cairo_arc(cr, x, y, r, 0, 2 * PI);
  setColor(cr, darken(c, 0.3), 1);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
  // Gathers three blades 120 degrees apart into one path, so a single stroke draws them. They stop
  // at 85 percent of the radius to stay inside the housing, and the 0.4 radians turns them off the
  // axes.
  for (int i = 0; i < 3; ++i) {
    double a = i * 2 * PI / 3 + 0.4;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + r * 0.85 * std::cos(a), y + r * 0.85 * std::sin(a));
  }
  cairo_set_line_width(cr, 1.4);
  setColor(cr, lighten(c, 0.2), 1);
  cairo_stroke(cr);
}

// A neon strip with halo.
void neon(cairo_t* cr, int w, int h, double x0, double y0, double x1, double y1, RGB c, double width = 1.6) {
  // The halo source is 2.5 times as wide as the tube, so enough colour survives the blur; a
  // 1.6-pixel tube uses a 4-pixel one. The pale core is drawn afterwards to keep it crisp on top.
  glow(cr, w, h, 5, 0.9, [&](cairo_t* g) {
    cairo_move_to(g, x0, y0);
    cairo_line_to(g, x1, y1);
    cairo_set_line_width(g, width * 2.5);
    setColor(g, c, 1);
    cairo_stroke(g);
  });
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_width(cr, width);
  setColor(cr, lighten(c, 0.5), 1);
  cairo_stroke(cr);
}

// A round tree crown with shading and a dark shadow below it.
void tree(cairo_t* cr, int w, int h, double x, double y, double r, RGB c, Rng& rng) {
  // The shadow is shifted right and down and composited with OVER so that it darkens. It goes
  // first because the crown must cover it.
  glow(cr, w, h, 5, 0.6, [&](cairo_t* g) {
    cairo_arc(g, x + 2, y + r * 0.5, r, 0, 2 * PI);
    setColor(g, hex(0x02040a), 1);
    cairo_fill(g);
  }, CAIRO_OPERATOR_OVER);
  for (int i = 0; i < 5; ++i) {
    // Five overlapping discs 72 degrees apart form the crown, with up to one radian of jitter on
    // each. Their centres lie 0.45 r out and their radius is 0.62 r, so the tree reaches about
    // 1.07 r. Five rolls are taken per tree.
    double a = i * 2 * PI / 5 + rng.range(0, 1), d = r * 0.45;
    double bx = x + d * std::cos(a), by = y + d * std::sin(a) * 0.8;
    cairo_arc(cr, bx, by, r * 0.62, 0, 2 * PI);
    // The gradient starts up and to the left of the disc's centre, which places the highlight
    // there. The offset is about 0.39 r, inside the 0.62 r disc, so the colours run outwards over
    // the whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(bx - r * 0.25, by - r * 0.3, 0, bx, by, r * 0.62);
    RGB hi = lighten(c, 0.25), lo = darken(c, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
}

}  // namespace

// ---------------------------------------------------------------- ground

void drawGround(cairo_t* cr, int w, int h, int kind) {
  // Gives the kinds different noise: seeds 1000, 1077 and 1154 for kinds 0, 1 and 2.
  uint64_t seed = 1000 + kind * 77;
  // Lattice periods fitted to the strip so both directions wrap.
  const int PX = 6, PY = 3;
  fillPixels(cr, w, h, [&](int x, int y) {
    // Sampling at pixel centres maps the frame onto 6 by 3 lattice cells. One frame width further
    // adds exactly 6 to u, which is the period, so the strip's left and right edges meet.
    double u = (x + 0.5) / w * PX, v = (y + 0.5) / h * PY;
    double n = fbm(u, v, PX, PY, 5, seed);
    // Fine grain at eight times the frequency. The periods grow by the same factor, to 48 by 24,
    // or the grain would repeat within the strip.
    double g = fbm(u * 8, v * 8, PX * 8, PY * 8, 2, seed + 5);
    if (kind == 0) {
      // Stretches the contrast: noise up to 0.1875 gives the pure dark colour, and from 0.8125 the
      // pure light one.
      RGB c = mix(hex(0x0b1a17), hex(0x1b3a2b), std::clamp(n * 1.6 - 0.3, 0.0, 1.0));
      // Just the grain above 0.62 shows, as scattered tufts; the blend stays at or below about
      // 0.53.
      return mix(c, hex(0x24503a), std::max(0.0, g - 0.62) * 1.4);
    }
    if (kind == 1) {
      RGB c = mix(hex(0x14141e), hex(0x22222e), n);
      return mix(c, hex(0x34344a), std::max(0.0, g - 0.6) * 1.2);
    }
    double stain = fbm(u * 1.5, v * 1.5, PX * 3 / 2, PY * 3 / 2, 3, seed + 9);
    RGB c = mix(hex(0x1c1512), hex(0x3a2b20), n);
    c = mix(c, hex(0x0f0b0a), std::max(0.0, stain - 0.58) * 2.2);
    return mix(c, hex(0x52402e), std::max(0.0, g - 0.62) * 1.2);
  });
  // The dots have to follow fillPixels, which overwrites the pixels instead of blending with them.
  Rng rng(kind == 0 ? "grass" : kind == 1 ? "asphalt" : "brownish");
  if (kind == 0) {
    // Night flowers and fireflies in the grass.
    for (int i = 0; i < 22; ++i) {
      RGB c = i % 3 == 0 ? pal::ROSE : i % 3 == 1 ? pal::TEAL : hex(0x9bffc8);
      // The declarators are evaluated left to right, so the rolls come in a fixed order: opacity,
      // radius, y, x.
      double a = rng.range(0.35, 0.7), r = rng.range(1.2, 2.2), y = rng.range(0, h), x = rng.range(0, w);
      wrappedDot(cr, w, h, x, y, r, c, a);
    }
  } else {
    // Kinds 1 and 2 share this sparser scatter of dull specks and differ in the speck colour.
    for (int i = 0; i < 14; ++i) {
      double r = rng.range(1, 2), y = rng.range(0, h), x = rng.range(0, w);
      wrappedDot(cr, w, h, x, y, r, kind == 1 ? hex(0x5a5a78) : hex(0x6a5038), 0.4);
    }
  }
}

// ---------------------------------------------------------------- district 1: neon blocks

namespace {
// Rows scroll past 65 (district 1), 53 (districts 2, 3) or 78 (districts 4, 5) frame pixels
// apart, so each piece keeps its roof and the top of its lit face inside that band; the rest of
// the face runs on down and shows only through the gaps of the row in front.
void block(cairo_t* cr, int w, int h, double x0, double x1, double roofTop, double roofEnd,
           double bottom, RGB roof, RGB wall, const Windows& win, Rng& rng) {
  // Back to front: the shadow goes under everything, then the face, then the roof, whose outline
  // finishes the edge they share at roofEnd. The shadow starts at roofEnd because the roof is seen
  // as raised off the ground. Face and roof draw from one generator, so their order also fixes the
  // random details.
  baseShadow(cr, w, h, x0, x1, roofEnd, bottom);
  facade(cr, w, h, x0, x1, roofEnd, bottom, wall, win, rng);
  flatRoof(cr, x0, x1, roofTop, roofEnd, roof, rng);
}
}  // namespace

void drawBuilding(cairo_t* cr, int w, int h, int n) {
  Rng rng("building" + std::to_string(n));
  const double x0 = 10, x1 = 101;
  // Heights and colours per variant. The roof starts at y = 4 for all four, and roofEnd is both
  // its front edge and the top of the face: variant 1 has a 28-pixel roof above a 118-pixel face.
  struct Block {
    double roofEnd, bottom;
    RGB roof, wall, trim;
  } blocks[4] = {{32, 150, hex(0x3b3560), hex(0x2e2a52), pal::PINK},
                {26, 176, hex(0x2f3a5e), hex(0x283256), pal::CYAN},
                {36, 132, hex(0x45385a), hex(0x3a2d50), pal::PURPLE},
                {30, 162, hex(0x383850), hex(0x302f4a), pal::YELLOW}};
  // n counts from 1 and must stay within 1 to 4, as it indexes the table unchecked.
  const Block& s = blocks[n - 1];
  Windows win;
  win.cols = 7;
  win.winW = 5, win.winH = 5, win.rowStep = 9;
  win.lights = {WARM, COOL, WARM, ROSY};
  // Odd variants light half of their windows on average, even ones 40 percent.
  win.lit = 0.4 + 0.1 * (n % 2);
  block(cr, w, h, x0, x1, 4, s.roofEnd, s.bottom, s.roof, s.wall, win, rng);
  // Roof furniture comes after the block because the roof fill would otherwise cover it.
  switch (n) {
    case 1:
      roofBox(cr, 18, 9, 20, 9, 5, s.roof);
      fan(cr, 60, 17, 6, s.roof);
      fan(cr, 82, 17, 6, s.roof);
      break;
    case 2:
      // A small rooftop pool.
      roundRect(cr, 30, 8, 50, 13, 3);
      // The pale basin is filled first and the water lies 2 pixels inside it, which leaves a rim.
      setColor(cr, hex(0x5a6480), 1);
      cairo_fill(cr);
      roundRect(cr, 32, 10, 46, 9, 2);
      linearV(cr, 0, 10, 0, 19, {{0, hex(0x3ae0ff), 1}, {1, hex(0x0a7aa0), 1}});
      cairo_fill(cr);
      // Adds a blurred copy of the water's own outline, so the light spills over the rim onto the
      // roof.
      glow(cr, w, h, 4, 0.5, [&](cairo_t* g) { roundRect(g, 32, 10, 46, 9, 2); setColor(g, pal::CYAN, 1); cairo_fill(g); });
      break;
    case 3: {
      // Setback penthouse with its own lit face.
      Windows p;
      p.cols = 5, p.winW = 5, p.winH = 4, p.rowStep = 7, p.lit = 0.7, p.lights = {ROSY, LILAC};
      block(cr, w, h, 28, 84, 7, 16, 30, lighten(s.roof, 0.08), lighten(s.wall, 0.05), p, rng);
      break;
    }
    default:
      // Water tank and an air-conditioning block.
      cairo_arc(cr, 26, 16, 8, 0, 2 * PI);
      setColor(cr, hex(0x5a4a3a), 1);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1.2);
      setColor(cr, pal::NIGHT, 1);
      cairo_stroke(cr);
      cairo_arc(cr, 26, 16, 5, 0, 2 * PI);
      setColor(cr, hex(0x7a6448), 1);
      cairo_fill(cr);
      roofBox(cr, 52, 10, 34, 8, 6, hex(0x444466));
      break;
  }
  // Neon trim along the roof's front edge.
  neon(cr, w, h, x0 + 2, s.roofEnd, x1 - 2, s.roofEnd, s.trim, 1.4);
}

// Overlays that can sit on any district-1 block: signs on the upper face, beacons, searchlights,
// holograms and lights on the roof.
void drawBuildingEffect(cairo_t* cr, int w, int h, int n) {
  Rng rng("building_effect" + std::to_string(n));
  // Builds a sign in layers: a halo from a rectangle 3 pixels larger all round, a nearly black
  // panel in the same hue, a bright outline, then the dashes that stand for letters.
  auto sign = [&](double x, double y, double sw, double sh, RGB c) {
    glow(cr, w, h, 8, 0.9, [&](cairo_t* g) { roundRect(g, x - 3, y - 3, sw + 6, sh + 6, 4); setColor(g, c, 0.9); cairo_fill(g); });
    roundRect(cr, x, y, sw, sh, 3);
    setColor(cr, darken(c, 0.75), 0.95);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    setColor(cr, lighten(c, 0.5), 1);
    cairo_stroke(cr);
    // Lettering: glowing strokes.
    bool vertical = sh > sw;
    // Dashes follow the longer side, one per 6 pixels, starting 4 pixels in. The 52-wide sign at x
    // = 30 gets eight, from 34 to 76; the last ends at 80, inside the panel's edge at 82.
    for (double l = (vertical ? y : x) + 4; l < (vertical ? y + sh : x + sw) - 5; l += 6) {
      if (vertical)
        cairo_rectangle(cr, x + sw / 2 - 2, l, 4, 3);
      else
        cairo_rectangle(cr, l, y + sh / 2 - 1.5, 4, 3);
      setColor(cr, lighten(c, 0.7), 1);
      cairo_fill(cr);
    }
  };
  switch (n) {
    case 1: sign(30, 40, 52, 13, pal::PINK); break;
    case 2: sign(14, 34, 12, 40, pal::CYAN); break;  // a vertical blade sign
    case 3:  // red aviation beacon on the roof
      // A wide, weak red glow comes first and a small white core on top of it, so the lamp looks
      // brighter than its halo.
      softDot(cr, 56, 16, 20, pal::RED, 0.55);
      softDot(cr, 56, 16, 4, pal::WHITE, 1);
      break;
    case 4:  // a billboard on the roof glowing with a gradient ad
      glow(cr, w, h, 8, 0.8, [&](cairo_t* g) { cairo_rectangle(g, 30, 4, 54, 20); setColor(g, pal::PURPLE, 0.8); cairo_fill(g); });
      cairo_rectangle(cr, 30, 4, 54, 20);
      // The gradient axis runs from corner to corner, which slants the colour bands across the
      // board.
      linearV(cr, 30, 4, 84, 24, {{0, pal::PINK, 1}, {0.5, pal::PURPLE, 1}, {1, pal::BLUE, 1}});
      cairo_fill(cr);
      cairo_arc(cr, 44, 14, 6, 0, 2 * PI);
      setColor(cr, pal::WHITE, 0.85);
      cairo_fill(cr);
      // Two bars standing for text lines, put in one path so a single fill paints both.
      cairo_rectangle(cr, 56, 9, 22, 3);
      cairo_rectangle(cr, 56, 15, 15, 3);
      setColor(cr, pal::WHITE, 0.8);
      cairo_fill(cr);
      break;
    case 5:  // searchlight beam sweeping up from the roof
      // A triangle widens from the lamp at (60, 20). Its gradient follows the beam and falls from
      // half opacity to nothing, so the far end has no visible edge.
      cairo_move_to(cr, 60, 20);
      cairo_line_to(cr, 100, 0);
      cairo_line_to(cr, 112, 6);
      cairo_close_path(cr);
      linearV(cr, 60, 20, 106, 2, {{0, pal::WHITE, 0.5}, {1, COOL, 0}});
      cairo_fill(cr);
      softDot(cr, 60, 20, 7, pal::WHITE, 0.9, 1);
      break;
    case 6: {  // a hologram ring above the roof
      glow(cr, w, h, 5, 1, [&](cairo_t* g) {
        // The scale flattens the circle to an ellipse 26 by 10.4 pixels in half-axes. It is undone
        // before stroking, as otherwise the line itself would be squashed and come out thinner at
        // the front and back.
        cairo_save(g);
        cairo_translate(g, 56, 18);
        cairo_scale(g, 1, 0.4);
        cairo_arc(g, 0, 0, 26, 0, 2 * PI);
        cairo_restore(g);
        cairo_set_line_width(g, 2.5);
        setColor(g, pal::TEAL, 1);
        cairo_stroke(g);
      });
      softDot(cr, 56, 14, 12, pal::TEAL, 0.6, 0.6);
      break;
    }
    case 7:  // festoon lights across the roof
      for (int i = 0; i <= 10; ++i) {
        // Eleven bulbs hang from x = 14 to 98. The sine lowers the middle one by 12 pixels, to y =
        // 22, and leaves the ends at 10; colours alternate, with pink at both ends.
        double t = i / 10.0, x = 14 + t * 84, y = 10 + std::sin(t * PI) * 12;
        softDot(cr, x, y, 3.5, i % 2 ? pal::YELLOW : pal::PINK, 1, 0.6);
      }
      break;
    default:  // vents breathing warm steam
      for (int i = 0; i < 3; ++i) {
        double x = 26 + i * 30;
        // The pale steam goes first so the small orange vent stays visible over it.
        softDot(cr, x, 10, 14, hex(0xb0a0d0), 0.35);
        softDot(cr, x, 15, 4, pal::ORANGE, 0.9, 0.4);
      }
      break;
  }
}

// ---------------------------------------------------------------- district 2: industry

void drawIndustry(cairo_t* cr, int w, int h, int n) {
  Rng rng("industry" + std::to_string(n));
  const RGB RUST = hex(0x5a3a2a), STEELC = hex(0x48465a), SODIUM = hex(0xffb347);
  Windows lamps;
  lamps.cols = 5;
  lamps.lit = 0.45;
  lamps.lights = {SODIUM, WARM};
  lamps.winW = 6, lamps.winH = 4, lamps.rowStep = 11;
  // Draws an upright cylinder whose top centre is (x, top). Colours a, b and c run from left to
  // right with the highlight b at 35 percent, which suggests light from the left. The order is
  // body, rounded foot, lid, so the lid covers the body's flat upper edge.
  auto cylinder = [&](double x, double top, double r, double bodyH, RGB a, RGB b, RGB c) {
    cairo_rectangle(cr, x - r, top, 2 * r, bodyH);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - r, 0, x + r, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, b.r, b.g, b.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, x, top + bodyH);
    cairo_scale(cr, 1, 0.4);
    // With y pointing down, angles from 0 to PI trace the lower half of the ellipse, the part of
    // the base seen from the front. The path keeps its flattened shape after the restore.
    cairo_arc(cr, 0, 0, r, 0, PI);
    cairo_restore(cr);
    setColor(cr, c, 1);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, x, top);
    cairo_scale(cr, 1, 0.4);
    cairo_arc(cr, 0, 0, r, 0, 2 * PI);
    cairo_restore(cr);
    setColor(cr, lighten(a, 0.3), 1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, pal::NIGHT, 1);
    cairo_stroke(cr);
  };
  switch (n) {
    case 1: {  // sawtooth-roofed hall with loading bays
      baseShadow(cr, w, h, 6, 106, 34, 96);
      facade(cr, w, h, 6, 106, 34, 96, hex(0x3a2e2a), lamps, rng);
      // Three 10-pixel strips at y = 4, 14 and 24 fill the roof down to the face at 34. Each
      // darkens towards its front and carries a bluish band of glazing there, which gives the
      // sawtooth profile.
      for (int i = 0; i < 3; ++i) {
        double y = 4 + i * 10;
        cairo_rectangle(cr, 6, y, 100, 10);
        linearV(cr, 0, y, 0, y + 10, {{0, hex(0x6a5a66), 1}, {0.6, hex(0x3a3040), 1}, {1, hex(0x201a26), 1}});
        cairo_fill(cr);
        cairo_rectangle(cr, 8, y + 7, 96, 2.5);
        setColor(cr, hex(0x8ab8d8), 0.55);
        cairo_fill(cr);
      }
      // One outline around the whole roof, drawn after the strips so that they cannot paint over
      // its inner half.
      cairo_rectangle(cr, 6, 4, 100, 30);
      cairo_set_line_width(cr, 1.4);
      setColor(cr, pal::NIGHT, 1);
      cairo_stroke(cr);
      for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 14 + i * 32, 40, 20, 14);
        setColor(cr, hex(0x8a5a2a), 1);
        cairo_fill(cr);
        for (int k = 1; k < 4; ++k) {
          cairo_rectangle(cr, 14 + i * 32, 40 + k * 3.5, 20, 0.8);
          setColor(cr, hex(0x5a3a1a), 1);
          cairo_fill(cr);
        }
        softDot(cr, 24 + i * 32, 38, 7, SODIUM, 0.8, 0.6);
      }
      break;
    }
    case 2:  // storage tanks
      for (int i = 0; i < 2; ++i) {
        // The second tank stands 52 pixels to the right and 8 lower. With radius 22 they span 8 to
        // 52 and 60 to 104, leaving an 8-pixel gap.
        double x = 30 + i * 52, top = 10 + i * 8, r = 22;
        // The shadow box is 60 tall: the 52-pixel body plus about 8.8 pixels of rounded foot.
        baseShadow(cr, w, h, x - r, x + r, top, top + 60);
        cylinder(x, top, r, 52, hex(0x3a3a50), hex(0x9a98b8), hex(0x2a2a3c));
        cairo_rectangle(cr, x - r, top + 20, 2 * r, 4);
        setColor(cr, pal::YELLOW, 0.85);
        cairo_fill(cr);
        softDot(cr, x + r - 5, top + 2, 5, pal::RED, 1, 0.6);
      }
      break;
    case 3: {  // a boiler house under its chimney
      block(cr, w, h, 8, 102, 8, 32, 96, RUST, hex(0x3c2c28), lamps, rng);
      roofBox(cr, 16, 12, 22, 10, 5, RUST);
      double cx = 74;
      // Drawn after the house so the chimney stands in front of it; the body runs from y = 2 to
      // 58, across the roof and onto the face.
      cylinder(cx, 2, 8, 56, hex(0x4a2e26), hex(0x9a6a52), hex(0x2a1a16));
      for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, cx - 8, 10 + i * 14, 16, 3);
        setColor(cr, i % 2 ? pal::WHITE : pal::RED, 0.8);
        cairo_fill(cr);
      }
      cairo_save(cr);
      // The dark mouth has radius 6 within the lid's 8, so a rim stays visible. The orange glow
      // goes over it to seem to rise from inside.
      cairo_translate(cr, cx, 2);
      cairo_scale(cr, 1, 0.4);
      cairo_arc(cr, 0, 0, 6, 0, 2 * PI);
      cairo_restore(cr);
      setColor(cr, hex(0x140a08), 1);
      cairo_fill(cr);
      softDot(cr, cx, 3, 12, pal::ORANGE, 0.9, 0.5);
      break;
    }
    case 4: {  // stacked shipping containers
      const RGB cols[] = {hex(0xa0402e), hex(0x2e7a80), hex(0xc09a2a), hex(0x4a5a9a), hex(0x6a3a7a)};
      for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 2; ++c) {
          // Containers are 46 by 22 on a 50 by 24 grid, which leaves gaps of 4 and 2 pixels.
          double x = 8 + c * 50, y = 4 + row * 24;
          // One roll per container picks its colour; the bounds 0 and 4 are inclusive and must
          // match the five entries in cols.
          RGB col = cols[size_t(rng.irange(0, 4))];
          baseShadow(cr, w, h, x, x + 46, y, y + 22);
          cairo_rectangle(cr, x, y + 11, 46, 11);
          setColor(cr, darken(col, 0.45), 1);
          cairo_fill(cr);
          // Darker ribs are drawn 4 pixels apart on the front half, before the outline.
          for (double rx = x + 3; rx < x + 44; rx += 4) {
            cairo_rectangle(cr, rx, y + 12, 1.5, 9);
            setColor(cr, darken(col, 0.6), 1);
            cairo_fill(cr);
          }
          cairo_rectangle(cr, x, y, 46, 11);
          setColor(cr, col, 1);
          cairo_fill_preserve(cr);
          cairo_set_line_width(cr, 1.2);
          setColor(cr, pal::NIGHT, 1);
          cairo_stroke(cr);
          cairo_rectangle(cr, x, y + 11, 46, 11);
          // Strokes the front half with the width and colour left over from the lid's outline.
          cairo_stroke(cr);
        }
      softDot(cr, 56, 3, 7, SODIUM, 0.8, 0.6);
      break;
    }
    case 5: {  // pipe rack with valves
      baseShadow(cr, w, h, 4, 108, 8, 52);
      // The posts are painted first so that the pipes pass in front of them.
      for (int k = 0; k < 3; ++k) {
        cairo_rectangle(cr, 14 + k * 40, 4, 4, 56);
        setColor(cr, hex(0x2a2838), 1);
        cairo_fill(cr);
      }
      for (int i = 0; i < 4; ++i) {
        // Pipes alternate between 7 and 9 pixels thick, at 11-pixel spacing, so 3 pixels of ground
        // show between neighbours.
        double y = 10 + i * 11, r = 3.5 + (i % 2);
        cairo_rectangle(cr, 0, y - r, 113, 2 * r);
        RGB c = i % 3 == 0 ? hex(0x8a5a3a) : i % 3 == 1 ? hex(0x5a6a8a) : hex(0x7a7a5a);
        linearV(cr, 0, y - r, 0, y + r, {{0, lighten(c, 0.35), 1}, {0.5, c, 1}, {1, darken(c, 0.6), 1}});
        cairo_fill(cr);
        for (int k = 0; k < 2; ++k) {
          // Two collars per pipe, moved 5 pixels right for each pipe down, so they form a slanting
          // line instead of a column.
          double vx = 26 + k * 52 + i * 5;
          cairo_rectangle(cr, vx, y - r - 1.5, 4, 2 * r + 3);
          setColor(cr, darken(c, 0.3), 1);
          cairo_fill(cr);
        }
        // Lights go on pipes 0 and 2: orange at x = 34 and green at x = 66.
        if (i % 2 == 0) softDot(cr, 34 + i * 16, y, 4, i == 2 ? pal::GREEN : pal::ORANGE, 1, 0.6);
      }
      break;
    }
    case 6: {  // cooling tower breathing steam
      double cx = 56;
      baseShadow(cr, w, h, 16, 96, 14, 100);
      cairo_move_to(cr, cx - 26, 14);
      // The sides bend inwards between a top half-width of 26 and a base half-width of 36. The
      // points at 18 merely pull the curve, so the waist stays wider than that.
      cairo_curve_to(cr, cx - 18, 40, cx - 18, 60, cx - 36, 100);
      cairo_line_to(cr, cx + 36, 100);
      cairo_curve_to(cr, cx + 18, 60, cx + 18, 40, cx + 26, 14);
      cairo_close_path(cr);
      // The new pattern is handed over here; shadedOutlined destroys it, so it must not be used or
      // freed afterwards.
      shadedOutlined(cr, cairo_pattern_create_linear(cx - 36, 0, cx + 36, 0), hex(0x3a3848),
                     hex(0x9a96aa), hex(0x22202e), 0.35);
      cairo_save(cr);
      cairo_translate(cr, cx, 14);
      cairo_scale(cr, 1, 0.4);
      // The mouth's radius equals the top half-width, so the ellipse meets the tower's upper
      // corners.
      cairo_arc(cr, 0, 0, 26, 0, 2 * PI);
      cairo_restore(cr);
      setColor(cr, hex(0x18161e), 1);
      cairo_fill(cr);
      // The large pale cloud goes over the dark mouth, then a fainter amber one tints its base.
      softDot(cr, cx, 10, 32, hex(0xc8b8e0), 0.35);
      softDot(cr, cx, 14, 18, SODIUM, 0.25);
      softDot(cr, cx - 28, 60, 4, pal::RED, 1, 0.6);
      break;
    }
    default: {  // factory with glowing roof vents and a crane arm
      block(cr, w, h, 8, 104, 4, 30, 100, STEELC, hex(0x34302e), lamps, rng);
      for (int i = 0; i < 4; ++i) {
        roundRect(cr, 16 + i * 22, 10, 14, 9, 2);
        setColor(cr, hex(0x1a1418), 1);
        cairo_fill(cr);
        softDot(cr, 23 + i * 22, 14, 8, SODIUM, 0.9, 0.5);
      }
      cairo_move_to(cr, 16, 28);
      cairo_line_to(cr, 112, 4);
      cairo_set_line_width(cr, 5);
      setColor(cr, pal::NIGHT, 1);
      // The same line is stroked twice, 5 pixels dark and then 3 pixels yellow, which leaves a
      // 1-pixel outline on either side. Preserving the path makes the second stroke possible.
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 3);
      setColor(cr, pal::YELLOW, 0.9);
      cairo_stroke(cr);
      softDot(cr, 110, 5, 5, pal::RED, 1, 0.6);
      break;
    }
  }
}

// ---------------------------------------------------------------- district 3: roof gardens

void drawGardens(cairo_t* cr, int w, int h, int n) {
  Rng rng("gardens" + std::to_string(n));
  // Footprint on the left of the frame, so pieces 75 px apart leave a lane; trees may overhang
  // to the right.
  const double x0 = 4, x1 = 70, roofEnd = 38 + (n % 3) * 3, bottom = 96;
  // The face comes from the shared parts but the roof is built here, as a lawn needs a border
  // instead of specks. With roofEnd at 41, 44 or 38 for n = 1, 2 and 3, the face below is 55, 52
  // or 58 pixels tall.
  baseShadow(cr, w, h, x0, x1, roofEnd, bottom);
  Windows win;
  win.cols = 4;
  win.winW = 6, win.winH = 5, win.rowStep = 10;
  win.lights = {WARM, WARM, ROSY};
  win.lit = 0.55;
  facade(cr, w, h, x0, x1, roofEnd, bottom, hex(0x2c3a3c), win, rng);
  RGB lawn = hex(0x1e4a34);
  cairo_rectangle(cr, x0, 4, x1 - x0, roofEnd - 4);
  setColor(cr, hex(0x3a4848), 1);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.4);
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
  // The lawn lies 3 pixels inside the slab on all sides, so the slab shows as a border.
  cairo_rectangle(cr, x0 + 3, 7, x1 - x0 - 6, roofEnd - 10);
  linearV(cr, 0, 7, 0, roofEnd, {{0, darken(lawn, 0.2), 1}, {1, lighten(lawn, 0.08), 1}});
  cairo_fill(cr);
  const RGB leaf = hex(0x2f8a5a), teal = hex(0x20a08a), blossom = hex(0xd8609a);
  switch (n) {
    case 1:
      cairo_rectangle(cr, x0 + 3, 20, x1 - x0 - 6, 4);
      setColor(cr, hex(0x6a6470), 1);
      cairo_fill(cr);
      // Trees follow the path so that their crowns overhang it. They share the generator with the
      // face, so adding a tree changes the shape of those after it.
      tree(cr, w, h, 20, 14, 9, leaf, rng);
      tree(cr, w, h, 50, 28, 9, teal, rng);
      tree(cr, w, h, 84, 22, 12, leaf, rng);
      break;
    case 2:
      roundRect(cr, 12, 9, 40, 20, 4);
      setColor(cr, hex(0x6a7480), 1);
      cairo_fill(cr);
      roundRect(cr, 15, 12, 34, 14, 3);
      linearV(cr, 0, 12, 0, 26, {{0, hex(0x3ae0ff), 1}, {1, hex(0x0a7aa0), 1}});
      cairo_fill(cr);
      // Repeats the water's outline as an additive glow, which lights the rim 3 pixels around it.
      glow(cr, w, h, 5, 0.6, [&](cairo_t* g) { roundRect(g, 15, 12, 34, 14, 3); setColor(g, pal::CYAN, 1); cairo_fill(g); });
      for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 56, 8 + i * 9, 9, 5);
        setColor(cr, hex(0xe8e0f0), 0.9);
        cairo_fill(cr);
      }
      tree(cr, w, h, 88, 18, 11, teal, rng);
      break;
    case 3:
      // A greenhouse: glass panes over green rows.
      cairo_rectangle(cr, 10, 8, 50, 26);
      setColor(cr, hex(0x1c5a3a), 1);
      cairo_fill(cr);
      // Five planting rows go down before the glass, whose low opacity lets them show through.
      for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, 12 + i * 10, 10, 6, 22);
        setColor(cr, leaf, 1);
        cairo_fill(cr);
      }
      cairo_rectangle(cr, 10, 8, 50, 26);
      linearV(cr, 10, 8, 60, 34, {{0, pal::WHITE, 0.35}, {0.5, COOL, 0.1}, {1, pal::WHITE, 0.25}});
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1.2);
      setColor(cr, hex(0xc8f0ff), 0.8);
      cairo_stroke(cr);
      // Three bars 12.5 pixels apart split the 50-pixel width into four panes. They are stroked
      // with the pale colour and width set for the frame.
      for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, 10 + i * 12.5, 8);
        cairo_line_to(cr, 10 + i * 12.5, 34);
      }
      cairo_stroke(cr);
      softDot(cr, 35, 21, 20, pal::GREEN, 0.25);
      tree(cr, w, h, 90, 30, 11, leaf, rng);
      break;
    case 4:
      // The back row comes first so that the front crowns overlap it. Crowns reach about 7.5
      // pixels from their centres and the rows are 15 apart, so they just meet.
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) tree(cr, w, h, 16 + c * 19, 13 + r * 15, 7, r % 2 ? teal : leaf, rng);
      tree(cr, w, h, 92, 20, 10, leaf, rng);
      break;
    case 5:
      tree(cr, w, h, 22, 16, 10, leaf, rng);
      tree(cr, w, h, 56, 26, 9, teal, rng);
      tree(cr, w, h, 92, 14, 11, leaf, rng);
      for (int i = 0; i <= 12; ++i) {
        // Thirteen bulbs run from the roof's upper left out to x = 102, past its right edge. The
        // line drops 22 pixels overall, and one and a half sine waves of 4 pixels make it sag and
        // rise. They come after the trees so the crowns do not hide them.
        double t = i / 12.0, x = 10 + t * 92, y = 8 + t * 22 + std::sin(t * 3 * PI) * 4;
        softDot(cr, x, y, 3.5, i % 3 == 0 ? pal::PINK : i % 3 == 1 ? pal::YELLOW : pal::CYAN, 1, 0.6);
      }
      break;
    default:
      // A pond with a bridge under a blossoming tree.
      cairo_save(cr);
      // Flattens the circle to a pond 22 by 12.1 pixels in half-axes.
      cairo_translate(cr, 34, 21);
      cairo_scale(cr, 1, 0.55);
      cairo_arc(cr, 0, 0, 22, 0, 2 * PI);
      cairo_restore(cr);
      setColor(cr, hex(0x0c3a5a), 1);
      cairo_fill(cr);
      softDot(cr, 34, 21, 18, pal::BLUE, 0.5);
      // The deck spans 14 to 54 and the pond 12 to 56, so it crosses nearly the full width of the
      // water.
      cairo_rectangle(cr, 14, 19, 40, 4);
      setColor(cr, hex(0xb0503a), 1);
      cairo_fill(cr);
      tree(cr, w, h, 88, 22, 14, blossom, rng);
      // Ten loose petals are scattered around the crown, drawn after it so that some lie on top.
      // Each takes two rolls, y before x.
      for (int i = 0; i < 10; ++i) {
        double y = rng.range(6, 44), x = rng.range(62, 112);
        softDot(cr, x, y, 2, hex(0xffb0d8), 0.8);
      }
      break;
  }
  // A warm lamp at the roof's corner.
  softDot(cr, x1 - 5, 8, 8, WARM, 0.6, 0.6);
}

// ---------------------------------------------------------------- district 4: residential

void drawResident(cairo_t* cr, int w, int h, int n) {
  Rng rng("resident" + std::to_string(n));
  const RGB roofs[] = {hex(0x7a2e2e), hex(0x34466a), hex(0x2e5440), hex(0x6a4630), hex(0x54346a)};
  const RGB walls[] = {hex(0x6a5a5a), hex(0x5a5a6a), hex(0x5e6458), hex(0x6a5e4e), hex(0x5e5068)};
  // n counts from 1 and must stay within 1 to 5; it picks matching entries from both tables.
  RGB roofC = roofs[n - 1], wall = walls[n - 1];
  // Proportions vary with n alone, not by rolls: the ridge is at 17 for odd n and 14 for even, the
  // eave at 42, 44 or 40 for n = 1, 2 and 3.
  const double x0 = 8, x1 = 96, ridge = 14 + (n % 2) * 3, eave = 40 + (n % 3) * 2, bottom = 70;
  // Yard: a tree to the right of the house, a path to the door.
  tree(cr, w, h, 114, 26 + (n % 3) * 10, 13, n % 2 ? hex(0x2f7a4a) : hex(0x3a6a3a), rng);
  baseShadow(cr, w, h, x0, x1, eave, bottom);
  Windows win;
  win.cols = 4;
  // Large windows with wide row spacing give this low wall a single row: with the eave at 42 it
  // sits at y = 48, and a second at 64 would end below the limit of 66.
  win.winW = 9, win.winH = 9, win.rowStep = 16, win.margin = 10;
  win.lights = {WARM, WARM, hex(0xffb870)};
  win.lit = 0.7;
  // The wall is painted before the roof so that the front slope can overhang its top edge.
  facade(cr, w, h, x0, x1, eave, bottom, wall, win, rng);
  // Pitched roof: the back slope (lit from the sky) and the front slope (shade).
  polygon(cr, {{x0 + 6, 4}, {x1 - 6, 4}, {x1 - 2, ridge}, {x0 + 2, ridge}});
  linearV(cr, 0, 4, 0, ridge, {{0, lighten(roofC, 0.05), 1}, {1, lighten(roofC, 0.3), 1}});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.4);
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
  // The front slope widens from 2 pixels inside the walls at the ridge to 2 pixels outside at the
  // eave. Its top matches the back slope's lower edge, so no gap opens.
  polygon(cr, {{x0 + 2, ridge}, {x1 - 2, ridge}, {x1 + 2, eave}, {x0 - 2, eave}});
  linearV(cr, 0, ridge, 0, eave, {{0, roofC, 1}, {1, darken(roofC, 0.4), 1}});
  cairo_fill_preserve(cr);
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
  for (double y = ridge + 5; y < eave - 1; y += 5) {
    // t is the share of the way from ridge to eave. The tile lines widen with it by up to 4 pixels
    // a side and so end on the slanted edges; for n = 1 the first, at y = 22, has t = 0.2.
    double t = (y - ridge) / (eave - ridge);
    cairo_move_to(cr, x0 + 2 - 4 * t, y);
    cairo_line_to(cr, x1 - 2 + 4 * t, y);
  }
  cairo_set_line_width(cr, 1);
  setColor(cr, darken(roofC, 0.55), 0.8);
  cairo_stroke(cr);
  // The bright ridge cap goes over the dark outlines that both slopes leave on this seam.
  cairo_move_to(cr, x0 + 2, ridge);
  cairo_line_to(cr, x1 - 2, ridge);
  cairo_set_line_width(cr, 2);
  setColor(cr, lighten(roofC, 0.45), 1);
  cairo_stroke(cr);
  // Chimney and a lit dormer window.
  double chx = x0 + 14 + (n * 13) % 50;
  // The position comes from n, which varies the houses without taking a roll; n = 1 gives x = 35.
  // The stack reaches down to y = 19, past the ridge, so it appears to stand in front of it.
  roofBox(cr, chx, 6, 8, 4, 9, hex(0x6a4a3e));
  // Another step in n sets the dormer apart from the chimney's pattern. The offset is below 30 and
  // the dormer 16 wide, so it ends before x = 84, well within the roof.
  double dx = x0 + 30 + (n * 7) % 30;
  polygon(cr, {{dx, eave - 14}, {dx + 8, eave - 21}, {dx + 16, eave - 14}, {dx + 16, eave - 5}, {dx, eave - 5}});
  setColor(cr, darken(wall, 0.2), 1);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, dx + 4, eave - 13, 8, 6);
  setColor(cr, WARM, 1);
  cairo_fill(cr);
  softDot(cr, dx + 8, eave - 10, 10, WARM, 0.45);
  // Porch light, and a parked car in the drive.
  softDot(cr, x0 + 12, bottom - 8, 10, WARM, 0.6, 0.6);
  // Odd houses have a car: red for n = 1, blue for 3 and 5.
  if (n % 2) {
    roundRect(cr, 104, 44, 20, 30, 6);
    setColor(cr, n == 1 ? hex(0xc03a5a) : hex(0x3a7ac0), 1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, pal::NIGHT, 1);
    cairo_stroke(cr);
    roundRect(cr, 107, 50, 14, 8, 3);
    setColor(cr, hex(0x1a2a3a), 1);
    cairo_fill(cr);
    // The tail lights sit 3 pixels in from each side and a pixel above the rear edge at y = 74.
    softDot(cr, 107, 73, 3.5, pal::RED, 0.9);
    softDot(cr, 121, 73, 3.5, pal::RED, 0.9);
  }
}

// ---------------------------------------------------------------- district 5: downtown

void drawDowntown(cairo_t* cr, int w, int h, int n) {
  Rng rng("downtown" + std::to_string(n));
  // A shared base for the towers. Variants that need other values copy it first, so changes stay
  // within their case.
  Windows glassWin;
  glassWin.cols = 8;
  glassWin.winW = 6, glassWin.winH = 4, glassWin.rowStep = 7, glassWin.margin = 5;
  glassWin.lit = 0.38;
  glassWin.lights = {COOL, WARM, LILAC, COOL};
  glassWin.dark = hex(0x18264a);
  switch (n) {
    case 1: {  // glass tower with a helipad
      block(cr, w, h, 8, 104, 4, 38, 184, hex(0x2c3450), hex(0x203058), glassWin, rng);
      // The pad is centred at y = 21, the middle of the roof between 4 and 38.
      cairo_arc(cr, 56, 21, 13, 0, 2 * PI);
      setColor(cr, hex(0x3a4060), 1);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1.6);
      setColor(cr, pal::YELLOW, 0.9);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 2);
      // The three bars of the H form one path and one stroke, so the joints do not become more
      // opaque than the rest.
      cairo_move_to(cr, 51, 15); cairo_line_to(cr, 51, 27);
      cairo_move_to(cr, 61, 15); cairo_line_to(cr, 61, 27);
      cairo_move_to(cr, 51, 21); cairo_line_to(cr, 61, 21);
      setColor(cr, pal::WHITE, 0.9);
      cairo_stroke(cr);
      // Eight lights 45 degrees apart on a 16-pixel circle, 3 pixels outside the pad's edge.
      for (int i = 0; i < 8; ++i) softDot(cr, 56 + 16 * std::cos(i * PI / 4), 21 + 16 * std::sin(i * PI / 4), 2.5, pal::GREEN, 1, 0.6);
      break;
    }
    case 2: {  // tower with an LED crown and a spire
      block(cr, w, h, 14, 98, 10, 34, 188, hex(0x33305a), hex(0x2a2450), glassWin, rng);
      // Three strips at y = 38, 43 and 48 lie on the face, just under the roof edge at 34. They
      // come after the block, since its wall would cover them.
      for (int i = 0; i < 3; ++i) neon(cr, w, h, 16, 38 + i * 5, 96, 38 + i * 5, pal::PINK, 1.1);
      roofBox(cr, 42, 14, 28, 10, 6, hex(0x4a4670));
      // The spire rises from the middle of the box's back edge almost to the top of the frame; the
      // beacon caps it last.
      cairo_move_to(cr, 56, 14);
      cairo_line_to(cr, 56, 1);
      cairo_set_line_width(cr, 2.5);
      setColor(cr, hex(0xb0b0d0), 1);
      cairo_stroke(cr);
      softDot(cr, 56, 2, 7, pal::RED, 1, 0.8);
      break;
    }
    case 3: {  // stepped skyscraper
      // The wide lower block must come first: the upper block's face ends at y = 30, inside the
      // lower roof's 22 to 44, and so seems to stand on it.
      block(cr, w, h, 6, 106, 22, 44, 188, hex(0x30344e), hex(0x262a4a), glassWin, rng);
      Windows upper = glassWin;
      upper.cols = 6;
      block(cr, w, h, 24, 88, 4, 16, 30, hex(0x363a58), hex(0x2a3050), upper, rng);
      // Trims the front edge of the upper roof, then of the lower one, after both blocks are in
      // place.
      neon(cr, w, h, 26, 16, 86, 16, pal::CYAN, 1.2);
      neon(cr, w, h, 8, 44, 104, 44, pal::CYAN, 1.2);
      break;
    }
    case 4: {  // dark tower with vertical light strips
      Windows dim = glassWin;
      // Fewer lit windows let the vertical strips dominate.
      dim.lit = 0.25;
      block(cr, w, h, 12, 100, 4, 32, 188, hex(0x26243c), hex(0x1c1a30), dim, rng);
      for (int i = 0; i < 3; ++i) neon(cr, w, h, 26 + i * 30, 36, 26 + i * 30, 180, pal::TEAL, 1.3);
      roofBox(cr, 22, 9, 22, 9, 5, hex(0x36345a));
      roofBox(cr, 60, 12, 26, 8, 4, hex(0x36345a));
      softDot(cr, 96, 8, 4, pal::RED, 1, 0.6);
      break;
    }
    default: {  // twin towers joined by a sky bridge
      for (int t = 0; t < 2; ++t) {
        // The second tower stands 56 pixels to the right and has its roof 6 lower. They span 6 to
        // 50 and 62 to 106, leaving a 12-pixel gap.
        double a = 6 + t * 56, b = a + 44;
        Windows tw = glassWin;
        tw.cols = 4;
        block(cr, w, h, a, b, 4 + t * 6, 30 + t * 6, 186, hex(0x2e3652), hex(0x24304e), tw, rng);
        softDot(cr, (a + b) / 2, 14 + t * 6, 5, t ? pal::PURPLE : pal::PINK, 1, 0.8);
      }
      // The bridge starts at the left tower's edge and runs 6 pixels over the right one. It is
      // drawn after both so that it lies in front.
      cairo_rectangle(cr, 50, 52, 18, 10);
      setColor(cr, hex(0x3a4470), 1);
      cairo_fill(cr);
      neon(cr, w, h, 50, 57, 68, 57, pal::YELLOW, 1.2);
      break;
    }
  }
}

// ---------------------------------------------------------------- dust, dimmer, menu clouds

void drawDust(cairo_t* cr, int w, int h) {
  // Violet smog: very soft, strongest in the middle, fully clear at the edges.
  Rng rng("dust");
  // The puffs gather in a layer of their own, so the blur softens the smog and leaves what is
  // already on the target alone.
  Layer l(w, h);
  for (int i = 0; i < 9; ++i) {
    // Puff centres lie within 12 pixels of the middle. With radii below 24 and a blur that spreads
    // 9 pixels, the smog stays within 45 pixels of the centre, so a frame of 90 or more keeps its
    // edges clear.
    double a = rng.range(0, 2 * PI), d = rng.range(0, 12);
    softDot(l.cr, w / 2.0 + d * std::cos(a), h / 2.0 + d * std::sin(a), rng.range(16, 24), hex(0x4a3a7a), 0.28);
  }
  blur(l, 6);
  paint(cr, l);
}

void drawUnderlay(cairo_t* cr, int w, int h) {
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
}

void drawMenuCloud(cairo_t* cr, int w, int h, int kind) {
  // Puffy night clouds drifting behind the menu: a dark violet one, one lit gold by the city
  // and a pale one. Puffs are lit from above, the lower ones first so the upper ones sit on them.
  const RGB light[3] = {hex(0x5a3f9a), hex(0xffd27a), hex(0xe0d6ff)};
  // Top and bottom colours are paired by index, so kind must be 0, 1 or 2.
  const RGB shade[3] = {hex(0x1e1640), hex(0x8a4a2a), hex(0x6a5aa0)};
  Rng rng(kind == 0 ? "darkcloud" : kind == 1 ? "goldcloud" : "lightcloud");
  // Centre and radius of one puff, stored because the drawing order is known only once all of them
  // are rolled.
  struct P {
    double x, y, r;
  };
  std::vector<P> ps;
  for (int i = 0; i < 18; ++i) {
    double t = rng.range(-1, 1);
    // t places a puff along the cloud, up to 30 percent of the width from the middle. Outer puffs
    // sink by up to a tenth of the height, and the radius factor below falls from 1.1 to 0.7, so
    // the cloud tapers and droops at its ends.
    double x = w / 2.0 + t * w * 0.3, y = h / 2.0 + rng.range(-0.12, 0.14) * h + std::abs(t) * h * 0.1;
    ps.push_back({x, y, rng.range(w * 0.11, w * 0.19) * (1.1 - std::abs(t) * 0.4)});
  }
  // y grows downwards, so descending order puts the lowest puffs first. Sorting after the rolls
  // leaves the random sequence untouched.
  std::sort(ps.begin(), ps.end(), [](const P& a, const P& b) { return a.y > b.y; });
  Layer l(w, h);
  for (auto& p : ps) puff(l.cr, p.x, p.y, p.r, light[kind], shade[kind], 0.9);
  // Radius 5 halves to 2.5 and rounds up to 3, so each pass averages 7 pixels and the puffs melt
  // together.
  blur(l, 5);
  // The opacity applies to the finished cloud as one picture, so overlapping puffs do not show
  // through each other any further.
  paint(cr, l, 0.85);
}
