#pragma once
// The frame-rate counter: "FPS: " and the frames of the last second, averaged over the last 20
// frames. It measures every frame, shown or not, and redraws its text only while visible.
#include <deque>
#include <memory>
#include <vector>

#include "kit/Display.h"

class ZovadaTextField;

class FPS_Mem : public kit::Sprite {
 public:
  static constexpr int maxLastTimes = 20;

  explicit FPS_Mem(double x = 10, double y = 10);
  ~FPS_Mem() override;

  std::deque<double> times;   // stamps (s) of the frames of the last second, oldest first
  std::vector<int> lastTimes;  // the last 20 per-frame counts, oldest first
  std::shared_ptr<ZovadaTextField> bText;

  // One frame, at its start, before the game's update.
  void onEnter();

 private:
  std::weak_ptr<kit::Tweenable> stage_;
  int frameListener_ = 0;
};
