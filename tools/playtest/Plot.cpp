/*
 * Draws bullet-count curves into an RGB buffer in memory and writes it out as a PNG. writePlot
 * gathers the distinct stages, gives each a panel, and lays down background, grid, labels, boss
 * marker and curves in that order, so later parts cover earlier ones. All drawing ends in
 * Image::set, which drops pixels outside the picture, so callers need not clip.
 */
#include "Plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <stb_image_write.h>

namespace playtest {

namespace {

// A 3 x 5 pixel font for the labels: each glyph is five rows of three bits.
struct Glyph {
  char c;
  uint8_t rows[5];
};
constexpr Glyph FONT[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 3, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}},
    {'F', {7, 4, 6, 4, 4}}, {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {7, 5, 5, 5, 7}},
    {'P', {7, 5, 7, 4, 4}}, {'R', {6, 5, 6, 5, 5}}, {'S', {7, 4, 7, 1, 7}},
    {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'/', {1, 1, 2, 4, 4}},
    {'-', {0, 0, 7, 0, 0}}, {':', {0, 2, 0, 2, 0}}, {'.', {0, 0, 0, 0, 2}},
    {',', {0, 0, 0, 2, 4}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}},
};

// These sizes are in pixels; the margins leave 1200 - 60 - 20 = 1120 across for the time axis.
constexpr int W = 1200, PANEL_H = 200, TOP = 40, LEFT = 60, RIGHT = 20, GAP = 30;

struct Image {
  int w, h;
  std::vector<uint8_t> px;
  // Every channel starts at 18, a near-black background.
  Image(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_ * 3), 18) {}
  void set(int x, int y, const uint8_t* c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::memcpy(&px[static_cast<size_t>((y * w + x) * 3)], c, 3);
  }
  // The right and bottom bounds are exclusive, so x0 == x1 draws nothing.
  void rect(int x0, int y0, int x1, int y1, const uint8_t* c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) set(x, y, c);
  }
  void line(double x0, double y0, double x1, double y1, const uint8_t* c) {
    // Adding 1 keeps n above zero for the division below, even when both ends meet, and keeps
    // steps under a pixel so the line has no gaps: 10 across and 4 down gives n = 11.
    const int n = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= n; ++i) {
      const double f = static_cast<double>(i) / n;
      const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * f));
      const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * f));
      set(x, y, c);
      set(x, y + 1, c);
    }
  }
  // Text at (x, y), each font pixel drawn as a `scale` square.
  void text(int x, int y, const std::string& s, const uint8_t* c, int scale = 2) {
    for (char ch : s) {
      const char up = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
      // A character without a glyph, such as a space, draws nothing but still advances x.
      for (const Glyph& g : FONT) {
        if (g.c != up) continue;
        // The highest of the three bits is the leftmost pixel.
        for (int r = 0; r < 5; ++r)
          for (int b = 0; b < 3; ++b)
            if (g.rows[r] & (4 >> b)) rect(x + b * scale, y + r * scale, x + (b + 1) * scale,
                                           y + (r + 1) * scale, c);
      }
      // Three columns of glyph and one of spacing.
      x += 4 * scale;
    }
  }
};

const uint8_t WHITE[3] = {230, 230, 230};
const uint8_t GREY[3] = {70, 70, 70};
const uint8_t DARK[3] = {40, 40, 40};
const uint8_t BOSS[3] = {160, 110, 220};
// Indexed by difficulty, in the same order as NAMES.
const uint8_t COLOURS[3][3] = {{90, 200, 90}, {230, 200, 60}, {230, 70, 70}};
const char* NAMES[3] = {"Easy", "Normal", "Hard"};

}  // namespace

bool writePlot(const std::string& path, const std::string& title, const std::vector<Curve>& curves) {
  std::vector<int> stages;
  for (const Curve& c : curves)
    if (std::find(stages.begin(), stages.end(), c.stage) == stages.end()) stages.push_back(c.stage);
  std::sort(stages.begin(), stages.end());
  // Without curves there is nothing to draw, and no file is written.
  if (stages.empty()) return false;
  // Two stages give 40 + 2 * 230 = 500 pixels.
  const int h = TOP + static_cast<int>(stages.size()) * (PANEL_H + GAP);
  Image img(W, h);
  img.text(LEFT, 10, title, WHITE, 3);
  for (int d = 0; d < 3; ++d) {
    const int x = W - 330 + d * 110;
    img.rect(x, 14, x + 16, 24, COLOURS[d]);
    img.text(x + 22, 14, NAMES[d], WHITE);
  }
  // One time scale for every panel, so the stages compare by length too.
  size_t longest = 1;
  for (const Curve& c : curves) longest = std::max(longest, c.perSecond.size());
  const double xScale = static_cast<double>(W - LEFT - RIGHT) / static_cast<double>(longest);
  for (size_t si = 0; si < stages.size(); ++si) {
    const int y0 = TOP + static_cast<int>(si) * (PANEL_H + GAP) + GAP / 2;
    const int y1 = y0 + PANEL_H;
    double top = 10;
    for (const Curve& c : curves)
      if (c.stage == stages[si])
        for (double v : c.perSecond) top = std::max(top, v);
    // Rounding up to a multiple of 20 makes the quarter labels whole numbers: a peak of 47 gives
    // 60, labelled 15, 30 and 45. The starting value of 10 means even an empty panel gets a top of
    // 20, never 0.
    top = std::ceil(top / 20) * 20;
    img.rect(LEFT, y0, W - RIGHT, y1, DARK);
    for (int k = 1; k < 4; ++k) {
      const int y = y1 - (y1 - y0) * k / 4;
      img.rect(LEFT, y, W - RIGHT, y + 1, GREY);
      img.text(LEFT - 34, y - 4, std::to_string(static_cast<int>(top * k / 4)), WHITE);
    }
    img.text(LEFT - 34, y1 - 5, "0", WHITE);
    for (size_t s = 0; s < longest; s += 30) {
      const int x = LEFT + static_cast<int>(static_cast<double>(s) * xScale);
      img.rect(x, y1, x + 1, y1 + 4, GREY);
      img.text(x - 6, y1 + 5, std::to_string(s), WHITE);
    }
    img.text(LEFT + 6, y0 + 6, "STAGE " + std::to_string(stages[si]) + " - ENEMY BULLETS, S", WHITE);
    for (const Curve& c : curves) {
      if (c.stage != stages[si]) continue;
      // A negative second means no marker. The line is dashed, three pixels drawn out of every
      // six.
      if (c.bossAtSecond >= 0) {
        const int x = LEFT + static_cast<int>(c.bossAtSecond * xScale);
        for (int y = y0; y < y1; y += 6) img.rect(x, y, x + 1, y + 3, BOSS);
      }
      // Difficulties outside 0 to 2 take the nearest colour instead of reading past the table.
      const uint8_t* col = COLOURS[std::clamp(c.difficulty, 0, 2)];
      // Each segment joins a sample to the one before it, so a curve with fewer than two samples
      // draws nothing.
      for (size_t i = 1; i < c.perSecond.size(); ++i) {
        // Image rows grow downwards, so values are subtracted from the panel's bottom: 30 under a
        // top of 60 lands 100 pixels above y1.
        auto yOf = [&](double v) { return y1 - (y1 - y0) * std::min(v, top) / top; };
        img.line(LEFT + (i - 1) * xScale, yOf(c.perSecond[i - 1]), LEFT + i * xScale,
                 yOf(c.perSecond[i]), col);
      }
    }
  }
  // The last argument is the row length in bytes; rows are packed without padding. The library
  // returns 0 on failure.
  return stbi_write_png(path.c_str(), W, h, 3, img.px.data(), W * 3) != 0;
}

}  // namespace playtest
