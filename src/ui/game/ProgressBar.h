#pragma once
// A thin two-colour bar: a dark track and a white bar for an integer value against a fixed
// maximum. No animation of its own; each draw paints the value given.
#include "kit/Display.h"

class ProgressBar : public kit::Sprite {
 public:
  static constexpr uint32_t TRACK_COLOR = 0x333333;
  static constexpr uint32_t VALUE_COLOR = 0xFFFFFF;

  // Draws nothing until the first draw.
  ProgressBar(int max, int w, int h) : max(max), w(w), h(h) {}

  const int max, w, h;

  // Repaints the bar for value. The value is not held to 0..max: the HUD's values always lie
  // in that range.
  virtual void draw(int value);
};
