#pragma once
// The stage-complete overlay: darkens the field, tallies the stage row by row (score, health and
// power bonuses, boss-time penalty, final score), stores a new high score and the next stage's
// unlock outside playback, and after three seconds offers Continue, Save replay and Quit.
#include <memory>
#include <string>

#include "frontend/Overlay.h"
#include "game/GameUi.h"
#include "game/PlainUi.h"
#include "ui/menu/MenuRows.h"

class ZovadaFont;

class CompleteUI : public CompleteOverlay {
 public:
  // Each tally row's animation, and the step between the rows' starts.
  static constexpr double labelDelay = 0.4;
  static constexpr double MENU_TIME = 3.0;
  static constexpr int ROW_INTERVAL = 50, BUTTON_INTERVAL = 65;

  std::shared_ptr<kit::Sprite> completeBg;
  std::shared_ptr<kit::Sprite> menu;
  std::shared_ptr<kit::Sprite> score;
  // Continue, Save replay, Quit: the navigation grid and the spawn list.
  MenuRows rows;
  // The tally of the last completed stage.
  StageTally lastTally;

  void added() override;
  void removed() override;
  void resized() override;
  void update() override;
  void complete() override;
  void initMenu();
  // Computes the tally, shows its rows and stores a new high score (not during playback).
  void initScore();
  // The Continue action: the next stage, or the victory script after the last.
  void continueCareer();

 private:
  void addTitleRow(const std::string& text, ZovadaFont* font);
  void addScoreRow(const std::string& label, int value, ZovadaFont* font);
  void setMouse(bool on);
  int offsetY_ = 0;
  int scoreRowCount_ = 0;
  overlay::Alive alive_ = overlay::makeAlive();
};
