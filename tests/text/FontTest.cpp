// Bitmap fonts: the three description dialects with their forgiving number rules and fallback
// glyph, and every shipped font loading and fitting the line boxes the game draws it in.
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/Assets.h"
#include "text/ZovadaFont.h"
#include "text/ZovadaFonts.h"

namespace {

std::shared_ptr<kit::BitmapData> sheet(int w, int h) { return std::make_shared<kit::BitmapData>(w, h, true, 0); }

TEST(FontNumbers, ForgivingIntegersAndFractions) {
  struct {
    const char* text;
    int want;
  } ints[] = {{"12", 12},   {"  7", 7},  {"+5", 5},     {"-3", -3},  {"12px", 12}, {"4.9", 4},
              {"0x1F", 31}, {"0XfF", 255}, {"0x", 0},  {"", 0},     {"abc", 0},   {"- 3", 0},
              {"\t-0x10", -16}, {"007", 7}};
  for (auto& c : ints) EXPECT_EQ(ZovadaFont::parseInt(c.text), c.want) << '"' << c.text << '"';
  struct {
    const char* text;
    double want;
  } floats[] = {{"0.125", 0.125}, {" .5", 0.5},   {"-1.5e1", -15}, {"3.", 3},   {"2e", 2},
                {"1e+2x", 100},   {"abc", 0},     {"", 0},         {".", 0},    {"+0.25;", 0.25},
                {"inf", 0},       {"0x10", 0}};
  for (auto& c : floats) EXPECT_DOUBLE_EQ(ZovadaFont::parseFloat(c.text), c.want) << '"' << c.text << '"';
}

TEST(FontDialects, FsxmlPlacesGlyphsByFractionsOfTheSheet) {
  const std::string entries = R"(
      <chardata char="65" A="1" B="9" C="2" ox="-1" oy="4" wid="8" hgt="10" X1="0.125" Y1="0.164285714285714" X2="1" Y2="1"/>
      <chardata char="66" A="0" B="7" C="0" ox="0" oy="3" wid="0" hgt="5" X1=" 0.5px" Y1="junk"/>)";
  const std::string again = R"(<chardata char="65" A="0" B="4" C="0" ox="0" oy="0" wid="3" hgt="3" X1="0" Y1="0"/>)";
  auto xml = [](const std::string& body) {
    return R"(<font spacewidth="6" numchars="3"><characters>)" + body + "</characters></font>";
  };
  ZovadaFont f("t", sheet(256, 140), xml(entries), ZovadaFont::FSXML);
  ZovadaChar* a1 = f.getChar('A');
  EXPECT_EQ(a1->A, 1);
  EXPECT_EQ(a1->B, 9);
  EXPECT_EQ(a1->C, 2);
  EXPECT_EQ(a1->OX, -1);
  EXPECT_EQ(a1->OY, 4);
  EXPECT_EQ(a1->X, 32);  // 0.125 x 256
  EXPECT_EQ(a1->Y, 23);  // 22.99999... + 0.5, floored
  EXPECT_EQ(a1->W, 8);
  EXPECT_EQ(a1->H, 10);
  // The later entry with the same code wins.
  ZovadaFont twice("t", sheet(256, 140), xml(entries + again), ZovadaFont::FSXML);
  EXPECT_EQ(twice.getChar('A')->B, 4);
  ZovadaChar* b = f.getChar('B');
  EXPECT_EQ(b->X, 128);
  EXPECT_EQ(b->Y, 0);
  EXPECT_EQ(b->getBitmap(), nullptr);  // no width: never an image
  // No entry for the space or anything else: the fallback advances by "spacewidth".
  for (int code : {32, 9, 200, 122}) {
    ZovadaChar* s = f.getChar(code);
    EXPECT_EQ(s, f._spaceChar.get());
    EXPECT_EQ(s->B, 6);
    EXPECT_EQ(s->A + s->C + s->W + s->H, 0);
    EXPECT_EQ(s->getBitmap(), nullptr);
  }
}

TEST(FontDialects, FntReadsBmfontLayout) {
  ZovadaFont f("t", sheet(64, 64), R"(<font><info face="x"/><chars count="2">
      <char id="65" x="3" y="4" width="5" height="6" xoffset="-1" yoffset="7" xadvance="9"/>
      <char id="0x42" x="0" y="0" width="2" height="2" xoffset="0" yoffset="0" xadvance="3.7"/>
    </chars></font>)", ZovadaFont::FNT);
  ZovadaChar* a = f.getChar('A');
  EXPECT_EQ(a->X, 3);
  EXPECT_EQ(a->Y, 4);
  EXPECT_EQ(a->W, 5);
  EXPECT_EQ(a->H, 6);
  EXPECT_EQ(a->OX, -1);
  EXPECT_EQ(a->OY, 7);
  EXPECT_EQ(a->B, 9);
  EXPECT_EQ(a->A + a->C, 0);
  EXPECT_EQ(f.getChar(0x42)->B, 3);  // hexadecimal key, fraction cut off
  EXPECT_EQ(f.getChar('?')->B, 8);
}

TEST(FontDialects, NglMeasuresFromTheBaseline) {
  ZovadaFont f("t", sheet(64, 64), R"(<font><description family="x"/><metrics height="29"/>
      <texture file="x.png"/><chars>
      <char id="A" rect_x="1" rect_y="2" rect_w="3" rect_h="4" offset_x="-2" offset_y="21" advance="11"><kerning id="B" advance="-1"/></char>
      <char id="&amp;" rect_x="0" rect_y="0" rect_w="1" rect_h="1" offset_x="0" offset_y="35" advance="5"/>
      <char id="&quot;" rect_x="0" rect_y="0" rect_w="1" rect_h="1" offset_x="0" offset_y="0" advance="4"/>
      <char id="" rect_x="0" rect_y="0" rect_w="0" rect_h="0" offset_x="0" offset_y="0" advance="2"/>
      <char id=" " rect_x="0" rect_y="0" rect_w="0" rect_h="0" offset_x="0" offset_y="0" advance="6"/>
    </chars></font>)", ZovadaFont::NGL);
  ZovadaChar* a = f.getChar('A');
  EXPECT_EQ(a->OY, 8);  // 29 - 21
  EXPECT_EQ(a->OX, -2);
  EXPECT_EQ(a->B, 11);
  EXPECT_EQ(a->X, 1);
  EXPECT_EQ(a->H, 4);
  EXPECT_EQ(f.getChar('&')->OY, -6);  // reaches above the line top
  EXPECT_EQ(f.getChar('"')->B, 4);
  EXPECT_EQ(f.getChar(0)->B, 2);  // empty id is stored under 0
  EXPECT_EQ(f.getChar(' ')->B, 6);
  EXPECT_EQ(f.getChar(' ')->getBitmap(), nullptr);
  EXPECT_EQ(f.getChar('~')->B, 8);  // fallback
}

// Positions computed from the description keep to 32 bits like the numbers read: a fraction that is
// not finite places the glyph at 0, one far off the sheet wraps, and the baseline subtraction
// wraps instead of overflowing. (Found by fuzzing: these were undefined conversions.)
TEST(FontDialects, ComputedPositionsWrapToThirtyTwoBits) {
  struct {
    const char* x1;
    int wantX;
  } fractions[] = {{"1e400", 0}, {"-1e400", 0}, {"16777216", 0}, {"16777216.25", 64},
                   {"-0.5", -128}, {"8388608", INT32_MIN}};
  for (auto& c : fractions) {
    const std::string xml = std::string(R"(<font spacewidth="6"><characters><chardata char="65" )") +
                            R"(A="0" B="1" C="0" ox="0" oy="0" wid="1" hgt="1" X1=")" + c.x1 +
                            R"(" Y1="0"/></characters></font>)";
    ZovadaFont f("t", sheet(256, 8), xml, ZovadaFont::FSXML);
    EXPECT_EQ(f.getChar('A')->X, c.wantX) << c.x1;
  }
  ZovadaFont ngl("t", sheet(8, 8), R"(<font><metrics height="29"/><chars>
      <char id="A" rect_x="0" rect_y="0" rect_w="1" rect_h="1" offset_x="0" offset_y="-2147483648" advance="1"/>
      <char id="B" rect_x="0" rect_y="0" rect_w="1" rect_h="1" offset_x="0" offset_y="2147483647" advance="1"/>
    </chars></font>)", ZovadaFont::NGL);
  EXPECT_EQ(ngl.getChar('A')->OY, INT32_MIN + 29);
  EXPECT_EQ(ngl.getChar('B')->OY, 29 - INT32_MAX);
}

TEST(FontDialects, BrokenDescriptionsNameWhatIsMissing) {
  auto message = [](const std::string& xml, int type) -> std::string {
    try {
      ZovadaFont f("t", sheet(8, 8), xml, type);
    } catch (const FontError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_NE(message("<font><chars>", ZovadaFont::NGL), "");
  EXPECT_NE(message(R"(<font><chars/></font>)", ZovadaFont::NGL).find("metrics"), std::string::npos);
  EXPECT_NE(message(R"(<font><chars><char id="1"/></chars></font>)", ZovadaFont::FNT).find("<char> lacks attribute"),
            std::string::npos);
  EXPECT_NE(message(R"(<font><characters/></font>)", ZovadaFont::FSXML).find("spacewidth"), std::string::npos);
  EXPECT_NE(message(R"(<font spacewidth="4"/>)", ZovadaFont::FSXML).find("characters"), std::string::npos);
}

TEST(FontGlyphs, CutOnceFromTheSheet) {
  auto s = sheet(16, 16);
  s->fillRect({4, 2, 3, 2}, 0xFF102030);
  s->setPixel32(6, 3, 0x80FFFFFF);
  ZovadaFont f("t", s, R"(<font><chars><char id="65" x="4" y="2" width="3" height="2" xoffset="0" yoffset="0" xadvance="4"/>
      <char id="66" x="15" y="15" width="3" height="3" xoffset="0" yoffset="0" xadvance="4"/></chars></font>)", ZovadaFont::FNT);
  auto img = f.getChar('A')->getBitmap();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img, f.getChar('A')->getBitmap());
  EXPECT_EQ(img->width(), 3);
  EXPECT_EQ(img->getPixel32(0, 0), 0xFF102030u);
  EXPECT_EQ(img->getPixel32(2, 1), 0x80FFFFFFu);
  // A rectangle running off the sheet is clipped; the rest stays transparent.
  auto edge = f.getChar('B')->getBitmap();
  EXPECT_EQ(edge->getPixel32(1, 1), 0u);
}

class ShippedFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    ZovadaFonts::reset();
    ZovadaFonts::init();
  }
};

// Every font the game ships loads, covers what it should and fits the line boxes it is drawn in:
// 25 px for the log's debug lines, 30 px for every other text.
TEST_F(ShippedFonts, AllSevenLoadAndFitTheirLineBoxes) {
  struct {
    ZovadaFont* font;
    int lineBox;
    std::string codes;
  } fonts[] = {
      {ZovadaFonts::debug_white, 25, ""},   {ZovadaFonts::debug_red, 25, ""},
      {ZovadaFonts::quicksand_book, 30, ""}, {ZovadaFonts::quicksand_label, 30, ""},
      {ZovadaFonts::quicksand_book_dark, 30, ""}, {ZovadaFonts::gold_numbers, 30, " 0123456789"},
      {ZovadaFonts::white_numbers, 30, " 0123456789"}};
  for (auto& f : fonts) {
    ASSERT_NE(f.font, nullptr);
    SCOPED_TRACE(f.font->_name);
    std::string codes = f.codes;
    if (codes.empty())
      for (int c = 33; c <= 126; ++c) codes += char(c);
    for (unsigned char c : codes) {
      ZovadaChar* g = f.font->getChar(c);
      bool gap = c == ' ' || (c == '%' && f.lineBox == 30);
      if (!gap) {
        EXPECT_NE(g, f.font->_spaceChar.get()) << "no glyph for " << c;
        // A glyph of no width would draw nothing and skip every check below.
        EXPECT_GT(g->W, 0) << "no image for " << c;
      }
      if (g->W <= 0) continue;
      EXPECT_GE(g->OY, 0) << c;
      EXPECT_LE(g->OY + g->H, f.lineBox) << c;
      EXPECT_LE(g->X + g->W, f.font->_bitmap->width()) << c;
      EXPECT_LE(g->Y + g->H, f.font->_bitmap->height()) << c;
      auto img = g->getBitmap();
      uint32_t opaque = 0;
      for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x) opaque += (img->getPixel32(x, y) >> 24) > 0x40;
      EXPECT_GT(opaque, 0u) << "empty glyph " << c;
    }
  }
  // The number fonts hold only the space and the digits; the quicksand ones leave out "%".
  EXPECT_EQ(ZovadaFonts::gold_numbers->_hash.size(), 11u);
  EXPECT_EQ(ZovadaFonts::gold_numbers->getChar('A'), ZovadaFonts::gold_numbers->_spaceChar.get());
  EXPECT_EQ(ZovadaFonts::quicksand_book->getChar('%'), ZovadaFonts::quicksand_book->_spaceChar.get());
  EXPECT_EQ(ZovadaFonts::quicksand_book_dark->_name, "quicksand_book");
  // FSXML debug fonts have no space entry: the fallback serves.
  EXPECT_EQ(ZovadaFonts::debug_white->getChar(' '), ZovadaFonts::debug_white->_spaceChar.get());
  EXPECT_GT(ZovadaFonts::debug_white->_spaceChar->B, 0);
}

TEST_F(ShippedFonts, RecolouredSheetsShareTheirLayout) {
  std::pair<ZovadaFont*, ZovadaFont*> pairs[] = {
      {ZovadaFonts::debug_white, ZovadaFonts::debug_red},
      {ZovadaFonts::quicksand_book, ZovadaFonts::quicksand_book_dark},
      {ZovadaFonts::gold_numbers, ZovadaFonts::white_numbers}};
  for (auto [a, b] : pairs) {
    SCOPED_TRACE(a->_name);
    EXPECT_NE(a->_bitmap, b->_bitmap);
    ASSERT_EQ(a->_hash.size(), b->_hash.size());
    for (int code = 0; code < 256; ++code) {
      ZovadaChar *p = a->getChar(code), *q = b->getChar(code);
      EXPECT_EQ(std::tie(p->A, p->B, p->C, p->X, p->Y, p->OX, p->OY, p->W, p->H),
                std::tie(q->A, q->B, q->C, q->X, q->Y, q->OX, q->OY, q->W, q->H));
    }
    ZovadaChar* g = a->getChar('8');
    bool differs = false;
    auto pa = g->getBitmap(), pb = b->getChar('8')->getBitmap();
    for (int y = 0; y < pa->height(); ++y)
      for (int x = 0; x < pa->width(); ++x) differs |= pa->getPixel32(x, y) != pb->getPixel32(x, y);
    EXPECT_TRUE(differs);
  }
}

TEST_F(ShippedFonts, SheetsAreTakenThroughTheAssetCache) {
  EXPECT_EQ(ZovadaFonts::quicksand_book->_bitmap, kit::Assets::getBitmapData("bitmapfonts/quicksand_book.PNG"));
  // A second init keeps the fonts already built.
  ZovadaFont* before = ZovadaFonts::gold_numbers;
  ZovadaFonts::init();
  EXPECT_EQ(ZovadaFonts::gold_numbers, before);
}

}  // namespace
