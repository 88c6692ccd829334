#pragma once
// The score file's record: its fields, in this order, are the keys of "score.dat".
#include <string>

struct ScoreFile {
  int char1_highscore_easy = 0;
  int char1_highscore_normal = 0;
  int char1_highscore_hard = 0;
  int char2_highscore_easy = 0;
  int char2_highscore_normal = 0;
  int char2_highscore_hard = 0;
  int char1_stage_unlock = 0;
  int char2_stage_unlock = 0;

  // The record as one compact JSON object, keys in field order.
  std::string toText() const;
};
