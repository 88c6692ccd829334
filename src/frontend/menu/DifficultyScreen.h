#pragma once
// The second page of the way into play: Easy, Normal, Hard and Back. Choosing one stores it as
// the career's difficulty and opens the stage page.
#include <memory>
#include <string>

#include "frontend/menu/MenuPage.h"
#include "settings/GameDifficulty.h"

class DifficultyScreen : public MenuPage {
 public:
  DifficultyScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback,
                   MenuButton::Callback nextCallback);

  MenuButton::Callback nextCallback;

  void added() override;

  // Stores the difficulty, then opens the next page.
  virtual void selectDifficulty(GameDifficulty difficulty, MenuButton& button);
};
