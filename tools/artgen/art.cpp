/*
 * Provides the cairo drawing primitives and seeded noise that the sprite code builds on. A soft
 * glow goes through glow: it lets a callback draw into a fresh Layer, blurs that layer's pixels
 * with repeated box passes, then composites it onto the target. Path helpers such as roundRect,
 * polygon and star leave a path for the caller to fill or stroke, while radial, puff and
 * shadedOutlined also paint. Rng and the lattice noise depend on nothing but their seeds and
 * arguments, so equal inputs and an equal order of calls repeat the same pixels.
 */
#include "art.h"

#include <algorithm>

namespace art {

RGB mix(RGB a, RGB b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
RGB lighten(RGB a, double t) { return mix(a, pal::WHITE, t); }
RGB darken(RGB a, double t) { return mix(a, RGB{0, 0, 0}, t); }

// Hashes the name with 64-bit FNV-1a, so a frame's name alone selects its random stream.
Rng::Rng(const std::string& name) : s_(1469598103934665603ull) {
  for (unsigned char ch : name) s_ = (s_ ^ ch) * 1099511628211ull;
  // Xorshift maps zero to zero, so a zero state would yield zeros for ever.
  if (!s_) s_ = 1;
}
uint64_t Rng::next() {
  s_ ^= s_ >> 12;
  s_ ^= s_ << 25;
  s_ ^= s_ >> 27;
  return s_ * 2685821657736338717ull;
}

Layer::Layer(int w_, int h_) : w(w_), h(h_) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr = cairo_create(surface);
}
Layer::~Layer() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void setColor(cairo_t* cr, RGB c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

namespace {
// One box pass along rows (horizontal) or columns, on 4 premultiplied channels, integer maths.
void boxPass(std::vector<uint32_t>& px, int w, int h, int stride, int r, bool horizontal) {
  // A radius of zero would be a one-pixel window, which changes nothing.
  if (r <= 0) return;
  int n = horizontal ? w : h, lines = horizontal ? h : w;
  // The line is copied first because results are written in place while the sliding window still
  // needs the old values.
  std::vector<uint32_t> line(n);
  const int win = 2 * r + 1;
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> uint32_t& {
      return horizontal ? px[size_t(l) * stride + i] : px[size_t(i) * stride + l];
    };
    for (int i = 0; i < n; ++i) line[i] = at(i);
    uint32_t sum[4] = {0, 0, 0, 0};
    auto ch = [&](int i, int c) -> uint32_t {
      // Pixels beyond the edge count as transparent, so shapes touching the border fade there.
      if (i < 0 || i >= n) return 0;
      return (line[i] >> (8 * c)) & 255;
    };
    // Primes the window for pixel 0; later pixels just add the entering value and drop the leaving
    // one.
    for (int i = -r; i <= r; ++i)
      for (int c = 0; c < 4; ++c) sum[c] += ch(i, c);
    for (int i = 0; i < n; ++i) {
      uint32_t v = 0;
      // Adding win / 2 rounds to nearest. A sum is at most 255 * win, so the result fits its byte
      // and cannot spill into the next channel.
      for (int c = 0; c < 4; ++c) v |= ((sum[c] + win / 2) / win) << (8 * c);
      at(i) = v;
      // The unsigned difference may wrap below zero, but adding it wraps back to the right sum.
      for (int c = 0; c < 4; ++c) sum[c] += ch(i + r + 1, c) - ch(i - r, c);
    }
  }
}
}  // namespace

void blur(Layer& l, double radius) {
  if (radius <= 0.5) return;
  // Cairo must finish pending drawing before the pixels are touched directly, and be told
  // afterwards through mark_dirty.
  cairo_surface_flush(l.surface);
  unsigned char* data = cairo_image_surface_get_data(l.surface);
  // Converts the stride from bytes to pixels; a row may be longer than the visible width.
  int stride = cairo_image_surface_get_stride(l.surface) / 4;
  std::vector<uint32_t> px(size_t(stride) * l.h);
  std::copy_n(reinterpret_cast<uint32_t*>(data), px.size(), px.data());
  // Three box passes of this size approximate a Gaussian of sigma ~ radius / 2.
  int r = std::max(1, int(std::lround(radius / 2.0)));
  // Radius 8 gives r = 4, a 9-pixel window, and three passes spread colour up to 12 pixels.
  for (int k = 0; k < 3; ++k) {
    boxPass(px, l.w, l.h, stride, r, true);
    boxPass(px, l.w, l.h, stride, r, false);
  }
  std::copy_n(px.data(), px.size(), reinterpret_cast<uint32_t*>(data));
  cairo_surface_mark_dirty(l.surface);
}

void paint(cairo_t* dst, Layer& src, double alpha, cairo_operator_t op) {
  // Save and restore keep the operator and source from leaking into the caller's later drawing.
  cairo_save(dst);
  cairo_set_operator(dst, op);
  cairo_set_source_surface(dst, src.surface, 0, 0);
  cairo_paint_with_alpha(dst, alpha);
  cairo_restore(dst);
}

void glow(cairo_t* dst, int w, int h, double radius, double alpha,
          const std::function<void(cairo_t*)>& fn, cairo_operator_t op) {
  Layer l(w, h);
  fn(l.cr);
  blur(l, radius);
  paint(dst, l, alpha, op);
}

void radial(cairo_t* cr, double x, double y, double r, const std::vector<Stop>& stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  for (auto& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.a);
  cairo_set_source(cr, p);
  // The arc joins any path already begun, so callers must arrive with an empty one.
  cairo_arc(cr, x, y, r, 0, 2 * PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void softDot(cairo_t* cr, double x, double y, double r, RGB c, double a, double core) {
  radial(cr, x, y, r,
         {{0, lighten(c, core), a}, {0.35, c, a * 0.55}, {0.7, c, a * 0.16}, {1, c, 0}});
}

void puff(cairo_t* cr, double x, double y, double r, RGB light, RGB shade, double a) {
  cairo_pattern_t* lin = cairo_pattern_create_linear(x, y - r, x, y + r);
  cairo_pattern_add_color_stop_rgba(lin, 0, light.r, light.g, light.b, 1);
  cairo_pattern_add_color_stop_rgba(lin, 1, shade.r, shade.g, shade.b, 1);
  cairo_pattern_t* mask = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, a);
  cairo_pattern_add_color_stop_rgba(mask, 0.7, 0, 0, 0, a * 0.85);
  cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0);
  cairo_set_source(cr, lin);
  // Colour comes from the linear gradient; the mask contributes nothing but its alpha.
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_pattern_destroy(lin);
}

void linearV(cairo_t* cr, double x0, double y0, double x1, double y1,
             const std::vector<Stop>& stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (auto& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.a);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so this releases just the local one and
  // the caller can still fill.
  cairo_pattern_destroy(p);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so opposite corners cannot overlap.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
  cairo_arc(cr, x + r, y + r, r, PI, 1.5 * PI);
  cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& pts) {
  cairo_new_sub_path(cr);
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i == 0)
      cairo_move_to(cr, pts[i].first, pts[i].second);
    else
      cairo_line_to(cr, pts[i].first, pts[i].second);
  }
  cairo_close_path(cr);
}

void mirrorPolygon(cairo_t* cr, double cx, const std::vector<std::pair<double, double>>& right) {
  std::vector<std::pair<double, double>> pts(right);
  // Walks the points backwards so the outline climbs the left side without crossing itself. With
  // cx = 10, x = 13 mirrors to 7.
  for (size_t i = right.size(); i-- > 0;) pts.push_back({2 * cx - right[i].first, right[i].second});
  polygon(cr, pts);
}

void star(cairo_t* cr, double x, double y, double ro, double ri, int n, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * n; ++i) {
    // Even vertices use the outer radius and odd ones the inner; five points make ten vertices 36
    // degrees apart.
    double a = rot + i * PI / n, r = (i % 2) ? ri : ro;
    if (i == 0)
      cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    else
      cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
  }
  cairo_close_path(cr);
}

namespace {
double lattice(int x, int y, uint64_t seed) {
  uint64_t h = seed ^ (uint64_t(uint32_t(x)) * 0x9E3779B185EBCA87ull) ^ (uint64_t(uint32_t(y)) * 0xC2B2AE3D27D4EB4Full);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return (h >> 11) * (1.0 / 9007199254740992.0);
}
// Has zero slope at 0 and 1, which hides creases along the lattice cell borders.
double smooth(double t) { return t * t * (3 - 2 * t); }
}  // namespace

double tileNoise(double x, double y, int px, int py, uint64_t seed) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  double fx = smooth(x - ix), fy = smooth(y - iy);
  // Wraps negative indices too: -1 with period 6 becomes 5.
  auto at = [&](int a, int b) { return lattice(((a % px) + px) % px, ((b % py) + py) % py, seed); };
  double v00 = at(ix, iy), v10 = at(ix + 1, iy), v01 = at(ix, iy + 1), v11 = at(ix + 1, iy + 1);
  return (v00 * (1 - fx) + v10 * fx) * (1 - fy) + (v01 * (1 - fx) + v11 * fx) * fy;
}

double fbm(double x, double y, int px, int py, int octaves, uint64_t seed) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // A different seed per octave keeps the layers from repeating one pattern at several scales.
    sum += amp * tileNoise(x, y, px, py, seed + uint64_t(o) * 7919);
    norm += amp;
    amp *= 0.5;
    x *= 2, y *= 2, px *= 2, py *= 2;
  }
  // Dividing by the summed weights keeps the result in [0, 1]; octaves must be at least 1.
  return sum / norm;
}

void shadedOutlined(cairo_t* cr, cairo_pattern_t* p, RGB first, RGB middle, RGB last, double mid) {
  cairo_pattern_add_color_stop_rgba(p, 0, first.r, first.g, first.b, 1);
  cairo_pattern_add_color_stop_rgba(p, mid, middle.r, middle.g, middle.b, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, last.r, last.g, last.b, 1);
  cairo_set_source(cr, p);
  // Preserving the path lets the stroke below outline the same shape.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.4);
  setColor(cr, pal::NIGHT, 1);
  cairo_stroke(cr);
}

}  // namespace art
