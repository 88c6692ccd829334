#include "ui/game/ProgressBar.h"

#include <algorithm>

void ProgressBar::draw(int value) {
  graphics.clear();
  graphics.beginFill(TRACK_COLOR, 1);
  graphics.drawRect(0, 0, w, h);
  graphics.endFill();
  // A bar with no maximum stays empty rather than painting an endless width, and a value past
  // either end fills it to that end, never beyond the track.
  const double share = max != 0 ? std::clamp(static_cast<double>(value) / max, 0.0, 1.0) : 0.0;
  graphics.beginFill(VALUE_COLOR, 1);
  graphics.drawRect(0, 0, share * w, h);
  graphics.endFill();
}
