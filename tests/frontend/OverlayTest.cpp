// The HUD and the in-game overlays on a real game scene: scoring hooks, the boss bar, pause and
// resume, game over and Continue, the stage-end tally with what it stores, and saving replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Dorodiruv.h"
#include "engine/Keyz.h"
#include "engine/Main.h"
#include "engine/OakLog.h"
#include "engine/SoundMeister.h"
#include "engine/TileIndices.h"
#include "engine/TilesheetMeister.h"
#include "engine/TransitionMeister.h"
#include "frontend/CompleteUI.h"
#include "frontend/DeathUI.h"
#include "frontend/GameStart.h"
#include "frontend/HUD.h"
#include "frontend/MenuScene.h"
#include "frontend/PauseUI.h"
#include "frontend/TextMenu.h"
#include "game/GameScene.h"
#include "kit/Assets.h"
#include "kit/Audio.h"
#include "kit/Files.h"
#include "settings/Consts.h"
#include "settings/KeyConfig.h"
#include "settings/Score.h"
#include "sim/Player.h"
#include "stage/Boss.h"
#include "stage/EnemyType.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "support/Headless.h"
#include "ui/ZovadaTextField.h"

using testing_support::HeadlessTest;

namespace {

// An effect that counts its plays.
class CountingSound : public kit::Sound {
 public:
  int plays = 0;
  double lastPan = 99;
  kit::SoundKind kind() const override { return kit::SoundKind::Effect; }
  double length() const override { return 1; }
  void play(const kit::SoundTransform& t) override {
    ++plays;
    lastPan = t.pan;
  }
  std::shared_ptr<kit::SoundChannel> playChannel(double, const kit::SoundTransform&) override {
    return nullptr;
  }
};

class OverlayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
    TilesheetMeister::initParticles();
    TransitionMeister::allowInteraction = true;
    for (auto* slot : {&SoundMeister::LIFE_UP, &SoundMeister::POWER_UP, &SoundMeister::HURT,
                       &SoundMeister::DEAD}) {
      auto s = std::make_shared<CountingSound>();
      *slot = s;
      sounds.push_back(s);
    }
  }
  void TearDown() override {
    scene.reset();
    HeadlessTest::TearDown();
  }
  CountingSound& sound(const SoundMeister::SoundPtr& slot) {
    return static_cast<CountingSound&>(*slot);
  }
  void startStage(int character = 1, int stage = 1) {
    scene = GameStart::runStage(character, GameDifficulty::Normal, stage);
    ASSERT_TRUE(scene);
    ASSERT_EQ(Main::i->currentScene, scene);
    hud = dynamic_cast<HUD*>(scene->ui.hud.get());
    pause = dynamic_cast<PauseUI*>(scene->ui.pauseUI.get());
    death = dynamic_cast<DeathUI*>(scene->ui.deathUI.get());
    done = dynamic_cast<CompleteUI*>(scene->ui.completeUI.get());
    ASSERT_TRUE(hud && pause && death && done);
  }
  // Presses and releases a key over two frames, as a player does.
  void press(int code) {
    Keyz::set(code, true);
    step();
    Keyz::set(code, false);
    step();
  }
  size_t ringCount(int tile) const {
    size_t n = 0;
    const auto& list = scene->field.effects_background;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].type == tile) ++n;
    return n;
  }
  static bool logShows(const std::string& start) {
    const auto lines = OakLog::instance->texts();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  }
  static std::vector<std::string> rowTexts(const TextMenu& m) {
    std::vector<std::string> out;
    for (const auto& r : m.rows()) out.push_back(r.text);
    return out;
  }

  std::vector<std::shared_ptr<CountingSound>> sounds;
  std::shared_ptr<GameScene> scene;
  HUD* hud = nullptr;
  PauseUI* pause = nullptr;
  DeathUI* death = nullptr;
  CompleteUI* done = nullptr;
};

}  // namespace

TEST_F(OverlayTest, ScoreGrantsHealthAndPowerWithSoundAndRingButNoRingAtTheMaximum) {
  struct Case {
    int lives, untilLife, power, untilPower;
    double points;
    int wantLives, lifeSounds, redRings, wantPower, powerSounds, yellowRings;
  };
  const Case cases[] = {
      // Two health points in one call: two sounds and two rings.
      {3, 5000, 2, 3000, 12000, 5, 2, 2, 6, 4, 4},
      // The point that fills health up sounds but shows no ring.
      {7, 1000, 8, 3000, 1500, 8, 1, 0, 8, 0, 0},
      // Short of the next point: nothing.
      {2, 100, 2, 3000, 35, 2, 0, 0, 2, 0, 0},
  };
  startStage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    scene->field.effects_background.clear();
    for (auto& s : sounds) s->plays = 0;
    hud->lives = c.lives;
    hud->scoreUntilLife = c.untilLife;
    hud->power = c.power;
    hud->scoreUntilPower = c.untilPower;
    hud->refresh();
    hud->addScore(c.points);
    EXPECT_EQ(hud->lives, c.wantLives);
    EXPECT_EQ(hud->power, c.wantPower);
    EXPECT_EQ(sound(SoundMeister::LIFE_UP).plays, c.lifeSounds);
    EXPECT_EQ(sound(SoundMeister::POWER_UP).plays, c.powerSounds);
    EXPECT_EQ(ringCount(TileIndices::RED_PLUS), c.redRings * 36u);
    EXPECT_EQ(ringCount(TileIndices::YELLOW_PLUS), c.yellowRings * 36u);
    EXPECT_EQ(*hud->ktxt_lives->getText(), std::to_string(c.wantLives));
  }
}

TEST_F(OverlayTest, ShownScoreEasesUpAndGroupsDigits) {
  startStage();
  hud->addScore(1000);
  std::vector<double> shown;
  for (int i = 0; i < 3; ++i) {
    hud->updateScore();
    shown.push_back(hud->displayScore);
  }
  EXPECT_EQ(shown, (std::vector<double>{100, 190, 271}));
  for (int i = 0; i < 200; ++i) hud->updateScore();
  EXPECT_EQ(*hud->ktxt_score->getText(), "1 000");
  for (auto [v, text] : std::initializer_list<std::pair<double, const char*>>{
           {0, "0"}, {999, "999"}, {12345, "12 345"}, {123456, "123 456"}, {1234567, "1 234 567"}})
    EXPECT_EQ(HUD::groupDigits(v), text);
}

TEST_F(OverlayTest, HurtAndDeathSoundAtThePlayerAndTheLastPointOpensGameOver) {
  startStage();
  hud->lives = 2;
  hud->minusLife();
  EXPECT_EQ(sound(SoundMeister::HURT).plays, 1);
  EXPECT_FALSE(death->isDead);
  hud->minusLife();
  EXPECT_EQ(sound(SoundMeister::DEAD).plays, 1);
  EXPECT_EQ(*hud->ktxt_lives->getText(), "0");
  EXPECT_TRUE(death->isDead);
  EXPECT_TRUE(scene->field.isDead);
  EXPECT_FALSE(scene->pausable);
  EXPECT_TRUE(scene->currentLevel()->finished);
}

TEST_F(OverlayTest, BossBarRatioStaysWithinTheBarWhateverTheHealth) {
  struct Case {
    int health, full;
    bool body;
    double want;
  };
  const Case cases[] = {
      {700, 1000, true, 0.7}, {-50, 1000, true, 0},  // overkill
      {1500, 1000, true, 1},                           // healed above its kind
      {10, 0, true, 0},                                // a kind with no health
      {10, 100, false, 0},                             // a phase without a body
  };
  startStage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.health);
    Boss boss;
    auto stage = std::make_shared<BossStage>();
    if (c.body) {
      stage->enemy = std::make_shared<Enemy>();
      stage->enemy->type = std::make_shared<EnemyType>(0, 0, 10, 10, c.full, 0, 0, 0, nullptr);
      stage->enemy->health = c.health;
      stage->enemy->x = 123;
    }
    boss.stages.push_back(stage);
    EXPECT_DOUBLE_EQ(HUD::bossRatio(boss), c.want);
    hud->goPercent = 0;
    hud->updateBoss(boss);
    for (const auto& s : hud->bossBar->graphics.shapes()) {
      EXPECT_GE(s.w, 0);
      EXPECT_LE(s.w, HUD::BOSS_BAR_WIDTH);
    }
  }
  Boss none;
  none.currentStage = 3;
  EXPECT_EQ(HUD::bossRatio(none), 0);
  hud->updateBoss(none);

  // The boss layer shows while updates come and hides from the 6th frame after the last.
  EXPECT_FALSE(hud->bossShown());
  step();
  EXPECT_TRUE(hud->bossShown());
  steps(4);
  EXPECT_TRUE(hud->bossShown());
  step();
  EXPECT_FALSE(hud->bossShown());
}

TEST_F(OverlayTest, PauseHoldsTheGameThroughTheFourSecondCountdown) {
  startStage();
  press(KeyConfig::pause);
  ASSERT_TRUE(scene->paused());
  EXPECT_TRUE(pause->menu->visible);
  EXPECT_EQ(rowTexts(*pause->menu), (std::vector<std::string>{"Resume", "Exit to menu"}));
  // The pause key does nothing while the menu is up.
  press(KeyConfig::pause);
  EXPECT_TRUE(scene->paused());
  press(KeyConfig::accept);  // Resume
  EXPECT_FALSE(pause->menu->visible);
  runFor(3.8);
  EXPECT_TRUE(scene->paused());
  EXPECT_FALSE(scene->pausable);
  runFor(0.3);
  EXPECT_FALSE(scene->paused());
  EXPECT_TRUE(scene->pausable);
}

TEST_F(OverlayTest, GameOverFreezesAtFourOffersTheMenuAtFiveAndContinueStartsAfresh) {
  startStage(1, 2);
  hud->score = 4321;
  hud->power = 6;
  hud->penalty = 77;
  hud->scoreUntilLife = 12;
  hud->lives = 1;
  // The key held at the moment of death must not choose anything when the menu shows.
  Keyz::set(KeyConfig::accept, true);
  hud->minusLife();
  runFor(3.9);
  EXPECT_FALSE(scene->paused());
  runFor(0.2);
  EXPECT_TRUE(scene->paused());
  EXPECT_FALSE(death->menu->visible);
  runFor(1.0);
  ASSERT_TRUE(death->menu->visible);
  EXPECT_EQ(rowTexts(*death->menu),
            (std::vector<std::string>{"Continue", "Save replay", "Quit"}));
  step();
  Keyz::set(KeyConfig::accept, false);
  step();
  EXPECT_TRUE(death->isDead);
  press(KeyConfig::accept);  // Continue
  runFor(0.6);               // to full black
  EXPECT_FALSE(death->isDead);
  EXPECT_FALSE(scene->field.isDead);
  EXPECT_FALSE(scene->paused());
  EXPECT_TRUE(scene->pausable);
  EXPECT_EQ(hud->lives, Consts::SPAWN_LIVES);
  EXPECT_EQ(hud->power, Consts::SPAWN_POWER);
  EXPECT_EQ(hud->score, 0);
  EXPECT_EQ(hud->displayScore, 0);
  EXPECT_EQ(hud->penalty, 0);
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 2);
  const auto& r = *scene->currentLevel()->replay;
  EXPECT_EQ(r.lives, 3);
  EXPECT_EQ(r.power, 2);
  EXPECT_EQ(r.score, 0);
  EXPECT_EQ(r.livesScore, 5000);
  EXPECT_EQ(r.powerScore, 3000);
  EXPECT_EQ(*hud->ktxt_power->getText(), "2");
}

TEST_F(OverlayTest, StageTallyAddsBonusesCutsThePenaltyAndCountsNegativeHealthAsNone) {
  struct Case {
    double score;
    int lives, power, penalty;
    StageTally want;
  };
  const Case cases[] = {
      {12345.9, 3, 2, 40, {12345, 3000, 1500, 40, 16805}},
      {100, 0, 0, 250, {100, 0, 0, 100, 0}},
      {100, -2, 1, 0, {100, 0, 750, 0, 850}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    startStage();
    hud->score = c.score;
    hud->lives = c.lives;
    hud->power = c.power;
    hud->penalty = c.penalty;
    scene->endLevel();
    const auto& t = done->lastTally;
    EXPECT_EQ(t.score, c.want.score);
    EXPECT_EQ(t.life, c.want.life);
    EXPECT_EQ(t.power, c.want.power);
    EXPECT_EQ(t.penalty, c.want.penalty);
    EXPECT_EQ(t.final, c.want.final);
    EXPECT_EQ(hud->score, c.want.final);
    EXPECT_EQ(hud->penalty, 0);
    EXPECT_GE(hud->lives, 0);
    EXPECT_TRUE(done->score->visible);
  }
}

TEST_F(OverlayTest, StageCompleteStoresUnlockAndHighScoreOnlyOutsidePlayback) {
  for (bool playback : {false, true}) {
    SCOPED_TRACE(playback);
    Score::resetDefaults();
    Score::char2_stage_unlock = 2;
    Score::saveScore();
    startStage(2, 3);
    if (playback) scene->playReplay(std::make_shared<Replay>());
    hud->score = 9000;
    scene->endLevel();
    // What the file holds now.
    Score::resetDefaults();
    Score::loadScore();
    EXPECT_EQ(Score::char2_stage_unlock, playback ? 2 : 4);
    EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 2), playback ? 0 : 9000 + 3000 + 1500);
    runFor(3.1);
    ASSERT_TRUE(done->menu->visible);
    const std::vector<std::string> want =
        playback ? std::vector<std::string>{"Quit"}
                 : std::vector<std::string>{"Continue", "Save replay", "Quit"};
    EXPECT_EQ(rowTexts(*done->menu), want);
  }
}

TEST_F(OverlayTest, ContinueAfterATallyStartsTheNextStageOnTheSameScene) {
  startStage(1, 1);
  scene->endLevel();
  runFor(3.1);
  ASSERT_TRUE(done->menu->visible);
  const auto before = scene->currentLevel();
  press(KeyConfig::accept);
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 2);
  EXPECT_NE(scene->currentLevel(), before);
  EXPECT_FALSE(scene->paused());
  EXPECT_TRUE(scene->pausable);
  EXPECT_FALSE(scene->returnToMenuOnFinish);
  EXPECT_FALSE(done->menu->visible);
}

TEST_F(OverlayTest, AFailedReplaySaveLogsOneRedLineAndTheButtonWorksAgain) {
  startStage();
  steps(30);
  // A file where the replay folder should be.
  kit::Files::writeText(Replay::PATH, "not a folder");
  scene->endLevel();
  runFor(3.1);
  ASSERT_TRUE(done->menu->visible);
  done->menu->setFocus(1);
  done->menu->choose();
  EXPECT_TRUE(logShows("Replay not saved"));
  EXPECT_EQ(done->menu->rowCount(), 3u);
  EXPECT_TRUE(done->menu->visible);

  std::filesystem::remove(Replay::PATH);
  done->menu->setFocus(1);
  done->menu->choose();
  EXPECT_EQ(rowTexts(*done->menu), (std::vector<std::string>{"Continue", "Quit"}));
  ASSERT_TRUE(std::filesystem::is_directory(Replay::PATH));
  EXPECT_FALSE(std::filesystem::is_empty(Replay::PATH));
}

TEST_F(OverlayTest, StandInMenuStartsStageOneWithEitherPilotAndQuitLeavesFromTheGame) {
  Main::i->setScene(std::make_shared<MenuScene>());
  auto menu = std::static_pointer_cast<MenuScene>(Main::i->currentScene);
  EXPECT_EQ(menu->menu->rows()[0].text, "Start - Rosa");
  press(KeyConfig::moveRight);
  EXPECT_EQ(menu->menu->rows()[0].text, "Start - Violet");
  press(KeyConfig::accept);
  runFor(0.6);
  auto game = std::dynamic_pointer_cast<GameScene>(Main::i->currentScene);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->field.player->char_, 2);
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 1);
  ASSERT_TRUE(dynamic_cast<HUD*>(game->ui.hud.get()));
  runFor(0.6);

  // Pause, then Exit to menu.
  press(KeyConfig::pause);
  press(KeyConfig::moveBackward);
  press(KeyConfig::accept);
  runFor(0.6);
  EXPECT_TRUE(std::dynamic_pointer_cast<MenuScene>(Main::i->currentScene));
}

TEST_F(OverlayTest, AStartWhoseStageCannotLoadStaysInTheMenu) {
  Main::i->setScene(std::make_shared<MenuScene>());
  auto menuScene = Main::i->currentScene;
  auto bad = std::make_shared<Replay>();
  bad->data = "  0";
  bad->stage = "nowhere";
  EXPECT_FALSE(GameStart::runReplay(bad));
  EXPECT_TRUE(logShows("Replay not played"));
  EXPECT_EQ(Main::i->currentScene, menuScene);
}

TEST_F(OverlayTest, GameOverDuringPlaybackOffersOnlyQuit) {
  startStage();
  scene->playReplay(std::make_shared<Replay>());
  hud->lives = 1;
  hud->minusLife();
  runFor(5.1);
  ASSERT_TRUE(death->menu->visible);
  EXPECT_EQ(rowTexts(*death->menu), (std::vector<std::string>{"Quit"}));
}

TEST_F(OverlayTest, TutorialPlaysItsRecordingOnNormalAndReturnsToTheMenuAtTheEnd) {
  Main::i->setScene(std::make_shared<MenuScene>());
  auto menuScene = Main::i->currentScene;
  GameDataMeister::difficulty = GameDifficulty::Hard;
  auto game = GameStart::runTutorial();
  if (!kit::Assets::exists("tutorial/replay.rep")) {
    // Without its recording the tutorial cannot run: a line says so and the menu stays.
    EXPECT_FALSE(game);
    EXPECT_TRUE(logShows("The tutorial's recorded run is missing"));
    EXPECT_EQ(Main::i->currentScene, menuScene);
    return;
  }
  ASSERT_TRUE(game);
  EXPECT_EQ(Main::i->currentScene, game);
  EXPECT_EQ(GameDataMeister::difficulty, GameDifficulty::Normal);
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 0);
  EXPECT_TRUE(game->playingReplay());
  EXPECT_TRUE(game->returnToMenuOnFinish);
  game->endLevel();
  runFor(0.6);
  EXPECT_TRUE(std::dynamic_pointer_cast<MenuScene>(Main::i->currentScene));
}
