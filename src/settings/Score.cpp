#include "settings/Score.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/Resets.h"
#include "settings/SaveFile.h"

namespace {
constexpr int STAGE_COUNT = 5;

// The score file's values, one line each in the file's order: the key, the static, the start-up
// value and the least it may hold. No run scores below 0 and the first stage is always open, so
// values past those bounds (a hand-edited or damaged file) are brought back to them on load: a
// pilot is never locked out of every stage. Load, save, merge and reset all walk this table.
struct Value {
  const char* key;
  int* value;
  int initial;
  int least;
};
constexpr Value VALUES[] = {
    {"char1_highscore_easy", &Score::char1_highscore_easy, 0, 0},
    {"char1_highscore_normal", &Score::char1_highscore_normal, 0, 0},
    {"char1_highscore_hard", &Score::char1_highscore_hard, 0, 0},
    {"char2_highscore_easy", &Score::char2_highscore_easy, 0, 0},
    {"char2_highscore_normal", &Score::char2_highscore_normal, 0, 0},
    {"char2_highscore_hard", &Score::char2_highscore_hard, 0, 0},
    {"char1_stage_unlock", &Score::char1_stage_unlock, 1, 1},
    {"char2_stage_unlock", &Score::char2_stage_unlock, 1, 1},
};

constexpr int startValue(const int* value) {
  for (const Value& v : VALUES)
    if (v.value == value) return v.initial;
  return 0;
}

// A missing or unusable value reads as 0, then is held to its bound.
void apply(const nlohmann::json& o) {
  int corrected = 0;
  for (const Value& v : VALUES) {
    const int read = SaveFile::readInt(o, v.key);
    if (read < v.least) ++corrected;
    *v.value = std::max(read, v.least);
  }
  if (corrected > 0)
    SaveFile::logError(Score::PATH + ": " + std::to_string(corrected) +
                       " values were out of range and are corrected");
}

// One compact JSON object, keys in the table's order.
std::string toText() {
  nlohmann::ordered_json j;
  for (const Value& v : VALUES) j[v.key] = *v.value;
  return j.dump();
}

// Another copy of the game in the same folder may have saved a record or an unlock since this one
// loaded: each value in memory is raised to the file's where that is higher, so the statistics and
// stage pages show it and the next write keeps it. A value missing on disk reads 0 and so adds
// nothing.
void keepHigher(const nlohmann::json& onDisk) {
  for (const Value& v : VALUES) *v.value = std::max(*v.value, SaveFile::readInt(onDisk, v.key));
}

SaveFile::SharedFile& file() {
  static SaveFile::SharedFile f(
      Score::PATH,
      {"Creating new score file: ", "Score file loaded: ", "Error loading score: ",
       "Error loading score file.", "Score saved to: ", "Error saving score: "},
      {"Score not saved yet: another copy of the game is saving. It is saved once that one is done.",
       "Scores not read yet: another copy of the game is saving. They are read once that one is "
       "done."},
      {apply, keepHigher, toText});
  return f;
}
}  // namespace

// Start-up values from the table (constant-initialised, so they hold before any code runs).
constinit int Score::char1_highscore_easy = startValue(&Score::char1_highscore_easy);
constinit int Score::char1_highscore_normal = startValue(&Score::char1_highscore_normal);
constinit int Score::char1_highscore_hard = startValue(&Score::char1_highscore_hard);
constinit int Score::char2_highscore_easy = startValue(&Score::char2_highscore_easy);
constinit int Score::char2_highscore_normal = startValue(&Score::char2_highscore_normal);
constinit int Score::char2_highscore_hard = startValue(&Score::char2_highscore_hard);
constinit int Score::char1_stage_unlock = startValue(&Score::char1_stage_unlock);
constinit int Score::char2_stage_unlock = startValue(&Score::char2_stage_unlock);
std::string Score::PATH = "score.dat";
const bool resetRegistered = kit::Resets::add(&Score::resetDefaults);

void Score::resetDefaults() {
  file().reset();
  for (const Value& v : VALUES) *v.value = v.initial;
  PATH = "score.dat";
}

int* Score::slot(GameDifficulty difficulty, int character) {
  const bool first = character == 1;
  switch (difficulty) {
    case GameDifficulty::Easy: return first ? &char1_highscore_easy : &char2_highscore_easy;
    case GameDifficulty::Normal: return first ? &char1_highscore_normal : &char2_highscore_normal;
    case GameDifficulty::Hard: return first ? &char1_highscore_hard : &char2_highscore_hard;
  }
  return nullptr;
}

int Score::getScore(std::optional<GameDifficulty> difficulty, int character) {
  if (!difficulty) return 0;
  int* s = slot(*difficulty, character);
  return s ? *s : 0;
}

void Score::setScore(std::optional<GameDifficulty> difficulty, int character, int score) {
  if (difficulty)
    if (int* s = slot(*difficulty, character)) *s = score;
  saveScore();
}

bool Score::keepRecord(std::optional<GameDifficulty> difficulty, int character, int score) {
  int* s = difficulty ? slot(*difficulty, character) : nullptr;
  if (!s || score <= *s) return false;
  *s = score;
  return true;
}

bool Score::openStages(int character, int unlock) {
  if (unlockOf(character) >= unlock) return false;
  unlockOf(character) = unlock;
  return true;
}

int& Score::unlockOf(int character) {
  return character == 1 ? char1_stage_unlock : char2_stage_unlock;
}

int Score::getStageUnlock(int character) { return unlockOf(character); }

bool Score::isStageUnlocked(int character, int stage) {
  return stage >= 1 && stage <= STAGE_COUNT && stage <= getStageUnlock(character);
}

void Score::saveScore() { file().save(); }

void Score::loadScore() { file().load(); }

void Score::saveWaitingScore() { file().retry(); }

bool Score::finishWaitingScore(int waitMillis) { return file().finish(waitMillis); }
