#pragma once
// One playtest run: a stage on a difficulty with a pilot, flown by a bot to the stage's end (with
// Continues as the game-over overlay's button gives them), and what was measured on the way.
#include <cstdint>
#include <string>
#include <vector>

#include "settings/GameDifficulty.h"

namespace playtest {

enum class BotKind { Human, Perfect, Shooting };

struct RunSpec {
  BotKind bot = BotKind::Human;
  int stage = 1;
  GameDifficulty difficulty = GameDifficulty::Normal;
  int pilot = 1;  // Player::CHAR_ONE (Rosa) or CHAR_TWO (Violet)
  uint64_t seed = 1;
  int reactionTicks = 12;
  int tracked = 10;
  double misjudge = 0.2;
  int maxContinues = 25;  // a run that needs more gives up
};

struct RunResult {
  RunSpec spec;
  bool finished = false;  // the stage's script ran out
  int ticks = 0;          // of the attempt that reached the end (or the last one)
  int totalTicks = 0;     // every attempt's ticks together
  int livesLost = 0;
  int continues = 0;
  int rewinds = 0;        // perfect bot: retries of the search
  double score = 0;
  int bossTicks = 0;
  int bossStartTick = -1;
  double bulletsMean = 0;       // enemy bullets on the field, mean over the stage
  double wavesBulletsMean = 0;  // the same before the boss comes on
  double bulletsPeak10s = 0;    // the busiest 10 s window's mean
  std::vector<double> phaseMeans;  // mean enemy bullets in each boss phase
  int longestQuiet = 0;            // ticks with no enemy and no enemy bullet on the field
  int quietStart = 0;              // where that stretch began
  int crystalsDropped = 0;
  int crystalsCollected = 0;
  std::vector<double> bulletsPerSecond;  // mean enemy bullets in each second, for the plot
  std::vector<int> hitTicks;             // when each health point was lost, ticks into its attempt
};

RunResult runStage(const RunSpec& spec);

// Text that goes through a pipe between processes, and back.
std::string encode(const RunResult& r);
RunResult decode(const std::string& text);

}  // namespace playtest
