#pragma once
// The career (character, difficulty, stage number) and the stage loaders, which turn the embedded
// scripts of one stage into kind records and a fresh Level.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/Resets.h"
#include "settings/GameDifficulty.h"
#include "stage/AttackType.h"
#include "stage/BulletType.h"
#include "stage/EnemyType.h"
#include "stage/Level.h"
#include "stage/PatternType.h"

class GameDataMeister {
 public:
  GameDataMeister() = delete;

  // Kinds by name. Never emptied: a load adds and replaces entries, so every stage defines all
  // the kinds it names itself.
  static inline std::map<std::string, std::shared_ptr<const BulletType>> bulletMap;
  static inline std::map<std::string, std::shared_ptr<const EnemyType>> enemyMap;
  static inline std::map<std::string, std::shared_ptr<const AttackType>> attackMap;
  static inline std::map<std::string, std::shared_ptr<const PatternType>> patternMap;
  // The parsed text of the last sequence that parsed, and the level it built.
  static inline nlohmann::json sequence;
  static inline std::shared_ptr<Level> level;
  // Movement words -> MoveNode kinds, effect words -> EnemyType effect kinds.
  static const std::map<std::string, int> moveMap;
  static const std::map<std::string, int> effectMap;
  static inline const std::string ENEMY_SPAWN = "enemy_spawn";
  static inline const std::string DELAY = "delay";
  static inline std::optional<GameDifficulty> difficulty;
  static inline int character = 0;
  static inline int currentLevelIndex = 0;

  // The most copies one script node may ask for (pattern repeats, wave sizes, crystals).
  static constexpr int MAX_REPEAT = 1000;
  // The most movement steps one sequence may build for its waves, and the most pattern steps one
  // patterns file may build. Repeats multiply a few bytes of script into many records; these keep
  // a large script from taking all memory (every shipped stage stays under a thousand of each).
  static constexpr size_t MAX_BUILT_STEPS = 1000000;

  // What the loaders reported since the last reset, newest last (kept for the content check and
  // the stage-data editor; the same lines go to the on-screen log).
  static inline std::vector<std::string> reports;

  static void startNewCareer(GameDifficulty d, std::optional<int> startStage = std::nullopt);
  static std::shared_ptr<Level> getNextLevel();
  static std::shared_ptr<Level> getCurrentLevel();
  static bool isCareerDone();
  static std::shared_ptr<Level> getCongratsLevel();
  // Loads the stage named by one of the known prefixes; any other text loads nothing and gives
  // no level.
  static std::shared_ptr<Level> getLevelByPrefix(const std::string& prefix);
  // A fresh level from the sequence last parsed, with the kinds loaded now: its stage from the
  // beginning.
  static std::shared_ptr<Level> buildLevel();
  static std::string getCurrentCommonPrefix(const std::string& prefix);
  static std::string getCurrentLevelPrefix();
  static std::optional<GameDifficulty> getCurrentDifficulty() { return difficulty; }
  static std::string getCurrentDifficultyString();

  static void loadBullets(const std::string& text);
  static void loadEnemies(const std::string& text);
  static void loadAttacks(const std::string& text);
  static void loadPatterns(const std::string& text);
  static void loadSequence(const std::string& text);

  // The folder word of a difficulty ("easy", "normal", "hard").
  static std::string folderWord(std::optional<GameDifficulty> d);

  // Back to the program-start state (tests).
  static void resetDefaults();

 private:
  // The state above lives in this header, so its reset registers here too: any file that can touch
  // the state brings the reset along for Main::resetAll.
  static inline const bool resetRegistered = kit::Resets::add(&resetDefaults);
};
