/*
 * Holds the current key and button codes in static ints and gives access to them by name. One
 * table pairs each name with the address of its int; lookups scan that table, and reads and writes
 * by name go through the address found. Code using the statics directly therefore sees the same
 * values.
 */
#include "settings/KeyConfig.h"

#include "kit/Resets.h"
#include "settings/PadButtons.h"

namespace {
// A pad shoots with the right trigger by default.
constexpr int RIGHT_TRIGGER = PadButtons::RT_KEYCODE;
}  // namespace

int KeyConfig::moveForward = 38, KeyConfig::moveBackward = 40, KeyConfig::moveLeft = 37,
    KeyConfig::moveRight = 39;
// Actions may share a code: attack and accept both start at 65.
int KeyConfig::attack = 65, KeyConfig::focus = 17, KeyConfig::magnet = 83, KeyConfig::accept = 65,
    KeyConfig::specialOffensive = 68, KeyConfig::specialDefensive = 70, KeyConfig::pause = 27;
int KeyConfig::joyAttack = RIGHT_TRIGGER, KeyConfig::joyFocus = 2, KeyConfig::joyMagnet = 3,
    KeyConfig::joyAccept = 0, KeyConfig::joySpecialOffensive = 0,
    KeyConfig::joySpecialDefensive = 1, KeyConfig::joyPause = 4;
const bool resetRegistered = kit::Resets::add(&KeyConfig::resetDefaults);

// Repeats the initial values above, so a changed default must be changed in both places.
void KeyConfig::resetDefaults() {
  moveForward = 38, moveBackward = 40, moveLeft = 37, moveRight = 39;
  attack = 65, focus = 17, magnet = 83, accept = 65, specialOffensive = 68, specialDefensive = 70,
  pause = 27;
  joyAttack = RIGHT_TRIGGER, joyFocus = 2, joyMagnet = 3, joyAccept = 0, joySpecialOffensive = 0,
  joySpecialDefensive = 1, joyPause = 4;
}

const std::array<KeyConfig::Binding, KeyConfig::COUNT>& KeyConfig::all() {
  // Rows hold addresses, so the table stays right after set() or resetDefaults(). COUNT must match
  // the rows: a missing one would leave a null name, which byName() cannot compare.
  static const std::array<Binding, COUNT> table{{
      {"moveForward", &moveForward, false},
      {"moveBackward", &moveBackward, false},
      {"moveLeft", &moveLeft, false},
      {"moveRight", &moveRight, false},
      {"attack", &attack, false},
      {"focus", &focus, false},
      {"magnet", &magnet, false},
      {"accept", &accept, false},
      {"specialOffensive", &specialOffensive, false},
      {"specialDefensive", &specialDefensive, false},
      {"pause", &pause, false},
      {"joyAttack", &joyAttack, true},
      {"joyFocus", &joyFocus, true},
      {"joyMagnet", &joyMagnet, true},
      {"joyAccept", &joyAccept, true},
      {"joySpecialOffensive", &joySpecialOffensive, true},
      {"joySpecialDefensive", &joySpecialDefensive, true},
      {"joyPause", &joyPause, true},
  }};
  return table;
}

int* KeyConfig::byName(std::string_view name) {
  for (auto& b : all())
    if (name == b.name) return b.value;
  return nullptr;
}

int KeyConfig::get(std::string_view name) {
  int* v = byName(name);
  // A 0 does not prove the name unknown, since joyAccept also starts at 0.
  return v ? *v : 0;
}

bool KeyConfig::set(std::string_view name, int code) {
  int* v = byName(name);
  if (!v) return false;
  *v = code;
  return true;
}
