#pragma once
// Keyboard key codes and gamepad button ids bound to the game's actions. Any integer may be
// stored (the settings file is taken as written); a code that is no key or button simply never
// matches, see isKeyCode / isJoyButton.
#include <array>
#include <string_view>

class KeyConfig {
 public:
  KeyConfig() = delete;

  static int moveForward, moveBackward, moveLeft, moveRight;
  static int attack, focus, magnet, accept, specialOffensive, specialDefensive, pause;
  static int joyAttack, joyFocus, joyMagnet, joyAccept, joySpecialOffensive, joySpecialDefensive,
      joyPause;

  // One binding by name; the names are also the settings file's keys.
  struct Binding {
    const char* name;
    int* value;
    bool gamepad;  // a gamepad button id rather than a key code
  };
  static constexpr int COUNT = 18;
  // All bindings, keyboard first, in the settings file's order.
  static const std::array<Binding, COUNT>& all();
  // The binding with this name, or nullptr when there is none.
  static int* byName(std::string_view name);
  // Reads / stores a binding by name; an unknown name reads 0 and stores nothing (false).
  static int get(std::string_view name);
  static bool set(std::string_view name, int code);

  // Key codes are 0 to 255; gamepad buttons 0 to 14 and the triggers 31 and 32.
  static constexpr int MAX_KEY_CODE = 255;
  static constexpr bool isKeyCode(int code) { return code >= 0 && code <= MAX_KEY_CODE; }
  static constexpr bool isJoyButton(int id) {
    return (id >= 0 && id <= 14) || id == 31 || id == 32;
  }

  static void resetDefaults();
};
