// Exact playback: stages 1 and 5 on every difficulty, flown live in the game scene by a scripted
// player (both specials, magnet, focus, lost lives, a pause, a boss fight), saved as a replay
// file, read back and played in a fresh scene. Every logic tick of the playback must hash the
// same as the live run's; the first tick that parts is reported with the value that differs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Keyz.h"
#include "game/GameScene.h"
#include "kit/Files.h"
#include "kit/Stage.h"
#include "settings/KeyConfig.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "support/Headless.h"
#include "support/StageRun.h"

using testing_support::HeadlessTest;

namespace {

struct Case {
  GameDifficulty difficulty;
  int stage;
  int character;
  const char* name;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The script of the live run, by logic tick.
constexpr int TICKS = 3000;
constexpr int BOSS_AT = 1200;    // the script jumps to its boss step before this tick
constexpr int PAUSE_AT = 400;    // pause pressed in the frame that would run this tick
constexpr int PAUSE_FRAMES = 25;  // frames the game stays paused (keys keep changing meanwhile)

// The run state the stage starts from: none of it the default, so the header has to carry it.
constexpr int START_LIVES = Consts::MAX_LIVES, START_POWER = 6;
constexpr int START_UNTIL_LIFE = 1234, START_UNTIL_POWER = 2345;
constexpr double START_SCORE = 4321;

stage_run::Autopilot pilot() {
  stage_run::Autopilot a;
  a.attackAt = {300, 1500, 2300};
  a.defenseAt = {800, 1900};
  a.recklessEvery = 1000;
  a.recklessFor = 150;
  return a;
}

class ExactPlayback : public HeadlessTest, public testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
    stage_run::initSheets();
  }

  // What the live run saw and did.
  struct Live {
    std::vector<uint64_t> hashes;  // after each logic tick
    std::shared_ptr<Level> level;
    int livesLost = 0, specialsLaunched = 0, magnetTicks = 0, focusTicks = 0, bossTicks = 0;
    int pausedFrames = 0;
  };

  // Flies the stage live in a fresh scene for `ticks` logic ticks (fewer if it ends). Stops early
  // at `stopAt` and hands back the field's pieces there, for a divergence report.
  Live fly(int ticks, int stopAt = -1, std::vector<std::pair<std::string, double>>* fields = nullptr) {
    const Case c = GetParam();
    Live live;
    auto scene = stage_run::makeScene();
    live.level = stage_run::loadStage(c.difficulty, c.stage);
    EXPECT_TRUE(live.level);
    if (!live.level) return live;
    auto& run = *scene->ui.hud;
    run.lives = START_LIVES;
    run.power = START_POWER;
    run.scoreUntilLife = START_UNTIL_LIFE;
    run.scoreUntilPower = START_UNTIL_POWER;
    run.score = START_SCORE;
    scene->initLevel(live.level, c.character);
    const auto autopilot = pilot();
    auto& field = scene->field;
    Level& level = *live.level;
    int pauseFrame = -1;
    while (level.totalTicks < ticks && !level.finished) {
      const int t = level.totalTicks;
      if (t == stopAt) break;
      if (t == BOSS_AT && level.currentIndex < stage_run::bossStep(level))
        stage_run::skipToBoss(level);
      autopilot.hold(t + (pauseFrame >= 0 ? pauseFrame : 0), field);
      // The pause: pressed in a frame that also moves and fires, held, released, pressed again.
      if (t == PAUSE_AT && pauseFrame < PAUSE_FRAMES + 2) {
        ++pauseFrame;
        if (pauseFrame == 0 || pauseFrame == PAUSE_FRAMES + 1) Keyz::set(KeyConfig::pause, true);
        if (pauseFrame > 0 && pauseFrame <= PAUSE_FRAMES) ++live.pausedFrames;
      }
      const int lives = run.lives, power = run.power;
      step();
      if (level.totalTicks == t) {
        EXPECT_TRUE(scene->paused()) << "a frame without a logic tick outside the pause, tick " << t;
        continue;
      }
      live.hashes.push_back(field.stateHash());
      live.livesLost += run.lives < lives;
      live.specialsLaunched += run.power < power;
      live.magnetTicks += field.player->currentTick.contains(Tick::MAGNET);
      live.focusTicks += field.player->currentTick.contains(Tick::FOCUS);
      live.bossTicks += stage_run::bossFight(level);
    }
    if (fields) *fields = stage_run::stateFields(field);
    Keyz::reset();
    return live;
  }
};

}  // namespace

TEST_P(ExactPlayback, SavedReplayPlaysBackTickForTick) {
  const Case c = GetParam();
  const Live live = fly(TICKS);
  ASSERT_TRUE(live.level);
  ASSERT_EQ(live.hashes.size(), static_cast<size_t>(TICKS)) << "the stage ended or was lost early";
  EXPECT_GT(live.livesLost, 0) << "no life was lost";
  EXPECT_GE(live.specialsLaunched, 4) << "specials launched";
  EXPECT_GT(live.magnetTicks, 0);
  EXPECT_GT(live.focusTicks, 0);
  EXPECT_GT(live.bossTicks, 500) << "the boss was fought";
  EXPECT_EQ(live.pausedFrames, PAUSE_FRAMES);
  ASSERT_EQ(live.level->replay->data.size(), 3u * TICKS) << "the pause left input in the replay";
  // For comparing builds: every compiler and optimisation level flies the same run.
  RecordProperty("finalHash", std::to_string(live.hashes.back()));

  // Saved and read back from the file.
  const std::string path = live.level->replay->save(
      *live.level, GameDataMeister::getCurrentLevelPrefix(), GameDataMeister::getCurrentDifficulty());
  auto replay = std::make_shared<Replay>(Replay::fromFileText(kit::Files::readText(path)));
  EXPECT_EQ(replay->playProblem(), std::nullopt);
  EXPECT_EQ(replay->data, live.level->replay->data);
  EXPECT_EQ(replay->lives, START_LIVES);
  EXPECT_EQ(replay->power, START_POWER);
  EXPECT_EQ(replay->livesScore, START_UNTIL_LIFE);
  EXPECT_EQ(replay->powerScore, START_UNTIL_POWER);
  EXPECT_EQ(replay->score, START_SCORE);
  EXPECT_EQ(replay->playDifficulty(), c.difficulty);
  EXPECT_EQ(replay->stageNumber(), c.stage);
  EXPECT_EQ(replay->character, c.character);

  // Played back in a fresh scene, on the run state the header gives.
  auto scene = stage_run::makeScene();
  auto level = stage_run::startPlayback(*scene, replay);
  ASSERT_TRUE(level);
  const auto& run = *scene->ui.hud;
  EXPECT_EQ(run.lives, START_LIVES);
  EXPECT_EQ(run.power, START_POWER);
  EXPECT_EQ(run.scoreUntilLife, START_UNTIL_LIFE);
  EXPECT_EQ(run.scoreUntilPower, START_UNTIL_POWER);
  EXPECT_EQ(run.score, START_SCORE);
  Keyz::reset();
  for (size_t t = 0; t < live.hashes.size(); ++t) {
    if (static_cast<int>(t) == BOSS_AT && level->currentIndex < stage_run::bossStep(*level))
      stage_run::skipToBoss(*level);
    step();
    ASSERT_EQ(level->totalTicks, static_cast<int>(t) + 1);
    if (scene->field.stateHash() != live.hashes[t]) {
      const auto played = stage_run::stateFields(scene->field);
      std::vector<std::pair<std::string, double>> flown;
      fly(TICKS, static_cast<int>(t) + 1, &flown);
      FAIL() << "playback parts from the live run at tick " << t << ", "
             << stage_run::firstDifference(flown, played);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, ExactPlayback,
                         // Stage 1 with the first character, stage 5 with the second: both
                         // characters' weapons and specials.
                         testing::Values(Case{GameDifficulty::Easy, 1, 1, "Stage1Easy"},
                                         Case{GameDifficulty::Normal, 1, 1, "Stage1Normal"},
                                         Case{GameDifficulty::Hard, 1, 1, "Stage1Hard"},
                                         Case{GameDifficulty::Easy, 5, 2, "Stage5Easy"},
                                         Case{GameDifficulty::Normal, 5, 2, "Stage5Normal"},
                                         Case{GameDifficulty::Hard, 5, 2, "Stage5Hard"}),
                         [](const auto& info) { return std::string(info.param.name); });
