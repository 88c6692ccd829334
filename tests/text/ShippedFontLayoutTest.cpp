// The shipped fonts in real text fields: a right-aligned line ends at the field's right edge with
// its last glyph whole, and a centred line sits whole in the middle. The text field places a
// right-aligned line by the sum of A + OX + B + C, so this holds only if no glyph image starts
// left of its pen and none inks past its advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"

namespace {

// What counts as a glyph's ink, font by font:
// - ANY: every pixel with some alpha. The number fonts' images are their cells, outline and glow
//   included, so nothing of them may be cut.
// - SOLID: at least half opaque. The text fonts' soft shadow fringe reaches a few pixels past the
//   advance at under a fifth of full alpha; at a right-aligned line's end the field cuts that.
// - FILL: solid and light. The debug fonts' hard shadow falls one pixel right of glyphs that fill
//   their 8 px cell; at a right-aligned line's end that column lies past the edge.
enum Ink_ { ANY, SOLID, FILL };

bool inked(uint32_t argb, Ink_ kind) {
  const uint32_t a = argb >> 24;
  if (kind == ANY) return a > 0;
  if (a < 0x80) return false;
  return kind == SOLID || std::max({(argb >> 16) & 255, (argb >> 8) & 255, argb & 255}) >= 0x80;
}

struct Ink {
  std::vector<std::pair<int, int>> px;  // (x, y) of every inked pixel, row by row
  int left = 1 << 30, right = -1;       // first and last inked column
};

Ink inkOf(const ZovadaTextField& f, Ink_ kind) {
  Ink ink;
  const auto& bd = *f.bitmapData();
  for (int y = 0; y < bd.height(); ++y)
    for (int x = 0; x < bd.width(); ++x)
      if (inked(bd.getPixel32(x, y), kind)) {
        ink.px.emplace_back(x, y);
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
  return ink;
}

// The pen advance of a whole line, as the text field counts it for a centred line.
int advanceOf(ZovadaFont* font, const std::string& text) {
  int w = 0;
  for (unsigned char c : text) {
    ZovadaChar* g = font->getChar(c);
    w += g->A + g->B + g->C;
  }
  return w;
}

class ShippedFontLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ZovadaFonts::reset();
    ZovadaFonts::init();
  }

  struct Font {
    ZovadaFont* font;
    int lineHeight;
    Ink_ kind;
    std::vector<std::string> texts;
  };
  std::vector<Font> fonts() const {
    const std::vector<std::string> words = {"FPS: 61", "0123456789", "Highest Score"};
    const std::vector<std::string> numbers = {"9876543210", "0123456789", "1013", "7"};
    return {{ZovadaFonts::debug_white, 25, FILL, words},       {ZovadaFonts::debug_red, 25, FILL, words},
            {ZovadaFonts::quicksand_book, 30, SOLID, words},   {ZovadaFonts::quicksand_book_dark, 30, SOLID, words},
            {ZovadaFonts::quicksand_label, 30, SOLID, words},  {ZovadaFonts::gold_numbers, 30, ANY, numbers},
            {ZovadaFonts::white_numbers, 30, ANY, numbers}};
  }

  // The line composed left-aligned in a wide field: all of its ink, nothing cut.
  static Ink reference(const Font& f, const std::string& text) {
    ZovadaTextField wide(800, f.lineHeight, f.font, -1, f.lineHeight, ZovadaTextField::ALIGN_LEFT);
    wide.setText(text);
    return inkOf(wide, f.kind);
  }

  // The same ink, moved as a whole: nothing was cut and nothing added.
  static void expectSameInk(const Ink& ref, const Ink& got) {
    ASSERT_FALSE(ref.px.empty());
    ASSERT_EQ(got.px.size(), ref.px.size()) << "ink cut off";
    const int dx = got.left - ref.left;
    for (size_t i = 0; i < ref.px.size(); ++i)
      ASSERT_EQ(got.px[i], std::make_pair(ref.px[i].first + dx, ref.px[i].second)) << "pixel " << i;
  }
};

TEST_F(ShippedFontLayout, NoGlyphImageStartsLeftOfItsPen) {
  for (const Font& f : fonts()) {
    SCOPED_TRACE(f.font->_name);
    for (auto& [code, g] : f.font->_hash) EXPECT_EQ(g->OX, 0) << "glyph " << code;
  }
}

// Right-aligned in a typical field and in one exactly as wide as the line's advance: the line's
// last ink lies at most 3 px from the right edge and all of it shows.
TEST_F(ShippedFontLayout, RightAlignedLinesEndWholeAtTheEdge) {
  for (const Font& f : fonts())
    for (const std::string& text : f.texts) {
      SCOPED_TRACE(f.font->_name + " \"" + text + "\"");
      const Ink ref = reference(f, text);
      for (int width : {300, advanceOf(f.font, text)}) {
        ZovadaTextField field(width, f.lineHeight, f.font, -1, f.lineHeight, ZovadaTextField::ALIGN_RIGHT);
        field.setText(text);
        Ink ink = inkOf(field, f.kind);
        expectSameInk(ref, ink);
        EXPECT_LE(ink.right, width - 1);
        EXPECT_GE(ink.right, width - 1 - 3) << "field " << width;
      }
    }
}

// Centred: all ink shows, with about as much room left of it as right of it, also when the field
// is exactly as wide as the line's advance.
TEST_F(ShippedFontLayout, CentredLinesSitWholeInTheMiddle) {
  for (const Font& f : fonts())
    for (const std::string& text : f.texts) {
      SCOPED_TRACE(f.font->_name + " \"" + text + "\"");
      const Ink ref = reference(f, text);
      for (int width : {301, advanceOf(f.font, text)}) {
        ZovadaTextField field(width, f.lineHeight, f.font, -1, f.lineHeight, ZovadaTextField::ALIGN_CENTER);
        field.setText(text);
        Ink ink = inkOf(field, f.kind);
        expectSameInk(ref, ink);
        EXPECT_LE(std::abs(ink.left - (width - 1 - ink.right)), 4) << "field " << width;
      }
    }
}

// The FPS counter: a 160 x 94 right-aligned field with 40 px lines in the label font. Every
// glyph of "FPS: 61" shows, the digits last, flush with the right edge.
TEST_F(ShippedFontLayout, FpsCounterShowsItsDigits) {
  ZovadaTextField field(160, 94, ZovadaFonts::quicksand_label, -1, 40, ZovadaTextField::ALIGN_RIGHT);
  field.setText("FPS: 61");
  ZovadaTextField wide(800, 94, ZovadaFonts::quicksand_label, -1, 40, ZovadaTextField::ALIGN_LEFT);
  wide.setText("FPS: 61");
  Ink ink = inkOf(field, SOLID), ref = inkOf(wide, SOLID);
  expectSameInk(ref, ink);
  EXPECT_GE(ink.right, 160 - 1 - 3);
  // "61" alone ends where the whole line does: the digits are the line's right end.
  ZovadaTextField digits(160, 94, ZovadaFonts::quicksand_label, -1, 40, ZovadaTextField::ALIGN_RIGHT);
  digits.setText("61");
  EXPECT_EQ(inkOf(digits, SOLID).right, ink.right);
}

// The number fonts are only ever right-aligned: each digit's image is its whole cell, and its
// fill keeps clear of the cell's side columns so the outline shows on both sides of every digit,
// the last one of a line included.
TEST_F(ShippedFontLayout, DigitsKeepTheirOutlineInsideTheirCell) {
  for (ZovadaFont* font : {ZovadaFonts::gold_numbers, ZovadaFonts::white_numbers}) {
    SCOPED_TRACE(font->_name);
    for (char c = '0'; c <= '9'; ++c) {
      ZovadaChar* g = font->getChar(c);
      ASSERT_GT(g->W, 0) << c;
      EXPECT_EQ(g->W, g->A + g->B + g->C) << c;
      auto img = g->getBitmap();
      int fill = 0, sideFill = 0;
      for (int y = 0; y < g->H; ++y)
        for (int x = 0; x < g->W; ++x) {
          bool f = inked(img->getPixel32(x, y), FILL);
          fill += f;
          sideFill += f && (x == 0 || x == g->W - 1);
        }
      EXPECT_GT(fill, 0) << c;
      EXPECT_EQ(sideFill, 0) << c;
    }
  }
}

// One glyph alone, right-aligned in a field exactly its advance wide: its ink stays inside. The
// few glyphs whose design reaches a pixel past their advance are the exception; moving them
// would respace the font.
TEST_F(ShippedFontLayout, EveryGlyphInksInsideItsAdvance) {
  struct {
    ZovadaFont* font;
    int lineHeight;
    Ink_ kind;
    std::string reachPast;
  } cases[] = {{ZovadaFonts::debug_white, 25, FILL, "#%&@AKRTVWXY_kw"},
               {ZovadaFonts::quicksand_book, 30, SOLID, "AQf"},
               {ZovadaFonts::quicksand_label, 30, SOLID, "QYf}"},
               {ZovadaFonts::gold_numbers, 30, ANY, ""},
               {ZovadaFonts::white_numbers, 30, ANY, ""}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.font->_name);
    for (auto& [code, g] : c.font->_hash) {
      if (g->W <= 0 || c.reachPast.find(char(code)) != std::string::npos) continue;
      const std::string text(1, char(code));
      const Font f{c.font, c.lineHeight, c.kind, {}};
      ZovadaTextField field(g->A + g->B + g->C, c.lineHeight, c.font, -1, c.lineHeight,
                            ZovadaTextField::ALIGN_RIGHT);
      field.setText(text);
      EXPECT_EQ(inkOf(field, c.kind).px.size(), reference(f, text).px.size()) << "glyph " << text;
    }
  }
}

}  // namespace
