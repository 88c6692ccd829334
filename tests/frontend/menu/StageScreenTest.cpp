// The stage page against the unlocks stored in score.dat: unlocked stages are buttons that start
// the stage, locked ones the locked picture that does nothing; Back stays on the sixth row.
#include <gtest/gtest.h>

#include <fstream>

#include "frontend/GameStart.h"
#include "frontend/menu/CharacterScreen.h"
#include "frontend/menu/DifficultyScreen.h"
#include "frontend/menu/StageScreen.h"
#include "kit/Stage.h"
#include "frontend/menu/MenuFixture.h"
#include "settings/KeyConfig.h"
#include "settings/Score.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "ui/menu/MenuPictures.h"

using menu_test::MenuFixture;

namespace {

class StageScreenTest : public MenuFixture {
 protected:
  void writeUnlocks(int char1, int char2) {
    std::ofstream(Score::PATH) << R"({"char1_highscore_easy":0,"char1_highscore_normal":0,)"
                                  R"("char1_highscore_hard":0,"char2_highscore_easy":0,)"
                                  R"("char2_highscore_normal":0,"char2_highscore_hard":0,)"
                               << R"("char1_stage_unlock":)" << char1
                               << R"(,"char2_stage_unlock":)" << char2 << "}";
    Score::loadScore();
  }
  // The stage page as the menu opens it: pilot and difficulty pressed on their pages.
  StageScreen& openStages(int character) {
    openMenu();
    (*menu->buttons)[1].front()->onPress();
    (*menu->charScreen->rows.buttons)[0][character == 2 ? 1 : 0]->onPress();
    (*menu->difficultyScreen->rows.buttons)[1].front()->onPress();
    step();
    return *menu->stageScreen;
  }
  static bool isLockedPicture(const kit::DisplayObject& o) {
    auto* b = dynamic_cast<const kit::Bitmap*>(&o);
    return b && b->bitmapData == MenuPictures::get("img/button_locked.png", 400, 50);
  }
};

TEST_F(StageScreenTest, UnlockedStagesAreButtonsAndTheRestShowTheLockedPicture) {
  struct Case {
    int char1, char2, character;
    int buttons;  // stage buttons shown
  };
  const Case cases[] = {
      {1, 1, Player::CHAR_ONE, 1},  // a new player
      {3, 1, Player::CHAR_ONE, 3},  // unlocks are per pilot...
      {3, 1, Player::CHAR_TWO, 1},  // ...the same file opens one stage to the second
      {1, 4, Player::CHAR_TWO, 4},
      {5, 1, Player::CHAR_ONE, 5},
      {6, 6, Player::CHAR_TWO, 5},  // 6 after the last stage
      {0, 0, Player::CHAR_ONE, 1},  // a file that locks the first stage loads it open
      {-2, 0, Player::CHAR_ONE, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("unlocks " + std::to_string(c.char1) + "/" + std::to_string(c.char2) +
                 ", pilot " + std::to_string(c.character));
    writeUnlocks(c.char1, c.char2);
    auto& page = openStages(c.character);
    const auto& grid = *page.rows.buttons;
    ASSERT_EQ(grid.size(), static_cast<size_t>(c.buttons + 1));
    for (int i = 0; i < c.buttons; ++i) {
      auto& b = dynamic_cast<MenuButton&>(*grid[i].front());
      EXPECT_EQ(b.getTabIndex(), i);
      EXPECT_DOUBLE_EQ(b.y, 130 + 65 * i);
    }
    // Back after the five stage rows, whatever they are, with the next tab index.
    auto& back = lastRowButton(page.rows.buttons);
    EXPECT_DOUBLE_EQ(back.y, 455);
    EXPECT_EQ(back.getTabIndex(), c.buttons);
    // One locked picture on each remaining stage row, and nothing else of the sort.
    std::vector<double> lockedYs;
    for (const auto& child : page.container->children())
      if (isLockedPicture(*child)) lockedYs.push_back(child->y);
    ASSERT_EQ(lockedYs.size(), static_cast<size_t>(5 - c.buttons));
    for (size_t k = 0; k < lockedYs.size(); ++k)
      EXPECT_DOUBLE_EQ(lockedYs[k], 130 + 65 * (c.buttons + static_cast<int>(k)));
    EXPECT_EQ(page.rows.spawnables.size(), static_cast<size_t>(c.buttons + 1));
  }
}

TEST_F(StageScreenTest, ALockedStageTakesNoClickAndNoKey) {
  writeUnlocks(1, 1);
  auto& page = openStages(Player::CHAR_ONE);
  kit::DisplayObject* locked = nullptr;
  for (const auto& child : page.container->children())
    if (isLockedPicture(*child)) locked = child.get();
  ASSERT_TRUE(locked);
  // A click in the middle of the locked picture of stage 2.
  const auto p = locked->localToGlobal({200, 25});
  auto& stage = kit::Stage::get();
  stage.mouseMove(p.x, p.y);
  stage.mouseButton(1, true, p.x, p.y);
  stage.mouseButton(1, false, p.x, p.y);
  // Down from stage 1 goes to Back, not to a locked row.
  press(KeyConfig::moveBackward);
  press(KeyConfig::moveBackward);
  EXPECT_TRUE(lastRowButton(page.rows.buttons).focused);
  runFor(0.6);
  EXPECT_FALSE(GameStart::starting());
  EXPECT_EQ(Main::i->currentScene, menu);
}

TEST_F(StageScreenTest, AnUnlockedStageStartsANewCareerThereWithThePilotAndDifficultyChosen) {
  writeUnlocks(1, 3);
  auto& page = openStages(Player::CHAR_TWO);
  (*page.rows.buttons)[2].front()->onPress();
  runFor(0.6);
  auto g = game();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->field.player->char_, Player::CHAR_TWO);
  EXPECT_EQ(GameDataMeister::difficulty, GameDifficulty::Normal);
  EXPECT_EQ(GameDataMeister::currentLevelIndex, 3);
}

}  // namespace
