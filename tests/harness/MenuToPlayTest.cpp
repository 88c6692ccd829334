// The real loop offscreen from the menu into play: Start on the stand-in menu opens stage 1 with
// the HUD beside the field, the pause key opens the pause menu, and Exit to menu returns.
#include <gtest/gtest.h>

#include "engine/Main.h"
#include "frontend/MenuScene.h"
#include "game/GameScene.h"
#include "harness/Harness.h"
#include "settings/KeyConfig.h"

namespace {
void tap(harness::Run& run, int frame, int code) {
  run.script.push_back({frame, harness::Input::KEY_DOWN, code});
  run.script.push_back({frame + 3, harness::Input::KEY_UP, code});
}
}  // namespace

TEST(Harness, MenuStartsStageOnePausesAndReturns) {
  harness::Run run;
  run.name = "menu_to_play";
  run.frames = 900;
  // Intro to menu takes about five seconds; then Start, play, pause, Exit to menu.
  tap(run, 330, KeyConfig::accept);
  tap(run, 600, KeyConfig::pause);
  tap(run, 700, KeyConfig::moveBackward);
  tap(run, 720, KeyConfig::accept);
  run.shots = {320, 560, 690};
  int gameFrames = 0, menuAfterGame = 0;
  run.onFrame = [&](int) {
    if (!Main::i) return;
    if (dynamic_cast<GameScene*>(Main::i->currentScene.get()))
      ++gameFrames;
    else if (gameFrames > 0 && dynamic_cast<MenuScene*>(Main::i->currentScene.get()))
      ++menuAfterGame;
  };
  auto r = harness::run(run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_GT(gameFrames, 300);
  EXPECT_GT(menuAfterGame, 60);
  EXPECT_EQ(r.screenshots.size(), 3u);
}
