#pragma once
// A boss of a stage script, fought phase by phase. Built by the sequence loader, run by the boss
// step, read by the HUD's boss bar.
#include <memory>
#include <string>
#include <vector>

#include "stage/Enemy.h"

class Level;

// One phase: the body the player shoots down and the invisible emitters that fire its patterns.
class BossStage {
 public:
  std::vector<std::shared_ptr<Enemy>> emitters;
  std::shared_ptr<Enemy> enemy;
};

class Boss {
 public:
  std::string name;
  int currentStage = 0;
  std::vector<std::shared_ptr<BossStage>> stages;
  // The level whose script holds the boss (it owns the boss through its step).
  Level* level = nullptr;
  std::string picture;
};
