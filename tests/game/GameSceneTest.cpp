// The game scene around the play field: a stage run through the application's frames, the pause
// input and what it leaves in the replay, focus loss, the end of a stage, restarts, layout and
// leaving the scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Joyz.h"
#include "engine/Keyz.h"
#include "engine/Main.h"
#include "engine/TilesheetMeister.h"
#include "engine/TransitionMeister.h"
#include "game/GameScene.h"
#include "game/PlainUi.h"
#include "kit/Stage.h"
#include "settings/KeyConfig.h"
#include "settings/Score.h"
#include "sim/Backgrounder.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "support/Headless.h"

using testing_support::HeadlessTest;

namespace {

// Overlays that count what the scene asks of them and otherwise act like the plain ones.
struct CountingComplete : PlainComplete {
  int calls = 0;
  void complete() override {
    ++calls;
    PlainComplete::complete();
  }
};
struct CountingDeath : PlainDeath {
  int calls = 0;
  void dead() override {
    ++calls;
    PlainDeath::dead();
  }
};

class GameSceneTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
    TilesheetMeister::initParticles();
    complete = std::make_shared<CountingComplete>();
    death = std::make_shared<CountingDeath>();
    scene = std::make_shared<GameScene>();
    scene->setUi({nullptr, nullptr, complete, death, nullptr});
    Main::i->setScene(scene);
  }
  void TearDown() override {
    scene.reset();
    complete.reset();
    death.reset();
    HeadlessTest::TearDown();
  }
  static std::shared_ptr<Level> stage(int n, GameDifficulty d = GameDifficulty::Normal) {
    GameDataMeister::startNewCareer(d, n);
    return GameDataMeister::getNextLevel();
  }
  void start(int n = 1) {
    level = stage(n);
    ASSERT_TRUE(level);
    scene->initLevel(level, Player::CHAR_ONE);
  }
  static void key(int code, bool down) {
    if (down)
      kit::Stage::get().keyDown(code);
    else
      kit::Stage::get().keyUp(code);
  }
  // Ticks the level has recorded: three characters each.
  size_t recorded() const { return level->replay->data.size() / 3; }
  bool cursorVisible() const { return kit::Stage::get().nullWindow()->cursorVisible; }

  std::shared_ptr<GameScene> scene;
  std::shared_ptr<CountingComplete> complete;
  std::shared_ptr<CountingDeath> death;
  std::shared_ptr<Level> level;
};

}  // namespace

TEST_F(GameSceneTest, StageRunsThroughTheApplicationFrames) {
  start(1);
  // Under the second drone of the first wave (x 220), firing.
  key(KeyConfig::moveLeft, true);
  steps(8);
  key(KeyConfig::moveLeft, false);
  key(KeyConfig::attack, true);
  steps(392);
  EXPECT_EQ(level->totalTicks, 400);
  EXPECT_EQ(recorded(), 400u);
  EXPECT_GT(scene->ui.hud->score, 0) << "the held weapon hit something in 400 ticks";
  EXPECT_FALSE(cursorVisible());

  // One batch holding exactly the frame's tiles, over no fill (the city covers the field), cut
  // to the field's rectangle.
  const auto& g = scene->gameArea->graphics;
  EXPECT_TRUE(g.shapes().empty());
  ASSERT_TRUE(scene->gameArea->clipRect);
  EXPECT_EQ(scene->gameArea->clipRect->x, 0);
  EXPECT_EQ(scene->gameArea->clipRect->y, 0);
  EXPECT_EQ(scene->gameArea->clipRect->width, 560);
  EXPECT_EQ(scene->gameArea->clipRect->height, 700);
  ASSERT_EQ(g.batches().size(), 1u);
  EXPECT_EQ(g.batches()[0].data, scene->field.tileData);
  EXPECT_EQ(g.batches()[0].flags, 11);
  EXPECT_GT(g.batches()[0].data.size(), 6u * 50);
}

TEST_F(GameSceneTest, WithoutASheetTheFieldStillRuns) {
  TilesheetMeister::particleSheet.reset();
  start(1);
  steps(30);
  EXPECT_EQ(level->totalTicks, 30);
  EXPECT_TRUE(scene->gameArea->graphics.empty());
}

TEST_F(GameSceneTest, PauseKeyActsOnItsPressEdgeAndLeavesNoTraceInTheReplay) {
  start(1);
  steps(10);
  // Pause pressed in a frame that also fires and moves: that frame must not count.
  key(KeyConfig::attack, true);
  key(KeyConfig::moveLeft, true);
  key(KeyConfig::pause, true);
  const double x = scene->field.player->x;
  step();
  EXPECT_TRUE(scene->paused());
  EXPECT_EQ(scene->field.player->x, x) << "the pausing frame moved the ship";
  EXPECT_EQ(recorded(), 10u);
  EXPECT_EQ(level->totalTicks, 10);
  EXPECT_TRUE(cursorVisible());

  // Held on: it paused once and does not toggle.
  steps(20);
  EXPECT_TRUE(scene->paused());
  EXPECT_EQ(recorded(), 10u);

  // Released and pressed again: the plain overlay resumes at once.
  key(KeyConfig::pause, false);
  step();
  EXPECT_TRUE(scene->paused());
  key(KeyConfig::pause, true);
  step();
  EXPECT_FALSE(scene->paused());
  steps(5);
  EXPECT_EQ(recorded(), static_cast<size_t>(level->totalTicks));
  EXPECT_EQ(level->totalTicks, 16);
  EXPECT_LT(scene->field.player->x, x);
  EXPECT_FALSE(cursorVisible());
}

TEST_F(GameSceneTest, PauseInputSources) {
  struct Case {
    const char* name;
    void (*press)();
    bool pauses;
    bool triggerHeld = false;  // the right trigger reads as its virtual button by then
  } cases[] = {
      {"bound key", [] { kit::Stage::get().keyDown(KeyConfig::pause); }, true},
      {"bound pad button",
       [] {
         Joyz::held.assign(40, false);
         Joyz::held[KeyConfig::joyPause] = true;
       },
       true},
      // Space (32) bound as the pause key: the right trigger's virtual id 32 is not that key.
      {"pad trigger with the key's code",
       [] {
         KeyConfig::pause = 32;
         Joyz::axis[5] = 1;
       },
       false, true},
      {"unbound key", [] { kit::Stage::get().keyDown(KeyConfig::pause + 1); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(1);
    Keyz::reset();
    Joyz::reset();
    KeyConfig::resetDefaults();
    scene->pausedPressed = false;
    c.press();
    steps(2);
    // Else the trigger case would pass with no trigger pulled at all.
    if (c.triggerHeld) {
      EXPECT_TRUE(Joyz::isHeld(Joyz::RT_KEYCODE));
    }
    EXPECT_EQ(scene->paused(), c.pauses);
    Keyz::reset();
    Joyz::reset();
    KeyConfig::resetDefaults();
  }
}

TEST_F(GameSceneTest, PauseKeyIsIgnoredWhileNotPausable) {
  start(1);
  scene->pausable = false;
  key(KeyConfig::pause, true);
  steps(3);
  EXPECT_FALSE(scene->paused());
  EXPECT_FALSE(scene->pausedPressed) << "the edge flag is not looked at while not pausable";
  // Pausable again with the key still down: that is a fresh press.
  scene->pausable = true;
  step();
  EXPECT_TRUE(scene->paused());
}

TEST_F(GameSceneTest, FocusLossPausesButNeverResumes) {
  start(1);
  steps(5);
  kit::Stage::get().focusLost();
  EXPECT_TRUE(scene->paused());
  kit::Stage::get().focusLost();
  EXPECT_TRUE(scene->paused());
  steps(5);
  EXPECT_EQ(level->totalTicks, 5);

  // After the game is over (not pausable) focus loss does nothing.
  start(1);
  scene->ui.hud->lives = 1;
  scene->ui.hud->minusLife();
  EXPECT_EQ(death->calls, 1);
  EXPECT_FALSE(scene->pausable);
  kit::Stage::get().focusLost();
  EXPECT_FALSE(scene->paused());
}

TEST_F(GameSceneTest, EndOfTheScriptShowsTheTallyOrReturnsToTheMenu) {
  start(1);
  scene->ui.hud->score = 12345.9;
  scene->ui.hud->lives = 3;
  scene->ui.hud->power = 2;
  scene->ui.hud->penalty = 40;
  int menus = 0;
  scene->backToMenuHook = [&] { ++menus; };
  scene->field.endLevel();
  EXPECT_EQ(complete->calls, 1);
  EXPECT_TRUE(scene->paused());
  EXPECT_FALSE(scene->pausable);
  EXPECT_EQ(complete->lastTally.final, 16805);
  EXPECT_EQ(scene->ui.hud->score, 16805);
  runFor(2);
  EXPECT_EQ(menus, 0);

  // Tutorial and victory script: back to the menu through the transition, no tally.
  start(1);
  scene->returnToMenuOnFinish = true;
  scene->field.endLevel();
  EXPECT_EQ(complete->calls, 1);
  EXPECT_EQ(menus, 0) << "the menu comes at full black";
  runFor(TransitionMeister::TRANSITION_TIME + 0.1);
  EXPECT_EQ(menus, 1);
}

TEST_F(GameSceneTest, DeathAndStageEndInOneTickOpenOneOverlay) {
  // The stage ends first, then the last health point goes in the same tick.
  start(1);
  scene->field.endLevel();
  scene->ui.hud->lives = 1;
  scene->ui.hud->minusLife();
  scene->doDeath();
  EXPECT_EQ(complete->calls, 1);
  EXPECT_EQ(death->calls, 0);

  // The other way round.
  start(1);
  scene->ui.hud->lives = 1;
  scene->ui.hud->minusLife();
  scene->field.endLevel();
  EXPECT_EQ(death->calls, 1);
  EXPECT_EQ(complete->calls, 1);
  EXPECT_TRUE(death->isDead);
  EXPECT_TRUE(scene->field.isDead);
  EXPECT_TRUE(level->finished) << "the lost stage records nothing more";
}

TEST_F(GameSceneTest, RestartOnAUsedSceneEmptiesTheFieldAndRearmsThePlayer) {
  start(1);
  key(KeyConfig::attack, true);
  key(KeyConfig::moveLeft, true);
  steps(300);
  key(KeyConfig::attack, false);
  key(KeyConfig::moveLeft, false);
  auto& f = scene->field;
  ASSERT_FALSE(f.particles.empty() && f.enemies.empty() && f.effects_background.empty());
  f.player->isVulnerable = false;
  f.player->death_tick = 77;
  f.player->visible = false;
  scene->pausable = false;
  scene->doPause();
  scene->ui.hud->lives = 5;
  scene->ui.hud->score = 4321.7;

  auto next = stage(2);
  ASSERT_TRUE(next);
  scene->initLevel(next, Player::CHAR_TWO);
  EXPECT_TRUE(f.enemies.empty());
  EXPECT_TRUE(f.particles.empty());
  EXPECT_TRUE(f.collectibles.empty());
  EXPECT_TRUE(f.effects_background.empty());
  EXPECT_TRUE(f.effects_foreground.empty());
  EXPECT_EQ(f.player->x, 280);
  EXPECT_EQ(f.player->y, 600);
  EXPECT_TRUE(f.player->isVulnerable);
  EXPECT_TRUE(f.player->visible);
  EXPECT_EQ(f.player->death_tick, 0);
  EXPECT_EQ(f.player->char_, Player::CHAR_TWO);
  EXPECT_FALSE(scene->paused());
  EXPECT_TRUE(scene->pausable);
  EXPECT_EQ(scene->currentLevel(), next);
  EXPECT_EQ(next->replay->lives, 5);
  EXPECT_EQ(next->replay->score, 4321);
  EXPECT_EQ(next->scene, &f);

  // The run goes on in the new stage.
  steps(10);
  EXPECT_EQ(next->totalTicks, 10);
}

TEST_F(GameSceneTest, MissingLevelChangesNothing) {
  start(1);
  steps(3);
  scene->initLevel(nullptr, Player::CHAR_ONE);
  EXPECT_EQ(scene->currentLevel(), level);
  steps(3);
  EXPECT_EQ(level->totalTicks, 6);
}

TEST_F(GameSceneTest, ReplayPlaybackRecordsNothing) {
  start(1);
  auto replay = std::make_shared<Replay>();
  replay->data = std::string(3 * 50, ' ');
  scene->playReplay(replay);
  EXPECT_TRUE(scene->playingReplay());
  EXPECT_EQ(level->replay, replay);
  steps(20);
  EXPECT_EQ(replay->data.size(), 150u);
  EXPECT_EQ(level->totalTicks, 20);
}

TEST_F(GameSceneTest, LayoutFollowsTheZoom) {
  struct Case {
    int w, h;
    double zoom, areaX, areaY, uiX, uiY, bgX, overlayZoom;
  } cases[] = {
      {940, 720, 1, 40, 10, 645, 30, -150, 1},
      {1880, 1440, 2, 80, 20, 1290, 60, -300, 1},
      // An 800 x 600 screen: the tutorial box and the stage title shrink with the field.
      {800, 600, 0.83, 43.1, 8.3, 545.25, 24.9, -114.6, 0.83},
  };
  kit::Stage::get().nullWindow()->usable = {0, 0, 800, 600};  // a window manager keeps 800 x 600
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    kit::Stage::get().resize(c.w, c.h);
    EXPECT_DOUBLE_EQ(scene->zoom, c.zoom);
    EXPECT_NEAR(scene->gameArea->x, c.areaX, 1e-9);
    EXPECT_NEAR(scene->gameArea->y, c.areaY, 1e-9);
    EXPECT_DOUBLE_EQ(scene->gameArea->scaleX, c.zoom);
    EXPECT_NEAR(scene->UI->x, c.uiX, 1e-9);
    EXPECT_NEAR(scene->UI->y, c.uiY, 1e-9);
    EXPECT_DOUBLE_EQ(scene->UI->scaleX, c.zoom);  // with the panel's frame in the backdrop
    EXPECT_NEAR(scene->gameBg->x, c.bgX, 1e-9);
    EXPECT_NEAR(scene->ingameUI->x, c.areaX, 1e-9);
    EXPECT_DOUBLE_EQ(scene->ingameUI->scaleY, c.zoom);
    // The tutorial layer's top lies 185 pixels above the field's bottom at zoom 1.
    const double oz = c.overlayZoom;
    EXPECT_DOUBLE_EQ(scene->ingameOverlay->scaleX, oz);
    EXPECT_NEAR(scene->ingameOverlay->y, c.areaY + c.zoom * 700 - 135 * oz - c.zoom * 50, 1e-9);
    // The 560-wide box is centred on the field and never wider than it.
    EXPECT_NEAR(scene->ingameOverlay->x, c.areaX + (c.zoom - oz) * 560 / 2, 1e-9);
    EXPECT_LE(560 * oz, 560 * c.zoom + 1e-9);
    // At zoom 1 the left and right strips are empty and nothing lies below the picture.
    if (c.zoom == 1) {
      for (const auto& s : scene->underGameBg->graphics.shapes()) EXPECT_LE(s.w * s.h, 0);
    }
  }
}

TEST_F(GameSceneTest, LeavingTheSceneTakesEverythingOff) {
  auto bg = std::make_shared<kit::Sprite>();
  auto fresh = std::make_shared<GameScene>();
  fresh->setUi({nullptr, nullptr, nullptr, nullptr, bg});
  Main::i->setScene(fresh);
  auto& layer = *Main::i->screen2D;
  EXPECT_EQ(layer.numChildren(), 6u);
  EXPECT_EQ(layer.getChildAt(0), fresh->gameArea);
  EXPECT_EQ(layer.getChildAt(2), bg);
  EXPECT_EQ(layer.getChildAt(5), fresh->ingameOverlay);
  ASSERT_EQ(fresh->_entities.size(), 6u);
  EXPECT_EQ(fresh->_entities[0], fresh->ui.hud);
  EXPECT_EQ(fresh->_entities[4], fresh->field.player);
  EXPECT_EQ(fresh->_entities[5], fresh->field.backgrounder);

  auto player = fresh->field.player;
  Main::i->setScene(std::make_shared<Scene>());
  EXPECT_EQ(layer.numChildren(), 0u);
  EXPECT_TRUE(fresh->_entities.empty());
  EXPECT_EQ(player->scene, nullptr);
  // The focus listener went with it.
  kit::Stage::get().focusLost();
  EXPECT_FALSE(fresh->paused());
}

TEST(StageTally, ValuesAndClamps) {
  struct Case {
    double score;
    int lives, power, penalty;
    int wantPenalty, wantFinal, wantLives;
  } cases[] = {
      {12345.9, 3, 2, 40, 40, 16805, 3},
      {100, 0, 0, 250, 100, 0, 0},
      {500, -2, 1, 0, 0, 1250, 0},
  };
  for (const auto& c : cases) {
    RunState run;
    run.score = c.score, run.lives = c.lives, run.power = c.power, run.penalty = c.penalty;
    const StageTally t = tallyStage(run);
    EXPECT_EQ(t.penalty, c.wantPenalty) << c.score;
    EXPECT_EQ(t.final, c.wantFinal) << c.score;
    EXPECT_EQ(run.score, c.wantFinal);
    EXPECT_EQ(run.penalty, 0);
    EXPECT_EQ(run.lives, c.wantLives);
  }
}

TEST_F(GameSceneTest, CompletedStageStoresUnlockAndHighScoreButNotInPlayback) {
  GameDataMeister::character = 2;
  Score::char2_stage_unlock = 2;
  start(3);
  scene->ui.hud->score = 900;
  scene->ui.hud->lives = 0;
  scene->ui.hud->power = 0;
  scene->endLevel();
  EXPECT_EQ(Score::char2_stage_unlock, 4);
  EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 1), 900);

  start(3);
  scene->playReplay(std::make_shared<Replay>());
  Score::char2_stage_unlock = 2;
  scene->ui.hud->score = 5000;
  scene->endLevel();
  EXPECT_EQ(Score::char2_stage_unlock, 2);
  EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 1), 900);
}
