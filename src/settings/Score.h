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
  // What a stage clear changes, each without a save, so that the caller saves once for both:
  // the score where it beats the record (true when stored), and the character's unlock raised to
  // `unlock` where it is lower (true when raised).
  static bool keepRecord(std::optional<GameDifficulty> difficulty, int character, int score);
  static bool openStages(int character, int unlock);

  // The unlock value of a character (1 the first, any other the second).
  static int getStageUnlock(int character);
  // Whether stage (1-5) can be chosen by this character.
  static bool isStageUnlocked(int character, int stage);

  // Writes every score to PATH. Another copy of the game in the same folder may have saved there
  // since this one loaded: the higher of each value in memory and in the file is kept, in both.
  // The copies take turns under the folder's lock, and a save never waits for the other copy's
  // turn: while that one holds the lock the save waits in memory and lands on the first frame it
  // is free (saveWaitingScore). A failed write is shown on the on-screen log and otherwise ignored.
  static void saveScore();
  // Reads PATH into the statics, creating the file or repairing a damaged one (kept aside first).
  static void loadScore();
  // Once a frame: a save (or the start-up load) that found the other copy's turn lands now if
  // that turn is over; one that waited two seconds says so on the log, once.
  static void saveWaitingScore();
  // At exit: a waiting save's last chance, waiting up to waitMillis for the other copy. False
  // when it could not land.
  static bool finishWaitingScore(int waitMillis = EXIT_WAIT_MILLIS);
  static constexpr int EXIT_WAIT_MILLIS = 3000;

  // Back to the start-up values (tests).
  static void resetDefaults();

 private:
  static int* slot(GameDifficulty difficulty, int character);
  static int& unlockOf(int character);
};
