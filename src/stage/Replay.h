#pragma once
// The record of one attempt at one stage: the run state it started with and the input of every
// logic tick, three characters a tick. Saved as a ten-line text file in replays/; read back from
// such a file, or from the tutorial's five-line recording, for exact playback.
#include <optional>
#include <string>

#include "stage/LevelHost.h"
#include "stage/Tick.h"

class Level;

class Replay : public LevelReplay {
 public:
  static inline const std::string PATH = "replays";

  std::string label = "No data";
  std::string data;
  std::optional<std::string> stage;
  int character = 1;
  std::optional<std::string> difficulty;
  int lives = 0;
  int power = 0;
  int livesScore = 0;
  int powerScore = 0;
  int score = 0;

  const std::string& getLabel() const { return label; }
  void addTick(int tick) override;
  Tick getTick(int i) const;
  // Completes the header from the level and the career and writes replays/replay_<ms>.rep through
  // a temporary file. Returns the path written; throws kit::Error when the file cannot be written.
  std::string save(const Level& level);

  // The ten-line file text of the current header and data.
  std::string fileText() const;
  // Reads the ten-line file layout (missing lines leave text fields absent and numbers 0).
  static Replay fromFileText(const std::string& text);
  // Reads the tutorial's five-line layout: label, character, difficulty, stage, data.
  static Replay fromTutorialText(const std::string& text);
  // Why this replay cannot be played, or nothing when it can (character 1 or 2, a known stage
  // prefix, run state within the game's limits, input of digits and spaces only).
  std::optional<std::string> playProblem() const;
};
