// The boss step: phases, the phase change after a body dies, the penalty and the emitters.
#include <gtest/gtest.h>

#include "StageFakes.h"
#include "settings/Consts.h"
#include "stage/EnemyType.h"
#include "stage/SequenceItem_AddBoss.h"

namespace {

// Runs the boss step by hand against a fake scene and HUD. The phase helper builds one body with
// its emitters, and the fixture strings three such phases, a delay and a message into a level. The
// tests kill bodies through the scene between calls of level.update(), so a death is noticed on
// the following update, as it is in play. They then read the scene's enemy list, the HUD counters
// and the boss's own phase index.
std::shared_ptr<BossStage> phase(int hp, int tile, int emitters, double x, double y) {
  auto s = std::make_shared<BossStage>();
  s->enemy = std::make_shared<Enemy>();
  s->enemy->health = hp;
  s->enemy->x = x;
  s->enemy->y = y;
  s->enemy->type = std::make_shared<const EnemyType>(
      tile, 0, 90, 80, hp, 1, 11, 1, std::make_shared<const std::vector<CollectibleDrop>>());
  for (int i = 0; i < emitters; ++i) {
    auto e = std::make_shared<Enemy>();
    e->isEmitter = true;
    s->emitters.push_back(e);
  }
  return s;
}

// The boss holds a raw pointer to the level, and step points into the level's sequence without
// owning it. Both stay valid because the fixture keeps the level for the whole test.
struct BossFixture : ::testing::Test {
  Level level;
  FakeScene scene;
  FakeHud hud;
  std::shared_ptr<Boss> boss = std::make_shared<Boss>();
  SequenceItem_AddBoss* step = nullptr;

  void SetUp() override {
    attach(level, scene, hud);
    boss->level = &level;
    // The phases differ in tile and in number of emitters (2, 3, 1), so the "aura" calls and list
    // sizes tell which one is on the field.
    boss->stages = {phase(100, 13, 2, 280, -100), phase(150, 14, 3, 0, 0),
                    phase(200, 15, 1, 0, 0)};
    // Gives steps 0 to 2: boss, 60-tick delay, message. The last two show when the script moves
    // on.
    level.addBoss(boss);
    level.addDelay(60);
    level.addTutorialMessage("after");
    step = dynamic_cast<SequenceItem_AddBoss*>(level.sequence[0].get());
  }
  BossStage& stage(int i) { return *boss->stages[static_cast<size_t>(i)]; }
};

}  // namespace

TEST_F(BossFixture, FirstRunOnlyPutsThePhaseOnTheField) {
  // Phase 0 brings its body and two emitters, three enemies in all.
  level.update();
  ASSERT_EQ(scene.enemies.size(), 3u);
  EXPECT_EQ(scene.enemies[0], stage(0).enemy) << "body first";
  EXPECT_EQ(scene.enemies[1], stage(0).emitters[0]);
  EXPECT_EQ(scene.enemies[2], stage(0).emitters[1]);
  EXPECT_EQ(scene.calls, std::vector<std::string>{"aura 13"});
  EXPECT_EQ(hud.bossPictures, 1);
  EXPECT_EQ(hud.bossUpdates, 0);
  EXPECT_EQ(hud.penalty, 0);
  EXPECT_EQ(level.currentIndex, 0);
}

TEST_F(BossFixture, HoldsTheScriptAndChargesThePenalty) {
  const int updates = 41;
  for (int i = 0; i < updates; ++i) {
    level.update();
    // The script clock stands still during the fight, so the delay after it later runs its full
    // length.
    EXPECT_EQ(level.ticks, 0);
    EXPECT_EQ(level.currentIndex, 0);
  }
  // Every update after the first runs the fight; a point every BOSS_PENALTY_TICKS of them.
  EXPECT_EQ(hud.bossUpdates, updates - 1);
  EXPECT_EQ(hud.penalty, (updates - 1) / Consts::BOSS_PENALTY_TICKS);
}

TEST_F(BossFixture, PhaseChangesOneTickAfterTheBodyDies) {
  level.update();
  // Phase 1 was built at 0,0. Finding it at 333,144 afterwards proves that a new body takes over
  // the place of the dead one.
  stage(0).enemy->x = 333;
  stage(0).enemy->y = 144;
  scene.kill(stage(0).enemy);  // the bullet pass of this tick
  EXPECT_EQ(scene.enemies.size(), 2u) << "its emitters stay until the step notices";
  EXPECT_EQ(scene.removeBossBulletsCalls, 0);
  level.update();
  EXPECT_EQ(boss->currentStage, 1);
  EXPECT_EQ(scene.removeBossBulletsCalls, 1);
  // One body and three emitters. The two old emitters must be gone, or there would be six.
  ASSERT_EQ(scene.enemies.size(), 4u);
  EXPECT_EQ(scene.enemies[0], stage(1).enemy);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(scene.enemies[1 + i], stage(1).emitters[i]);
  EXPECT_EQ(stage(1).enemy->x, 333);
  EXPECT_EQ(stage(1).enemy->y, 144);
  EXPECT_EQ(scene.calls.back(), "aura 14");
}

TEST_F(BossFixture, EmitterAlreadyGoneIsSkipped) {
  level.update();
  auto stray = std::make_shared<Enemy>();
  scene.enemies.push_back(stray);
  // Index 1, since the body stands at 0. The list no longer matches the phase's emitters, so
  // removal has to go by identity: the second emitter goes and the stray, which is not the boss's,
  // stays.
  scene.enemies.erase(scene.enemies.begin() + 1);  // the first emitter left on its own
  scene.kill(stage(0).enemy);
  level.update();
  EXPECT_EQ(std::count(scene.enemies.begin(), scene.enemies.end(), stage(0).emitters[1]), 0);
  EXPECT_EQ(std::count(scene.enemies.begin(), scene.enemies.end(), stray), 1);
}

TEST_F(BossFixture, LastPhaseLetsTheScriptGoOnFromThatTick) {
  level.update();
  int beatenAt = 0;
  for (int u = 2; u < 100 && beatenAt == 0; ++u) {
    // currentStage is a valid index here because the loop ends as soon as the boss is beaten;
    // afterwards it is 3, one past the last phase.
    scene.kill(stage(boss->currentStage).enemy);
    level.update();
    if (step->bossKilled) beatenAt = u;
  }
  // Update 1 spawns phase 0; updates 2, 3 and 4 each notice one death.
  EXPECT_EQ(beatenAt, 4) << "one update per phase after the first";
  EXPECT_EQ(boss->currentStage, 3);
  EXPECT_TRUE(scene.enemies.empty()) << "no new phase spawns after the last";
  EXPECT_EQ(level.currentIndex, 1);
  EXPECT_EQ(level.ticks, 0);
  // 59 updates leave the 60-tick delay one short. The next one ends it, shows the message and
  // finishes the level together.
  for (int i = 0; i < 59; ++i) level.update();
  EXPECT_TRUE(hud.messages.empty());
  level.update();
  EXPECT_EQ(hud.messages, std::vector<std::string>{"after"});
  EXPECT_TRUE(level.finished);
}

TEST(BossStep, BossWithoutPhasesEndsAtOnce) {
  Level level;
  FakeScene scene;
  FakeHud hud;
  attach(level, scene, hud);
  level.addBoss(std::make_shared<Boss>());
  level.update();
  // A further update must not end the level again.
  level.update();
  EXPECT_TRUE(level.finished);
  EXPECT_EQ(scene.endLevelCalls, 1);
}
