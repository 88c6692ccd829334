#pragma once
// An options screen on the stage of a started application, with helpers to press rows the way a
// player does (mouse on the stage, keys through the stage) and to read what was saved.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Joyz.h"
#include "engine/Keyz.h"
#include "engine/TransitionMeister.h"
#include "frontend/menu/OptionsScreen.h"
#include "kit/Stage.h"
#include "settings/Settings.h"
#include "support/Headless.h"
#include "text/ZovadaTextField.h"
#include "ui/menu/MenuNavigator.h"

namespace options_test {

class OptionsTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
    TransitionMeister::allowInteraction = true;
    MenuNavigator::reset();
    container = std::make_shared<kit::Sprite>();
    container->x = 270;
    container->y = 100;
    kit::Stage::get().addChild(container);
    screen = std::make_shared<OptionsScreen>(container, [this](MenuButton&) { ++backs; });
  }
  void TearDown() override {
    screen.reset();
    container.reset();
    HeadlessTest::TearDown();
  }

  // Builds the pages from the settings as they are now and shows `page`.
  void open(int page = OptionsScreen::OPT_MAIN) {
    screen->added();
    screen->switchOptions(page);
    screen->update();  // the navigator learns the grid
  }

  MenuButton& row(int page, size_t index) {
    auto& grid = *screen->buttons_options.at(static_cast<size_t>(page));
    auto* b = dynamic_cast<MenuButton*>(grid.at(index).at(0).get());
    EXPECT_NE(b, nullptr) << "row " << index << " of page " << page << " is no MenuButton";
    return *b;
  }
  static std::string caption(const MenuButton& b) { return b.zovadaTxt->getText().value_or(""); }
  static std::string caption(const TinyButton& b) { return b.zovadaTxt->getText().value_or(""); }

  // A left click at a point of `o`, in its own coordinates, through the stage.
  static void click(const kit::DisplayObject& o, double lx, double ly) {
    kit::Point p = o.localToGlobal({lx, ly});
    auto& s = kit::Stage::get();
    s.mouseMove(p.x, p.y);
    s.mouseButton(1, true, p.x, p.y);
    s.mouseButton(1, false, p.x, p.y);
  }
  static void click(const MenuButton& b) { click(b, 200, 25); }
  static void click(const TinyButton& b) { click(b, 80, 25); }

  static void keyDown(int code) { kit::Stage::get().keyDown(code); }
  static void keyUp(int code) { kit::Stage::get().keyUp(code); }

  // The settings file as it stands; an empty object when it is missing or unreadable.
  static nlohmann::json savedSettings() {
    std::ifstream in(Settings::PATH);
    auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_discarded() ? nlohmann::json::object() : j;
  }

  std::shared_ptr<kit::Sprite> container;
  std::shared_ptr<OptionsScreen> screen;
  int backs = 0;
};

}  // namespace options_test
