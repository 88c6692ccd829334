#pragma once
// The HUD and overlays a game scene uses when the front end gave none (tests, benchmarks, tools):
// they keep the run state and the flow of a stage (pause and resume, game over, the stage-end
// tally and unlock) and show nothing.
#include "game/GameUi.h"

class GameScene;

// The stage-end tally: score, health and power bonuses, the capped boss-time penalty and the
// final score.
struct StageTally {
  int score = 0, life = 0, power = 0, penalty = 0, final = 0;
};

// Computes the tally from the run state and applies it: negative health becomes 0, the final
// score becomes the run score and the penalty is cleared.
StageTally tallyStage(RunState& run);
// Stores what a completed stage earned, unless a replay plays back: the next stage's unlock for
// the career's character, and a new high score for the difficulty and the character flown.
void storeStageResult(const GameScene& game, int finalScore);

class PlainHud : public GameHud {
 protected:
  void onDeath() override;
};

// The pause key pauses, the next press resumes at once.
class PlainPause : public PauseOverlay {
 public:
  void onPause(bool resume) override;
};

class PlainDeath : public DeathOverlay {
 public:
  void dead() override;
};

class PlainComplete : public CompleteOverlay {
 public:
  void complete() override;
  StageTally lastTally;
};
