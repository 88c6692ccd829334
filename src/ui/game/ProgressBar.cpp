#include "ui/game/ProgressBar.h"

void ProgressBar::draw(int value) {
  graphics.clear();
  graphics.beginFill(TRACK_COLOR, 1);
  graphics.drawRect(0, 0, w, h);
  graphics.endFill();
  // A bar with no maximum stays empty rather than painting an endless width.
  const double share = max != 0 ? static_cast<double>(value) / max : 0.0;
  graphics.beginFill(VALUE_COLOR, 1);
  graphics.drawRect(0, 0, share * w, h);
  graphics.endFill();
}
