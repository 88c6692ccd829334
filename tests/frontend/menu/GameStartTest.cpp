// One start at a time: while a stage, tutorial or replay start fades to black, every further
// start is ignored; once it has run, the next start works again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/OakLog.h"
#include "frontend/GameStart.h"
#include "frontend/menu/MenuFixture.h"
#include "kit/Assets.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "stage/Replay.h"
#include "ui/menu/MenuBg.h"

using menu_test::MenuFixture;

namespace {

std::shared_ptr<Replay> fixtureReplay() {
  std::ifstream in(std::string(LUMAVEX_SOURCE_DIR) + "/tests/fixtures/replay/stage5_hard.rep");
  std::stringstream text;
  text << in.rdbuf();
  return std::make_shared<Replay>(Replay::fromFileText(text.str()));
}

class GameStartTest : public MenuFixture {};

TEST_F(GameStartTest, FurtherStartsDuringTheFadeAreIgnored) {
  auto replay = fixtureReplay();
  ASSERT_FALSE(replay->playProblem());
  struct Start {
    const char* what;
    std::function<void()> start;
    bool playback;      // the game scene plays a recording
    int character;
    int stage;          // 0: the tutorial
    GameDifficulty difficulty;
  };
  // Each start is told from the others by its stage, difficulty, pilot and recording.
  const Start starts[] = {
      {"stage 3, second pilot",
       [] { GameStart::startStage(Player::CHAR_TWO, GameDifficulty::Hard, 3); }, false,
       Player::CHAR_TWO, 3, GameDifficulty::Hard},
      {"tutorial", [] { GameStart::startTutorial(); }, true, Player::CHAR_ONE, 0,
       GameDifficulty::Normal},
      {"replay", [replay] { GameStart::startReplay(replay); }, true, replay->character,
       replay->stageNumber(), replay->playDifficulty()},
  };
  ASSERT_EQ(replay->stageNumber(), 5);
  for (const auto& first : starts) {
    SCOPED_TRACE(first.what);
    openMenu();
    first.start();
    ASSERT_TRUE(GameStart::starting());
    // Every start again, pressed during the fade, the first one twice.
    steps(5);
    first.start();
    for (const auto& other : starts) other.start();
    runFor(0.25);
    for (const auto& other : starts) other.start();
    runFor(0.3);
    auto g = game();
    ASSERT_TRUE(g);
    EXPECT_FALSE(GameStart::starting());
    EXPECT_EQ(g->playingReplay(), first.playback);
    EXPECT_EQ(g->field.player->char_, first.character);
    EXPECT_EQ(GameDataMeister::currentLevelIndex, first.stage);
    EXPECT_EQ(GameDataMeister::difficulty, first.difficulty);
    // Nothing further comes after the fade: the same scene stays.
    runFor(1.2);
    EXPECT_EQ(Main::i->currentScene, g);
  }
}

TEST_F(GameStartTest, AStartThatCannotLoadLeavesTheMenuAndTheNextStartWorks) {
  GameStart::startStage(Player::CHAR_ONE, GameDifficulty::Normal, 9);
  runFor(1.1);
  EXPECT_EQ(Main::i->currentScene, menu);
  EXPECT_FALSE(GameStart::starting());
  GameStart::startStage(Player::CHAR_ONE, GameDifficulty::Normal, 1);
  runFor(0.6);
  EXPECT_TRUE(game());
}

TEST_F(GameStartTest, AReplayWhoseHeaderCannotPlayStartsNoFadeAndSaysWhy) {
  auto bad = fixtureReplay();
  bad->stage = "nowhere";
  ASSERT_TRUE(bad->playProblem());
  GameStart::startReplay(bad);
  EXPECT_FALSE(GameStart::starting());
  const auto lines = OakLog::instance->texts();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Replay not played", 0) == 0;
  }));
  // The guard is free: a good start still goes.
  GameStart::startReplay(fixtureReplay());
  EXPECT_TRUE(GameStart::starting());
}

// A replay from the list holds its header only: the start reads its recording, or says why it
// cannot and starts nothing.
TEST_F(GameStartTest, AListedReplayIsReadWhenItStarts) {
  std::filesystem::create_directory(Replay::PATH);
  const std::string path = Replay::PATH + "/replay_1767225600000.rep";
  std::ofstream(path, std::ios::binary) << fixtureReplay()->fileText();
  auto gone = std::make_shared<Replay>(Replay::readHeader(path));
  auto listed = std::make_shared<Replay>(Replay::readHeader(path));
  std::filesystem::rename(path, path + ".old");
  GameStart::startReplay(gone);
  EXPECT_FALSE(GameStart::starting());
  const auto lines = OakLog::instance->texts();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Replay not played: ", 0) == 0 && l.find("no longer there") != std::string::npos;
  })) << ::testing::PrintToString(lines);

  std::filesystem::rename(path + ".old", path);
  GameStart::startReplay(listed);
  EXPECT_TRUE(GameStart::starting());
  runFor(0.6);
  ASSERT_TRUE(game());
  EXPECT_EQ(game()->currentLevel()->replay->data, fixtureReplay()->data);
}

// The menu's and the intro's pictures leave memory when play starts (the GPU drops a texture
// with its picture) and a menu opened after the game shows them again, every time round.
TEST_F(GameStartTest, PlayLetsTheMenuAndIntroPicturesGoAndTheMenuShowsThemAgain) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> gone{"img/menu_bg.png", "img/logo_text.png", "img/bg_particles.png",
                                  "img/char1.png", "img/button_bg.png"};
    // The intro showed before the first menu only.
    if (round == 0) gone.push_back("img/intro_bg.png");
    // The player's way to a stage: pilot, difficulty, stage page.
    menu->openCharacters();
    step();
    menu->openDifficulty();
    step();
    menu->openStages();
    step();
    std::vector<std::weak_ptr<kit::BitmapData>> shown;
    for (const auto& path : gone) {
      ASSERT_TRUE(kit::Assets::bitmapDataCached(path)) << path;
      shown.push_back(kit::Assets::getBitmapData(path));
    }
    EXPECT_EQ(shown[0].lock(), menu->bg->cont->bitmapData);
    GameStart::startStage(Player::CHAR_ONE, GameDifficulty::Normal, 1);
    runFor(0.6);
    auto g = game();
    ASSERT_TRUE(g);
    menu.reset();
    steps(2);
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_FALSE(kit::Assets::bitmapDataCached(gone[i])) << gone[i];
      // The pause menu's buttons may still show the button picture; the rest has gone.
      if (gone[i] != "img/button_bg.png") {
        EXPECT_TRUE(shown[i].expired()) << gone[i];
      }
    }
    // What the stage draws stays.
    EXPECT_TRUE(kit::Assets::bitmapDataCached("img/particles.png"));
    EXPECT_EQ(TilesheetMeister::particleSheet->image(),
              kit::Assets::getBitmapData("img/particles.png"));

    g->backToMenu();
    runFor(0.6);
    menu = std::dynamic_pointer_cast<MenuScene>(Main::i->currentScene);
    ASSERT_TRUE(menu);
    g.reset();
    const auto& back = menu->bg->cont->bitmapData;
    ASSERT_TRUE(back);
    EXPECT_EQ(back, kit::Assets::getBitmapData("img/menu_bg.png"));
    EXPECT_EQ(back->width(), 1920);
    EXPECT_NE(back->getPixel32(960, 540) >> 24, 0u);
    EXPECT_EQ(menu->logo->bitmapData->width(), 600);
  }
}

}  // namespace
