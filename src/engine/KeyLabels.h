#pragma once
// Display names of keyboard key codes (0-255, Windows virtual-key numbering) and gamepad button
// ids, shown beside each binding on the options pages. An empty entry means "no label".
#include <string>
#include <vector>

class KeyLabels {
 public:
  KeyLabels() = delete;

  // 256 entries: a named key's name, otherwise the code in decimal.
  static std::vector<std::string> keyboard;
  // Ids 0-14 from the start; init adds the triggers at 31 and 32 (15-30 stay empty).
  static std::vector<std::string> joystick;

  // Adds the trigger labels "LT" and "RT" at their virtual button ids.
  static void init();
  // The label of a code or id, "" where the list has none.
  static std::string keyLabel(int code);
  static std::string joyLabel(int id);
  // Both lists as at program start (tests).
  static void reset();
};
