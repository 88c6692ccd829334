// The real loop offscreen: the loading screen shows, waits, and fades through black to the menu.
#include <gtest/gtest.h>

#include "engine/Main.h"
#include "engine/TransitionMeister.h"
#include "frontend/IntroScene.h"
#include "frontend/MenuScene.h"
#include "harness/Harness.h"

namespace {
unsigned pixel(const harness::Result& r, int x, int y) {
  const unsigned char* p = &r.lastPixels[(static_cast<size_t>(y) * r.width + x) * 4];
  return (p[0] << 16) | (p[1] << 8) | p[2];
}
}  // namespace

TEST(Harness, IntroFadesToMenu) {
  harness::Run run;
  run.name = "intro_to_menu";
  run.frames = 360;
  run.shots = {100, 359};
  int introFrames = 0, menuFrames = 0, fadeFrames = 0;
  double maxAlpha = 0;
  run.onFrame = [&](int) {
    if (!Main::i) return;
    if (dynamic_cast<IntroScene*>(Main::i->currentScene.get())) ++introFrames;
    if (dynamic_cast<MenuScene*>(Main::i->currentScene.get())) ++menuFrames;
    double a = Main::i->transitionLayer->alpha;
    if (a > 0) ++fadeFrames;
    maxAlpha = std::max(maxAlpha, a);
  };
  // Screenshot of the loading screen first.
  harness::Run intro = run;
  intro.name = "intro";
  intro.frames = 31;
  intro.shots = {30};
  intro.onFrame = nullptr;
  auto first = harness::run(intro);
  ASSERT_EQ(first.screenshots.size(), 1u);
  ASSERT_GT(first.width, 0);
  // The loading mark stands in the middle of the window.
  EXPECT_NE(pixel(first, first.width / 2, first.height / 2 - 30), 0x070707u);

  auto r = harness::run(run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.framesRun, 360);
  EXPECT_GT(introFrames, 60);       // the one-second wait at least
  EXPECT_GT(menuFrames, 0);
  EXPECT_DOUBLE_EQ(maxAlpha, 1.0);  // went through full black
  EXPECT_GE(fadeFrames, 55);        // two half-second fades at 60 frames a second
  ASSERT_EQ(r.screenshots.size(), 2u);  // mid-fade and the menu
}
