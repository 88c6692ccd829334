#include "settings/Score.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/Resets.h"
#include "settings/SaveFile.h"

namespace {
constexpr int STAGE_COUNT = 5;

const SaveFile::Messages& messages() {
  static const SaveFile::Messages m{"Creating new score file: ", "Score file loaded: ",
                                    "Error loading score: ",     "Error loading score file.",
                                    "Score saved to: ",          "Error saving score: "};
  return m;
}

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
// loaded: the higher of each value in memory and on disk is kept, in memory (so the statistics and
// stage pages show it) and in the file. A value missing on disk reads 0 and so adds nothing.
std::string mergedText(const nlohmann::json* onDisk) {
  if (onDisk)
    for (const Value& v : VALUES) *v.value = std::max(*v.value, SaveFile::readInt(*onDisk, v.key));
  return toText();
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
  SaveFile::release(PATH);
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

int Score::getStageUnlock(int character) {
  return character == 1 ? char1_stage_unlock : char2_stage_unlock;
}

bool Score::isStageUnlocked(int character, int stage) {
  return stage >= 1 && stage <= STAGE_COUNT && stage <= getStageUnlock(character);
}

void Score::saveScore() { SaveFile::update(PATH, mergedText, messages()); }

void Score::loadScore() { SaveFile::load(PATH, messages(), apply, saveScore); }
