#pragma once
// Polled gamepad state: axes, held buttons (the triggers as virtual buttons 31 and 32), direction
// flags, and logical actions resolved through the bindings.
#include <memory>
#include <vector>

#include "kit/GameInput.h"
#include "settings/PadButtons.h"

class Joyz {
 public:
  static double axis[6];
  static std::vector<bool> held;
  static bool movingUp, movingDown, movingLeft, movingRight, isMoving;
  // Every connected pad, oldest first. They are polled together as one: a button is held while
  // it is held on any of them, and each axis reads the pad that pushes it furthest, so a second
  // pad lying idle never takes the controls from the one in the player's hands.
  static std::vector<std::shared_ptr<kit::GameInputDevice>> devices;

  // Sticks rest up to about a quarter of their travel from the centre (SDL puts it at ~8000 of
  // 32767), and triggers a little above 0: below these nothing is pushed or pulled, or a resting
  // stick would fly the ship and hold the menus.
  static constexpr double DEADZONE = 0.25;
  static constexpr double TRIGGER_THRESHOLD = 30.0 / 255;
  static constexpr int ATTACK = 1, FOCUS = 2, MAGNET = 3, ACCEPT = 4, SPECIAL_OFFENSIVE = 5,
                       SPECIAL_DEFENSIVE = 6, PAUSE = 7;
  static constexpr int DPAD_UP = PadButtons::DPAD_UP, DPAD_DOWN = PadButtons::DPAD_DOWN,
                       DPAD_LEFT = PadButtons::DPAD_LEFT, DPAD_RIGHT = PadButtons::DPAD_RIGHT;
  static constexpr int LT_KEYCODE = PadButtons::LT_KEYCODE, RT_KEYCODE = PadButtons::RT_KEYCODE;

  static void listenToMovement();
  static void xiTriggerUpdate();
  static bool checkJoy(int action);
  static bool isHeld(int button) {
    return button >= 0 && button < static_cast<int>(held.size()) && held[button];
  }
  static void connect(const std::shared_ptr<kit::GameInputDevice>& d);
  // A pad went away: what it held reads as released from now on and it is never polled again;
  // the other pads go on.
  static void deviceGone(const kit::GameInputDevice* d);
  static bool connected() { return !devices.empty(); }
  static void reset();

 private:
  static void setHeld(int button, bool down);
};
