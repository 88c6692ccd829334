#pragma once
// One menu page on its own container, on a started application whose first scene is bare, so
// that nothing but the page's own starts switches scenes. Back counts its presses.
#include <memory>

#include "engine/Main.h"
#include "engine/Scene.h"
#include "engine/TransitionMeister.h"
#include "support/Headless.h"
#include "ui/menu/MenuButton.h"

namespace menu_test {

template <class Page>
class PageFixture : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Main::firstScene = [] { return std::make_shared<Scene>(); };
    startApp();
    TransitionMeister::allowInteraction = true;
    container = std::make_shared<kit::Sprite>();
    page = std::make_shared<Page>(container, [this](MenuButton&) { ++backs; });
  }
  void TearDown() override {
    page.reset();
    HeadlessTest::TearDown();
  }

  std::shared_ptr<kit::Sprite> container;
  std::shared_ptr<Page> page;
  int backs = 0;
};

}  // namespace menu_test
