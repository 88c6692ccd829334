#pragma once
// Fades the whole screen to black, runs a callback at full black, and fades back. Menus ignore
// input while a transition runs and until the first one has finished.
#include <functional>

class TransitionMeister {
 public:
  static constexpr double TRANSITION_TIME = 0.5;
  static bool allowInteraction;
  static void startTransition(std::function<void()> callback);
  static void reset() { allowInteraction = false; }
};
