#pragma once
// Polled keyboard and mouse state, and the one-shot hooks through which controls are rebound.
#include <functional>
#include <vector>

class Keyz {
 public:
  // Held flags by key code (0-255). Reading past the end gives false.
  static std::vector<bool> held;
  static bool isHeld(int code) {
    return code >= 0 && code < static_cast<int>(held.size()) && held[code];
  }
  // Codes outside 0-255 are dropped: they never index the table.
  static void set(int code, bool down);
  static void reset() { held.clear(); }
  static constexpr int MAX_CODE = 255;
};

class Mouze {
 public:
  // Stage position, copied at the start of every frame.
  static double x, y;
  static bool middleDown;
  // Wheel steps since the last frame (cleared after each update).
  static int wheelDelta;
  static void reset() { x = y = 0, middleDown = false, wheelDelta = 0; }
};

class KeySelector {
 public:
  static std::function<void(int)> keyHandler;
  static std::function<void(int)> joyHandler;
  static void handleKeySelect(int code);
  static void handleJoySelect(int button);
  static void reset() { keyHandler = nullptr, joyHandler = nullptr; }
};
