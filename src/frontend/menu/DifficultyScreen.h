#pragma once
// The second page of the way into play: Easy, Normal, Hard and Back. Choosing one stores it as
// the career's difficulty and opens the stage page.
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "kit/Display.h"
#include "stage/GameDifficulty.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/MenuRows.h"

class ZovadaFont;

class DifficultyScreen : public Entity {
 public:
  DifficultyScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback,
                   MenuButton::Callback nextCallback);

  MenuButton::Callback backCallback;
  MenuButton::Callback nextCallback;
  std::shared_ptr<kit::Sprite> container;
  MenuRows rows;

  void update() override;
  void added() override;
  void removed() override;
  void resized() override {}

  // Stores the difficulty, then opens the next page.
  virtual void selectDifficulty(GameDifficulty difficulty, MenuButton& button);
  virtual std::shared_ptr<MenuButton> addButton(const std::string& text,
                                                MenuButton::Callback callback, int y = 0);
  virtual void addTitleRow(const std::string& text, ZovadaFont* font);
};
