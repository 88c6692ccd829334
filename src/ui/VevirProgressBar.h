#pragma once
// The loading screen's thin bar: a grey track, a pink bar at the true progress and a white bar
// that glides after it with exponential smoothing.
#include "kit/Display.h"

class VevirProgressBar : public kit::Sprite {
 public:
  static constexpr uint32_t COLOR_BACK = 0x666666;
  static constexpr uint32_t COLOR_MIDDLE = 0xFF0095;
  static constexpr uint32_t COLOR_FRONT = 0xFFFFFF;
  static constexpr double SMOOTH = 12;

  VevirProgressBar(int w, int h) : w(w), h(h) {}

  double smoothProgress = 0;
  int w, h;

  // Redraws for a progress from 0 to 1 and moves the white bar one smoothing step.
  virtual void update(double progress);
};
