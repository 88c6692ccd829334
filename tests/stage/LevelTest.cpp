// The level runner's timing, its recording of input and the simple steps.
#include <gtest/gtest.h>

#include "StageFakes.h"
#include "stage/EnemyType.h"
#include "stage/PatternType.h"
#include "stage/SequenceItem.h"

namespace {

// Each call builds a new kind with its own drop list: type 7, a 40 by 30 box and one drop entry of
// count 3. Tests that compare kinds or drops by pointer must call it once and keep the result.
std::shared_ptr<const EnemyType> kind(int health = 10) {
  auto drops = std::make_shared<std::vector<CollectibleDrop>>();
  drops->emplace_back(1, 3, std::vector<int>{20, 21});
  return std::make_shared<const EnemyType>(7, 8, 40, 30, health, 1, 1, 1, drops);
}

// Returns a fresh list each time, so two enemies built from two calls never share movement.
std::shared_ptr<std::vector<MoveNode>> oneKill() {
  return std::make_shared<std::vector<MoveNode>>(
      std::vector<MoveNode>{MoveNode(0, 0, 0, MoveNode::KILL, 0)});
}

struct LevelFixture : ::testing::Test {
  Level level;
  FakeScene scene;
  FakeHud hud;
  void SetUp() override { attach(level, scene, hud); }
  // Runs updates until `count` enemies stand, returning the update that spawned the last one.
  int updateUntilEnemies(size_t count, int limit = 10000) {
    // Counts only the updates made by this call, so a test that has already updated must add those
    // itself. At least one update runs even when enough enemies already stand, and -1 means the
    // limit was reached.
    for (int u = 1; u <= limit; ++u) {
      level.update();
      if (scene.enemies.size() >= count) return u;
    }
    return -1;
  }
};

}  // namespace

TEST_F(LevelFixture, DelayAfterAStepSpawnsOnUpdateNPlusOne) {
  level.addMusicChange("stage1", false);
  level.addDelay(240);
  level.addEnemy(100, -50, kind(), nullptr, oneKill());
  // The first update runs the music step and resets the tick count, so the 240 ticks of the delay
  // start with the second update.
  level.update();
  EXPECT_EQ(scene.calls.front(), "music stage1 once");
  EXPECT_EQ(updateUntilEnemies(1) + 1, 241);
}

TEST_F(LevelFixture, LeadingDelayRunsOnItsNthUpdate) {
  level.addDelay(30);
  level.addEnemy(0, 0, kind(), nullptr, oneKill());
  // No step ran before the delay, so its count starts with the first update and the enemy comes on
  // 30, not 31.
  EXPECT_EQ(updateUntilEnemies(1), 30);
}

TEST_F(LevelFixture, ConsecutiveDelaysAddUp) {
  level.addMusicChange("stage2", true);
  level.addDelay(100);
  level.addEnemy(1, 0, kind(), nullptr, oneKill());
  level.addDelay(100);
  level.addEnemy(2, 0, kind(), nullptr, oneKill());
  level.addDelay(0);  // runs in the same tick as the step before it
  level.addEnemy(3, 0, kind(), nullptr, oneKill());
  EXPECT_EQ(updateUntilEnemies(1), 101);
  // The helper returns 100 here, and the 101 updates of the previous call are added back to give
  // 201.
  EXPECT_EQ(updateUntilEnemies(2) + 101, 201);
  EXPECT_EQ(scene.enemies.size(), 3u) << "zero delay chains in the same tick";
}

TEST_F(LevelFixture, StepsWithoutDelayChainInOneTick) {
  level.addTutorialMessage("Hello");
  level.addBgChange(3);
  level.addFireworks();
  level.addMusicChange("victory", false);
  level.addEnemy(5, 6, kind(), nullptr, oneKill());
  level.addDelay(10);
  level.update();
  EXPECT_EQ(scene.calls,
            (std::vector<std::string>{"bg 3", "fireworks", "music victory once"}));
  EXPECT_EQ(hud.messages, std::vector<std::string>{"Hello"});
  EXPECT_EQ(scene.enemies.size(), 1u);
  // Steps 0 to 4 ran, and the index now rests on the waiting delay of 10.
  EXPECT_EQ(level.currentIndex, 5);
  EXPECT_EQ(level.ticks, 0) << "reset by every executed step";
  EXPECT_FALSE(level.finished);
}

TEST_F(LevelFixture, LastStepEndsTheLevelExactlyOnce) {
  level.addDelay(2);
  level.addTutorialMessage("");
  level.update();
  EXPECT_FALSE(level.finished);
  // The delay of 2 runs out here and the message after it runs in the same update, which ends the
  // script.
  level.update();
  EXPECT_TRUE(level.finished);
  EXPECT_EQ(scene.endLevelCalls, 1);
  const auto recorded = level.replay->data.size();
  // Updates after the end must change neither the tick total nor the recorded input, and must not
  // end the level again.
  for (int i = 0; i < 5; ++i) level.update();
  EXPECT_EQ(scene.endLevelCalls, 1);
  EXPECT_EQ(level.totalTicks, 2);
  EXPECT_EQ(level.replay->data.size(), recorded);
}

TEST_F(LevelFixture, EmptyScriptFinishesAtOnce) {
  level.update();
  EXPECT_TRUE(level.finished);
  EXPECT_EQ(scene.endLevelCalls, 1);
  level.update();
  EXPECT_EQ(scene.endLevelCalls, 1);
}

TEST_F(LevelFixture, RecordsEachTicksInputUnlessAReplayPlays) {
  level.addDelay(1000);
  scene.input = 64;
  level.update();
  scene.input = 65;
  level.update();
  scene.playingReplay = true;
  scene.input = 3;
  level.update();
  // Each recorded tick adds a space and the input number. The 3 is absent because a replay was
  // playing on the third update.
  EXPECT_EQ(level.replay->data, " 64 65");
  EXPECT_EQ(level.totalTicks, 3) << "playback advances the index all the same";
  EXPECT_EQ(level.ticks, 3);
}

TEST_F(LevelFixture, DeathStopsRecordingAndSteps) {
  level.addDelay(5);
  level.addEnemy(0, 0, kind(), nullptr, oneKill());
  level.update();
  level.finished = true;  // the game-over overlay
  // Ten updates would be enough to pass the delay of 5 and spawn the enemy if the finished flag
  // did not stop the steps.
  for (int i = 0; i < 10; ++i) level.update();
  EXPECT_TRUE(scene.enemies.empty());
  EXPECT_EQ(level.totalTicks, 1);
  EXPECT_EQ(scene.endLevelCalls, 0);
}

TEST_F(LevelFixture, SpawnedEnemyTakesItsKindAndItsOwnList) {
  auto k = kind(25);
  auto pattern = std::make_shared<const PatternType>(true, std::vector<PatternNode>{});
  auto moves = oneKill();
  level.addEnemy(180, -50, k, pattern, moves);
  level.addEnemy(610, 50, k, pattern, oneKill());
  level.update();
  ASSERT_EQ(scene.enemies.size(), 2u);
  const Enemy& e = *scene.enemies[0];
  EXPECT_EQ(e.x, 180);
  EXPECT_EQ(e.y, -50);
  EXPECT_EQ(e.type, k);
  EXPECT_EQ(e.currentType, 7);
  EXPECT_EQ(e.attackPattern, pattern);
  EXPECT_EQ(e.movement, moves) << "the step's own list, not a copy";
  EXPECT_EQ(e.boxWidth, 40);
  // Half of the kind's box height of 30.
  EXPECT_EQ(e.boxHeightHalf, 15);
  EXPECT_EQ(e.health, 25);
  EXPECT_TRUE(e.shooting);
  EXPECT_FALSE(e.isEmitter);
  EXPECT_EQ(e.drops, scene.enemies[1]->drops) << "drops are the kind's list itself";
  EXPECT_NE(e.movement, scene.enemies[1]->movement);
}
