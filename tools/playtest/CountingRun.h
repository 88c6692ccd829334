#pragma once
// The run state of one attempt at a stage: counts the health points lost and notes the game over.
#include "sim/RunState.h"

namespace playtest {

class CountingRun : public RunState {
 public:
  int lost = 0;
  bool gameOver = false;
  void minusLife() override {
    ++lost;
    RunState::minusLife();
  }

 protected:
  void onDeath() override { gameOver = true; }
};

}  // namespace playtest
