#pragma once
// Drawing helpers for the sprite generator: colours, layers with blur for soft glows, and a small
// seeded random source so every run draws the same pixels.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

constexpr double PI = 3.14159265358979323846;

struct RGB {
  double r = 0, g = 0, b = 0;
};
constexpr RGB hex(uint32_t c) {
  return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0};
}
RGB mix(RGB a, RGB b, double t);
RGB lighten(RGB a, double t);  // towards white
RGB darken(RGB a, double t);   // towards black

// The night-city palette shared by every frame.
namespace pal {
inline constexpr RGB NIGHT = hex(0x0c0a1c), INK = hex(0x161230), STEEL = hex(0x2a2648),
                     SLATE = hex(0x3d3866), HAZE = hex(0x6a6396), WHITE = hex(0xffffff),
                     PINK = hex(0xff2e88), ROSE = hex(0xff6fb5), CYAN = hex(0x27e6ff),
                     TEAL = hex(0x16e0b4), PURPLE = hex(0xa25bff), VIOLET = hex(0x7436ff),
                     YELLOW = hex(0xffd84a), GOLD = hex(0xffae1f), BLUE = hex(0x3f7bff),
                     RED = hex(0xff3346), ORANGE = hex(0xff7a2a), GREEN = hex(0x5dff7a),
                     LIME = hex(0xb8ff3a);
}  // namespace pal

// Deterministic random numbers (xorshift64*), seeded per frame.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
  explicit Rng(const std::string& name);
  uint64_t next();
  double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double a, double b) { return a + uniform() * (b - a); }
  int irange(int a, int b) { return a + int(next() % uint64_t(b - a + 1)); }

 private:
  uint64_t s_;
};

// An ARGB32 (premultiplied) cairo surface with its context.
struct Layer {
  Layer(int w, int h);
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  int w, h;
  cairo_surface_t* surface;
  cairo_t* cr;
};

void setColor(cairo_t* cr, RGB c, double a = 1);
// Gaussian-like blur (three box passes) of a whole layer.
void blur(Layer& l, double radius);
// Paints src over dst with the given operator and opacity.
void paint(cairo_t* dst, Layer& src, double alpha = 1, cairo_operator_t op = CAIRO_OPERATOR_OVER);
// Draws with fn into a fresh layer of the target's size, blurs it and adds it to dst: the soft
// neon halo behind a shape.
void glow(cairo_t* dst, int w, int h, double radius, double alpha,
          const std::function<void(cairo_t*)>& fn, cairo_operator_t op = CAIRO_OPERATOR_ADD);
// A radial falloff: colour c at the centre fading to transparent at radius r.
void softDot(cairo_t* cr, double x, double y, double r, RGB c, double a = 1, double core = 0);
// A cloud puff: a disc lit from above (light top, shaded bottom) with a soft edge.
void puff(cairo_t* cr, double x, double y, double r, RGB light, RGB shade, double a);
// A filled radial gradient with explicit stops (offset, colour, alpha).
struct Stop {
  double at;
  RGB c;
  double a;
};
void radial(cairo_t* cr, double x, double y, double r, const std::vector<Stop>& stops);
void linearV(cairo_t* cr, double x0, double y0, double x1, double y1, const std::vector<Stop>& stops);
// Fills the current path with a three-stop pattern (first, middle at `mid`, last colour), takes
// ownership of the pattern, and outlines the path in the night ink.
void shadedOutlined(cairo_t* cr, cairo_pattern_t* p, RGB first, RGB middle, RGB last, double mid);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& pts);
// Mirror-symmetric polygon about x = cx from the right half's points (top to bottom).
void mirrorPolygon(cairo_t* cr, double cx, const std::vector<std::pair<double, double>>& right);
void star(cairo_t* cr, double x, double y, double rOuter, double rInner, int points, double rot);

// Value noise that repeats every periodX x periodY lattice cells, so textures built from it tile
// seamlessly. fbm sums octaves of doubling frequency (periods double too), in [0, 1].
double tileNoise(double x, double y, int periodX, int periodY, uint64_t seed);
double fbm(double x, double y, int periodX, int periodY, int octaves, uint64_t seed);

}  // namespace art
