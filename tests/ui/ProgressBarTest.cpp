// The loading bar: track, true progress and the smoothed white bar.
#include <gtest/gtest.h>

#include "ui/VevirProgressBar.h"

namespace {

TEST(ProgressBar, WhiteBarGlidesAfterThePinkOne) {
  VevirProgressBar bar(500, 3);
  EXPECT_TRUE(bar.graphics.shapes().empty());
  bar.update(0.5);
  const auto& s = bar.graphics.shapes();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].fillColor, VevirProgressBar::COLOR_BACK);
  EXPECT_EQ(s[0].w, 500);
  EXPECT_EQ(s[1].fillColor, VevirProgressBar::COLOR_MIDDLE);
  EXPECT_EQ(s[1].w, 250);
  EXPECT_EQ(s[2].fillColor, VevirProgressBar::COLOR_FRONT);
  EXPECT_NEAR(s[2].w, 500 * 0.5 / 12, 1e-9);
  EXPECT_EQ(s[2].h, 3);

  VevirProgressBar full(100, 2);
  struct {
    int updates;
    double share;
  } steps[] = {{1, 0.083}, {12, 0.648}, {30, 0.926}, {60, 0.995}};
  int done = 0;
  for (auto& st : steps) {
    for (; done < st.updates; ++done) full.update(1);
    EXPECT_NEAR(full.smoothProgress, st.share, 0.001) << st.updates;
  }
  EXPECT_LT(full.smoothProgress, 1);

  // Falling back: the white bar is the wider one.
  full.update(0.2);
  EXPECT_GT(full.graphics.shapes()[2].w, full.graphics.shapes()[1].w);
  VevirProgressBar zero(10, 1);
  zero.update(0);
  EXPECT_EQ(zero.graphics.shapes()[1].w, 0);
  EXPECT_EQ(zero.graphics.shapes()[2].w, 0);

  // A share past either end fills the track to that end.
  VevirProgressBar wild(10, 1);
  wild.update(7);
  EXPECT_EQ(wild.graphics.shapes()[1].w, 10);
  wild.update(-3);
  EXPECT_EQ(wild.graphics.shapes()[1].w, 0);
  EXPECT_GE(wild.smoothProgress, 0);
}

}  // namespace
