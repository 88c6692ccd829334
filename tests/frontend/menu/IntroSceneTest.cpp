// The loading screen: its layout on wide and tall windows and after a resize, the load count on
// its bar, the build line that stays on the log, and the fade to the menu after the last load.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Main.h"
#include "engine/OakLog.h"
#include "frontend/IntroScene.h"
#include "frontend/MenuScene.h"
#include "kit/Stage.h"
#include "support/Headless.h"
#include "ui/VevirProgressBar.h"

namespace {

class IntroSceneTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
    intro = std::dynamic_pointer_cast<IntroScene>(Main::i->currentScene);
    ASSERT_TRUE(intro);
  }
  void TearDown() override {
    intro.reset();
    HeadlessTest::TearDown();
  }
  static bool logHolds(const std::string& line) {
    const auto lines = OakLog::instance->texts();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::shared_ptr<IntroScene> intro;
};

TEST_F(IntroSceneTest, PictureCoversTheWindowCentredAndTheTextsAndBarFollowTheCentre) {
  struct Case {
    int w, h;
    double scale, x, y;  // the picture's shown scale and top left
  };
  const Case cases[] = {
      {960, 540, 1, 0, 0},
      {1920, 540, 2, 0, -270},   // wide: scaled by the width, top and bottom cut
      {960, 1080, 2, -480, 0},   // tall: scaled by the height, sides cut
      {940, 720, 720.0 / 540, (940 - 960 * (720.0 / 540)) / 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    kit::Stage::get().resize(c.w, c.h);  // the scene is laid out again at once
    EXPECT_DOUBLE_EQ(intro->bg->scaleX * intro->bg->bitmapData->width(), 960 * c.scale);
    EXPECT_DOUBLE_EQ(intro->bg->scaleY, intro->bg->scaleX);
    EXPECT_DOUBLE_EQ(intro->bg->x, c.x);
    EXPECT_DOUBLE_EQ(intro->bg->y, c.y);
    EXPECT_DOUBLE_EQ(intro->logo->x, c.w / 2.0);
    EXPECT_DOUBLE_EQ(intro->logo->y, c.h / 2.0);
    EXPECT_DOUBLE_EQ(intro->progressBar->x, c.w / 2.0 - 250);
    EXPECT_DOUBLE_EQ(intro->progressBar->y, c.h / 2.0 + 90);
  }
}

TEST_F(IntroSceneTest, CountsTheLoadsAfterASecondAndOpensTheMenuOnceAllAreDone) {
  const std::string build = std::string(IntroScene::BUILD_LABEL) + " on " + IntroScene::BUILD_DATE;
  EXPECT_TRUE(logHolds(build));
  runFor(0.9);
  EXPECT_EQ(intro->assets, 0);  // nothing started before the one-second step
  step(0.2);
  // Every load was counted before the first completion could be.
  const int counted = intro->assets;
  EXPECT_GT(counted, 0);
  double last = intro->progress;
  while (intro->assetsDone < intro->assets && clock.now < 130) {
    step();
    EXPECT_GE(intro->progress, last);
    last = intro->progress;
  }
  EXPECT_EQ(intro->assets, counted);
  EXPECT_DOUBLE_EQ(intro->progress, 1.0);
  // Half a second's wait, then the fade: the menu at full black.
  runFor(0.45);
  EXPECT_EQ(Main::i->currentScene, intro);
  runFor(0.6);
  ASSERT_TRUE(std::dynamic_pointer_cast<MenuScene>(Main::i->currentScene));
  EXPECT_TRUE(logHolds(build));
  auto& layer = *Main::i->screen2D;
  EXPECT_FALSE(layer.contains(intro->bg.get()));
  EXPECT_FALSE(layer.contains(intro->logo.get()));
  EXPECT_FALSE(layer.contains(intro->progressBar.get()));
}

}  // namespace
