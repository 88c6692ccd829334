// The main menu scene: page switching along the way into play and to the other pages, what
// leaving the scene takes off the screen, the cursor after every way back from the game, and the
// keyboard path from Start to a running stage, and every page whole on a screen smaller than the
// designed layout.
#include <gtest/gtest.h>

#include <functional>

#include "engine/SoundMeister.h"
#include "frontend/GameStart.h"
#include "frontend/menu/CharacterScreen.h"
#include "frontend/menu/DifficultyScreen.h"
#include "frontend/menu/OptionsScreen.h"
#include "frontend/menu/ReplaysScreen.h"
#include "frontend/menu/StageScreen.h"
#include "frontend/menu/StatScreen.h"
#include "kit/Audio.h"
#include "kit/Stage.h"
#include "frontend/menu/MenuFixture.h"
#include "settings/KeyConfig.h"
#include "settings/Score.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "support/DrawnBox.h"
#include "ui/menu/CharacterButton.h"
#include "ui/menu/MenuBg.h"

using menu_test::MenuFixture;

namespace {

using Names = std::vector<std::string>;

class MenuSceneTest : public MenuFixture {
 protected:
  // The main page's buttons: Tutorial, Start, Statistics, Replays, Options, Quit.
  void mainButton(size_t row) { (*menu->buttons)[row].front()->onPress(); }
  // Back of a page the menu scene does not build itself, as its Back row calls it.
  void backOf(const MenuButton::Callback& back) {
    auto dummy = std::make_shared<MenuButton>(0, "", nullptr);
    back(*dummy);
  }
  size_t pageEntities() const { return menu->_entities.size() - 1; }
};

TEST_F(MenuSceneTest, OpensWithTheBackgroundTheMainPageAndItsSixButtons) {
  ASSERT_FALSE(menu->_entities.empty());
  EXPECT_EQ(menu->_entities.front(), menu->bg);
  EXPECT_EQ(menu->visibleScreen, MainMenuScreen::Menu);
  EXPECT_EQ(containersOn(), Names{"menu"});
  ASSERT_EQ(menu->buttons->size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    auto& b = dynamic_cast<MenuButton&>(*(*menu->buttons)[i].front());
    EXPECT_EQ(b.getTabIndex(), static_cast<int>(i));
    EXPECT_DOUBLE_EQ(b.y, 65.0 * i);
  }
  // The background's layers lie below the main page.
  auto& layer = *Main::i->screen2D;
  EXPECT_LT(layer.getChildIndex(menu->bg->overlay.get()), layer.getChildIndex(menu->menu.get()));
  EXPECT_EQ(SoundMeister::lastSong, "pause");
}

// A music track that counts how often it is started.
class CountingTrack : public kit::Sound {
 public:
  int starts = 0;
  kit::SoundKind kind() const override { return kit::SoundKind::Music; }
  double length() const override { return 60; }
  void play(const kit::SoundTransform&) override {}
  std::shared_ptr<kit::SoundChannel> playChannel(double, const kit::SoundTransform&) override {
    ++starts;
    return nullptr;
  }
};

// The menu's track starts from the beginning unless the pause menu's track (the same one) or
// the victory track is already playing.
TEST_F(MenuSceneTest, MenuMusicStartsAfreshOnlyAfterOtherTracks) {
  auto track = std::make_shared<CountingTrack>();
  SoundMeister::BGM["pause"] = track;
  const std::pair<const char*, int> cases[] = {
      {"pause", 0}, {"victory", 0}, {"loss", 1}, {"stats", 1}, {"stage1", 1}};
  for (const auto& [before, starts] : cases) {
    SCOPED_TRACE(before);
    track->starts = 0;
    SoundMeister::lastSong = before;
    openMenu();
    EXPECT_EQ(track->starts, starts);
    EXPECT_EQ(SoundMeister::lastSong, starts ? "pause" : before);
  }
}

// Every switch from one page to the next: the page on show, the containers on the game layer,
// and one page entity at most besides the background.
TEST_F(MenuSceneTest, PagesSwitchAlongTheWayIntoPlayAndBack) {
  std::shared_ptr<CharacterScreen> firstCharScreen;
  std::shared_ptr<StageScreen> firstStageScreen;
  struct Step {
    const char* what;
    std::function<void()> act;
    MainMenuScreen shows;
    Names on;
  };
  const Step steps[] = {
      {"Start", [&] { mainButton(1); }, MainMenuScreen::Characters, {"chars"}},
      {"second pilot",
       [&] {
         firstCharScreen = menu->charScreen;
         (*menu->charScreen->rows.buttons)[0][1]->onPress();
       },
       MainMenuScreen::Difficulty, {"difficulty"}},
      {"Hard", [&] { (*menu->difficultyScreen->rows.buttons)[2].front()->onPress(); },
       MainMenuScreen::Stages, {"stages"}},
      {"Back from the stages",
       [&] {
         firstStageScreen = menu->stageScreen;
         lastRowButton(menu->stageScreen->rows.buttons).onPress();
       },
       MainMenuScreen::Difficulty, {"difficulty"}},
      {"Easy", [&] { (*menu->difficultyScreen->rows.buttons)[0].front()->onPress(); },
       MainMenuScreen::Stages, {"stages"}},
      {"Back to the difficulty",
       [&] { lastRowButton(menu->stageScreen->rows.buttons).onPress(); },
       MainMenuScreen::Difficulty, {"difficulty"}},
      {"Back to the pilots",
       [&] { lastRowButton(menu->difficultyScreen->rows.buttons).onPress(); },
       MainMenuScreen::Characters, {"chars"}},
      {"Back to the main page", [&] { lastRowButton(menu->charScreen->rows.buttons).onPress(); },
       MainMenuScreen::Menu, {"menu"}},
      {"Statistics", [&] { mainButton(2); }, MainMenuScreen::Stats, {"stats"}},
      {"Back from the statistics", [&] { backOf(menu->statScreen->backCallback); },
       MainMenuScreen::Menu, {"menu"}},
      {"Replays", [&] { mainButton(3); }, MainMenuScreen::Replays, {"replays"}},
      {"Back from the replays", [&] { backOf(menu->replaysScreen->backCallback); },
       MainMenuScreen::Menu, {"menu"}},
      {"Options", [&] { mainButton(4); }, MainMenuScreen::Options, {"options"}},
      {"Back from the options", [&] { backOf(menu->optionsScreen->backCallback); },
       MainMenuScreen::Menu, {"menu"}},
      {"Start again", [&] { mainButton(1); }, MainMenuScreen::Characters, {"chars"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    step();
    EXPECT_EQ(menu->visibleScreen, s.shows);
    EXPECT_EQ(containersOn(), s.on);
    EXPECT_EQ(pageEntities(), s.shows == MainMenuScreen::Menu ? 0u : 1u);
    EXPECT_EQ(menu->_entities.front(), menu->bg);
  }
  EXPECT_EQ(GameDataMeister::character, Player::CHAR_TWO);
  EXPECT_EQ(GameDataMeister::difficulty, GameDifficulty::Easy);
  // The pilot page is kept for the scene's life; the stage page is new on every visit.
  EXPECT_EQ(menu->charScreen, firstCharScreen);
  EXPECT_NE(menu->stageScreen, firstStageScreen);
}

TEST_F(MenuSceneTest, PagesAreRebuiltOnEveryVisitAndHiddenPagesAreEmpty) {
  mainButton(1);
  (*menu->charScreen->rows.buttons)[0][0]->onPress();
  // The pilot page has left the scene with its container emptied.
  EXPECT_EQ(menu->chars->numChildren(), 0u);
  lastRowButton(menu->difficultyScreen->rows.buttons).onPress();
  // Rebuilt: two rows (the pilots, Back) and nothing focused.
  ASSERT_EQ(menu->charScreen->rows.buttons->size(), 2u);
  for (const auto& row : *menu->charScreen->rows.buttons)
    for (const auto& item : row) EXPECT_FALSE(item->focused);
  EXPECT_DOUBLE_EQ(lastRowButton(menu->charScreen->rows.buttons).y, CharacterScreen::BACK_Y);
  EXPECT_EQ(menu->difficulty->numChildren(), 0u);
}

// Whatever page is on show when the scene goes, nothing of the menu stays on the game layer.
TEST_F(MenuSceneTest, LeavingTheSceneTakesEveryContainerOffTheGameLayer) {
  struct Case {
    const char* page;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"main", [] {}},
      {"pilots", [&] { mainButton(1); }},
      {"difficulty",
       [&] {
         mainButton(1);
         (*menu->charScreen->rows.buttons)[0][0]->onPress();
       }},
      {"stages",
       [&] {
         mainButton(1);
         (*menu->charScreen->rows.buttons)[0][0]->onPress();
         (*menu->difficultyScreen->rows.buttons)[1].front()->onPress();
       }},
      {"statistics", [&] { mainButton(2); }},
      {"replays", [&] { mainButton(3); }},
      {"options", [&] { mainButton(4); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    openMenu();
    c.open();
    step();
    auto leaving = menu;
    Main::i->setScene(std::make_shared<Scene>());
    EXPECT_EQ(containersOn(), Names{});
    EXPECT_TRUE(leaving->_entities.empty());
    EXPECT_EQ(Main::i->screen2D->numChildren(), 0u);
  }
}

TEST_F(MenuSceneTest, ResizingRecentresEveryContainerAndKeepsTheirHeights) {
  mainButton(1);
  kit::Stage::get().resize(1280, 800);
  step();
  for (const auto& c : {menu->menu, menu->options, menu->replays, menu->stats, menu->chars,
                        menu->difficulty, menu->stages})
    EXPECT_DOUBLE_EQ(c->x, 1280 * 0.5 - 200);
  EXPECT_DOUBLE_EQ(menu->menu->y, 150);
  EXPECT_DOUBLE_EQ(menu->chars->y, 45);
  EXPECT_DOUBLE_EQ(menu->stages->y, 85);
  EXPECT_DOUBLE_EQ(menu->bg->overlay->x, 640);
}

// An 800 x 600 screen (full screen there, or a window filling it): every page shrinks with the
// window and lies whole on it, the pilot page's cards and its Back row included, and its Back row
// takes a press where it shows.
TEST_F(MenuSceneTest, EveryPageLiesWholeOnAnEightHundredBySixHundredScreen) {
  auto& stage = kit::Stage::get();
  stage.nullWindow()->usable = {0, 0, 800, 600};
  stage.nullWindow()->fullscreen = false;
  stage.resize(800, 600);
  steps(3);
  ASSERT_EQ(stage.stageWidth, 800);
  ASSERT_EQ(stage.stageHeight, 600);
  Score::char1_stage_unlock = 5;  // all five stage rows are buttons

  auto expectOnScreen = [&](const char* page, const kit::Sprite& container) {
    SCOPED_TRACE(page);
    steps(90);  // rows fade in, titles slide, a focused pilot grows
    const auto box = testing_support::drawnBox(container);
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.x0, 0);
    EXPECT_GE(box.y0, 0);
    EXPECT_LE(box.x1, 800);
    EXPECT_LE(box.y1, 600);
  };
  expectOnScreen("main", *menu->menu);
  mainButton(2);
  expectOnScreen("statistics", *menu->stats);
  backOf(menu->statScreen->backCallback);
  mainButton(3);
  expectOnScreen("replays", *menu->replays);
  backOf(menu->replaysScreen->backCallback);
  mainButton(4);
  for (int page = OptionsScreen::OPT_MAIN; page <= OptionsScreen::OPT_RESOLUTION; ++page) {
    menu->optionsScreen->switchOptions(page);
    expectOnScreen(("options " + std::to_string(page)).c_str(), *menu->options);
  }
  backOf(menu->optionsScreen->backCallback);

  mainButton(1);
  expectOnScreen("pilots", *menu->chars);
  for (int side : {KeyConfig::moveRight, KeyConfig::moveLeft}) {
    press(side);  // each pilot in turn focused, at full size with its card beside it
    expectOnScreen("a pilot focused", *menu->chars);
  }
  const auto& back = lastRowButton(menu->charScreen->rows.buttons);
  const auto box = testing_support::drawnBox(back);
  const kit::DisplayObject* hit = stage.hitTest((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
  while (hit && hit != &back) hit = hit->parent();
  EXPECT_EQ(hit, &back);
  menu->openDifficulty();
  expectOnScreen("difficulty", *menu->difficulty);
  menu->openStages();
  expectOnScreen("stages", *menu->stages);
}

// The game hides the cursor on every frame it plays; each way back to the menu shows it again.
TEST_F(MenuSceneTest, CursorIsShownInTheMenuAfterEveryWayBackFromTheGame) {
  struct Case {
    const char* way;
    std::function<std::shared_ptr<GameScene>()> start;
    bool atTheEnd;  // back at the script's end; else by Quit
  };
  const Case cases[] = {
      {"the tutorial's end", [] { return GameStart::runTutorial(); }, true},
      {"the victory script's end",
       [] {
         auto g = GameStart::runStage(Player::CHAR_ONE, GameDifficulty::Normal, 5);
         if (g) {
           g->initLevel(GameDataMeister::getCongratsLevel(), Player::CHAR_ONE);
           g->returnToMenuOnFinish = true;
         }
         return g;
       },
       true},
      {"a quit from a stage",
       [] { return GameStart::runStage(Player::CHAR_ONE, GameDifficulty::Normal, 1); }, false},
  };
  auto* window = kit::Stage::get().nullWindow();
  ASSERT_TRUE(window);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    openMenu();
    auto g = c.start();
    ASSERT_TRUE(g);
    steps(30);
    ASSERT_FALSE(window->cursorVisible);
    // The way is the case's, not the scene's: a tutorial that no longer returned at its end must
    // not be sent back by Quit instead.
    ASSERT_EQ(g->returnToMenuOnFinish, c.atTheEnd);
    if (c.atTheEnd)
      g->endLevel();
    else
      g->backToMenu();  // what the pause menu's and the overlays' Quit do
    runFor(1.1);
    ASSERT_TRUE(std::dynamic_pointer_cast<MenuScene>(Main::i->currentScene));
    EXPECT_TRUE(window->cursorVisible);
  }
}

// The keyboard alone, from the main page to a running stage: down to Start, the second pilot,
// Normal, stage 1.
TEST_F(MenuSceneTest, KeysLeadFromStartThroughEveryPageIntoStageOne) {
  const int down = KeyConfig::moveBackward, right = KeyConfig::moveRight, a = KeyConfig::accept;
  pressAll({down, down, a});
  ASSERT_EQ(menu->visibleScreen, MainMenuScreen::Characters);
  pressAll({down, right, a});
  ASSERT_EQ(menu->visibleScreen, MainMenuScreen::Difficulty);
  pressAll({down, down, a});
  ASSERT_EQ(menu->visibleScreen, MainMenuScreen::Stages);
  pressAll({down, a});
  runFor(0.6);
  auto g = game();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->field.player->char_, Player::CHAR_TWO);
  EXPECT_EQ(GameDataMeister::difficulty, GameDifficulty::Normal);
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 1);
}

// Back by the keyboard to the main page: the button that opened the page keeps the focus.
TEST_F(MenuSceneTest, BackToTheMainPageKeepsTheFocusOnTheButtonThatOpenedThePage) {
  const int down = KeyConfig::moveBackward, a = KeyConfig::accept;
  pressAll({down, down, a});
  ASSERT_EQ(menu->visibleScreen, MainMenuScreen::Characters);
  pressAll({down, down, a});  // the first pilot, then Back
  ASSERT_EQ(menu->visibleScreen, MainMenuScreen::Menu);
  for (size_t row = 0; row < menu->buttons->size(); ++row)
    EXPECT_EQ((*menu->buttons)[row].front()->focused, row == 1) << "row " << row;
  press(a);
  EXPECT_EQ(menu->visibleScreen, MainMenuScreen::Characters);
}

// Holding accept from one page into the next presses nothing there until it is pressed again.
TEST_F(MenuSceneTest, AcceptHeldIntoTheNextPagePressesNothingThere) {
  pressAll({KeyConfig::moveBackward, KeyConfig::moveBackward});
  Keyz::set(KeyConfig::accept, true);
  steps(3);
  ASSERT_EQ(menu->visibleScreen, MainMenuScreen::Characters);
  press(KeyConfig::moveBackward);  // focuses the first pilot while accept is still held
  steps(3);
  EXPECT_EQ(menu->visibleScreen, MainMenuScreen::Characters);
  Keyz::set(KeyConfig::accept, false);
  step();
  press(KeyConfig::accept);
  EXPECT_EQ(menu->visibleScreen, MainMenuScreen::Difficulty);
}

}  // namespace
