#pragma once
// The pause overlay: darkens the field and offers Resume and Exit to menu. Resume hides the menu,
// counts three rings down while the backdrop fades out over four seconds, and only then lets the
// game run again.
#include <memory>

#include "frontend/Overlay.h"
#include "game/GameUi.h"

class TextMenu;

class PauseUI : public PauseOverlay {
 public:
  enum class PauseMenuScreen { Hidden, Menu };
  static constexpr double RESUME_TIME = 4.0;

  std::shared_ptr<kit::Sprite> pauseBg;
  std::shared_ptr<TextMenu> menu;
  std::shared_ptr<kit::Sprite> countdown;
  PauseMenuScreen visibleScreen = PauseMenuScreen::Hidden;

  void added() override;
  void removed() override;
  void resized() override;
  void update() override;
  void onPause(bool resume) override;
  // One countdown ring at x (from the field's centre), shrinking after delay seconds.
  void addCountdown(double delay, double x);

 private:
  overlay::Alive alive_ = overlay::makeAlive();
};
