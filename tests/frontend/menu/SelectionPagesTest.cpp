// The pilot and difficulty pages: where their rows stand, their tab indexes, what a press stores
// before the next page opens, and that a page is never in the scene twice.
#include <gtest/gtest.h>

#include "frontend/menu/CharacterScreen.h"
#include "frontend/menu/DifficultyScreen.h"
#include "frontend/menu/MenuFixture.h"
#include "frontend/menu/StageScreen.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "ui/menu/CharacterButton.h"

using menu_test::MenuFixture;

namespace {

class SelectionPagesTest : public MenuFixture {};

struct Place {
  double x, y;
  int tab;
};

void expectRows(const MenuGridPtr& grid, const std::vector<std::vector<Place>>& want) {
  ASSERT_EQ(grid->size(), want.size());
  for (size_t r = 0; r < want.size(); ++r) {
    ASSERT_EQ((*grid)[r].size(), want[r].size()) << "row " << r;
    for (size_t c = 0; c < want[r].size(); ++c) {
      auto* item = dynamic_cast<kit::DisplayObject*>((*grid)[r][c].get());
      ASSERT_NE(item, nullptr);
      EXPECT_DOUBLE_EQ(item->x, want[r][c].x) << "row " << r << " column " << c;
      EXPECT_DOUBLE_EQ(item->y, want[r][c].y) << "row " << r << " column " << c;
      EXPECT_EQ((*grid)[r][c]->getTabIndex(), want[r][c].tab) << "row " << r << " column " << c;
    }
  }
}

TEST_F(SelectionPagesTest, PilotsSideBySideThenDifficultiesEachStoredBeforeTheNextPage) {
  GameDataMeister::character = 0;
  // Opened twice (a key and a click in one frame), the page is still in the scene only once.
  menu->openCharacters();
  menu->openCharacters();
  EXPECT_EQ(menu->_entities.size(), 2u);  // the background and the pilot page
  // The two pilots share tab index 0 in one row; Back stays at 575 with index 1.
  expectRows(menu->charScreen->rows.buttons, {{{-95, 75, 0}, {155, 75, 0}}, {{0, 575, 1}}});
  auto& second = dynamic_cast<CharacterButton&>(*(*menu->charScreen->rows.buttons)[0][1]);
  EXPECT_EQ(second.hind, 1);

  second.onPress();
  EXPECT_EQ(GameDataMeister::character, Player::CHAR_TWO);
  ASSERT_EQ(menu->visibleScreen, MainMenuScreen::Difficulty);
  // Easy, Normal, Hard and Back, 65 apart below the title.
  expectRows(menu->difficultyScreen->rows.buttons,
             {{{0, 130, 0}}, {{0, 195, 1}}, {{0, 260, 2}}, {{0, 325, 3}}});

  (*menu->difficultyScreen->rows.buttons)[2].front()->onPress();
  EXPECT_EQ(GameDataMeister::difficulty, GameDifficulty::Hard);
  EXPECT_EQ(menu->visibleScreen, MainMenuScreen::Stages);
  // Going back undoes neither choice, and the pilot page opens with nothing focused.
  menu->backToDifficulty();
  menu->backToCharacters();
  EXPECT_EQ(GameDataMeister::character, Player::CHAR_TWO);
  EXPECT_EQ(GameDataMeister::difficulty, GameDifficulty::Hard);
  for (const auto& row : *menu->charScreen->rows.buttons)
    for (const auto& item : row) EXPECT_FALSE(item->focused);
  EXPECT_EQ(menu->_entities.size(), 2u);  // the background and the pilot page
}

}  // namespace
