// The whole road from the desktop, in the real loop offscreen, once with the keyboard and once
// with the mouse: the loading screen, the main menu and every page behind it, a stage started
// through pilot, difficulty and stage, a few seconds of play, the pause menu and back; a saved
// replay played; options changed (a volume, the resolution, a key) and found again in
// settings.cfg; statistics; the tutorial. On the way it takes the screenshots of every page and
// overlay (menu_*, hud_*, overlay_*, tutorial_message) into <build>/screenshots/<W>x<H>/, at
// 940 x 720, at 1280 x 800 and on an 800 x 600 screen; only the keyboard road's shots are taken
// at every size, and after the first it leaves out the stretches that take no shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Dorodiruv.h"
#include "engine/Keyz.h"
#include "engine/Main.h"
#include "frontend/GameStart.h"
#include "frontend/HUD.h"
#include "frontend/IntroScene.h"
#include "frontend/MenuScene.h"
#include "game/GameScene.h"
#include "harness/Road.h"
#include "kit/Files.h"
#include "kit/Stage.h"
#include "settings/KeyConfig.h"
#include "settings/Settings.h"
#include "stage/GameDataMeister.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/TinyButton.h"
#include "sim/Player.h"
#include "stage/Boss.h"
#include "stage/Level.h"
#include "stage/SequenceItem_AddBoss.h"
#include "support/StageRun.h"
#include "ui/ZovadaAnimatedText.h"
#include "text/ZovadaTextField.h"

namespace {

using harness::Road;
using harness::Size;

constexpr int KEY_M = 77;
// The committed replay, copied into the player's folder under twelve saved replays' names and
// dates, one a day: more than one page of the list. The newest lists first.
constexpr int REPLAYS = 12;
const std::string REPLAY_LABEL = "2026-12-12 21:00:00";

template <class S>
S* current() {
  return Main::i ? dynamic_cast<S*>(Main::i->currentScene.get()) : nullptr;
}
GameScene* game() { return current<GameScene>(); }
bool inMenu() { return current<MenuScene>() != nullptr; }
bool playing() { return game() && !game()->field.paused; }

std::string settingsFile() {
  try {
    return kit::Files::readText("settings.cfg");
  } catch (const std::exception& e) {
    return std::string("<no settings.cfg: ") + e.what() + ">";
  }
}

void putReplay() {
  std::filesystem::create_directories("replays");
  const std::string text =
      kit::Files::readText(std::string(LUMAVEX_SOURCE_DIR) + "/tests/fixtures/replay/stage5_hard.rep");
  const std::string body = text.substr(text.find('\n'));
  for (int day = 1; day <= REPLAYS; ++day) {
    char label[64];
    std::snprintf(label, sizeof label, "2026-12-%02d 21:00:00 - Downtown - Violet - Hard", day);
    const long long millis = 1764622800000LL + (day - 1) * 86400000LL;
    kit::Files::writeText("replays/replay_" + std::to_string(millis) + ".rep", label + body);
  }
}

HUD* hud() { return game() ? dynamic_cast<HUD*>(game()->ui.hud.get()) : nullptr; }

// The stage title and subtitle take their glyphs off the field, as they would after their
// fourteen seconds: the shots that skip ahead show the play as it then looks.
void clearTitles() {
  if (HUD* h = hud()) {
    h->stageTitle->removeChildren();
    h->stageTitleSub->removeChildren();
  }
}

// Flies the stage with the autopilot for `frames` frames, then lets go of every key.
void fly(Road& road, int frames) {
  auto pilot = std::make_shared<stage_run::Autopilot>();
  auto t = std::make_shared<int>(0);
  road.until("flying " + std::to_string(frames) + " frames", [=] {
    GameScene* g = game();
    if (!g) return false;
    if (*t >= frames) {
      *t = 0;
      Keyz::reset();
      return true;
    }
    pilot->hold((*t)++, g->field);
    return false;
  }, frames + 10);
}

SequenceItem_AddBoss* bossStep(Level& level) {
  const int i = stage_run::bossStep(level);
  return i < 0 ? nullptr
               : static_cast<SequenceItem_AddBoss*>(level.sequence[static_cast<size_t>(i)].get());
}

// How the road presses: by keys (focus walk, then accept) or by the mouse.
struct Driver {
  bool mouse;
  Road& road;
  Road& press(const std::string& caption) {
    return mouse ? road.click(caption) : road.select(caption);
  }
  // Opens a page by its button and waits for a caption of the page, settled.
  Driver& open(const std::string& button, const std::string& shows) {
    press(button);
    road.waitForCaption(shows).settle().wait(10);
    return *this;
  }
};

// Menu, then a page's Back to the main page.
void backToMain(Driver& d) {
  d.press(Dorodiruv::BACK);
  d.road.waitForCaption(Dorodiruv::QUIT);
}

// The loading screen and the main menu, settled.
void introAndMenu(Road& road) {
  road.waitFor("the loading screen", [] { return current<IntroScene>() != nullptr; })
      .wait(75)
      .shot("menu_intro")
      .waitFor("the main menu", inMenu, 900)
      .waitForCaption(Dorodiruv::QUIT)
      .wait(100)  // the logo fades in after the buttons
      .shot("menu_main");
}

void statistics(Driver& d, bool shots) {
  d.open(Dorodiruv::STATS, Dorodiruv::BACK);
  if (shots) d.road.shot("menu_stats");
  backToMain(d);
}

void replays(Driver& d, bool shots, bool play) {
  d.open(Dorodiruv::REPLAYS, REPLAY_LABEL);
  if (shots) {
    d.road.shot("menu_replays");
    d.open(Dorodiruv::NEXT, Dorodiruv::PREVIOUS);
    d.road.shot("menu_replays_next");
    d.open(Dorodiruv::PREVIOUS, REPLAY_LABEL);
  }
  if (!play) return backToMain(d);
  d.press(REPLAY_LABEL);
  d.road.waitFor("the replay playing", [] { return game() && game()->field.playingReplay; })
      .wait(150)
      .then([] {
        // The recorded stage on its recorded difficulty, flown by the recording: Downtown on
        // Hard with Violet.
        GameScene* g = game();
        EXPECT_EQ(g->field.player->char_, 2);
        EXPECT_EQ(GameDataMeister::currentLevelIndex, 5);
        EXPECT_EQ(GameDataMeister::difficulty, GameDifficulty::Hard);
        EXPECT_EQ(g->currentLevel()->name, "Downtown");
        EXPECT_GT(g->currentLevel()->totalTicks, 100);
      })
      .key(KeyConfig::pause)
      .waitForCaption(Dorodiruv::BACK_TO_MENU);
  d.press(Dorodiruv::BACK_TO_MENU);
  d.road.waitFor("the menu after the replay", inMenu).waitForCaption(Dorodiruv::QUIT);
}

// A size that is no fixed resolution: a screen smaller than the designed layout.
bool listed(const Size& s) {
  for (const auto& r : Settings::allResolutions)
    if (!r.automatic && r.width == s.width && r.height == s.height) return true;
  return false;
}
// The resolution that keeps the window at its size: the shots stay at the size of their folder.
// On a screen smaller than every fixed resolution that is Auto.
std::string resolutionLabel(const Size& s) { return listed(s) ? s.label() : "Auto"; }

void options(Driver& d, const Size& size, bool shots, bool comeBack) {
  Road& road = d.road;
  d.open(Dorodiruv::OPTIONS, Dorodiruv::GRAPHICS);
  if (shots) road.shot("menu_options");
  d.open(Dorodiruv::GRAPHICS, Dorodiruv::RESOLUTION);
  if (shots) road.shot("menu_options_graphics");
  d.open(Dorodiruv::RESOLUTION, "Auto");
  if (shots) road.shot("menu_options_resolution");
  if (!listed(size)) {
    // A fixed resolution larger than the screen first: fitted to it, its shape kept; then Auto
    // gives the window the whole screen back.
    d.press("1280x800");
    road.wait(10).waitForCaption("Auto");
    road.then([size] {
      EXPECT_EQ(kit::Stage::get().stageWidth, size.width);
      EXPECT_EQ(kit::Stage::get().stageHeight, size.width * 800 / 1280);
    });
  }
  d.press(resolutionLabel(size));
  road.wait(10);
  road.then([size] {
    EXPECT_EQ(kit::Stage::get().stageWidth, size.width);
    EXPECT_EQ(kit::Stage::get().stageHeight, size.height);
  });
  d.press(Dorodiruv::BACK).waitForCaption(Dorodiruv::RESOLUTION);
  d.press(Dorodiruv::BACK);
  road.waitForCaption(Dorodiruv::AUDIO).wait(10);

  d.open(Dorodiruv::AUDIO, Dorodiruv::MUSIC_VOLUME);
  if (shots) road.shot("menu_options_audio");
  if (d.mouse) {
    // The bar runs 100 pixels from x 285 of the row: 75 lies at 360.
    road.drag(Dorodiruv::MUSIC_VOLUME, 300, 360);
  } else {
    road.focus(Dorodiruv::MUSIC_VOLUME, KeyConfig::moveBackward, KeyConfig::moveRight)
        .key(KeyConfig::moveLeft, 25, 6);  // one step a frame while held
  }
  // Held keys step once a frame; the drag sets the value under the pointer.
  auto music = std::make_shared<int>(-1);
  road.then([music, mouse = d.mouse] {
    *music = Settings::musicVolume;
    if (mouse) EXPECT_EQ(*music, 75);
    else EXPECT_NEAR(*music, 75, 1);
    // Kept the moment the key was let go or the drag ended, before any Back.
    EXPECT_NE(settingsFile().find("\"musicVolume\":" + std::to_string(*music)), std::string::npos)
        << settingsFile();
  });
  d.press(Dorodiruv::BACK);  // saves the sliders again
  road.waitForCaption(Dorodiruv::KEYBOARD_CONTROLS).wait(10);

  d.open(Dorodiruv::KEYBOARD_CONTROLS, Dorodiruv::MAGNET);
  if (shots) road.shot("menu_options_keys");
  d.press(Dorodiruv::MAGNET);
  road.waitForCaption(Dorodiruv::MAGNET + Dorodiruv::ASSIGN_KEY).wait(20);
  if (shots) road.shot("menu_key_wait");
  road.key(KEY_M).waitForCaption(Dorodiruv::MAGNET + "M").then([] {
    EXPECT_EQ(KeyConfig::magnet, KEY_M);
  });
  d.press(Dorodiruv::BACK);
  road.waitForCaption(Dorodiruv::GAMEPAD_CONTROLS).wait(10);
  d.open(Dorodiruv::GAMEPAD_CONTROLS, Dorodiruv::MAGNET);
  if (shots) road.shot("menu_options_pad");
  // With no pad connected the wait for a button gives way to Escape or a click.
  const std::string padRow = Dorodiruv::ATTACK;
  auto padCaption = std::make_shared<std::string>();
  road.then([padCaption, padRow] {
    auto* item = harness::screen::itemCaptioned(padRow);
    auto* button = dynamic_cast<MenuButton*>(item);
    ASSERT_NE(button, nullptr);
    *padCaption = button->zovadaTxt->getText().value_or("");
  });
  d.press(padRow);
  road.waitForCaption(padRow + Dorodiruv::ASSIGN_BUTTON).wait(20);
  if (shots) road.shot("menu_pad_wait");
  if (d.mouse) road.clickAt(5, 5);
  else road.key(27);
  road.waitFor("the pad row given up", [padCaption] {
    return harness::screen::itemCaptioned(*padCaption) != nullptr;
  }, 120);
  road.wait(10);
  d.press(Dorodiruv::BACK);
  road.waitForCaption(Dorodiruv::GAMEPAD_CONTROLS).wait(10);
  backToMain(d);

  const std::string res = resolutionLabel(size);
  road.then([res, music] {
    const std::string cfg = settingsFile();
    EXPECT_NE(cfg.find("\"musicVolume\":" + std::to_string(*music)), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("\"magnet\":77"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("\"resolution\":\"" + res + "\""), std::string::npos) << cfg;
  });
  if (!comeBack) return;
  // Leave and come back: the pages are built again from what was kept.
  d.open(Dorodiruv::OPTIONS, Dorodiruv::AUDIO);
  d.open(Dorodiruv::AUDIO, Dorodiruv::MUSIC_VOLUME);
  road.then([music] {
    EXPECT_NE(harness::screen::itemCaptioned(Dorodiruv::MUSIC_VOLUME + std::to_string(*music)),
              nullptr);
  });
  d.press(Dorodiruv::BACK);
  road.waitForCaption(Dorodiruv::KEYBOARD_CONTROLS).wait(10);
  d.open(Dorodiruv::KEYBOARD_CONTROLS, Dorodiruv::MAGNET + "M");
  d.press(Dorodiruv::BACK);
  road.waitForCaption(Dorodiruv::GRAPHICS).wait(10);
  d.open(Dorodiruv::GRAPHICS, Dorodiruv::RESOLUTION);
  d.open(Dorodiruv::RESOLUTION, res);
  road.then([res] {
    // The resolution in use is the one marked selected.
    auto* item = dynamic_cast<TinyButton*>(harness::screen::itemCaptioned(res));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->active);
  });
  d.press(Dorodiruv::BACK).waitForCaption(Dorodiruv::RESOLUTION);
  d.press(Dorodiruv::BACK);
  road.waitForCaption(Dorodiruv::AUDIO).wait(10);
  backToMain(d);
}

void tutorial(Driver& d, bool shots) {
  Road& road = d.road;
  d.press(Dorodiruv::TUTORIAL);
  road.waitFor("the tutorial", [] { return game() != nullptr; })
      .waitFor("a tutorial message", [] {
        HUD* h = hud();
        return h && h->tutorialBox->visible && h->tutorialBox->alpha >= 1 &&
               !h->tutorialText->getText().value_or("").empty();
      }, 1800)
      .then(clearTitles)
      .wait(2);
  if (shots) road.shot("tutorial_message");
  road.key(KeyConfig::pause).waitForCaption(Dorodiruv::BACK_TO_MENU).wait(10);
  d.press(Dorodiruv::BACK_TO_MENU);
  road.waitFor("the menu after the tutorial", inMenu).waitForCaption(Dorodiruv::QUIT);
}

// Start, pilot, difficulty, stage 1, a few seconds of play, the pause menu and back.
void stageOne(Driver& d, bool shots) {
  Road& road = d.road;
  d.open(Dorodiruv::PLAY, Dorodiruv::CHARACTER_TWO);
  if (shots) {
    road.shot("menu_characters");
    // The focused pilot grows to full size with its card beside it.
    if (d.mouse) road.hover(Dorodiruv::CHARACTER_ONE);
    else road.focus(Dorodiruv::CHARACTER_ONE, KeyConfig::moveBackward, KeyConfig::moveRight);
    road.wait(70).shot("menu_characters_focus");
  }
  d.open(Dorodiruv::CHARACTER_ONE, Dorodiruv::NORMAL);
  if (shots) road.shot("menu_difficulty");
  d.open(Dorodiruv::NORMAL, Dorodiruv::STAGE + " 1");
  if (shots) road.shot("menu_stages");
  d.press(Dorodiruv::STAGE + " 1");
  road.waitFor("stage 1", playing);
  fly(road, 360);
  if (shots) road.then(clearTitles).wait(2).shot("hud_stage1");
  road.then([] {
    EXPECT_EQ(game()->field.player->char_, Player::CHAR_ONE);
    EXPECT_EQ(GameDataMeister::difficulty, GameDifficulty::Normal);
  });
  road.key(KeyConfig::pause).waitForCaption(Dorodiruv::RESUME).settle().wait(10);
  if (shots) {
    road.shot("overlay_pause");
    // The pause menu's own options pages, over the field.
    d.open(Dorodiruv::OPTIONS, Dorodiruv::KEYBOARD_CONTROLS);
    road.shot("overlay_pause_options");
    d.press(Dorodiruv::BACK);
    road.waitForCaption(Dorodiruv::RESUME).settle().wait(10);
  }
  d.press(Dorodiruv::BACK_TO_MENU);
  road.waitFor("the menu after the stage", inMenu).waitForCaption(Dorodiruv::QUIT);
}

// The boss of stage 1 (the script jumped to it), its defeat and the tally, then Continue into
// stage 2 and a game over there. The player is kept alive through the boss.
void bossTallyAndGameOver(Road& road, bool shots) {
  road.then([] { GameStart::startStage(Player::CHAR_ONE, GameDifficulty::Normal, 1); })
      .waitFor("stage 1 again", playing)
      .then([] {
        clearTitles();
        stage_run::skipToBoss(*game()->currentLevel());
      })
      .waitFor("the boss bar", [] { return game()->ui.hud->bossShown(); }, 1200)
      .wait(180);  // the boss flies in and opens fire
  if (shots) road.shot("hud_boss");
  // The autopilot against every phase of the boss on its last health point.
  auto pilot = std::make_shared<stage_run::Autopilot>();
  auto t = std::make_shared<int>(0);
  road.until("the boss beaten", [=] {
        GameScene* g = game();
        if (!g) return false;
        g->ui.hud->lives = std::max(g->ui.hud->lives, 3);
        pilot->hold((*t)++, g->field);
        if (auto* b = bossStep(*g->currentLevel()); b && b->boss) {
          auto& boss = *b->boss;
          if (boss.currentStage >= 0 && boss.currentStage < static_cast<int>(boss.stages.size()))
            if (auto& body = boss.stages[static_cast<size_t>(boss.currentStage)]->enemy;
                body && body->health > 1)
              body->health = 1;
        }
        return g->field.levelEnded;
      }, 2400)
      .then([t] {
        *t = 0;
        Keyz::reset();
      })
      .waitForCaption(Dorodiruv::CONTINUE, 600)
      .settle(240)  // the tally's rows
      .wait(10);
  if (shots) road.shot("overlay_complete");
  road.select(Dorodiruv::CONTINUE)
      .waitFor("stage 2", [] { return playing() && !game()->field.levelEnded; }, 900)
      .then(clearTitles)
      .wait(60)
      .then([] {
        GameScene* g = game();
        EXPECT_EQ(GameDataMeister::currentLevelIndex, 2) << "Continue goes on to stage 2";
        g->ui.hud->lives = 1;
        g->field.player->isVulnerable = true;
        g->field.playerHit();
      })
      .waitForCaption(Dorodiruv::CONTINUE, 900)
      .wait(90);
  if (shots) road.shot("overlay_gameover");
  road.select(Dorodiruv::QUIT).waitFor("the menu after the game over", inMenu, 900);
}

Road keyboardRoad(const Size& size, bool full) {
  Dorodiruv::setLanguage(Language::English);  // the captions, before the game fills them
  Road road("keyboard_road");
  road.prepare = putReplay;
  road.settings = {{"fpsDisplay", "false"}};  // as a player first sees the game
  Driver d{false, road};
  introAndMenu(road);
  replays(d, true, full);
  options(d, size, true, full);
  tutorial(d, true);
  stageOne(d, true);
  bossTallyAndGameOver(road, true);
  // Last, so that the page shows the high score of the stage just finished.
  road.waitForCaption(Dorodiruv::QUIT);
  statistics(d, true);
  return road;
}

Road mouseRoad(const Size& size) {
  Dorodiruv::setLanguage(Language::English);
  Road road("mouse_road");
  road.prepare = putReplay;
  road.settings = {{"fpsDisplay", "false"}};
  Driver d{true, road};
  road.waitFor("the main menu", inMenu, 900).waitForCaption(Dorodiruv::QUIT);
  statistics(d, false);
  replays(d, false, true);
  options(d, size, false, true);
  tutorial(d, false);
  stageOne(d, false);
  return road;
}

void expectDriven(const Road& road, const harness::Result& r) {
  ::testing::Test::RecordProperty("frames", road.framesUsed);
  std::printf("%d frames, %zu shots; the longest steps:", road.framesUsed, road.shots.size());
  auto steps = road.stepFrames;
  std::sort(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.second > b.second; });
  for (size_t i = 0; i < steps.size() && i < 6; ++i)
    std::printf(" %s %d;", steps[i].first.c_str(), steps[i].second);
  std::printf("\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(road.finished);
  for (const auto& f : road.failures) ADD_FAILURE() << f;
}

// The keyboard road at another shot size: every page shot there, the window at that size.
void expectKeyboardScreenshotsAt(size_t sizeIndex, int width, int height) {
  const Size size = harness::shotSizes()[sizeIndex];
  Road road = keyboardRoad(size, false);
  auto r = road.drive(size);
  expectDriven(road, r);
  EXPECT_EQ(road.shots.size(), 24u);
  // Every shot asked for was written: the names alone are counted before the file is.
  EXPECT_EQ(r.screenshots.size(), road.shots.size());
  EXPECT_EQ(r.width, width);
  EXPECT_EQ(r.height, height);
}

}  // namespace

TEST(MenuRoads, KeyboardAllTheWayAt940x720) {
  const Size size = harness::shotSizes()[0];
  Road road = keyboardRoad(size, true);
  auto r = road.drive(size);
  expectDriven(road, r);
  EXPECT_EQ(r.screenshots.size(), road.shots.size());
  EXPECT_EQ(road.shots.size(), 24u);
}

TEST(MenuRoads, KeyboardScreenshotsAt1280x800) { expectKeyboardScreenshotsAt(1, 1280, 800); }

TEST(MenuRoads, KeyboardScreenshotsAt800x600) { expectKeyboardScreenshotsAt(2, 800, 600); }

TEST(MenuRoads, MouseAllTheWay) {
  const Size size = harness::shotSizes()[0];
  Road road = mouseRoad(size);
  auto r = road.drive(size);
  expectDriven(road, r);
}
