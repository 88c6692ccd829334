#pragma once
// The last page of the way into play: the five stages, those the chosen pilot has unlocked as
// buttons and the rest as a locked picture, then Back. Made anew on every visit, so it always
// shows the unlocks and the pilot of the moment.
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "kit/Display.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/MenuRows.h"

class ZovadaFont;

class StageScreen : public Entity {
 public:
  static constexpr int STAGE_COUNT = 5;

  StageScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback);

  MenuButton::Callback backCallback;
  std::shared_ptr<kit::Sprite> container;
  MenuRows rows;

  void update() override;
  void added() override;
  void removed() override;
  void resized() override {}

  // Starts a new career at the stage (1 to 5) with the chosen pilot and difficulty, through a fade.
  virtual void selectStage(int stage);
  virtual std::shared_ptr<MenuButton> addButton(const std::string& text,
                                                MenuButton::Callback callback, int y = 0);
  // The locked picture as one row: no menu item, it cannot be focused or pressed.
  virtual void addLockedButton();
  virtual void addTitleRow(const std::string& text, ZovadaFont* font);
};
