// The options pages: their rows, the resolution grid, when toggles and sliders are saved, and a
// hit display mode from an edited file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OptionsFixture.h"
#include "engine/Dorodiruv.h"
#include "engine/FPS_Mem.h"
#include "engine/ScreenMeister.h"
#include "settings/KeyConfig.h"

namespace options_test {
namespace {

TEST_F(OptionsTest, EveryPageOpensWithBackOnTopAndRowsEvery65Pixels) {
  open();
  ASSERT_EQ(screen->buttons_options.size(), static_cast<size_t>(OptionsScreen::PAGE_COUNT));
  const size_t rowsPerPage[] = {5, 7, 3, 8, 8, 8};
  for (int page = OptionsScreen::OPT_MAIN; page <= OptionsScreen::OPT_GAMEPAD; ++page) {
    SCOPED_TRACE(page);
    auto& grid = *screen->buttons_options[static_cast<size_t>(page)];
    ASSERT_EQ(grid.size(), rowsPerPage[page]);
    EXPECT_EQ(caption(row(page, 0)), Dorodiruv::BACK);
    for (size_t r = 0; r < grid.size(); ++r) {
      EXPECT_EQ(row(page, r).y, 65.0 * r);
      EXPECT_EQ(row(page, r).getTabIndex(), static_cast<int>(r));
    }
  }
  EXPECT_EQ(caption(row(OptionsScreen::OPT_AUDIO, 1)), "Music volume: 100");
  EXPECT_EQ(caption(row(OptionsScreen::OPT_GRAPHICS, 4)), "FPS display: On");

  // Only the page on show is visible; switching shows the other page's rows alone.
  auto visible = [](const MenuButton& b) { return b.visible; };
  EXPECT_TRUE(visible(row(OptionsScreen::OPT_MAIN, 1)));
  EXPECT_FALSE(visible(row(OptionsScreen::OPT_AUDIO, 1)));
  click(row(OptionsScreen::OPT_MAIN, 2));  // Audio
  EXPECT_EQ(screen->currentOpt, OptionsScreen::OPT_AUDIO);
  EXPECT_FALSE(visible(row(OptionsScreen::OPT_MAIN, 1)));
  EXPECT_TRUE(visible(row(OptionsScreen::OPT_AUDIO, 1)));

  click(row(OptionsScreen::OPT_AUDIO, 0));
  click(row(OptionsScreen::OPT_MAIN, 0));
  EXPECT_EQ(backs, 1);
  screen->removed();
  EXPECT_EQ(container->numChildren(), 0u);
}

TEST_F(OptionsTest, ResolutionGridHasRowsOfThreeWithTheResolutionInUseSelected) {
  Settings::resolution = Settings::allResolutions.at(14);  // 1400x900
  open(OptionsScreen::OPT_RESOLUTION);
  const auto& all = Settings::allResolutions;
  ASSERT_EQ(screen->resButtons.size(), all.size());
  auto& grid = *screen->buttons_options[OptionsScreen::OPT_RESOLUTION];
  const size_t gridRows = (all.size() + 2) / 3;
  ASSERT_EQ(grid.size(), gridRows + 1);  // and Back
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    auto& b = *screen->resButtons[i];
    const int r = static_cast<int>(i / 3), c = static_cast<int>(i % 3);
    EXPECT_EQ(grid[static_cast<size_t>(r)].at(static_cast<size_t>(c)).get(), &b);
    EXPECT_EQ(b.ind, r);
    EXPECT_EQ(b.hind, c);
    EXPECT_EQ(b.x, -55.0 + 175 * c);
    EXPECT_EQ(b.y, 65.0 * r);
    EXPECT_EQ(caption(b), all[i].getLabel());
    EXPECT_EQ(b.active, i == 14);
  }
  for (size_t r = 0; r < gridRows; ++r) EXPECT_LE(grid[r].size(), 3u);
  MenuButton& back = row(OptionsScreen::OPT_RESOLUTION, gridRows);
  EXPECT_EQ(caption(back), Dorodiruv::BACK);
  EXPECT_EQ(back.y, 65.0 * gridRows);
  EXPECT_EQ(back.getTabIndex(), static_cast<int>(gridRows));

  // Choosing applies the size, moves the mark and saves.
  click(*screen->resButtons[8]);
  EXPECT_EQ(Settings::resolution.getLabel(), "1280x800");
  EXPECT_EQ(ScreenMeister::getWidth(), 1280);
  EXPECT_EQ(ScreenMeister::getHeight(), 800);
  EXPECT_EQ(savedSettings().value("resolution", ""), "1280x800");
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(screen->resButtons[i]->active, i == 8) << i;

  // The one in use chosen again still saves.
  std::filesystem::remove(Settings::PATH);
  click(*screen->resButtons[8]);
  EXPECT_EQ(savedSettings().value("resolution", ""), "1280x800");

  // Opening the options again marks what is in use now.
  screen->removed();
  open(OptionsScreen::OPT_RESOLUTION);
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(screen->resButtons[i]->active, i == 8) << i;
  click(row(OptionsScreen::OPT_RESOLUTION, gridRows));
  EXPECT_EQ(screen->currentOpt, OptionsScreen::OPT_GRAPHICS);
}

TEST_F(OptionsTest, TogglesAreSavedAtOnce) {
  struct Case {
    size_t row;
    const char* key;
    std::string before, after;
  };
  Settings::bitmapSmoothing = true;
  Settings::fpsDisplay = false;
  const Case cases[] = {
      {2, "bitmapSmoothing", "Texture smoothing: On", "Texture smoothing: Off"},
      {4, "fpsDisplay", "FPS display: Off", "FPS display: On"},
  };
  open(OptionsScreen::OPT_GRAPHICS);
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    MenuButton& b = row(OptionsScreen::OPT_GRAPHICS, c.row);
    EXPECT_EQ(caption(b), c.before);
    const bool was = savedSettings().value(c.key, false);
    click(b);
    EXPECT_EQ(caption(b), c.after);
    EXPECT_EQ(savedSettings().value(c.key, was), !was);
  }
  EXPECT_TRUE(Main::i->fps->visible);

  MenuButton& screenMode = row(OptionsScreen::OPT_GRAPHICS, 3);
  const bool full = Settings::fullscreen;
  click(screenMode);
  EXPECT_EQ(Settings::fullscreen, !full);
  EXPECT_EQ(caption(screenMode), full ? "Screen mode: Windowed" : "Screen mode: Fullscreen");
  EXPECT_EQ(savedSettings().value("fullscreen", full), !full);
}

TEST_F(OptionsTest, HitDisplayFromAnEditedFileCyclesIntoRange) {
  struct Case {
    int loaded;
    std::vector<std::string> shown;  // at build, then after each press
    std::vector<int> modes;          // after each press
  };
  const Case cases[] = {
      {1, {"In focus mode", "Always", "Never", "In focus mode"}, {2, 0, 1}},
      {7, {"Never", "In focus mode", "Always", "Never"}, {1, 2, 0}},
      {-3, {"Never", "In focus mode"}, {1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.loaded);
    Settings::hitDisplayMode = c.loaded;
    open(OptionsScreen::OPT_GRAPHICS);
    MenuButton& b = row(OptionsScreen::OPT_GRAPHICS, 5);
    EXPECT_EQ(caption(b), "Hit display: " + c.shown[0]);
    for (size_t i = 0; i < c.modes.size(); ++i) {
      click(b);
      EXPECT_EQ(Settings::hitDisplayMode, c.modes[i]);
      EXPECT_EQ(caption(b), "Hit display: " + c.shown[i + 1]);
      EXPECT_EQ(savedSettings().value("hitDisplayMode", -99), c.modes[i]);
    }
    screen->removed();
  }
}

// A slider's value is written when its change ends (the held side let go, the drag or the click on
// the track over), never while it is still moving; its page's Back writes it too.
TEST_F(OptionsTest, SlidersAreSavedWhenTheirChangeEnds) {
  struct Case {
    int page;
    size_t row;
    int* setting;
    const char* key;
    const char* caption;
  };
  const Case cases[] = {
      {OptionsScreen::OPT_AUDIO, 1, &Settings::musicVolume, "musicVolume", "Music volume: "},
      {OptionsScreen::OPT_AUDIO, 2, &Settings::soundVolume, "soundVolume", "Sound volume: "},
      {OptionsScreen::OPT_GRAPHICS, 6, &Settings::bgBrightness, "bgBrightness", "BG Brightness: "},
  };
  auto& s = kit::Stage::get();
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    *c.setting = 97;
    Settings::saveSettings();
    open(c.page);
    MenuButton& slider = row(c.page, c.row);
    EXPECT_EQ(caption(slider), std::string(c.caption) + "97");
    EXPECT_EQ(slider.previousSliderVal, 97);

    // Right held on the row: one step a frame, stopping at 100; written once it is let go.
    MenuNavigator::focusItem(static_cast<int>(c.row));
    keyDown(KeyConfig::moveRight);
    for (int expected : {98, 99, 100, 100}) {
      screen->update();
      EXPECT_EQ(*c.setting, expected);
      EXPECT_EQ(savedSettings().value(c.key, -1), 97) << "written while the key is held";
    }
    keyUp(KeyConfig::moveRight);
    screen->update();
    EXPECT_EQ(caption(slider), std::string(c.caption) + "100");
    EXPECT_EQ(slider.previousSliderVal, 100);
    EXPECT_EQ(savedSettings().value(c.key, -1), 100);

    // A drag sets the value under the pointer and is written when the button comes up.
    auto at = [&](int x) { return slider.localToGlobal({double(MenuButton::SLIDER_X_OFFSET + x), 25.0}); };
    kit::Point p = at(40);
    s.mouseMove(p.x, p.y);
    s.mouseButton(1, true, p.x, p.y);
    EXPECT_EQ(*c.setting, 40);
    p = at(55);
    s.mouseMove(p.x, p.y);
    screen->update();
    EXPECT_EQ(*c.setting, 55);
    EXPECT_EQ(caption(slider), std::string(c.caption) + "55");
    EXPECT_EQ(savedSettings().value(c.key, -1), 100) << "written during the drag";
    s.mouseButton(1, false, p.x, p.y);
    EXPECT_EQ(savedSettings().value(c.key, -1), 55);

    // A click on the track; a drag that leaves the row ends there.
    p = at(20);
    s.mouseMove(p.x, p.y);
    s.mouseButton(1, true, p.x, p.y);
    s.mouseButton(1, false, p.x, p.y);
    EXPECT_EQ(savedSettings().value(c.key, -1), 20);
    s.mouseButton(1, true, p.x, p.y);
    p = at(70);
    s.mouseMove(p.x, p.y);
    EXPECT_EQ(savedSettings().value(c.key, -1), 20);
    s.mouseMove(p.x, p.y + 200);
    EXPECT_EQ(savedSettings().value(c.key, -1), 70);
    s.mouseButton(1, false, p.x, p.y + 200);

    // Back still writes the page's values.
    std::filesystem::remove(Settings::PATH);
    click(row(c.page, 0));
    EXPECT_EQ(screen->currentOpt, OptionsScreen::OPT_MAIN);
    EXPECT_EQ(savedSettings().value(c.key, -1), 70);
    screen->removed();
  }

  // Left held at 2 stops at 0; the main page's Back saves nothing.
  Settings::soundVolume = 2;
  open(OptionsScreen::OPT_AUDIO);
  MenuNavigator::focusItem(2);
  keyDown(KeyConfig::moveLeft);
  for (int expected : {1, 0, 0}) {
    screen->update();
    EXPECT_EQ(Settings::soundVolume, expected);
  }
  keyUp(KeyConfig::moveLeft);
  screen->update();
  EXPECT_EQ(savedSettings().value("soundVolume", -1), 0);
  screen->switchOptions(OptionsScreen::OPT_MAIN);
  Settings::soundVolume = 33;
  click(row(OptionsScreen::OPT_MAIN, 0));
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(savedSettings().value("soundVolume", -1), 0);
  screen->removed();

  // A volume from an edited file is shown as it is, its bar stays on the track, and the first
  // step brings it into range.
  Settings::musicVolume = 250;
  open(OptionsScreen::OPT_AUDIO);
  MenuButton& music = row(OptionsScreen::OPT_AUDIO, 1);
  EXPECT_EQ(caption(music), "Music volume: 250");
  EXPECT_EQ(music.previousSliderVal, 100);
  MenuNavigator::focusItem(1);
  keyDown(KeyConfig::moveLeft);
  screen->update();
  EXPECT_EQ(Settings::musicVolume, 100);
  EXPECT_EQ(caption(music), "Music volume: 100");
}

}  // namespace
}  // namespace options_test
