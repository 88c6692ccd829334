// The real loop offscreen through whole stages, flown by the autopilot, with screenshots to look
// at in <build>/screenshots: stage 1 started from the menu (its start, a wave, its boss), the
// boss of stage 5 on Hard, the victory fireworks after the last boss, and a busy moment of every
// stage with each pilot, where her shots must read apart from the enemies' fire at a glance. The
// boss shots jump the script to its boss step.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/Keyz.h"
#include "engine/Main.h"
#include "frontend/GameStart.h"
#include "frontend/MenuScene.h"
#include "game/GameScene.h"
#include "harness/Harness.h"
#include "harness/MenuWalk.h"
#include "kit/Stage.h"
#include "settings/Consts.h"
#include "settings/KeyConfig.h"
#include "sim/Player.h"
#include "stage/Boss.h"
#include "stage/EnemyType.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/SequenceItem_AddBoss.h"
#include "support/StageRun.h"
#include "ui/menu/MenuNavigator.h"

namespace {

GameScene* gameScene() {
  return Main::i ? dynamic_cast<GameScene*>(Main::i->currentScene.get()) : nullptr;
}
bool onMenu() { return Main::i && dynamic_cast<MenuScene*>(Main::i->currentScene.get()); }
// Whether an item of the menu that runs now has the focus.
bool menuHasFocus() {
  if (!MenuNavigator::lastArray) return false;
  for (const auto& row : *MenuNavigator::lastArray)
    for (const auto& item : row)
      if (item->focused) return true;
  return false;
}

SequenceItem_AddBoss* bossStepOf(Level& level) {
  const int i = stage_run::bossStep(level);
  return i < 0 ? nullptr
               : static_cast<SequenceItem_AddBoss*>(level.sequence[static_cast<size_t>(i)].get());
}

size_t enemyBullets(const PlayField& f) {
  size_t n = 0;
  for (const auto& b : f.particles.items) n += b.antiPlayer && !b.removed;
  return n;
}
size_t ownShots(const PlayField& f) {
  size_t n = 0;
  for (const auto& b : f.particles.items) n += !b.antiPlayer && !b.removed;
  return n;
}
size_t liveEnemies(const PlayField& f) {
  size_t n = 0;
  for (const auto& e : f.enemies) n += !e->isEmitter && e->y > 0;
  return n;
}

// Frames since the game scene came on, and the autopilot's keys for the next frame.
struct Flight {
  int start = -1;
  int t = -1;
  stage_run::Autopilot pilot;
  // Called from onFrame; false while no game scene is current.
  bool step(int frame) {
    GameScene* g = gameScene();
    if (!g) return false;
    if (start < 0) start = frame;
    t = frame - start;
    if (!g->field.paused) pilot.hold(t, g->field);
    return true;
  }
};

}  // namespace

// The menu's keyboard way opens stage 1 on Normal: the title over the first frames, then a
// wave with its bullets, then (the script jumped on) the boss with its bar. The start shot waits
// for the title, whose letters fade in one by one over the first seven seconds.
TEST(GameScreenshots, StageOneFromTheMenu) {
  constexpr int START_SHOT = 430, WAVE_FROM = 1700, BOSS_AFTER = 60, BOSS_SHOT = 420;
  harness::Run run;
  run.drawOnlyShots = true;
  run.name = "game_stage1";
  run.frames = 4000;  // an upper bound: the run quits after its last shot
  harness::MenuWalk walk;
  Flight flight;
  bool waveShot = false, bossShown = false;
  int waveAt = -1, bossAt = -1, stage = -1;
  std::optional<GameDifficulty> difficulty;
  size_t waveEnemies = 0, waveBullets = 0;
  run.onFrame = [&](int f) {
    walk.step(f);
    if (!flight.step(f)) return;
    GameScene& g = *gameScene();
    if (flight.t == 0) {
      stage = GameDataMeister::currentLevelIndex;
      difficulty = GameDataMeister::difficulty;
    }
    if (waveShot && bossAt < 0 && flight.t >= waveAt + BOSS_AFTER) {
      stage_run::skipToBoss(*g.currentLevel());
      bossAt = flight.t;
    }
    if (bossAt >= 0 && flight.t == bossAt + BOSS_SHOT)
      bossShown = stage_run::bossFight(*g.currentLevel());
    if (bossAt >= 0 && flight.t > bossAt + BOSS_SHOT) Main::i->quitGame();
  };
  run.shotName = [&](int) -> std::string {
    GameScene* g = gameScene();
    if (!g) return "";
    if (flight.t == START_SHOT) return "game_stage1_start";
    // The first busy moment after the opening: several enemies and their bullets on screen.
    if (!waveShot && flight.t >= WAVE_FROM && liveEnemies(g->field) >= 3 &&
        enemyBullets(g->field) >= 8) {
      waveShot = true;
      waveAt = flight.t;
      waveEnemies = liveEnemies(g->field);
      waveBullets = enemyBullets(g->field);
      return "game_stage1_wave";
    }
    if (bossAt >= 0 && flight.t == bossAt + BOSS_SHOT) return "game_stage1_boss";
    return "";
  };
  auto r = harness::run(run);
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_GE(flight.start, 0) << "Start never opened the game scene";
  EXPECT_EQ(stage, 1) << "the menu's way led to another stage";
  EXPECT_EQ(difficulty, GameDifficulty::Normal);
  EXPECT_TRUE(waveShot) << "no wave with bullets by frame " << run.frames;
  EXPECT_GE(waveEnemies, 3u);
  EXPECT_GE(waveBullets, 8u);
  EXPECT_TRUE(bossShown) << "the boss was not being fought";
  EXPECT_EQ(r.screenshots.size(), 3u);
}

// Stage 5 on Hard, started as the menus start a stage, jumped to the boss's busiest phase.
TEST(GameScreenshots, StageFiveHardBoss) {
  constexpr int PHASE = 4;  // the busiest phase (bench_game prints each phase's sprites)
  constexpr int SHOT = 840;  // the stage title has faded by then
  harness::Run run;
  run.drawOnlyShots = true;
  run.name = "game_stage5_hard";
  run.frames = 1600;  // an upper bound: the run quits after its shot
  Flight flight;
  bool started = false, bossShown = false;
  size_t bullets = 0;
  int phaseShot = -1;
  run.onFrame = [&](int f) {
    if (!started && onMenu() && f > 340) {
      started = true;
      GameStart::startStage(Player::CHAR_ONE, GameDifficulty::Hard, 5);
    }
    if (!flight.step(f)) return;
    GameScene& g = *gameScene();
    if (flight.t == 0) {
      stage_run::skipToBoss(*g.currentLevel());
      if (auto* b = bossStepOf(*g.currentLevel()); b && b->boss) b->boss->currentStage = PHASE;
    }
    if (flight.t == SHOT) {
      bossShown = stage_run::bossFight(*g.currentLevel());
      bullets = enemyBullets(g.field);
      if (auto* b = bossStepOf(*g.currentLevel()); b && b->boss) phaseShot = b->boss->currentStage;
    }
    if (flight.t > SHOT) Main::i->quitGame();
  };
  run.shotName = [&](int) -> std::string {
    return gameScene() && flight.t == SHOT ? "game_stage5_hard_boss" : "";
  };
  auto r = harness::run(run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(started);
  EXPECT_TRUE(bossShown);
  EXPECT_EQ(phaseShot, PHASE) << "the shot shows another phase than the busiest";
  EXPECT_GT(bullets, 50u);
  EXPECT_EQ(r.screenshots.size(), 1u);
}

// The last stage's boss shot down phase by phase (each body left with one health point for the
// autopilot to take), the tally, Continue, and the victory script's fireworks over the city.
TEST(GameScreenshots, VictoryFireworks) {
  constexpr int AFTER_FIREWORKS = 100;
  harness::Run run;
  run.drawOnlyShots = true;
  run.name = "game_victory";
  run.frames = 3600;
  Flight flight;
  bool started = false;
  Level* lastStage = nullptr;
  int victoryFrom = -1, fireworksFrom = -1, accepts = 0, tallyKey = KeyConfig::accept;
  bool shot = false;
  run.onFrame = [&](int f) {
    if (!started && onMenu() && f > 340) {
      started = true;
      GameStart::startStage(Player::CHAR_ONE, GameDifficulty::Normal, 5);
    }
    if (!flight.step(f)) return;
    GameScene& g = *gameScene();
    Level* level = g.currentLevel().get();
    if (flight.t == 0) {
      stage_run::skipToBoss(*level);
      lastStage = level;
    }
    if (level == lastStage) {
      if (auto* b = bossStepOf(*level); b && b->boss) {
        auto& boss = *b->boss;
        if (boss.currentStage >= 0 && boss.currentStage < static_cast<int>(boss.stages.size())) {
          auto& body = boss.stages[static_cast<size_t>(boss.currentStage)]->enemy;
          if (body && body->health > 1) body->health = 1;
        }
      }
      // The tally is up: Continue, the first row. A first press of down focuses it once the
      // menu takes input, then accept presses it.
      if (g.field.levelEnded && f % 40 == 0) {
        tallyKey = menuHasFocus() ? KeyConfig::accept : KeyConfig::moveBackward;
        kit::Stage::get().keyDown(tallyKey);
        ++accepts;
      }
      if (g.field.levelEnded && f % 40 == 4) kit::Stage::get().keyUp(tallyKey);
    } else if (lastStage && victoryFrom < 0) {
      victoryFrom = f;
      kit::Stage::get().keyUp(KeyConfig::accept);
      Keyz::reset();
    }
    if (shot) Main::i->quitGame();
    if (victoryFrom >= 0) {
      Keyz::reset();  // the victory script has nothing to fly
      if (fireworksFrom < 0 && g.field.fireworksActivated) fireworksFrom = f;
    }
  };
  run.shotName = [&](int f) -> std::string {
    if (shot || fireworksFrom < 0 || f != fireworksFrom + AFTER_FIREWORKS) return "";
    shot = true;
    return "game_victory_fireworks";
  };
  auto r = harness::run(run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_GT(accepts, 0) << "the last stage never ended";
  EXPECT_GE(victoryFrom, 0) << "Continue after the last stage did not start the victory script";
  EXPECT_GE(fireworksFrom, 0) << "no fireworks";
  EXPECT_TRUE(shot);
  EXPECT_EQ(r.screenshots.size(), 1u);
}

// Each stage on Normal with each pilot, started as the menus start a stage: the first moment
// after the stage title with enemies, their bullets and trails and the pilot's own shots on
// screen, as fire_stage<N>_<rosa|violet>.png.
namespace {
struct FireCase {
  int stage;
  int character;
  const char* pilot;
};
// Test names stay the same from build to build: gtest would print the bytes, a pointer's too.
void PrintTo(const FireCase& c, std::ostream* out) {
  *out << "stage " << c.stage << " " << c.pilot;
}
class FireScreenshots : public ::testing::TestWithParam<FireCase> {};
}  // namespace

TEST_P(FireScreenshots, BusyMoment) {
  constexpr int AFTER_TITLE = 700;
  constexpr size_t ENEMIES = 3, BULLETS = 15, OWN_SHOTS = 6;
  const FireCase c = GetParam();
  const std::string name = "fire_stage" + std::to_string(c.stage) + "_" + c.pilot;
  harness::Run run;
  run.drawOnlyShots = true;
  run.name = name;
  run.frames = 6000;  // an upper bound: the run quits after its shot
  Flight flight;
  bool started = false, shot = false;
  run.onFrame = [&](int f) {
    if (!started && onMenu() && f > 340) {
      started = true;
      GameStart::startStage(c.character, GameDifficulty::Normal, c.stage);
    }
    if (flight.step(f) && shot) Main::i->quitGame();
  };
  run.shotName = [&](int) -> std::string {
    GameScene* g = gameScene();
    if (shot || !g || flight.t < AFTER_TITLE || liveEnemies(g->field) < ENEMIES ||
        enemyBullets(g->field) < BULLETS || ownShots(g->field) < OWN_SHOTS)
      return "";
    shot = true;
    return name;
  };
  auto r = harness::run(run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(started);
  EXPECT_TRUE(shot) << "no busy moment by frame " << run.frames;
  EXPECT_EQ(r.screenshots.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    EachStageAndPilot, FireScreenshots,
    ::testing::Values(FireCase{1, Player::CHAR_ONE, "rosa"}, FireCase{1, Player::CHAR_TWO, "violet"},
                      FireCase{2, Player::CHAR_ONE, "rosa"}, FireCase{2, Player::CHAR_TWO, "violet"},
                      FireCase{3, Player::CHAR_ONE, "rosa"}, FireCase{3, Player::CHAR_TWO, "violet"},
                      FireCase{4, Player::CHAR_ONE, "rosa"}, FireCase{4, Player::CHAR_TWO, "violet"},
                      FireCase{5, Player::CHAR_ONE, "rosa"}, FireCase{5, Player::CHAR_TWO, "violet"}),
    [](const ::testing::TestParamInfo<FireCase>& info) {
      return "Stage" + std::to_string(info.param.stage) + "_" + info.param.pilot;
    });
