// Pan, random ranges, shuffle, average and emitter words.
#include "engine/HelperElf.h"

#include <gtest/gtest.h>

namespace {
// The draw that fixedSource hands out, so a test can choose the random number itself. SetUp does
// not reset it, so a test whose result depends on the draw sets it first.
double g_next = 0;
int g_draws = 0;
double fixedSource() {
  ++g_draws;
  return g_next;
}
struct Elf : ::testing::Test {
  void SetUp() override {
    g_draws = 0;
    HelperElf::setRandomSource(fixedSource);
  }
  void TearDown() override { HelperElf::setRandomSource(nullptr); }
};
}  // namespace

TEST(HelperElfPlain, PanAndDegreeFactor) {
  // Pan is linear and not clamped: (x - 280) / 280, so 700 gives 420 / 280 = 1.5.
  EXPECT_DOUBLE_EQ(HelperElf::getPanFromPosition(0), -1);
  EXPECT_DOUBLE_EQ(HelperElf::getPanFromPosition(280), 0);
  EXPECT_DOUBLE_EQ(HelperElf::getPanFromPosition(560), 1);
  EXPECT_DOUBLE_EQ(HelperElf::getPanFromPosition(700), 1.5);
  // The factor is rounded to 0.017453; a full-precision pi / 180 would give 6.283185 and fail
  // here.
  EXPECT_DOUBLE_EQ(360 * HelperElf::DEG_TO_RAD, 6.28308);
}

TEST_F(Elf, RandomRangesIncludeBothEndsForIntsOnly) {
  // A draw just below 1 reaches the top int, as 0.999999999 * 2 floors to 1, while the float stays
  // at 2 + 1.999999998, under its upper end.
  g_next = 0.999999999;
  EXPECT_EQ(HelperElf::randomInt(0, 1), 1);
  EXPECT_EQ(HelperElf::randomInt(3, 3), 3);
  EXPECT_LT(HelperElf::randomFloat(2, 4), 4);
  g_next = 0;
  EXPECT_EQ(HelperElf::randomInt(-5, 5), -5);
}

TEST_F(Elf, ShuffleDrawsOncePerElement) {
  std::vector<int> one{7};
  EXPECT_EQ(HelperElf::shuffle(&one), &one);
  EXPECT_EQ(one, std::vector<int>{7});
  // One draw is spent although a single element has nowhere to move; the empty vector below adds
  // none, so the count stays at 1.
  EXPECT_EQ(g_draws, 1);
  std::vector<int> empty;
  HelperElf::shuffle(&empty);
  EXPECT_EQ(g_draws, 1);
  std::vector<int>* none = nullptr;
  EXPECT_EQ(HelperElf::shuffle(none), nullptr);
  std::vector<int> empty2;
  EXPECT_EQ(HelperElf::randomFromArray(&empty2), nullptr);
}

TEST(HelperElfPlain, RealSourceStaysInRange) {
  for (int i = 0; i < 2000; ++i) {
    double r = HelperElf::random();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    int k = HelperElf::randomInt(0, 1);
    ASSERT_TRUE(k == 0 || k == 1);
  }
}

TEST(HelperElfPlain, IntegerAverageFloorsAndWraps) {
  std::vector<int> fps(19, 0);
  fps.push_back(60);
  EXPECT_DOUBLE_EQ(HelperElf::arithmeticAverage(fps), 3);
  EXPECT_DOUBLE_EQ(HelperElf::arithmeticAverage({59, 60, 60}), 59);
  // Rounding goes down, not towards zero: -7 / 2 = -3.5 becomes -4.
  EXPECT_DOUBLE_EQ(HelperElf::arithmeticAverage({-3, -4}), -4);
  // The sum wraps as a 32-bit int: 2147483647 + 1 becomes -2147483648, and half of that is
  // -1073741824.
  EXPECT_DOUBLE_EQ(HelperElf::arithmeticAverage({2147483647, 1}), -1073741824);
}

TEST(HelperElfPlain, EmitterWordsAreExact) {
  EXPECT_EQ(EmitterHelper::stringToIndex("blue"), 6);
  EXPECT_EQ(EmitterHelper::stringToIndex("pink"), 2);
  // Matching is case-sensitive, and a word that is not known, the empty one included, falls back
  // to 1.
  EXPECT_EQ(EmitterHelper::stringToIndex("Blue"), 1);
  EXPECT_EQ(EmitterHelper::stringToIndex("blood"), 1);
  EXPECT_EQ(EmitterHelper::stringToIndex(""), 1);
}
