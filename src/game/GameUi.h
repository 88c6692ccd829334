#pragma once
// What the game scene needs of the HUD and its three overlays. The front end builds the real ones
// and hands them to the scene before it is made current (GameScene::setUi); a scene given none
// (headless tests, benchmarks) makes the plain ones below, which keep the run state and the game
// flow but show nothing.
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "sim/RunState.h"

class GameScene;
namespace kit {
class Sprite;
}

// The side panel: run state, title, high score, boss bar and tutorial box.
class GameHud : public Entity, public RunState {
 public:
  GameScene* game = nullptr;
  // Shows the stage title and subtitle for a while at the start of a stage.
  virtual void showTitle(const std::string& title, const std::string& subtitle) {
    (void)title, (void)subtitle;
  }
  virtual void setHighScore(double score) { (void)score; }
  // Redraws the health, power and score displays after a change made from outside (Continue,
  // replay header).
  virtual void refresh() {}
};

// The pause menu and its resume countdown.
class PauseOverlay : public Entity {
 public:
  GameScene* game = nullptr;
  // resume false: opens the menu and pauses the game; resume true: runs the countdown, then
  // unpauses.
  virtual void onPause(bool resume) = 0;
};

// Game over: from the loss of the last life until Continue.
class DeathOverlay : public Entity {
 public:
  GameScene* game = nullptr;
  bool isDead = false;
  virtual void dead() = 0;
};

// Stage complete: the tally and the way on.
class CompleteOverlay : public Entity {
 public:
  GameScene* game = nullptr;
  virtual void complete() = 0;
};

struct GameUi {
  std::shared_ptr<GameHud> hud;
  std::shared_ptr<PauseOverlay> pauseUI;
  std::shared_ptr<CompleteOverlay> completeUI;
  std::shared_ptr<DeathOverlay> deathUI;
  // The backdrop picture that frames the field; the scene places and scales it.
  std::shared_ptr<kit::Sprite> gameBg;
};
