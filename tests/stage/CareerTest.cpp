// The career state and which embedded scripts a stage loads.
#include <gtest/gtest.h>

#include "StageFakes.h"
#include "stage/StagePrefixes.h"
#if __has_include("engine/Dorodiruv.h")
#include "engine/Dorodiruv.h"
// Checks the career state kept in GameDataMeister's static members and the scripts it selects. A
// career sets the difficulty and the stage index, getNextLevel advances the index and loads, and
// getCurrentLevel loads the same stage again. The tests compare the returned levels and the kind
// maps before and after such loads, since the maps outlive a single stage. The macro guards the
// language calls, so the tests also build where that header is absent.
#define LUMAVEX_HAS_DORODIRUV 1
#endif

namespace {

using CareerFixture = StageDataFixture;

}  // namespace

TEST_F(CareerFixture, NewCareerWithoutStageStartsAtStageOne) {
  GameDataMeister::startNewCareer(GameDifficulty::Normal);
  // The index starts one below the stage to play, because getNextLevel raises it before loading.
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 0);
  auto level = GameDataMeister::getNextLevel();
  ASSERT_TRUE(level);
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 1);
  EXPECT_EQ(level, GameDataMeister::level);
  EXPECT_EQ(level->name, "Neon District");
  EXPECT_TRUE(GameDataMeister::reports.empty());
}

TEST_F(CareerFixture, ChosenStageAndDifficultyPickTheirFiles) {
  GameDataMeister::startNewCareer(GameDifficulty::Hard, 3);
  auto level = GameDataMeister::getNextLevel();
  ASSERT_TRUE(level);
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 3);
  EXPECT_EQ(level->name, "Roof Gardens");
  // Read before the reload below, which replaces the patterns in the shared map with those of the
  // other difficulty.
  const int hardDelay = GameDataMeister::patternMap.at("drone_aim")->nodes[0].delayTicks;
  GameDataMeister::difficulty = GameDifficulty::Easy;
  // Reloads with the new difficulty but does not move the index, so it is still stage 3.
  GameDataMeister::getCurrentLevel();
  const int easyDelay = GameDataMeister::patternMap.at("drone_aim")->nodes[0].delayTicks;
  EXPECT_GT(easyDelay, hardDelay) << "easy fires less often";
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 3);
}

TEST_F(CareerFixture, RestartBuildsAFreshLevelOfTheSameStage) {
  GameDataMeister::startNewCareer(GameDifficulty::Easy, 2);
  auto first = GameDataMeister::getNextLevel();
  auto again = GameDataMeister::getCurrentLevel();
  ASSERT_TRUE(first && again);
  // A restart must not hand back the level already played, whose steps may have advanced.
  EXPECT_NE(first, again);
  EXPECT_EQ(again->name, "Industrial Complex");
  EXPECT_EQ(first->sequence.size(), again->sequence.size());
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 2);
}

TEST_F(CareerFixture, CareerIsDoneOnlyAtStageFive) {
  // Runs one past the last stage: 6 does not count as done, so the test is for equality rather
  // than "at least 5".
  for (int i = 0; i <= 6; ++i) {
    GameDataMeister::currentLevelIndex = i;
    EXPECT_EQ(GameDataMeister::isCareerDone(), i == 5) << i;
  }
}

TEST_F(CareerFixture, PrefixesAndDifficultyTexts) {
#ifdef LUMAVEX_HAS_DORODIRUV
  // The difficulty names are display texts, so the language is pinned before they are compared.
  Dorodiruv::setLanguage(Language::English);
#endif
  EXPECT_EQ(GameDataMeister::getCurrentLevelPrefix(), "normal/stage0");
  EXPECT_EQ(GameDataMeister::getCurrentDifficultyString(), "Normal");
  GameDataMeister::startNewCareer(GameDifficulty::Easy, 4);
  // Stage 4 was asked for, but the prefix stays at stage3 until getNextLevel is called.
  EXPECT_EQ(GameDataMeister::getCurrentLevelPrefix(), "easy/stage3");
  EXPECT_EQ(GameDataMeister::getCurrentDifficultyString(), "Easy");
  GameDataMeister::difficulty = GameDifficulty::Hard;
  EXPECT_EQ(GameDataMeister::getCurrentDifficultyString(), "Hard");
  EXPECT_EQ(GameDataMeister::getCurrentDifficulty(), GameDifficulty::Hard);
  EXPECT_EQ(GameDataMeister::getCurrentCommonPrefix("easy/stage2"), "common/stage2");
  EXPECT_EQ(GameDataMeister::getCurrentCommonPrefix("hard/stage3"), "common/stage3");
  EXPECT_EQ(GameDataMeister::getCurrentCommonPrefix("tutorial"), "tutorial");
  // The difficulty words are replaced wherever they occur, not just in the folder part.
  EXPECT_EQ(GameDataMeister::getCurrentCommonPrefix("normal/hardeasy"), "common/commoncommon");
  // Five stages in three difficulties, plus the tutorial.
  EXPECT_EQ(StagePrefixes::known().size(), 16u);
#ifdef LUMAVEX_HAS_DORODIRUV
  // Puts the static language state back for the tests that follow.
  Dorodiruv::reset();
#endif
}

TEST_F(CareerFixture, VictoryKeepsEveryKindLoadedBefore) {
  GameDataMeister::startNewCareer(GameDifficulty::Normal, 5);
  GameDataMeister::getNextLevel();
  // A copy of the map with its pointers. Comparing them later shows that the victory script left
  // the very same pattern records in place, not just equal ones.
  const auto patterns = GameDataMeister::patternMap;
  const auto bullets = GameDataMeister::bulletMap;
  auto victory = GameDataMeister::getCongratsLevel();
  ASSERT_TRUE(victory);
  EXPECT_EQ(victory->name, "");
  EXPECT_EQ(GameDataMeister::patternMap, patterns);
  EXPECT_EQ(GameDataMeister::bulletMap, bullets);
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 5);
}

TEST_F(CareerFixture, LaterStageKeepsKindsItDoesNotName) {
  // Loaded before the career starts, so it has to survive startNewCareer and two stage loads.
  GameDataMeister::loadBullets(R"({"bulletTypes":[{"name":"extra","radius":1}]})");
  GameDataMeister::startNewCareer(GameDifficulty::Normal, 1);
  GameDataMeister::getNextLevel();
  // Keeps hold of the stage 1 record, which is still read after stage 2 has replaced it in the
  // map.
  const auto stage1Drone = GameDataMeister::enemyMap.at("drone");
  GameDataMeister::getNextLevel();
  EXPECT_EQ(GameDataMeister::bulletMap.count("extra"), 1u);
  EXPECT_NE(GameDataMeister::enemyMap.at("drone"), stage1Drone) << "same name, replaced";
  EXPECT_GT(GameDataMeister::enemyMap.at("drone")->health, stage1Drone->health);
}

TEST_F(CareerFixture, UnknownPrefixLoadsNothing) {
  GameDataMeister::startNewCareer(GameDifficulty::Normal, 1);
  auto before = GameDataMeister::getNextLevel();
  const auto patterns = GameDataMeister::patternMap;
  GameDataMeister::reports.clear();
  // A prefix has to match a known one exactly, case included. The victory sequence is not among
  // them; it has its own call, getCongratsLevel.
  for (const char* prefix : {"normal/stage6", "normal/stage0", "../../etc", "common/stage1", "",
                             "victory", "Normal/stage1", "normal/stage1/../stage2"}) {
    EXPECT_EQ(GameDataMeister::getLevelByPrefix(prefix), nullptr) << prefix;
    // A refused prefix leaves the current level in place instead of clearing it.
    EXPECT_EQ(GameDataMeister::level, before);
  }
  EXPECT_EQ(GameDataMeister::patternMap, patterns);
  // One report for each of the eight prefixes.
  EXPECT_EQ(GameDataMeister::reports.size(), 8u);
  // Past the last stage the next one does not exist either.
  GameDataMeister::currentLevelIndex = 5;
  EXPECT_EQ(GameDataMeister::getNextLevel(), nullptr);
}

TEST_F(CareerFixture, TutorialLoadsByItsPrefix) {
  GameDataMeister::difficulty = GameDifficulty::Normal;
  // The tutorial is no numbered stage, so it loads without a career under way.
  GameDataMeister::currentLevelIndex = 0;
  auto level = GameDataMeister::getLevelByPrefix("tutorial");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name, "Tutorial");
  EXPECT_TRUE(GameDataMeister::reports.empty());
}
