#pragma once
// The pause overlay: darkens the field and offers Resume, Options and Exit to menu. Resume hides
// the menu, counts three rings down while the backdrop fades out over four seconds, and only then
// lets the game run again. Options shows the options pages inside the overlay.
#include <memory>

#include "frontend/Overlay.h"
#include "game/GameUi.h"
#include "ui/menu/MenuRows.h"

class PauseUI : public PauseOverlay {
 public:
  enum class PauseMenuScreen { Hidden, Menu, Options };
  static constexpr double RESUME_TIME = 4.0;
  static constexpr int interval = 65;

  std::shared_ptr<kit::Sprite> pauseBg;
  std::shared_ptr<kit::Sprite> menu;
  // The options pages are built in here; on the game layer only while they are shown.
  std::shared_ptr<kit::Sprite> options;
  std::shared_ptr<kit::Sprite> countdown;
  // The three buttons: the navigation grid and the spawn list.
  MenuRows rows;
  // Made the first time Options is chosen and kept for the life of the overlay.
  std::shared_ptr<Entity> optionsScreen;
  PauseMenuScreen visibleScreen = PauseMenuScreen::Hidden;

  void added() override;
  void removed() override;
  void resized() override;
  void update() override;
  void initMenu();
  // resume false: opens the menu and pauses the game; true: the countdown, then the game runs.
  void onPause(bool resume) override;
  // One countdown ring at x (from the field's centre), shrinking after delay seconds.
  void addCountdown(double delay, double x);
  void openOptions();
  // The options pages' Back: the pause menu again.
  void closeOptions();

 private:
  overlay::Alive alive_ = overlay::makeAlive();
};
