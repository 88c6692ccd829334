// A busy moment of every stage with each pilot, to look at as a player would: the pilot's own
// shots among the enemies' bullets and trails, which must read apart at a glance. Each run starts
// the stage on Normal as the menus do, the autopilot flies and fires, and the shot
// (<build>/screenshots/fire_stage<N>_<rosa|violet>.png) is taken at the first moment after the
// stage title when enough enemies and their bullets are on screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/Main.h"
#include "frontend/GameStart.h"
#include "frontend/MenuScene.h"
#include "game/GameScene.h"
#include "harness/Harness.h"
#include "settings/Consts.h"
#include "sim/Player.h"
#include "support/StageRun.h"

namespace {

struct FireCase {
  int stage;
  int character;
  const char* pilot;
};

std::string caseName(const ::testing::TestParamInfo<FireCase>& info) {
  return "Stage" + std::to_string(info.param.stage) + "_" + info.param.pilot;
}

class FireScreenshots : public ::testing::TestWithParam<FireCase> {};

TEST_P(FireScreenshots, BusyMoment) {
  constexpr int AFTER_TITLE = 700;  // the stage title has faded by then
  constexpr size_t ENEMIES = 3, BULLETS = 15, OWN_SHOTS = 6;
  const FireCase c = GetParam();
  const std::string name = "fire_stage" + std::to_string(c.stage) + "_" + c.pilot;
  harness::Run run;
  run.drawOnlyShots = true;
  run.name = name;
  run.frames = 6000;  // an upper bound: the run quits after its shot
  bool started = false, shot = false;
  int gameFrom = -1;
  stage_run::Autopilot pilot;
  auto game = [] { return Main::i ? dynamic_cast<GameScene*>(Main::i->currentScene.get()) : nullptr; };
  auto busy = [&](const PlayField& f) {
    size_t enemies = 0, bullets = 0, own = 0;
    for (const auto& e : f.enemies) enemies += !e->isEmitter && e->y > 0;
    for (const auto& b : f.particles.items) {
      if (b.removed) continue;
      (b.antiPlayer ? bullets : own) += 1;
    }
    return enemies >= ENEMIES && bullets >= BULLETS && own >= OWN_SHOTS;
  };
  run.onFrame = [&](int f) {
    if (!started && Main::i && dynamic_cast<MenuScene*>(Main::i->currentScene.get()) && f > 340) {
      started = true;
      GameStart::startStage(c.character, GameDifficulty::Normal, c.stage);
    }
    GameScene* g = game();
    if (!g) return;
    if (gameFrom < 0) gameFrom = f;
    if (shot) Main::i->quitGame();
    if (!g->field.paused) pilot.hold(f - gameFrom, g->field);
  };
  run.shotName = [&](int f) -> std::string {
    GameScene* g = game();
    if (shot || !g || f - gameFrom < AFTER_TITLE || !busy(g->field)) return "";
    shot = true;
    return name;
  };
  auto r = harness::run(run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(started);
  EXPECT_TRUE(shot) << "no busy moment by frame " << run.frames;
  EXPECT_EQ(r.screenshots.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EachStageAndPilot, FireScreenshots,
                         ::testing::Values(FireCase{1, Player::CHAR_ONE, "rosa"},
                                           FireCase{1, Player::CHAR_TWO, "violet"},
                                           FireCase{2, Player::CHAR_ONE, "rosa"},
                                           FireCase{2, Player::CHAR_TWO, "violet"},
                                           FireCase{3, Player::CHAR_ONE, "rosa"},
                                           FireCase{3, Player::CHAR_TWO, "violet"},
                                           FireCase{4, Player::CHAR_ONE, "rosa"},
                                           FireCase{4, Player::CHAR_TWO, "violet"},
                                           FireCase{5, Player::CHAR_ONE, "rosa"},
                                           FireCase{5, Player::CHAR_TWO, "violet"}),
                         caseName);

}  // namespace
