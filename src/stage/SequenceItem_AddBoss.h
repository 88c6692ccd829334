#pragma once
// The boss fight step: brings the boss's first phase on, then holds the script until every phase
// is beaten, swapping phases, updating the boss bar and charging the boss-time penalty.
#include <memory>

#include "stage/SequenceItem.h"

class Boss;

class SequenceItem_AddBoss : public SequenceItem {
 public:
  SequenceItem_AddBoss(Level* level_, std::shared_ptr<Boss> boss_);

  std::shared_ptr<Boss> boss;
  bool firstRun = true;
  bool bossKilled = false;
  int penaltyTicks;

  void execute() override;
  bool canGoToNext() override { return bossKilled; }
  virtual void onBossAdded();
  virtual void onBossUpdate();
  virtual void onBossNext();
  virtual void onBossDone();
  virtual void spawnEnemies();
  virtual void removeEmitters();
};
