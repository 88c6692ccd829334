#pragma once
// A one-line text whose glyphs fade in one by one in a random order, stay, fade out one by one
// and disappear (the stage title). Every glyph is its own bitmap so each fades on its own
// schedule; the object itself is only a container its owner places.
#include <string>

#include "kit/Display.h"

class ZovadaFont;

class ZovadaAnimatedText : public kit::Sprite {
 public:
  // Builds the glyphs at once (invisible) and schedules their fades; times are seconds of the
  // tween clock. Each call runs its own schedule beside any still running.
  virtual void showText(const std::string& text, ZovadaFont* font, double stepDelay, double fadeTime,
                        double holdTime, double startDelay);
};
