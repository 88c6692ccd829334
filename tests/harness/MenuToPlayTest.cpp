// The real loop offscreen from the menu into play: Start, the first pilot, Normal and Stage 1 by
// the keyboard open stage 1 with the HUD beside the field, the pause key opens the pause menu,
// and its Back to menu returns.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Main.h"
#include "frontend/HUD.h"
#include "frontend/MenuScene.h"
#include "frontend/PauseUI.h"
#include "game/GameScene.h"
#include "harness/Harness.h"
#include "harness/MenuWalk.h"
#include "kit/Stage.h"
#include "settings/KeyConfig.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"

namespace {
// Frames after the game came on: the pause key, then down three times to Back to menu, accept.
struct Tap {
  int at, code;
};
const Tap PAUSE_ROAD[] = {{270, KeyConfig::pause},        {330, KeyConfig::moveBackward},
                              {340, KeyConfig::moveBackward}, {350, KeyConfig::moveBackward},
                              {370, KeyConfig::accept}};
}  // namespace

TEST(Harness, MenuStartsStageOnePausesAndReturns) {
  harness::Run run;
  run.drawOnlyShots = true;
  run.name = "menu_to_play";
  run.frames = 1200;
  harness::MenuWalk walk;
  int gameFrames = 0, menuAfterGame = 0, gameFrom = -1, shotAt = -1;
  int stage = -1, pilot = -1, pauseMenuFrames = 0;
  bool hud = false;
  std::optional<GameDifficulty> difficulty;
  run.onFrame = [&](int f) {
    if (!Main::i) return;
    walk.step(f);
    if (auto* g = dynamic_cast<GameScene*>(Main::i->currentScene.get())) {
      ++gameFrames;
      if (gameFrom < 0) {
        gameFrom = f;
        stage = GameDataMeister::currentLevelIndex;
        difficulty = GameDataMeister::difficulty;
        pilot = g->field.player->char_;
        hud = dynamic_cast<HUD*>(g->ui.hud.get()) != nullptr;
      }
      auto* pause = dynamic_cast<PauseUI*>(g->ui.pauseUI.get());
      if (pause && pause->visibleScreen == PauseUI::PauseMenuScreen::Menu) ++pauseMenuFrames;
    } else if (gameFrames > 0 && dynamic_cast<MenuScene*>(Main::i->currentScene.get())) {
      ++menuAfterGame;
    }
    if (gameFrom < 0) return;
    for (const auto& t : PAUSE_ROAD) {
      if (f == gameFrom + t.at) kit::Stage::get().keyDown(t.code);
      if (f == gameFrom + t.at + 3) kit::Stage::get().keyUp(t.code);
    }
  };
  // The menu, the stage playing, the pause menu.
  run.shotName = [&](int f) -> std::string {
    if (walk.from >= 0 && shotAt < 0) shotAt = f;
    if (shotAt >= 0 && f == shotAt + 5) return "to_play_menu";
    if (gameFrom >= 0 && f == gameFrom + 230) return "to_play_game";
    if (gameFrom >= 0 && f == gameFrom + 320) return "to_play_paused";
    return "";
  };
  auto r = harness::run(run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_GE(walk.from, 0) << "the menu never took input";
  EXPECT_GT(gameFrames, 300);
  // The way the keys went: the first pilot, Normal, stage 1.
  EXPECT_EQ(stage, 1);
  EXPECT_EQ(difficulty, GameDifficulty::Normal);
  EXPECT_EQ(pilot, Player::CHAR_ONE);
  EXPECT_TRUE(hud) << "the stage runs without the front end's HUD";
  EXPECT_GT(pauseMenuFrames, 0) << "the pause key opened no pause menu";
  EXPECT_GT(menuAfterGame, 60);
  EXPECT_EQ(r.screenshots.size(), 3u);
}
