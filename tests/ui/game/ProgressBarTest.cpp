// The HUD's thin bar: a dark track and a white share of it, repainted on every draw.
#include <gtest/gtest.h>

#include "ui/game/ProgressBar.h"

namespace {

TEST(HudProgressBar, PaintsTheTrackAndTheValueShareUnrounded) {
  ProgressBar bar(5000, 140, 2);
  EXPECT_TRUE(bar.graphics.empty());
  struct Case {
    int value;
    double white;
  };
  const Case cases[] = {{0, 0},        {4935, 138.18}, {2500, 70},
                        {5000, 140},   {-9000, 0},     {9000, 140}};  // past the ends: the track's
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    bar.draw(c.value);
    const auto& s = bar.graphics.shapes();
    // Each draw starts afresh: the track, then the value over it.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].fillColor, ProgressBar::TRACK_COLOR);
    EXPECT_EQ(s[0].fillAlpha, 1);
    EXPECT_EQ(s[0].x, 0);
    EXPECT_EQ(s[0].w, 140);
    EXPECT_EQ(s[0].h, 2);
    EXPECT_EQ(s[1].fillColor, ProgressBar::VALUE_COLOR);
    EXPECT_EQ(s[1].fillAlpha, 1);
    EXPECT_EQ(s[1].x, 0);
    EXPECT_NEAR(s[1].w, c.white, 1e-9);
    EXPECT_EQ(s[1].h, 2);
  }
  // The power bar's maximum.
  ProgressBar power(3000, 140, 2);
  power.draw(1);
  EXPECT_DOUBLE_EQ(power.graphics.shapes()[1].w, 1.0 / 3000 * 140);
}

}  // namespace
