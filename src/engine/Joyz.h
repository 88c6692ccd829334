#pragma once
// Polled gamepad state: axes, held buttons (the triggers as virtual buttons 31 and 32), direction
// flags, and logical actions resolved through the bindings.
#include <memory>
#include <vector>

#include "kit/GameInput.h"

class Joyz {
 public:
  static double axis[6];
  static std::vector<bool> held;
  static bool movingUp, movingDown, movingLeft, movingRight, isMoving;
  static std::shared_ptr<kit::GameInputDevice> device;

  static constexpr double DEADZONE = 0.05;
  static constexpr int ATTACK = 1, FOCUS = 2, MAGNET = 3, ACCEPT = 4, SPECIAL_OFFENSIVE = 5,
                       SPECIAL_DEFENSIVE = 6, PAUSE = 7;
  static constexpr int DPAD_UP = 11, DPAD_DOWN = 12, DPAD_LEFT = 13, DPAD_RIGHT = 14;
  static constexpr int LT_KEYCODE = 31, RT_KEYCODE = 32;

  static void listenToMovement();
  static void xiTriggerUpdate();
  static bool checkJoy(int action);
  static bool isHeld(int button) {
    return button >= 0 && button < static_cast<int>(held.size()) && held[button];
  }
  // The current pad went away: it reads as released from now on and is never polled again.
  static void deviceGone(const kit::GameInputDevice* d);
  static void reset();

 private:
  static void setHeld(int button, bool down);
};
