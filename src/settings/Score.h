#pragma once
// The player's lasting progress: the best final score per character and difficulty, and the
// stages each character may choose, persisted in "score.dat". Written only by the stage-complete
// overlay (never during replay playback), each change followed by a save.
#include <optional>
#include <string>

#include "settings/GameDifficulty.h"

class Score {
 public:
  Score() = delete;

  static int char1_highscore_easy, char1_highscore_normal, char1_highscore_hard;
  static int char2_highscore_easy, char2_highscore_normal, char2_highscore_hard;
  // Stage n (1-5) is open to a character when n <= its unlock; 6 after the last stage.
  static int char1_stage_unlock, char2_stage_unlock;
  static std::string PATH;

  // Character 1 selects the first character's scores, any other value the second's. Without a
  // difficulty the result is 0.
  static int getScore(std::optional<GameDifficulty> difficulty, int character);
  // Stores the score where getScore reads it (nothing without a difficulty), then saves. The
  // caller has decided it is a new record.
  static void setScore(std::optional<GameDifficulty> difficulty, int character, int score);

  // The unlock value of a character (1 the first, any other the second).
  static int getStageUnlock(int character);
  // Whether stage (1-5) can be chosen by this character.
  static bool isStageUnlocked(int character, int stage);

  // Writes every score to PATH. Another copy of the game in the same folder may have saved there
  // since this one loaded: the higher of each value in memory and in the file is kept, in both
  // (the copies take turns under a lock, so neither loses the other's records). A failed write is
  // shown on the on-screen log and otherwise ignored.
  static void saveScore();
  // Reads PATH into the statics, creating the file or repairing a damaged one (kept aside first).
  static void loadScore();

  // Back to the start-up values (tests).
  static void resetDefaults();

 private:
  static int* slot(GameDifficulty difficulty, int character);
};
