// The button kinds on a real stage: slider dragging, the small button's four looks, the list row's
// steady caption, the character panel's pointer area, and the rows a page builds.
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/TransitionMeister.h"
#include "kit/Display.h"
#include "kit/Stage.h"
#include "support/Headless.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"
#include "ui/menu/CharacterButton.h"
#include "ui/menu/ListButton.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/MenuNavigator.h"
#include "ui/menu/MenuPictures.h"
#include "ui/menu/MenuRows.h"
#include "ui/menu/TinyButton.h"

namespace {

class MenuButtonsTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    TransitionMeister::allowInteraction = true;
  }
  kit::Stage& stage() { return kit::Stage::get(); }
  // A grid of the given items, run once so that hovering works.
  void runGrid(const MenuGrid& g) {
    grid = std::make_shared<MenuGrid>(g);
    MenuNavigator::work(grid);
  }
  MenuGridPtr grid;
};

}  // namespace

TEST_F(MenuButtonsTest, SliderBarStaysOnItsTrack) {
  MenuButton row(0, "Music volume: ", nullptr, true);
  const struct {
    int value;
    double white;  // 0: no white bar at all
  } cases[] = {{0, 0}, {37, 37}, {100, 100}, {250, 100}, {-40, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    row.drawSlider(c.value);
    const auto& shapes = row.sliderG->graphics.shapes();
    ASSERT_EQ(shapes.size(), c.white > 0 ? 2u : 1u);
    EXPECT_EQ(shapes[0].w, 100);  // the grey track
    if (c.white > 0) {
      EXPECT_EQ(shapes[1].w, c.white);
    }
  }
}

TEST_F(MenuButtonsTest, SliderValueFollowsTheDraggedPointer) {
  std::vector<int> set;
  auto row = std::make_shared<MenuButton>(
      0, "Music volume: ", nullptr, true, [](MenuButton&) {}, [](MenuButton&) {},
      [&](MenuButton&, int v) { set.push_back(v); });
  row->x = 100, row->y = 200;  // the pointer is measured from the row's own edge
  stage().addChild(row);
  row->drawSlider(50);
  int ends = 0;  // one per finished change, not one per value set
  row->changeEndCallback = [&](MenuButton&) { ++ends; };
  runGrid({{row}});

  const struct {
    int x, value;
  } cases[] = {{0, 0}, {285, 0}, {286, 1}, {300, 15}, {384, 99}, {385, 100}, {399, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    set.clear();
    stage().mouseMove(100 + c.x, 225);
    EXPECT_TRUE(set.empty()) << "a move without mouse-down sets nothing";
    stage().mouseButton(1, true, 100 + c.x, 225);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0], c.value);
    EXPECT_EQ(row->previousSliderVal, c.value);
    stage().mouseMove(100 + 335, 225);  // dragging follows the pointer
    EXPECT_EQ(set.back(), 50);
    const int endsBefore = ends;
    stage().mouseButton(1, false, 100 + 335, 225);
    EXPECT_EQ(ends, endsBefore + 1);
  }
  EXPECT_EQ(ends, 7);
  EXPECT_EQ(MenuButton::sliderValueAt(285), 0);
  EXPECT_EQ(MenuButton::sliderValueAt(386), 100);

  // Leaving the row ends the drag and the focus; coming back needs a new mouse-down.
  stage().mouseButton(1, true, 100 + 300, 225);
  EXPECT_TRUE(row->dragged && row->focused);
  stage().mouseMove(100 + 300, 600);
  EXPECT_FALSE(row->dragged);
  EXPECT_FALSE(row->focused);
  EXPECT_EQ(ends, 8);
  set.clear();
  stage().mouseMove(100 + 320, 225);
  EXPECT_TRUE(set.empty());
  stage().mouseMove(100 + 320, 600);
  EXPECT_EQ(ends, 8) << "passing over the row changed nothing";

  // A row hidden mid-drag (its page left by the keyboard) hears no mouse-up: shown again, it
  // must not follow the pointer.
  stage().mouseButton(1, true, 100 + 300, 225);
  row->hide();
  EXPECT_EQ(ends, 9);
  stage().mouseButton(1, false, 100 + 300, 225);
  row->show();
  set.clear();
  stage().mouseMove(100 + 330, 225);
  EXPECT_TRUE(set.empty());

  // A plain row has no drag at all, and the caption never takes the pointer from the row.
  auto plain = std::make_shared<MenuButton>(1, "Back", nullptr);
  EXPECT_EQ(stage().hitTest(100 + 200, 200 + 20), row->bg->getChildAt(0).get());
  EXPECT_FALSE(plain->hasEventListener(kit::MouseEvents::DOWN));
}

TEST_F(MenuButtonsTest, SliderRowIgnoresInputDuringTransition) {
  int steps = 0;
  std::vector<int> set;
  auto row = std::make_shared<MenuButton>(
      0, "Sound volume: ", nullptr, true, [&](MenuButton&) { ++steps; },
      [&](MenuButton&) { --steps; }, [&](MenuButton&, int v) { set.push_back(v); });
  stage().addChild(row);
  runGrid({{row}});
  TransitionMeister::allowInteraction = false;
  stage().mouseButton(1, true, 350, 25);
  row->onIncrease();
  row->focusOn();
  EXPECT_TRUE(row->dragged);  // the handlers still track the button
  EXPECT_TRUE(set.empty());
  EXPECT_EQ(steps, 0);
  EXPECT_FALSE(row->focused);
  TransitionMeister::allowInteraction = true;
  row->onIncrease();
  EXPECT_EQ(steps, 1);
}

TEST_F(MenuButtonsTest, TinyButtonSelectedLooks) {
  auto tiny = std::make_shared<TinyButton>(0, 0, "1280x960", nullptr);
  auto shows = [&](const char* path) { return MenuPictures::showing(*tiny->bg, path, 160, 50); };
  EXPECT_TRUE(shows("img/button_bg_tiny.png"));
  tiny->focusOn();
  EXPECT_TRUE(shows("img/button_bg_tiny_over.png"));
  tiny->setActive(true);
  EXPECT_TRUE(shows("img/button_bg_tiny_selected_over.png"));
  tiny->focusOut();
  EXPECT_TRUE(shows("img/button_bg_tiny_selected.png"));
  EXPECT_EQ(tiny->zovadaTxt->alpha, 1);

  // While a key is awaited the look still follows the selection, but not the focus.
  MenuNavigator::enabled = false;
  tiny->setActive(false);
  EXPECT_TRUE(shows("img/button_bg_tiny.png"));
  tiny->focusOn();
  EXPECT_FALSE(tiny->focused);
  EXPECT_TRUE(shows("img/button_bg_tiny.png"));

  // Renumbering its row keeps the column.
  auto side = std::make_shared<TinyButton>(2, 1, "Next", nullptr);
  side->setTabIndex(1);
  EXPECT_EQ(side->getTabIndex(), 1);
  EXPECT_EQ(side->hind, 1);
}

// A replay's label is longer than the row: the caption shrinks to show it whole, never below
// MIN_FIT, and stays in the middle of the row's height; a short one keeps the font's size.
TEST_F(MenuButtonsTest, ListRowShrinksALongCaptionToFit) {
  ZovadaFonts::init();
  const struct {
    std::string label;
    bool shrinks;
  } cases[] = {
      {"run 1", false},
      {"2026-12-12 21:00:00 - Downtown - Violet - Hard", true},
      {"2026-12-12 21:00:00 - Residential District - Violet - Normal", true},
      {std::string(200, 'W'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto row = std::make_shared<ListButton>(0, c.label, nullptr);
    const auto& caption = *row->zovadaTxt;
    const double s = caption.scaleX;
    EXPECT_EQ(caption.scaleY, s);
    EXPECT_EQ(s < 1, c.shrinks);
    EXPECT_GE(s, ListButton::MIN_FIT);
    EXPECT_DOUBLE_EQ(caption.y + 15 * s, 9 + 15);
    if (s > ListButton::MIN_FIT) {
      EXPECT_LE(caption.lineWidth(c.label) * s, 370) << "clear of the row's corner mark";
      EXPECT_LE(caption.lineWidth(c.label), caption.width()) << "composed whole";
    }
  }
}

// Every label the game writes for a shipped stage reads in full: the widest digits in the date,
// each pilot and each difficulty.
TEST_F(MenuButtonsTest, EveryShippedReplayLabelReadsInFull) {
  ZovadaFonts::init();
  for (int stage = 1; stage <= 5; ++stage) {
    std::ifstream in(std::string(LUMAVEX_SOURCE_DIR) + "/assets/common/stage" +
                     std::to_string(stage) + "/sequence.json");
    const std::string title = nlohmann::json::parse(in).at("title");
    for (const char* pilot : {"Rosa", "Violet"})
      for (const char* difficulty : {"Easy", "Normal", "Hard"}) {
        const std::string label =
            "2000-00-00 00:00:00 - " + title + " - " + pilot + " - " + difficulty;
        SCOPED_TRACE(label);
        auto row = std::make_shared<ListButton>(0, label, nullptr);
        const auto& caption = *row->zovadaTxt;
        EXPECT_LE(caption.lineWidth(label) * caption.scaleX, 370);
        EXPECT_LE(caption.lineWidth(label), caption.width());
      }
  }
}

TEST_F(MenuButtonsTest, ListRowKeepsItsCaptionSteadyAndHidesOnlyItsLooks) {
  int presses = 0;
  auto row = std::make_shared<ListButton>(0, "run 1", [&](ListButton&) { ++presses; });
  auto shows = [&](const char* path) { return MenuPictures::showing(*row->bg, path, 400, 35); };
  row->spawnAnim(0);
  runFor(0.2);
  const double fading = row->zovadaTxt->alpha;
  EXPECT_GT(fading, 0);
  EXPECT_LT(fading, 1);
  row->focusOn();
  EXPECT_TRUE(shows("img/list_button_bg_over.png"));
  row->focusOut();
  EXPECT_TRUE(shows("img/list_button_bg.png"));
  EXPECT_EQ(row->zovadaTxt->alpha, fading) << "no pulse to stop, so the fade-in goes on";
  runFor(0.3);
  EXPECT_EQ(row->zovadaTxt->alpha, 1);
  row->onPress();
  EXPECT_EQ(presses, 1);

  // A list row hides its picture and caption; a menu row hides whole.
  row->hide();
  EXPECT_TRUE(row->visible);
  EXPECT_FALSE(row->bg->visible || row->zovadaTxt->visible);
  row->show();
  EXPECT_TRUE(row->bg->visible && row->zovadaTxt->visible);
  auto plain = std::make_shared<MenuButton>(1, "Back", nullptr);
  plain->hide();
  EXPECT_FALSE(plain->visible);
  EXPECT_TRUE(plain->bg->visible);
}

TEST_F(MenuButtonsTest, CharacterPanelTakesThePointerOnlyInItsMiddle) {
  int presses = 0;
  auto picture = std::make_shared<kit::BitmapData>(350, 450, true, 0xFFFF0000u);
  auto infoPicture = std::make_shared<kit::BitmapData>(150, 400, true, 0xFF00FF00u);
  auto panel = std::make_shared<CharacterButton>(0, 0, "Rosa", picture, infoPicture,
                                                 kit::Point{330, 20},
                                                 [&](CharacterButton&) { ++presses; });
  stage().addChild(panel);
  runGrid({{panel}});
  EXPECT_DOUBLE_EQ(panel->bg->scaleX, CharacterButton::BG_SCALE);
  EXPECT_EQ(panel->bg->x, 35);
  EXPECT_EQ(panel->info->alpha, 0);

  const struct {
    double x;
    bool inside;
  } cases[] = {{40, false}, {44.5, false}, {45, true}, {170, true}, {294.5, true}, {295, false},
               {340, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    stage().mouseMove(c.x, 200);
    EXPECT_EQ(panel->focused, c.inside);
    const int before = presses;
    stage().mouseButton(1, true, c.x, 200);
    stage().mouseButton(1, false, c.x, 200);
    EXPECT_EQ(presses - before, c.inside ? 1 : 0);
    stage().mouseMove(600, 600);
    EXPECT_FALSE(panel->focused);
  }

  // Focusing grows the picture to full size and shows the card over one second.
  stage().mouseMove(170, 200);
  runFor(1.05);
  EXPECT_DOUBLE_EQ(panel->bg->scaleX, 1);
  EXPECT_DOUBLE_EQ(panel->info->alpha, 1);
}

TEST_F(MenuButtonsTest, RowsStackAndRenumberAfterARemovedRow) {
  kit::Sprite page;
  MenuRows rows;
  rows.reset(40, 65);
  auto title = rows.addTitleRow(page, "Select Stage", nullptr);
  auto cont = rows.addButton(page, "Continue", nullptr);
  auto save = rows.addButton(page, "Save replay", nullptr);
  auto fixed = rows.addButton(page, "Back", nullptr, 475);
  auto quit = rows.addButton(page, "Quit", nullptr, 0);
  EXPECT_EQ(title->y, 10);
  EXPECT_EQ(cont->y, 105);
  EXPECT_EQ(save->y, 170);
  EXPECT_EQ(fixed->y, 475);
  EXPECT_EQ(quit->y, 235);
  EXPECT_EQ(rows.spawnables.size(), 4u);
  runFor(0.45);
  EXPECT_EQ(title->y, 40);
  EXPECT_EQ(title->alpha, 1);

  rows.removeRow(1);
  ASSERT_EQ(rows.buttons->size(), 3u);
  EXPECT_EQ((*rows.buttons)[1][0], fixed);
  EXPECT_EQ(fixed->getTabIndex(), 1);
  EXPECT_EQ(quit->getTabIndex(), 2);
  EXPECT_EQ(cont->getTabIndex(), 0);
}

TEST_F(MenuButtonsTest, MissingPictureGivesAPlainPanelOfTheRowSize) {
  auto bd = MenuPictures::get("img/no_such_button.png", 400, 50);
  ASSERT_NE(bd, nullptr);
  EXPECT_EQ(bd->width(), 400);
  EXPECT_EQ(bd->height(), 50);
  kit::Sprite layer;
  MenuPictures::show(layer, "img/no_such_button.png", 400, 50);
  ASSERT_EQ(layer.numChildren(), 1u);
  EXPECT_TRUE(layer.getChildAt(0)->hitLocal(399, 49));
}
