// The HUD and the in-game overlays on a real game scene: scoring hooks, the boss bar, the pause
// menu and its countdown, game over and Continue, the stage-end tally with what it stores, and
// saving replays. Overlay timing runs on the test's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Dorodiruv.h"
#include "engine/Keyz.h"
#include "engine/Main.h"
#include "engine/OakLog.h"
#include "engine/SoundMeister.h"
#include "engine/TileIndices.h"
#include "frontend/CompleteUI.h"
#include "frontend/DeathUI.h"
#include "frontend/GameStart.h"
#include "frontend/HUD.h"
#include "frontend/MenuScene.h"
#include "frontend/PauseUI.h"
#include "frontend/StageFixture.h"
#include "frontend/menu/OptionsScreen.h"
#include "game/GameScene.h"
#include "kit/Assets.h"
#include "kit/Audio.h"
#include "kit/Files.h"
#include "kit/Stage.h"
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
#include "support/OtherCopysTurn.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/MenuNavigator.h"

namespace {

// A music track whose channels stand at a fixed position, and which remembers where each start
// began.
class FakeMusic : public kit::Sound {
 public:
  struct Channel : kit::SoundChannel {
    bool on = true;
    void stop() override { on = false; }
    double position() const override { return on ? 42.5 : 0; }
    bool playing() const override { return on; }
    bool ended() const override { return false; }
  };
  std::vector<double> starts;
  kit::SoundKind kind() const override { return kit::SoundKind::Music; }
  double length() const override { return 100; }
  void play(const kit::SoundTransform&) override {}
  std::shared_ptr<kit::SoundChannel> playChannel(double at, const kit::SoundTransform&) override {
    starts.push_back(at);
    return std::make_shared<Channel>();
  }
};

class OverlayTest : public stage_test::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    countPlays({&SoundMeister::LIFE_UP, &SoundMeister::POWER_UP, &SoundMeister::HURT,
                &SoundMeister::DEAD, &SoundMeister::MENU_CLICK});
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
  // Chooses a row with the keyboard: the rows are walked down from the top, then accepted.
  void choose(const MenuRows& rows, size_t row) {
    MenuNavigator::unfocus(rows.buttons);
    for (size_t i = 0; i <= row; ++i) press(KeyConfig::moveBackward);
    ASSERT_TRUE((*rows.buttons)[row][0]->focused);
    press(KeyConfig::accept);
  }
  static MenuButton& button(const MenuRows& rows, size_t row) {
    return dynamic_cast<MenuButton&>(*(*rows.buttons).at(row).at(0));
  }
  size_t ringCount(int tile) const {
    size_t n = 0;
    const auto& list = scene->field.effects_background;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].type == tile) ++n;
    return n;
  }
  static int logCount(const std::string& start, ZovadaFont* font = nullptr) {
    int n = 0;
    for (const auto& l : OakLog::instance->logs)
      if (l.text.rfind(start, 0) == 0 && (!font || l.font == font)) ++n;
    return n;
  }
  static bool logShows(const std::string& start) { return logCount(start) > 0; }
  static std::vector<std::string> rowTexts(const MenuRows& rows) {
    std::vector<std::string> out;
    for (const auto& row : *rows.buttons)
      for (const auto& item : row) {
        auto* b = dynamic_cast<MenuButton*>(item.get());
        out.push_back(b ? b->zovadaTxt->getText().value_or("") : "?");
      }
    return out;
  }
  // The texts of the tally rows, top to bottom.
  std::vector<std::string> tallyTexts() const {
    std::vector<std::string> out;
    for (const auto& c : done->score->children())
      if (auto* f = dynamic_cast<ZovadaTextField*>(c.get())) out.push_back(f->getText().value_or(""));
    return out;
  }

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
    resetPlays();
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
    // The ground, the trailing band and the health.
    ASSERT_EQ(hud->bossBar->graphics.shapes().size(), 3u);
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


TEST_F(OverlayTest, OverlaysLieOverTheFieldAtEveryZoom) {
  // Menus keep their size on windows as large as the designed layout or larger, and shrink with
  // a smaller one (an 800 x 600 screen), so the tally's menu stays on it.
  struct Case {
    int w, h;
    double zoom, bgX, bgY, menuZoom;
  } cases[] = {{940, 720, 1, 40, 10, 1}, {1880, 1440, 2, 80, 20, 1}, {800, 600, 0.83, 43.1, 8.3, 0.83}};
  startStage();
  kit::Stage::get().nullWindow()->usable = {0, 0, 800, 600};  // a window manager keeps 800 x 600
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    kit::Stage::get().resize(c.w, c.h);
    const double zoom = scene->zoom;
    EXPECT_DOUBLE_EQ(zoom, c.zoom);
    for (const kit::Sprite* bg : {pause->pauseBg.get(), death->deathBg.get(), done->completeBg.get()}) {
      EXPECT_NEAR(bg->x, c.bgX, 1e-9);
      EXPECT_NEAR(bg->y, c.bgY, 1e-9);
      EXPECT_DOUBLE_EQ(bg->scaleX, zoom);
      EXPECT_DOUBLE_EQ(bg->scaleY, zoom);
    }
    // The menus' left edge 190 designed pixels left of the field's centre line.
    const double menuX = c.bgX + 280 * zoom - 190 * c.menuZoom;
    for (const kit::Sprite* m : {pause->menu.get(), pause->options.get(), death->menu.get(),
                                 done->menu.get(), done->score.get()}) {
      EXPECT_NEAR(m->x, menuX, 1e-9);
      EXPECT_DOUBLE_EQ(m->scaleX, c.menuZoom);
      EXPECT_DOUBLE_EQ(m->scaleY, c.menuZoom);
    }
    EXPECT_DOUBLE_EQ(pause->menu->y, 150 * c.menuZoom);
    EXPECT_DOUBLE_EQ(pause->options->y, 85 * c.menuZoom);
    EXPECT_DOUBLE_EQ(death->menu->y, 250 * c.menuZoom);
    EXPECT_DOUBLE_EQ(done->menu->y, 480 * c.menuZoom);
    EXPECT_DOUBLE_EQ(done->score->y, 70 * c.menuZoom);
    EXPECT_NEAR(pause->countdown->x, c.bgX + 280 * zoom, 1e-9);
    EXPECT_NEAR(pause->countdown->y, c.bgY + 350 * zoom, 1e-9);
  }
  // The tally's three rows (Continue, Save replay, Quit) end above the 800 x 600 screen's edge.
  EXPECT_LE(done->menu->y + (2 * 65 + 50) * done->menu->scaleY, 600);
}

TEST_F(OverlayTest, PauseMenuThenTheFourSecondCountdownThenTheMusicWhereItStopped) {
  auto stageMusic = std::make_shared<FakeMusic>();
  SoundMeister::BGM["stage"] = stageMusic;
  SoundMeister::BGM["pause"] = std::make_shared<FakeMusic>();
  startStage();
  SoundMeister::playBGM("stage", true);
  steps(5);
  press(KeyConfig::pause);
  ASSERT_TRUE(scene->paused());
  EXPECT_FALSE(scene->pausable);
  EXPECT_EQ(pause->visibleScreen, PauseUI::PauseMenuScreen::Menu);
  EXPECT_TRUE(pause->menu->visible);
  EXPECT_EQ(rowTexts(pause->rows), (std::vector<std::string>{"Resume", "Options", "Exit to menu"}));
  EXPECT_EQ(button(pause->rows, 2).y, 130);
  EXPECT_EQ(SoundMeister::lastSong, "pause");
  runFor(1.0);
  EXPECT_NEAR(pause->pauseBg->alpha, 1, 0.01);
  const int ticks = scene->currentLevel()->totalTicks;
  // The pause key and the loss of focus do nothing while the menu is up.
  press(KeyConfig::pause);
  scene->windowDeactivate();
  EXPECT_EQ(pause->visibleScreen, PauseUI::PauseMenuScreen::Menu);

  sound(SoundMeister::MENU_CLICK).plays = 0;
  choose(pause->rows, 0);  // Resume
  const double resumed = clock.now - 1.0 / 60;
  EXPECT_FALSE(pause->menu->visible);
  EXPECT_EQ(pause->visibleScreen, PauseUI::PauseMenuScreen::Hidden);
  EXPECT_EQ(pause->countdown->numChildren(), 3u);
  EXPECT_EQ(sound(SoundMeister::MENU_CLICK).plays, 1);  // the button's own click
  // One ring shrinks and clicks away at 2, 3 and 4 seconds; the game stays frozen until 4.
  struct Mark {
    double at;
    size_t rings;
    int clicks;
    bool paused;
  } marks[] = {{1.95, 3, 1, true}, {2.05, 2, 2, true}, {3.05, 1, 3, true},
               {3.95, 1, 3, true}, {4.05, 0, 4, false}};
  for (const auto& m : marks) {
    SCOPED_TRACE(m.at);
    runFor(resumed + m.at - clock.now);
    EXPECT_EQ(pause->countdown->numChildren(), m.rings);
    EXPECT_EQ(sound(SoundMeister::MENU_CLICK).plays, m.clicks);
    EXPECT_EQ(scene->paused(), m.paused);
    EXPECT_EQ(scene->pausable, !m.paused);
    if (m.paused) {
      EXPECT_EQ(scene->currentLevel()->totalTicks, ticks);
    }
    // Linear fade: a quarter of the way per second.
    EXPECT_NEAR(pause->pauseBg->alpha, std::max(0.0, 1 - m.at / 4), 0.02);
    if (m.paused) {
      // Losing the focus during the countdown opens nothing.
      scene->windowDeactivate();
      EXPECT_EQ(pause->visibleScreen, PauseUI::PauseMenuScreen::Hidden);
    }
  }
  EXPECT_GT(scene->currentLevel()->totalTicks, ticks);
  // The stage's music goes on from where the pause stopped it.
  EXPECT_EQ(SoundMeister::currentMusic, stageMusic);
  EXPECT_EQ(stageMusic->starts, (std::vector<double>{0, 42.5}));
}

// The countdown itself ignores a lost focus, but at its end a window still away pauses again.
TEST_F(OverlayTest, AWindowStillAwayWhenTheCountdownEndsPausesAgain) {
  for (bool back : {false, true}) {
    SCOPED_TRACE(back ? "focus back before the end" : "focus still away");
    startStage();
    press(KeyConfig::pause);
    button(pause->rows, 0).onPress();
    runFor(1.0);
    kit::Stage::get().focusLost();
    EXPECT_EQ(pause->visibleScreen, PauseUI::PauseMenuScreen::Hidden);
    runFor(1.0);
    if (back) kit::Stage::get().focusGained();
    runFor(2.1);
    EXPECT_EQ(scene->paused(), !back);
    EXPECT_EQ(pause->visibleScreen,
              back ? PauseUI::PauseMenuScreen::Hidden : PauseUI::PauseMenuScreen::Menu);
    kit::Stage::get().focusGained();
  }
}

TEST_F(OverlayTest, ResumeDuringTheFadeInFadesOutFromTheAlphaReached) {
  startStage();
  press(KeyConfig::pause);
  runFor(0.1);
  const double reached = pause->pauseBg->alpha;
  ASSERT_GT(reached, 0.2);
  ASSERT_LT(reached, 0.95);
  button(pause->rows, 0).onPress();
  runFor(2.0);
  EXPECT_NEAR(pause->pauseBg->alpha, reached / 2, 0.02);
  runFor(2.05);
  EXPECT_FALSE(scene->paused());
}

TEST_F(OverlayTest, AHeldPauseKeyPausesOnceAndNeverAgainUntilPressedAfresh) {
  startStage();
  Keyz::set(KeyConfig::pause, true);
  step();
  ASSERT_TRUE(scene->paused());
  button(pause->rows, 0).onPress();
  // Still held when the countdown ends: the game runs on.
  runFor(4.2);
  EXPECT_FALSE(scene->paused());
  steps(10);
  EXPECT_FALSE(scene->paused());
  EXPECT_EQ(pause->visibleScreen, PauseUI::PauseMenuScreen::Hidden);
  Keyz::set(KeyConfig::pause, false);
  step();
  press(KeyConfig::pause);
  EXPECT_TRUE(scene->paused());
  EXPECT_EQ(pause->visibleScreen, PauseUI::PauseMenuScreen::Menu);
  // Two presses of Resume in one frame (a click and the key) count one countdown.
  button(pause->rows, 0).onPress();
  button(pause->rows, 0).onPress();
  EXPECT_EQ(pause->countdown->numChildren(), 3u);
}

TEST_F(OverlayTest, OptionsOpenInsideThePauseAndBackReturnsToItsMenu) {
  startStage();
  press(KeyConfig::pause);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    button(pause->rows, 1).onPress();
    EXPECT_EQ(pause->visibleScreen, PauseUI::PauseMenuScreen::Options);
    EXPECT_FALSE(pause->menu->visible);
    ASSERT_TRUE(pause->optionsScreen);
    EXPECT_TRUE(scene->screen2D->contains(pause->options.get()));
    EXPECT_GT(pause->options->numChildren(), 0u);
    EXPECT_FALSE(scene->ingameOverlay->visible) << "the pages reach over the message box";
    const auto& entities = scene->_entities;
    EXPECT_NE(std::find(entities.begin(), entities.end(), pause->optionsScreen), entities.end());
    // The pause key does nothing on the options pages.
    press(KeyConfig::pause);
    EXPECT_TRUE(scene->paused());
    auto& options = dynamic_cast<OptionsScreen&>(*pause->optionsScreen);
    ASSERT_TRUE(options.backCallback);
    options.backCallback(button(pause->rows, 1));
    EXPECT_EQ(pause->visibleScreen, PauseUI::PauseMenuScreen::Menu);
    EXPECT_TRUE(pause->menu->visible);
    EXPECT_FALSE(scene->screen2D->contains(pause->options.get()));
    EXPECT_EQ(pause->options->numChildren(), 0u);
    EXPECT_TRUE(scene->ingameOverlay->visible);
    EXPECT_EQ(std::find(entities.begin(), entities.end(), pause->optionsScreen), entities.end());
  }
  EXPECT_TRUE(scene->paused());
  EXPECT_FALSE(scene->pausable);
}

TEST_F(OverlayTest, ExitToMenuFromThePauseLeavesWithTheGameStillPaused) {
  startStage();
  press(KeyConfig::pause);
  choose(pause->rows, 2);
  EXPECT_TRUE(scene->paused());
  runFor(0.6);
  EXPECT_TRUE(std::dynamic_pointer_cast<MenuScene>(Main::i->currentScene));
  // Nothing of the game's overlays stays on the game layer.
  for (const auto& o : {pause->pauseBg, pause->menu, pause->countdown, death->deathBg,
                        death->menu, done->completeBg, done->menu, done->score})
    EXPECT_EQ(o->parent(), nullptr);
}

TEST_F(OverlayTest, GameOverRunsOnFreezesAtFourOffersTheMenuAtFiveAndContinueStartsAfresh) {
  startStage(1, 2);
  hud->score = 4321;
  hud->power = 6;
  hud->penalty = 77;
  hud->scoreUntilLife = 12;
  hud->lives = 1;
  // The accept key held at the moment of death must not choose anything when the menu shows.
  Keyz::set(KeyConfig::accept, true);
  hud->minusLife();
  const double died = clock.now;
  ASSERT_TRUE(death->isDead);
  EXPECT_TRUE(scene->currentLevel()->finished);
  EXPECT_EQ(SoundMeister::lastSong, "loss");
  // The stage runs on without the player, and the pause key does nothing.
  runFor(1.0);
  press(KeyConfig::pause);
  EXPECT_EQ(pause->visibleScreen, PauseUI::PauseMenuScreen::Hidden);
  runFor(died + 3.95 - clock.now);
  EXPECT_FALSE(scene->paused());
  EXPECT_EQ(death->deathBg->alpha, 0);
  runFor(died + 4.1 - clock.now);
  EXPECT_TRUE(scene->paused());
  EXPECT_GT(death->deathBg->alpha, 0);
  EXPECT_FALSE(death->menu->visible);
  runFor(died + 5.05 - clock.now);
  ASSERT_TRUE(death->menu->visible);
  EXPECT_NEAR(death->deathBg->alpha, 1, 0.01);
  EXPECT_TRUE(death->menu->mouseEnabled);
  EXPECT_EQ(rowTexts(death->rows), (std::vector<std::string>{"Continue", "Save replay", "Quit"}));
  steps(3);
  Keyz::set(KeyConfig::accept, false);
  step();
  EXPECT_TRUE(death->isDead);

  choose(death->rows, 0);  // Continue
  EXPECT_TRUE(death->isDead) << "the restart waits for full black";
  runFor(0.6);
  EXPECT_FALSE(death->isDead);
  EXPECT_FALSE(scene->field.isDead);
  EXPECT_FALSE(scene->paused());
  EXPECT_TRUE(scene->pausable);
  EXPECT_FALSE(death->menu->visible);
  EXPECT_EQ(death->deathBg->alpha, 0);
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

TEST_F(OverlayTest, GivingUpAfterGameOverReturnsToTheMenu) {
  startStage();
  hud->lives = 1;
  hud->minusLife();
  runFor(5.1);
  choose(death->rows, 2);  // Quit
  runFor(0.6);
  EXPECT_TRUE(std::dynamic_pointer_cast<MenuScene>(Main::i->currentScene));
}

TEST_F(OverlayTest, AContinuedStageTalliesLikeItsReplay) {
  // A penalty collected before the death must not reach the tally of the restarted stage: its
  // replay cannot carry it.
  startStage(1, 2);
  hud->penalty = 900;
  hud->score = 20000;
  hud->lives = 1;
  hud->minusLife();
  runFor(5.1);
  button(death->rows, 0).onPress();
  runFor(0.6);
  steps(30);
  const auto level = scene->currentLevel();
  auto replay = std::make_shared<Replay>(*level->replay);
  replay->save(*level, GameDataMeister::getCurrentLevelPrefix(),
               GameDataMeister::getCurrentDifficulty());
  const int ticks = level->totalTicks;
  scene->endLevel();
  const StageTally live = done->lastTally;
  EXPECT_EQ(live.penalty, 0);

  auto played = GameStart::runReplay(replay);
  ASSERT_TRUE(played);
  for (int i = 0; i < 1000 && played->currentLevel()->totalTicks < ticks; ++i) step();
  ASSERT_EQ(played->currentLevel()->totalTicks, ticks);
  played->endLevel();
  const auto& again = dynamic_cast<CompleteUI&>(*played->ui.completeUI).lastTally;
  EXPECT_EQ(again.score, live.score);
  EXPECT_EQ(again.penalty, live.penalty);
  EXPECT_EQ(again.final, live.final);
}

TEST_F(OverlayTest, TallyRowsShowTheValuesWithNegativeHealthAsNoneAndThePenaltyCut) {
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
    const auto w = c.want;
    EXPECT_EQ(tallyTexts(),
              (std::vector<std::string>{
                  scene->currentLevel()->name + " - Normal", "Score", std::to_string(w.score),
                  "Life bonus", std::to_string(w.life), "Power bonus", std::to_string(w.power),
                  "Boss time penalty", std::to_string(w.penalty), "Final score",
                  std::to_string(w.final)}));
  }
}

TEST_F(OverlayTest, TallyRowsSlideInOneAfterAnotherBeforeTheMenuShows) {
  startStage();
  scene->endLevel();
  const double ended = clock.now;
  const auto& rows = done->score->children();
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(SoundMeister::lastSong, "stats");
  // The final score's two fields start at 2.0 s and settle at 2.4 s.
  runFor(ended + 1.95 - clock.now);
  EXPECT_EQ(rows[9]->alpha, 0);
  EXPECT_EQ(rows[1]->alpha, 1);
  runFor(ended + 2.45 - clock.now);
  EXPECT_FALSE(done->menu->visible);
  EXPECT_EQ(rows[0]->y, 0);  // the title, slid down 30 pixels
  const double settled[][2] = {{0, 80}, {90, 80}, {0, 130}, {90, 130}, {0, 180},
                               {90, 180}, {0, 230}, {90, 230}, {0, 310}, {90, 310}};
  for (size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]->alpha, 1);
    EXPECT_EQ(rows[i]->x, settled[i - 1][0]);
    EXPECT_EQ(rows[i]->y, settled[i - 1][1]);
  }
  runFor(ended + 3.05 - clock.now);
  EXPECT_TRUE(done->menu->visible);
  EXPECT_TRUE(done->menu->mouseEnabled);
  EXPECT_EQ(rowTexts(done->rows), (std::vector<std::string>{"Continue", "Save replay", "Quit"}));
  EXPECT_FALSE(scene->pausable);
}

TEST_F(OverlayTest, HighScoreIsStoredOnlyWhenBeatenAndNeverDuringPlayback) {
  struct Case {
    int stored;
    bool playback;
    bool written;
  } cases[] = {{13500, false, false}, {13499, false, true}, {0, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Score::resetDefaults();
    std::filesystem::remove(Score::PATH);  // a save keeps the higher record of the file's and ours
    Score::setScore(GameDifficulty::Normal, 1, c.stored);
    Score::char1_stage_unlock = 6;  // no unlock to write
    startStage(1, 1);
    if (c.playback) scene->playReplay(std::make_shared<Replay>());
    std::filesystem::remove(Score::PATH);
    hud->score = 9000;  // final 9000 + 3000 + 1500
    scene->endLevel();
    EXPECT_EQ(done->lastTally.final, 13500);
    EXPECT_EQ(std::filesystem::exists(Score::PATH), c.written);
    EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 1), c.written ? 13500 : c.stored);
    if (c.written) {
      Score::resetDefaults();
      Score::loadScore();
      EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 1), 13500);
    }
  }
}

TEST_F(OverlayTest, StageUnlockOnlyRisesAndNeverDuringPlayback) {
  Score::resetDefaults();
  Score::char2_stage_unlock = 2;
  Score::saveScore();
  startStage(2, 3);
  scene->endLevel();
  Score::resetDefaults();
  Score::loadScore();
  EXPECT_EQ(Score::char2_stage_unlock, 4);

  // Clearing an earlier stage again keeps it, and writes nothing.
  startStage(2, 1);
  std::filesystem::remove(Score::PATH);
  hud->score = 0;
  hud->lives = hud->power = 0;
  scene->endLevel();
  EXPECT_EQ(Score::char2_stage_unlock, 4);
  EXPECT_FALSE(std::filesystem::exists(Score::PATH));

  // A replay of stage 5 opens nothing and offers only Quit.
  startStage(2, 5);
  scene->playReplay(std::make_shared<Replay>());
  scene->endLevel();
  EXPECT_EQ(Score::char2_stage_unlock, 4);
  EXPECT_FALSE(std::filesystem::exists(Score::PATH));
  runFor(3.1);
  EXPECT_EQ(rowTexts(done->rows), (std::vector<std::string>{"Quit"}));
  EXPECT_EQ(button(done->rows, 0).y, 0);
}

// A stage clear that both beats the record and opens the next stage saves once: a save that
// fails (a folder in the score file's place) says so in one red line, not one for each.
TEST_F(OverlayTest, AFailedSaveAtAStageClearIsToldOnce) {
  Score::resetDefaults();
  std::filesystem::remove(Score::PATH);
  std::filesystem::create_directory(Score::PATH);
  startStage(1, 2);
  hud->score = 9000;
  scene->endLevel();
  std::filesystem::remove(Score::PATH);
  EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 1), 13500);
  EXPECT_EQ(Score::char1_stage_unlock, 3);
  EXPECT_EQ(logCount("Error saving score: ", ZovadaFonts::debug_red), 1);
}

// A stage cleared while another copy of the game has its turn at score.dat (a slow disk): the
// tally plays on, frame after frame, the file stays the other copy's, a line says the save waits,
// and the first frame after that turn lands the result.
TEST_F(OverlayTest, AStageClearInTheOtherCopysTurnLandsOnTheFirstFrameAfterIt) {
  Score::resetDefaults();
  std::filesystem::remove(Score::PATH);
  Score::saveScore();
  const std::string untouched = kit::Files::readText(Score::PATH);
  startStage(1, 1);
  {
    testing_support::OtherCopysTurn other(Score::PATH);
    hud->score = 9000;
    scene->endLevel();
    EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 1), 13500);
    runFor(3.1);
    EXPECT_TRUE(done->menu->visible);
    EXPECT_EQ(kit::Files::readText(Score::PATH), untouched);
    EXPECT_EQ(logCount("Score not saved yet: another copy of the game is saving."), 1);
    other.end();
  }
  step();
  EXPECT_NE(kit::Files::readText(Score::PATH).find(R"("char1_highscore_normal":13500,)"),
            std::string::npos);
}

TEST_F(OverlayTest, DeathAndStageEndInOneTickOpenOnlyOneOverlay) {
  // The last health point goes, then the script runs out in the same tick: game over only.
  startStage();
  hud->lives = 1;
  hud->minusLife();
  scene->field.endLevel();
  runFor(5.1);
  EXPECT_TRUE(death->menu->visible);
  EXPECT_FALSE(done->score->visible);
  EXPECT_FALSE(done->menu->visible);
  EXPECT_EQ(done->score->numChildren(), 0u);

  // The script runs out, then the last point goes: the tally only.
  startStage();
  scene->field.endLevel();
  hud->lives = 1;
  hud->minusLife();
  runFor(5.1);
  EXPECT_FALSE(death->isDead);
  EXPECT_FALSE(death->menu->visible);
  EXPECT_TRUE(done->menu->visible);
}

TEST_F(OverlayTest, ContinueAfterATallyStartsTheNextStageOrTheVictory) {
  struct Case {
    int stage;
    bool victory;
  } cases[] = {{1, false}, {5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    startStage(1, c.stage);
    scene->endLevel();
    runFor(3.1);
    ASSERT_TRUE(done->menu->visible);
    const auto before = scene->currentLevel();
    choose(done->rows, 0);
    // A click in the same frame as the key goes nowhere further.
    button(done->rows, 0).onPress();
    EXPECT_NE(scene->currentLevel(), before);
    if (!c.victory) {
      EXPECT_EQ(GameDataMeister::currentLevelIndex, c.stage + 1);
    }
    EXPECT_EQ(scene->returnToMenuOnFinish, c.victory);
    EXPECT_FALSE(scene->paused());
    EXPECT_TRUE(scene->pausable);
    EXPECT_FALSE(done->menu->visible);
    EXPECT_FALSE(done->score->visible);
    EXPECT_EQ(done->score->numChildren(), 0u);
    runFor(1.0);
    EXPECT_EQ(done->completeBg->alpha, 0);
    // The script that runs is the one named: each starts with its own music.
    EXPECT_EQ(SoundMeister::lastSong,
              c.victory ? std::string("victory") : "stage" + std::to_string(c.stage + 1));
  }
}

TEST_F(OverlayTest, AFailedReplaySaveLogsOneRedLineAndTheRowCanBePressedAgain) {
  for (bool gameOver : {false, true}) {
    SCOPED_TRACE(gameOver);
    startStage();
    steps(30);
    // A file where the replay folder should be.
    std::filesystem::remove_all(Replay::PATH);
    kit::Files::writeText(Replay::PATH, "not a folder");
    const MenuRows* rows;
    if (gameOver) {
      hud->lives = 1;
      hud->minusLife();
      runFor(5.1);
      rows = &death->rows;
    } else {
      scene->endLevel();
      runFor(3.1);
      rows = &done->rows;
    }
    auto& save = button(*rows, 1);
    const int lines = logCount("Replay not saved");
    save.onPress();
    EXPECT_EQ(logCount("Replay not saved", ZovadaFonts::debug_red), lines + 1);
    EXPECT_EQ(rowTexts(*rows), (std::vector<std::string>{"Continue", "Save replay", "Quit"}));
    EXPECT_TRUE(save.visible);

    // Room made: the same row saves, and goes.
    std::filesystem::remove(Replay::PATH);
    save.onPress();
    save.onPress();  // a click in the same frame as the key
    EXPECT_EQ(logCount("Replay not saved"), lines + 1);
    EXPECT_FALSE(save.visible);
    EXPECT_EQ(rowTexts(*rows), (std::vector<std::string>{"Continue", "Quit"}));
    EXPECT_EQ(button(*rows, 1).getTabIndex(), 1);
    EXPECT_EQ(button(*rows, 1).y, 130) << "Quit keeps its place";
    ASSERT_TRUE(std::filesystem::is_directory(Replay::PATH));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Replay::PATH),
                            std::filesystem::directory_iterator()),
              1);
    // Down from Continue wraps between the two rows left.
    MenuNavigator::focusItem(0, 0, rows->buttons);
    press(KeyConfig::moveBackward);
    EXPECT_TRUE(button(*rows, 1).focused);
    press(KeyConfig::moveBackward);
    EXPECT_TRUE(button(*rows, 0).focused);
  }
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
  EXPECT_EQ(rowTexts(death->rows), (std::vector<std::string>{"Quit"}));
  EXPECT_EQ(button(death->rows, 0).y, 0);
}

TEST_F(OverlayTest, TutorialPlaysItsRecordingOnNormalAndReturnsToTheMenuAtTheEnd) {
  Main::i->setScene(std::make_shared<MenuScene>());
  GameDataMeister::difficulty = GameDifficulty::Hard;
  // The recording is built into the program: without it there is no tutorial to check.
  ASSERT_TRUE(kit::Assets::exists("tutorial/replay.rep")) << "the recording is not built in";
  auto game = GameStart::runTutorial();
  ASSERT_TRUE(game);
  EXPECT_EQ(Main::i->currentScene, game);
  EXPECT_EQ(GameDataMeister::difficulty, GameDifficulty::Normal);
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 0);
  EXPECT_TRUE(game->playingReplay());
  EXPECT_TRUE(game->returnToMenuOnFinish);
  game->endLevel();
  // Neither the pause key nor a lost focus opens the pause menu under the fade.
  Keyz::set(KeyConfig::pause, true);
  step();
  Keyz::set(KeyConfig::pause, false);
  game->windowDeactivate();
  auto* pausing = dynamic_cast<PauseUI*>(game->ui.pauseUI.get());
  ASSERT_TRUE(pausing);
  EXPECT_EQ(pausing->visibleScreen, PauseUI::PauseMenuScreen::Hidden);
  EXPECT_FALSE(game->paused());
  runFor(0.6);
  EXPECT_TRUE(std::dynamic_pointer_cast<MenuScene>(Main::i->currentScene));
}
