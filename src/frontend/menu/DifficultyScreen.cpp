/*
 * Builds a title, three difficulty rows and Back from top to bottom each time the page is added,
 * then lets the navigator bring them in. The three choices share selectDifficulty(), which writes
 * GameDataMeister before it calls the owner's callback, so whatever that callback opens can
 * already read the new difficulty.
 */
#include "frontend/menu/DifficultyScreen.h"

#include "engine/Dorodiruv.h"
#include "stage/GameDataMeister.h"
#include "text/ZovadaFonts.h"
#include "ui/menu/MenuNavigator.h"

DifficultyScreen::DifficultyScreen(std::shared_ptr<kit::Sprite> container,
                                   MenuButton::Callback backCallback,
                                   MenuButton::Callback nextCallback)
    : MenuPage(std::move(container), std::move(backCallback)),
      nextCallback(std::move(nextCallback)) {}

void DifficultyScreen::added() {
  restart(65, 65);
  addTitleRow(Dorodiruv::DIFFICULTY_SELECT, ZovadaFonts::quicksand_book);
  addButton(Dorodiruv::EASY, [this](MenuButton& b) { selectDifficulty(GameDifficulty::Easy, b); });
  addButton(Dorodiruv::NORMAL,
            [this](MenuButton& b) { selectDifficulty(GameDifficulty::Normal, b); });
  addButton(Dorodiruv::HARD, [this](MenuButton& b) { selectDifficulty(GameDifficulty::Hard, b); });
  addButton(Dorodiruv::BACK, backCallback);
  MenuNavigator::spawnGradually(rows.spawnables);
}

void DifficultyScreen::selectDifficulty(GameDifficulty difficulty, MenuButton& button) {
  // Stored even when no callback is set.
  GameDataMeister::difficulty = difficulty;
  if (nextCallback) nextCallback(button);
}
