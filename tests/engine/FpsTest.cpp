// The FPS counter: frames of the last second, averaged over the last 20 frames, with the
// exactly-one-second stamp still counting; it keeps measuring while hidden.
#include <gtest/gtest.h>

#include "engine/FPS_Mem.h"
#include "kit/Clock.h"
#include "kit/Stage.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"

namespace {

class FpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::Stage::reset();
    ZovadaFonts::init();
    kit::Clock::setSecondsSource([this] { return now; });
    fps = std::make_shared<FPS_Mem>();
  }
  void TearDown() override {
    fps.reset();
    kit::Clock::setSecondsSource(nullptr);
  }
  // One frame at the given time.
  void frameAt(double t) {
    now = t;
    kit::Stage::get().frame();
  }
  std::string shown() const { return fps->bText->getText().value_or("<none>"); }
  double now = 100;
  std::shared_ptr<FPS_Mem> fps;
};

TEST_F(FpsTest, StartsEmptyAndClimbsFromZero) {
  EXPECT_EQ(shown(), "<none>");
  EXPECT_EQ(fps->x, 10);
  EXPECT_EQ(fps->bText->x, 3);
  EXPECT_EQ(fps->bText->y, 75);
  EXPECT_EQ(fps->bText->align(), ZovadaTextField::ALIGN_RIGHT);
  EXPECT_EQ(fps->bText->font(), ZovadaFonts::quicksand_label);
  frameAt(100);
  EXPECT_EQ(shown(), "FPS: 0");  // nineteen zeros and a 1
  // At 60 frames a second the counts climb 1, 2, 3 ...; the average of the last 20 counts
  // reaches the rate only once the window is full of full seconds.
  for (int i = 1; i < 20; ++i) frameAt(100 + i / 60.0);
  EXPECT_EQ(fps->lastTimes.back(), 20);
  EXPECT_EQ(shown(), "FPS: 10");  // (1 + 2 + ... + 20) / 20 = 10.5
  for (int i = 20; i < 180; ++i) frameAt(100 + i / 60.0);
  EXPECT_EQ(fps->lastTimes.size(), 20u);
  EXPECT_EQ(shown(), "FPS: 61");  // 61 stamps span one second at 60 Hz, both ends counted
}

TEST_F(FpsTest, AStampExactlyOneSecondOldStillCounts) {
  frameAt(5.000);
  frameAt(5.500);
  frameAt(6.000);
  EXPECT_EQ(fps->times.size(), 3u);
  frameAt(6.001);
  EXPECT_EQ(fps->times.size(), 3u);
  EXPECT_EQ(fps->lastTimes, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3}));
  EXPECT_EQ(shown(), "FPS: 0");  // 9 / 20 floors to 0
  // Sub-millisecond parts of the clock are cut off, as from a millisecond timer.
  frameAt(7.0004);
  EXPECT_EQ(fps->times.back(), 7.0);
}

TEST_F(FpsTest, HiddenItMeasuresButDoesNotRedraw) {
  frameAt(0);
  fps->visible = false;
  for (int i = 1; i <= 40; ++i) frameAt(i * 0.01);
  EXPECT_EQ(shown(), "FPS: 0");
  fps->visible = true;
  frameAt(0.41);
  EXPECT_EQ(fps->lastTimes.back(), 42);
  EXPECT_EQ(shown(), "FPS: 32");  // counts 23..42 average 32.5
}

}  // namespace
