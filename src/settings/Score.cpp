#include "settings/Score.h"

#include <nlohmann/json.hpp>

#include "kit/Resets.h"
#include "settings/SaveFile.h"
#include "settings/ScoreFile.h"

namespace {
constexpr int STAGE_COUNT = 5;

const SaveFile::Messages& messages() {
  static const SaveFile::Messages m{"Creating new score file: ", "Score file loaded: ",
                                    "Error loading score: ",     "Error loading score file.",
                                    "Score saved to: ",          "Error saving score: "};
  return m;
}

// Keys in file order; a missing or unusable value gives 0. No run scores below 0 and the first
// stage is always open, so values past those bounds (a hand-edited or damaged file) are brought
// back to them: a pilot is never locked out of every stage.
void apply(const nlohmann::json& o) {
  using SaveFile::readInt;
  int corrected = 0;
  auto atLeast = [&corrected](int value, int least) {
    if (value >= least) return value;
    ++corrected;
    return least;
  };
  Score::char1_highscore_easy = atLeast(readInt(o, "char1_highscore_easy"), 0);
  Score::char1_highscore_normal = atLeast(readInt(o, "char1_highscore_normal"), 0);
  Score::char1_highscore_hard = atLeast(readInt(o, "char1_highscore_hard"), 0);
  Score::char2_highscore_easy = atLeast(readInt(o, "char2_highscore_easy"), 0);
  Score::char2_highscore_normal = atLeast(readInt(o, "char2_highscore_normal"), 0);
  Score::char2_highscore_hard = atLeast(readInt(o, "char2_highscore_hard"), 0);
  Score::char1_stage_unlock = atLeast(readInt(o, "char1_stage_unlock"), 1);
  Score::char2_stage_unlock = atLeast(readInt(o, "char2_stage_unlock"), 1);
  if (corrected > 0)
    SaveFile::logError(Score::PATH + ": " + std::to_string(corrected) +
                       " values were out of range and are corrected");
}
}  // namespace

int Score::char1_highscore_easy = 0, Score::char1_highscore_normal = 0,
    Score::char1_highscore_hard = 0;
int Score::char2_highscore_easy = 0, Score::char2_highscore_normal = 0,
    Score::char2_highscore_hard = 0;
int Score::char1_stage_unlock = 1, Score::char2_stage_unlock = 1;
std::string Score::PATH = "score.dat";
const bool resetRegistered = kit::Resets::add(&Score::resetDefaults);

void Score::resetDefaults() {
  SaveFile::release(PATH);
  char1_highscore_easy = char1_highscore_normal = char1_highscore_hard = 0;
  char2_highscore_easy = char2_highscore_normal = char2_highscore_hard = 0;
  char1_stage_unlock = char2_stage_unlock = 1;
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

std::string ScoreFile::toText() const {
  nlohmann::ordered_json j;
  j["char1_highscore_easy"] = char1_highscore_easy;
  j["char1_highscore_normal"] = char1_highscore_normal;
  j["char1_highscore_hard"] = char1_highscore_hard;
  j["char2_highscore_easy"] = char2_highscore_easy;
  j["char2_highscore_normal"] = char2_highscore_normal;
  j["char2_highscore_hard"] = char2_highscore_hard;
  j["char1_stage_unlock"] = char1_stage_unlock;
  j["char2_stage_unlock"] = char2_stage_unlock;
  return j.dump();
}

void Score::saveScore() {
  ScoreFile f;
  f.char1_highscore_easy = char1_highscore_easy;
  f.char1_highscore_normal = char1_highscore_normal;
  f.char1_highscore_hard = char1_highscore_hard;
  f.char2_highscore_easy = char2_highscore_easy;
  f.char2_highscore_normal = char2_highscore_normal;
  f.char2_highscore_hard = char2_highscore_hard;
  f.char1_stage_unlock = char1_stage_unlock;
  f.char2_stage_unlock = char2_stage_unlock;
  SaveFile::write(PATH, f.toText(), messages());
}

void Score::loadScore() { SaveFile::load(PATH, messages(), apply, saveScore); }
