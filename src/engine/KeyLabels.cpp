/*
 * Builds the display names for keys and pad buttons and looks them up by number. Both tables are
 * filled during static initialisation; init then adds the trigger labels, which needs the joystick
 * table to exist. reset rebuilds both tables without the triggers, so init has to run again before
 * those have labels.
 */
#include "engine/KeyLabels.h"

#include "engine/Joyz.h"

namespace {
// The name of a named key code, or nullptr for the codes shown as their number.
const char* keyName(int code) {
  static const char* const digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const letters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const numpad[10] = {"Num 0", "Num 1", "Num 2", "Num 3", "Num 4",
                                         "Num 5", "Num 6", "Num 7", "Num 8", "Num 9"};
  static const char* const fkeys[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  // The four ranges are contiguous, so subtracting the first code gives the array index: 65 gives
  // letters[0], "A", and 90 gives letters[25], "Z".
  if (code >= 48 && code <= 57) return digits[code - 48];
  if (code >= 65 && code <= 90) return letters[code - 65];
  if (code >= 96 && code <= 105) return numpad[code - 96];
  if (code >= 112 && code <= 123) return fkeys[code - 112];
  switch (code) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 12: return "Center";
    case 13: return "Enter";
    case 16: return "Shift";
    case 17: return "Control";
    case 18: return "Alt";
    case 19: return "Pause";
    case 20: return "Caps Lock";
    case 27: return "Esc";
    case 32: return "Space";
    case 33: return "Page Up";
    case 34: return "Page Down";
    case 35: return "End";
    case 36: return "Home";
    case 37: return "Left";
    case 38: return "Up";
    case 39: return "Right";
    case 40: return "Down";
    case 45: return "Insert";
    case 46: return "Delete";
    case 91: return "Windows";
    case 92: return "Windows";
    case 93: return "Menu";
    case 106: return "Num *";
    case 107: return "Num +";
    case 109: return "Num -";
    case 110: return "Num .";
    case 111: return "Num /";
    case 144: return "Num Lock";
    case 145: return "Scroll Lock";
    // Codes 186 to 222 are punctuation keys whose characters depend on the keyboard layout; these
    // names are fixed and don't follow it.
    case 186: return ";";
    case 187: return "+";
    case 188: return ",";
    case 189: return "-";
    case 190: return ".";
    case 191: return "/";
    case 192: return "~";
    case 219: return "[";
    case 220: return "\\";
    case 221: return "]";
    case 222: return "'";
    default: return nullptr;
  }
}

std::vector<std::string> keyboardLabels() {
  std::vector<std::string> k;
  k.reserve(256);
  for (int i = 0; i < 256; ++i) {
    const char* name = keyName(i);
    // A null name must not reach the std::string constructor, so an unnamed code such as 7 becomes
    // "7" instead.
    k.push_back(name ? std::string(name) : std::to_string(i));
  }
  return k;
}

std::vector<std::string> joystickLabels() {
  // The position is the button id, from "A" at 0 to "Right" at 14. The "5" holds its slot so that
  // "Start" stays at 6.
  return {"A", "B", "X", "Y", "Back", "5", "Start", "LS", "RS", "LB", "RB", "Up", "Down", "Left", "Right"};
}

// The index must not be negative, as only the upper end is checked. Writing 31 to the 15-entry
// list grows it to 32 entries.
void setAt(std::vector<std::string>& list, int index, const std::string& label) {
  // Writing past the end extends the list; the entries in between have no label.
  if (index >= static_cast<int>(list.size())) list.resize(static_cast<size_t>(index) + 1);
  list[static_cast<size_t>(index)] = label;
}
}  // namespace

std::vector<std::string> KeyLabels::keyboard = keyboardLabels();
std::vector<std::string> KeyLabels::joystick = joystickLabels();

void KeyLabels::init() {
  setAt(joystick, Joyz::LT_KEYCODE, "LT");
  setAt(joystick, Joyz::RT_KEYCODE, "RT");
}

std::string KeyLabels::keyLabel(int code) {
  return code >= 0 && code < static_cast<int>(keyboard.size()) ? keyboard[static_cast<size_t>(code)] : "";
}

std::string KeyLabels::joyLabel(int id) {
  return id >= 0 && id < static_cast<int>(joystick.size()) ? joystick[static_cast<size_t>(id)] : "";
}

// Until init runs again, joyLabel(31) returns "" because the list ends at 14.
void KeyLabels::reset() {
  keyboard = keyboardLabels();
  joystick = joystickLabels();
}
