#pragma once
// The game-over overlay: the stage runs on without the player for four seconds, then freezes and
// darkens, and at five seconds offers Continue (the same stage afresh), Save replay and Quit.
// During playback only Quit is offered.
#include <memory>

#include "frontend/Overlay.h"
#include "game/GameUi.h"
#include "ui/menu/MenuRows.h"

class DeathUI : public DeathOverlay {
 public:
  static constexpr double FREEZE_TIME = 4.0, MENU_TIME = 5.0;

  std::shared_ptr<kit::Sprite> deathBg;
  std::shared_ptr<kit::Sprite> menu;
  // Continue, Save replay, Quit: the navigation grid and the spawn list.
  MenuRows rows;

  void added() override;
  void removed() override;
  void resized() override;
  void update() override;
  void dead() override;
  void initMenu();

  // The Continue action at full black: the whole run state back to its start values and the
  // same stage afresh.
  void continueRun();

 private:
  void setMouse(bool on);
  overlay::Alive alive_ = overlay::makeAlive();
};
