// The committed replay of stage 5 on Hard and the state hash of every one of its logic ticks:
// played back headless, each tick must hash exactly as recorded, whatever the compiler and the
// optimisation (scripts/ci_replay_check.sh builds this with g++ and clang++ at -O0 and -O2).
//
// LVX_REWRITE_FIXTURE=1 flies the stage anew with the scripted player and rewrites both files;
// do it only when the simulation is meant to change. LVX_REPLAY_DUMP=<tick> writes every hashed
// value at that tick to replay_tick<tick>.txt in the build folder (a failing build writes it at
// the first tick that parts), to diff against a good build's and see which value went astray.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Dorodiruv.h"
#include "engine/Keyz.h"
#include "engine/Main.h"
#include "kit/Files.h"
#include "sim/PlayField.h"
#include "sim/Player.h"
#include "sim/RunState.h"
#include "settings/Settings.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "support/StageRun.h"

namespace {

const std::string DIR = std::string(LUMAVEX_SOURCE_DIR) + "/tests/fixtures/replay/";
const std::string REPLAY = DIR + "stage5_hard.rep";
const std::string HASHES = DIR + "stage5_hard.hashes";
constexpr int MAX_TICKS = 30000;

std::string hex(uint64_t h) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
  return buf;
}

void dump(const PlayField& field, int tick) {
  // Beside the build, as the test runs in a folder of its own that goes with it.
  const std::string path = std::string(LUMAVEX_BINARY_DIR) + "/replay_tick" + std::to_string(tick) + ".txt";
  std::ofstream out(path);
  char buf[64];
  for (const auto& [name, value] : stage_run::stateFields(field)) {
    std::snprintf(buf, sizeof buf, "%.17g", value);
    out << name << ' ' << buf << '\n';
  }
  std::printf("wrote %s\n", path.c_str());
}

// Only the simulation's layers are linked (CI builds this four times), so no application and no
// scene: a fresh process state and the sprite ids are all the field needs.
class ReplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Main::resetAll();
    stage_run::initSheets();
  }
  void TearDown() override { Main::resetAll(); }

  // Flies stage 5 on Hard with the scripted player until the stage ends, and writes the replay
  // and the hash of every tick.
  void rewrite() {
    RunState run;
    run.lives = Consts::MAX_LIVES;
    run.power = 5;
    PlayField field(&run);
    auto level = stage_run::loadStage(GameDifficulty::Hard, 5);
    ASSERT_TRUE(level);
    field.initLevel(level, Player::CHAR_TWO);
    stage_run::Autopilot pilot;
    pilot.attackAt = {900, 4000, 7000, 9000, 11000};
    pilot.defenseAt = {2500, 5500, 8000, 10000};
    pilot.recklessEvery = 3000;
    pilot.recklessFor = 60;
    std::string hashes;
    int lost = 0;
    while (!level->finished && level->totalTicks < MAX_TICKS) {
      pilot.hold(level->totalTicks, field);
      const int lives = run.lives;
      field.runFrame();
      lost += run.lives < lives;
      hashes += hex(field.stateHash()) + '\n';
    }
    Keyz::reset();
    // Saved as the game saves it, in a folder of its own, then copied over the fixture.
    // The label names the pilot and the difficulty from the text table, as in the game.
    Dorodiruv::setLanguage(Settings::language);
    namespace fs = std::filesystem;
    const fs::path here = fs::current_path(), tmp = fs::temp_directory_path() / "lvx_replay_fixture";
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    fs::current_path(tmp);
    const std::string saved = kit::Files::readText(level->replay->save(
        *level, GameDataMeister::getCurrentLevelPrefix(), GameDataMeister::getCurrentDifficulty()));
    fs::current_path(here);
    fs::remove_all(tmp);
    kit::Files::writeText(REPLAY, saved);
    kit::Files::writeText(HASHES, "# stage 5, Hard: the state hash after each logic tick of stage5_hard.rep\n" +
                          hashes);
    std::printf("rewrote the fixture: %d ticks, %d lives lost, score %.0f, stage %s\n",
                level->totalTicks, lost, run.score, level->finished ? "ended" : "cut short");
  }
};

}  // namespace

TEST_F(ReplayFixture, PlaysBackToTheRecordedHashes) {
  const char* rewriteFlag = std::getenv("LVX_REWRITE_FIXTURE");
  if (rewriteFlag && std::string(rewriteFlag) == "1") rewrite();

  auto replay = std::make_shared<Replay>(Replay::fromFileText(kit::Files::readText(REPLAY)));
  ASSERT_EQ(replay->playProblem(), std::nullopt);
  std::vector<std::string> want;
  {
    std::istringstream in(kit::Files::readText(HASHES));
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') want.push_back(line);
  }
  ASSERT_EQ(want.size() * 3, replay->data.size()) << "one hash per recorded tick";

  const char* dumpAt = std::getenv("LVX_REPLAY_DUMP");
  const int dumpTick = dumpAt ? std::atoi(dumpAt) : -1;
  RunState run;
  PlayField field(&run);
  auto level = stage_run::startPlayback(field, replay);
  ASSERT_TRUE(level);
  for (size_t t = 0; t < want.size(); ++t) {
    field.runFrame();
    if (static_cast<int>(t) == dumpTick) dump(field, dumpTick);
    const std::string got = hex(field.stateHash());
    if (got != want[t]) {
      dump(field, static_cast<int>(t));
      FAIL() << "playback parts from the recording at tick " << t << " (" << got << ", recorded "
             << want[t] << "); diff replay_tick" << t << ".txt with a good build's, made with "
             << "LVX_REPLAY_DUMP=" << t;
    }
  }
  EXPECT_TRUE(level->finished) << "the recording runs to the end of the stage";
}
