#include "frontend/menu/DifficultyScreen.h"

#include "engine/Dorodiruv.h"
#include "stage/GameDataMeister.h"
#include "ui/ZovadaFonts.h"
#include "ui/menu/MenuNavigator.h"

DifficultyScreen::DifficultyScreen(std::shared_ptr<kit::Sprite> container,
                                   MenuButton::Callback backCallback,
                                   MenuButton::Callback nextCallback)
    : backCallback(std::move(backCallback)),
      nextCallback(std::move(nextCallback)),
      container(std::move(container)) {}

void DifficultyScreen::update() { MenuNavigator::work(rows.buttons); }

void DifficultyScreen::added() {
  rows.reset(65, 65);
  container->removeChildren();
  addTitleRow(Dorodiruv::DIFFICULTY_SELECT, ZovadaFonts::quicksand_book);
  addButton(Dorodiruv::EASY, [this](MenuButton& b) { selectDifficulty(GameDifficulty::Easy, b); });
  addButton(Dorodiruv::NORMAL,
            [this](MenuButton& b) { selectDifficulty(GameDifficulty::Normal, b); });
  addButton(Dorodiruv::HARD, [this](MenuButton& b) { selectDifficulty(GameDifficulty::Hard, b); });
  addButton(Dorodiruv::BACK, backCallback);
  MenuNavigator::spawnGradually(rows.spawnables);
}

void DifficultyScreen::removed() { container->removeChildren(); }

void DifficultyScreen::selectDifficulty(GameDifficulty difficulty, MenuButton& button) {
  GameDataMeister::difficulty = difficulty;
  if (nextCallback) nextCallback(button);
}

std::shared_ptr<MenuButton> DifficultyScreen::addButton(const std::string& text,
                                                        MenuButton::Callback callback, int y) {
  return rows.addButton(*container, text, std::move(callback), y);
}

void DifficultyScreen::addTitleRow(const std::string& text, ZovadaFont* font) {
  rows.addTitleRow(*container, text, font);
}
