#pragma once
// Small pieces for driving the simulation headless, shared by the sim tests, the stage runs and the
// benchmarks: keys held by a Tick's bits, a sound that keeps its plays, a stage loaded by number and
// a run state set from a replay's header. Needs no gtest and nothing above the sim layer.
#include <memory>
#include <utility>
#include <vector>

#include "engine/Keyz.h"
#include "kit/Audio.h"
#include "settings/GameDifficulty.h"
#include "settings/KeyConfig.h"
#include "sim/RunState.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "stage/Tick.h"

namespace testing_support {

// An effect that keeps the transform of each play.
class CountingSound : public kit::Sound {
 public:
  kit::SoundKind kind() const override { return kit::SoundKind::Effect; }
  double length() const override { return 1.0; }
  void play(const kit::SoundTransform& t) override { plays.push_back(t); }
  std::shared_ptr<kit::SoundChannel> playChannel(double, const kit::SoundTransform&) override {
    return nullptr;
  }
  size_t count() const { return plays.size(); }
  std::vector<kit::SoundTransform> plays;
};

// Holds exactly the keys bound to the bits of `bits`; every other key is up.
inline void holdKeys(int bits) {
  Keyz::reset();
  const std::pair<int, int*> keys[] = {
      {Tick::MOVE_UP, &KeyConfig::moveForward},  {Tick::MOVE_DOWN, &KeyConfig::moveBackward},
      {Tick::MOVE_RIGHT, &KeyConfig::moveRight}, {Tick::MOVE_LEFT, &KeyConfig::moveLeft},
      {Tick::FOCUS, &KeyConfig::focus},          {Tick::MAGNET, &KeyConfig::magnet},
      {Tick::SHOOT, &KeyConfig::attack},         {Tick::SPECIAL_ATTACK, &KeyConfig::specialOffensive},
      {Tick::SPECIAL_DEFENSE, &KeyConfig::specialDefensive},
  };
  for (auto [bit, code] : keys)
    if (bits & bit) Keyz::set(*code, true);
}

// Stage `n` (1 to 5) of `d` as the start of a new career, or nothing when it cannot be loaded.
inline std::shared_ptr<Level> loadStage(GameDifficulty d, int n) {
  GameDataMeister::startNewCareer(d, n);
  return GameDataMeister::getNextLevel();
}

// The run state a replay starts from, as the menu's replay start sets it.
inline void restoreRun(RunState& run, const Replay& replay) {
  run.score = replay.score;
  run.lives = replay.lives;
  run.power = replay.power;
  run.scoreUntilLife = replay.livesScore;
  run.scoreUntilPower = replay.powerScore;
}

}  // namespace testing_support
