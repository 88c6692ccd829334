// The replay reader on arbitrary files: the ten-line layout and the tutorial's five lines. A file
// the checks accept is then played for a few hundred ticks on the stage it names, as the replays
// page would start it. Nothing may crash, and nothing the checks refuse may reach playback.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Atlas.h"
#include "engine/TileIndices.h"
#include "engine/TilesheetMeister.h"
#include "sim/PlayField.h"
#include "sim/RunState.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"

namespace {

// The shared sheet's frame names with their registry ids, without its image.
void registerTiles() {
  static bool done = [] {
    auto a = std::make_shared<Atlas>("particles", "{}");
    int id = 0;
    for (const auto& r : TileIndices::registrations()) {
      *r.id = id;
      a->tiles[r.frame] = id++;
    }
    TilesheetMeister::particleAtlas = a;
    return true;
  }();
  (void)done;
}

constexpr int TICKS = 300;

void check(const Replay& r) {
  // Every slice reads as one tick value of at most three digits.
  const int ticks = static_cast<int>(r.data.size() / 3) + 2;
  for (int i = -1; i < ticks; ++i) {
    const int v = r.getTick(i).val;
    if (v < 0 || v > 999) __builtin_trap();
  }
}

void play(const Replay& read) {
  if (read.playProblem() || !read.stage) return;
  registerTiles();
  GameDataMeister::difficulty = read.playDifficulty();
  GameDataMeister::currentLevelIndex = read.stageNumber();
  auto level = GameDataMeister::getLevelByPrefix(*read.stage);
  if (!level) return;
  RunState run;
  run.lives = read.lives;
  run.power = read.power;
  run.scoreUntilLife = read.livesScore;
  run.scoreUntilPower = read.powerScore;
  run.score = read.score;
  PlayField field(&run);
  field.initLevel(level, read.character);
  field.playReplay(std::make_shared<Replay>(read));
  for (int t = 0; t < TICKS && !level->finished && !field.isDead; ++t) field.runFrame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Replay file = Replay::fromFileText(text);
  check(file);
  play(file);
  check(Replay::fromTutorialText(text));
  return 0;
}
