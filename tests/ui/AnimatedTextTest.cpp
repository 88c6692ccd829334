// The animated title text: glyph placement (pen without OX, no object for a space) and the
// fade-in, hold, fade-out schedule on the tween clock.
#include <gtest/gtest.h>

#include "engine/HelperElf.h"
#include "kit/Clock.h"
#include "kit/Stage.h"
#include "kit/Tween.h"
#include "settings/Settings.h"
#include "text/ZovadaFont.h"
#include "ui/ZovadaAnimatedText.h"

namespace {

double g_now = 0;

class AnimatedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::Stage::reset();
    kit::Tweens::reset();
    g_now = 0;
    kit::Clock::setSecondsSource([] { return g_now; });
    auto sheet = std::make_shared<kit::BitmapData>(16, 8, true, 0);
    sheet->fillRect({0, 0, 4, 6}, 0xFFFF0000);
    font = std::make_unique<ZovadaFont>("blocks", sheet, R"(<font><chars>
        <char id="97" x="0" y="0" width="4" height="6" xoffset="2" yoffset="3" xadvance="5"/>
        <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="7"/>
      </chars></font>)", ZovadaFont::FNT);
    text = std::make_shared<ZovadaAnimatedText>();
  }
  void TearDown() override {
    kit::Tweens::reset();
    kit::Clock::setSecondsSource(nullptr);
    HelperElf::setRandomSource(nullptr);
    Settings::bitmapSmoothing = false;
  }
  // Runs the tween clock up to t in 60 Hz frames, as the game does.
  void at(double t) {
    while (g_now + 1 / 60.0 < t) {
      g_now += 1 / 60.0;
      kit::Tweens::update();
    }
    g_now = t;
    kit::Tweens::update();
  }
  kit::Bitmap& glyph(size_t i) { return static_cast<kit::Bitmap&>(*text->getChildAt(i)); }
  std::unique_ptr<ZovadaFont> font;
  std::shared_ptr<ZovadaAnimatedText> text;
};

TEST_F(AnimatedTextTest, GlyphsArePlacedAtThePenWithoutTheirOffset) {
  Settings::bitmapSmoothing = true;
  text->showText("a a?", font.get(), 0, 1, 1, 0);
  // "?" has no glyph: the fallback has no image, but still gets an (empty) bitmap.
  ASSERT_EQ(text->numChildren(), 3u);
  EXPECT_EQ(glyph(0).x, 0);  // OX 2 is not applied
  EXPECT_EQ(glyph(1).x, 12);  // 5 + the space's 7
  EXPECT_EQ(glyph(2).x, 17);
  EXPECT_EQ(glyph(0).y, 3);
  EXPECT_EQ(glyph(0).alpha, 0);
  EXPECT_TRUE(glyph(0).smoothing);
  EXPECT_EQ(glyph(0).bitmapData, font->getChar('a')->getBitmap());  // shared, not copied
  EXPECT_EQ(glyph(2).bitmapData, nullptr);
}

TEST_F(AnimatedTextTest, FadeInHoldFadeOutThenGone) {
  HelperElf::setRandomSource([] { return 0.0; });
  text->showText("aaa", font.get(), 0.2, 1.3, 5, 1);
  at(0.99);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(glyph(i).alpha, 0);
  at(1.0 + 0.4 + 1.3);  // the last of three has just finished fading in
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(glyph(i).alpha, 1);
  at(1.0 + 1.3 + 5 + 0.1);  // only the first has begun to fade out
  size_t fading = 0;
  for (size_t i = 0; i < 3; ++i) fading += glyph(i).alpha < 1 && glyph(i).alpha > 0;
  EXPECT_EQ(fading, 1u);
  at(1.0 + 2 * 1.3 + 5 + 0.02);  // the first has gone (within a frame of its time)
  EXPECT_EQ(text->numChildren(), 2u);
  at(1.0 + 0.4 + 2 * 1.3 + 5 + 0.04);  // 7.6 s after the last one started, all are gone
  EXPECT_EQ(text->numChildren(), 0u);
}

TEST_F(AnimatedTextTest, TwoCallsRunSideBySide) {
  text->showText("a", font.get(), 0, 1, 1, 0);
  at(0.5);
  text->showText("aa", font.get(), 0, 1, 1, 0);
  EXPECT_EQ(text->numChildren(), 3u);
  at(3.04);  // the first call's glyph is gone, the second's are fading out
  EXPECT_EQ(text->numChildren(), 2u);
  at(3.6);
  EXPECT_EQ(text->numChildren(), 0u);
  text->showText("   ", font.get(), 0, 1, 1, 0);
  EXPECT_EQ(text->numChildren(), 0u);
  EXPECT_EQ(kit::Tweens::activeCount(), 0u);
}

}  // namespace
