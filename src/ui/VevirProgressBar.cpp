#include "ui/VevirProgressBar.h"

#include <algorithm>

void VevirProgressBar::update(double p) {
  // A share past either end fills the track to that end, never beyond it.
  p = std::clamp(p, 0.0, 1.0);
  graphics.clear();
  graphics.beginFill(COLOR_BACK, 1);
  graphics.drawRect(0, 0, w, h);
  graphics.beginFill(COLOR_MIDDLE, 1);
  graphics.drawRect(0, 0, w * p, h);
  // The step comes first, so the white bar already shows this frame's move.
  smoothProgress += (p - smoothProgress) / SMOOTH;
  graphics.beginFill(COLOR_FRONT, 1);
  graphics.drawRect(0, 0, w * smoothProgress, h);
  graphics.endFill();
}
