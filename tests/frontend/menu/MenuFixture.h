#pragma once
// The main menu scene made current on a started application, with input allowed, and the small
// steps the menu tests share: key taps, the page on show, the containers on the game layer.
#include <memory>
#include <string>
#include <vector>

#include "engine/Keyz.h"
#include "engine/Main.h"
#include "engine/TilesheetMeister.h"
#include "engine/TransitionMeister.h"
#include "frontend/MenuScene.h"
#include "game/GameScene.h"
#include "support/Headless.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/MenuNavigator.h"

namespace menu_test {

class MenuFixture : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
    TilesheetMeister::initParticles();
    openMenu();
  }
  void TearDown() override {
    menu.reset();
    HeadlessTest::TearDown();
  }
  // A new menu scene made current, as the intro and every return from the game do.
  void openMenu() {
    menu = std::make_shared<MenuScene>();
    Main::i->setScene(menu);
    TransitionMeister::allowInteraction = true;
    step();
  }
  // Presses and releases a key over two frames, as a player does.
  void press(int code) {
    Keyz::set(code, true);
    step();
    Keyz::set(code, false);
    step();
  }
  void pressAll(const std::vector<int>& codes) {
    for (int c : codes) press(c);
  }
  // The page containers now on the game layer, by name.
  std::vector<std::string> containersOn() const {
    std::vector<std::string> on;
    const std::pair<const char*, std::shared_ptr<kit::Sprite>> all[] = {
        {"menu", menu->menu},       {"options", menu->options}, {"replays", menu->replays},
        {"stats", menu->stats},     {"chars", menu->chars},     {"difficulty", menu->difficulty},
        {"stages", menu->stages}};
    for (const auto& [name, c] : all)
      if (c && Main::i->screen2D->contains(c.get())) on.push_back(name);
    return on;
  }
  // The last row's only button of a page's grid: Back on every page but the options.
  static MenuButton& lastRowButton(const MenuGridPtr& grid) {
    return dynamic_cast<MenuButton&>(*grid->back().front());
  }
  std::shared_ptr<GameScene> game() const {
    return std::dynamic_pointer_cast<GameScene>(Main::i->currentScene);
  }

  std::shared_ptr<MenuScene> menu;
};

}  // namespace menu_test
