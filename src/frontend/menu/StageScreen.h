#pragma once
// The last page of the way into play: the five stages, those the chosen pilot has unlocked as
// buttons and the rest as a locked picture, then Back. Made anew on every visit, so it always
// shows the unlocks and the pilot of the moment.
#include <memory>
#include <string>

#include "frontend/menu/MenuPage.h"

class StageScreen : public MenuPage {
 public:
  static constexpr int STAGE_COUNT = 5;

  StageScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback);

  void added() override;

  // Starts a new career at the stage (1 to 5) with the chosen pilot and difficulty, through a fade.
  virtual void selectStage(int stage);
  // The locked picture as one row: no menu item, it cannot be focused or pressed.
  virtual void addLockedButton();
};
