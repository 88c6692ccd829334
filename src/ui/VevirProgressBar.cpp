#include "ui/VevirProgressBar.h"

void VevirProgressBar::update(double p) {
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
