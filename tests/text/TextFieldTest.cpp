// The bitmap-font text field: where glyphs land for each alignment, line breaks, and what is cut
// off at the box. A tiny font of solid blocks makes every pixel predictable:
//   'a' a 4 x 6 red block, drawn 2 px below the line top, advance 5;
//   'b' a 3 x 6 green block, drawn 1 px right of the pen (OX 1), advance 4.
#include <gtest/gtest.h>

#include "text/ZovadaTextField.h"

namespace {

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sheet = std::make_shared<kit::BitmapData>(16, 8, true, 0);
    sheet->fillRect({0, 0, 4, 6}, 0xFFFF0000);
    sheet->fillRect({8, 0, 3, 6}, 0xFF00FF00);
    font = std::make_unique<ZovadaFont>("blocks", sheet, R"(<font><chars>
        <char id="97" x="0" y="0" width="4" height="6" xoffset="0" yoffset="2" xadvance="5"/>
        <char id="98" x="8" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="4"/>
      </chars></font>)", ZovadaFont::FNT);
  }
  // One pixel row of the composed text: r red, g green, . clear.
  static std::string row(const ZovadaTextField& f, int y) {
    std::string s;
    for (int x = 0; x < f.width(); ++x) {
      uint32_t p = f.bitmapData()->getPixel32(x, y);
      s += (p >> 24) == 0 ? '.' : p == 0xFFFF0000 ? 'r' : p == 0xFF00FF00 ? 'g' : '?';
    }
    return s;
  }
  std::unique_ptr<ZovadaFont> font;
};

TEST_F(TextFieldTest, AlignmentsPlaceTheLine) {
  struct {
    int align;
    const char* text;
    const char* want;
  } cases[] = {
      {ZovadaTextField::ALIGN_LEFT, "ab", "rrrr..ggg..........."},
      // Right: the width counts OX as well (5 + 1 + 4 = 10), so the line starts at 20 - 10.
      {ZovadaTextField::ALIGN_RIGHT, "ab", "..........rrrr..ggg."},
      // Centre: width 9 without OX; (20 - 9) / 2 = 5.5 snaps down to 5.
      {ZovadaTextField::ALIGN_CENTER, "ab", ".....rrrr..ggg......"},
      // The right end of a right-aligned line sits OX left of the edge.
      {ZovadaTextField::ALIGN_RIGHT, "bb", "...........ggg.ggg.."},
      {ZovadaTextField::ALIGN_CENTER, "bb", ".......ggg.ggg......"},
      // A code without a glyph advances by the fallback width (8) and draws nothing.
      {ZovadaTextField::ALIGN_LEFT, "?a", "........rrrr........"},
      {ZovadaTextField::ALIGN_LEFT, "", "...................."},
  };
  for (auto& c : cases) {
    ZovadaTextField f(20, 10, font.get(), -1, 10, c.align);
    f.setText(c.text);
    EXPECT_EQ(row(f, 4), c.want) << c.align << " '" << c.text << "'";
    EXPECT_EQ(row(f, 1), "....................");  // glyphs start OY below the line top
    EXPECT_EQ(f.bitmap()->bitmapData, f.bitmapData());
  }
}

TEST_F(TextFieldTest, LinesBreakOnlyAtNewline) {
  ZovadaTextField f(20, 30, font.get(), -1, 10);
  f.setText("a\n\nba");
  EXPECT_EQ(row(f, 4), "rrrr................");
  EXPECT_EQ(row(f, 14), "....................");  // the empty middle line
  EXPECT_EQ(row(f, 24), ".gggrrrr............");
  EXPECT_EQ(row(f, 29), "....................");

  ZovadaTextField right(20, 30, font.get(), -1, 10, ZovadaTextField::ALIGN_RIGHT);
  right.setText("a\nab\n");  // each line aligned on its own; a trailing newline adds nothing
  EXPECT_EQ(row(right, 4), "...............rrrr.");
  EXPECT_EQ(row(right, 14), "..........rrrr..ggg.");
  EXPECT_EQ(row(right, 24), "....................");
}

TEST_F(TextFieldTest, WhatDoesNotFitIsCutOff) {
  // Left: glyphs are laid out while the pen is inside the box; the last one is clipped.
  ZovadaTextField left(12, 10, font.get(), -1, 10);
  left.setText("aaaaa");
  EXPECT_EQ(row(left, 4), "rrrr.rrrr.rr");

  // Right: the width counts every glyph (25), so the composed part starts at 22 - 25 = -3; its
  // start is cut off and the far right stays empty.
  ZovadaTextField right(22, 10, font.get(), -1, 10, ZovadaTextField::ALIGN_RIGHT);
  right.setText("aaaaa");
  EXPECT_EQ(row(right, 4), "r.rrrr.rrrr.rrrr.rr...");

  // A box lower than the line: only the top of the first line shows.
  ZovadaTextField low(20, 5, font.get(), -1, 10);
  low.setText("a\na");
  EXPECT_EQ(row(low, 4), "rrrr................");
  EXPECT_EQ(low.bitmapData()->height(), 5);

  // A line whose top lies at the box's bottom draws nothing.
  ZovadaTextField one(20, 10, font.get(), -1, 10);
  one.setText("b\na");
  EXPECT_EQ(row(one, 4), ".ggg................");
  EXPECT_EQ(row(one, 9), "....................");
}

TEST_F(TextFieldTest, SettersRedraw) {
  ZovadaTextField f(20, 10, font.get(), -1, 10);
  EXPECT_FALSE(f.getText().has_value());
  EXPECT_EQ(row(f, 4), "....................");  // nothing drawn before the first setter
  f.setText("ab");
  EXPECT_EQ(*f.getText(), "ab");
  // The same text again keeps the same image, without composing (or uploading) it anew.
  auto before = f.bitmapData()->version();
  f.setText("ab");
  EXPECT_EQ(row(f, 4), "rrrr..ggg...........");
  EXPECT_EQ(f.bitmapData()->version(), before);
  f.setText("ba");
  EXPECT_NE(f.bitmapData()->version(), before);
  f.setText("ab");

  f.setMaxChars(0);  // stops after index 0: one glyph
  EXPECT_EQ(row(f, 4), "rrrr................");
  f.setMaxChars(-1);
  f.setSize(10, 20);
  EXPECT_EQ(f.bitmapData()->width(), 10);
  EXPECT_EQ(row(f, 4), "rrrr..ggg.");
  f.setLineHeight(12);
  f.setText("a\nb");
  EXPECT_EQ(row(f, 14), ".ggg......");

  ZovadaTextField none(8, 8, nullptr);
  none.setText("a");  // no font: stays empty rather than failing
  EXPECT_EQ((none.bitmapData()->getPixel32(1, 4) >> 24), 0u);
}

}  // namespace
