/*
 * Merges the connected pads into one: six shared axis values and one table of held buttons.
 * listenToMovement polls the devices, reports new presses to KeySelector, then derives the trigger
 * buttons and the movement flags. checkJoy answers from the state the last poll left, so a poll
 * has to come first. The state is static, and it is cleared when the last pad goes or on reset.
 */
#include "engine/Joyz.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/Keyz.h"
#include "kit/Resets.h"
#include "settings/KeyConfig.h"

double Joyz::axis[6] = {0, 0, 0, 0, 0, 0};
std::vector<bool> Joyz::held;
bool Joyz::movingUp = false, Joyz::movingDown = false, Joyz::movingLeft = false,
     Joyz::movingRight = false, Joyz::isMoving = false;
std::vector<std::shared_ptr<kit::GameInputDevice>> Joyz::devices;
// Main::resetAll returns the pads to none connected and nothing held through this.
const bool resetRegistered = kit::Resets::add(&Joyz::reset);

namespace {
// Button ids above this are not bindable; a pad reporting more controls cannot grow the table
// without bound.
constexpr int MAX_BUTTON_ID = 63;
}

// The table grows on demand and gaps start released: a first call for button 9 makes ten entries.
// Ids outside 0 to MAX_BUTTON_ID are ignored.
void Joyz::setHeld(int b, bool down) {
  if (b < 0 || b > MAX_BUTTON_ID) return;
  if (b >= static_cast<int>(held.size())) held.resize(b + 1, false);
  held[b] = down;
}

void Joyz::listenToMovement() {
  if (!devices.empty()) {
    // Gathered in locals across the pads first, so an idle pad cannot release what another one
    // holds.
    double moved[6] = {0, 0, 0, 0, 0, 0};
    bool pressed[MAX_BUTTON_ID + 1] = {};
    int buttons = 0;
    for (const auto& device : devices) {
      if (!device->enabled) device->enabled = true;
      const int n = device->numControls();
      for (int i = 0; i < n; ++i) {
        const double v = device->value(i);
        if (i < 6) {
          // The strongest deflection wins and keeps its sign: -0.8 on one pad beats 0.3 on
          // another.
          if (std::abs(v) > std::abs(moved[i])) moved[i] = v;
        } else if (i - 6 <= MAX_BUTTON_ID) {
          // Buttons follow the six axes, so control 10 is button 4.
          pressed[i - 6] = pressed[i - 6] || v > 0;
        }
      }
      // A pad with fewer than six controls gives a negative count here, which the outer max
      // discards.
      buttons = std::max(buttons, std::min(n - 6, MAX_BUTTON_ID + 1));
    }
    std::copy(std::begin(moved), std::end(moved), std::begin(axis));
    // Buttons of a pad that went away are released here too, without a new press on the others.
    const int upTo = std::max(buttons, std::min(static_cast<int>(held.size()), MAX_BUTTON_ID + 1));
    for (int b = 0; b < upTo; ++b) {
      // Clearing them here would make a trigger that stays pulled count as a new press on each
      // poll.
      if (b == LT_KEYCODE || b == RT_KEYCODE) continue;  // the triggers' own, below
      // Must run before setHeld, while the table still shows the previous poll; that is how a held
      // button is reported once.
      if (pressed[b] && !isHeld(b)) KeySelector::handleJoySelect(b);
      if (pressed[b] || b < static_cast<int>(held.size())) setHeld(b, pressed[b]);
    }
  }
  // Needs the merged axes, so it follows the copy above.
  xiTriggerUpdate();
  const double DZ = DEADZONE;
  // D-pad and stick are combined, so opposite flags can both be true, for example D-pad up with
  // the stick pulled down.
  movingUp = isHeld(DPAD_UP) || axis[1] < -DZ;
  movingDown = isHeld(DPAD_DOWN) || axis[1] > DZ;
  movingRight = isHeld(DPAD_RIGHT) || axis[0] > DZ;
  movingLeft = isHeld(DPAD_LEFT) || axis[0] < -DZ;
  isMoving = isHeld(DPAD_UP) || isHeld(DPAD_DOWN) || isHeld(DPAD_LEFT) || isHeld(DPAD_RIGHT) ||
             axis[0] < -DZ || axis[0] > DZ || axis[1] < -DZ || axis[1] > DZ;
}

void Joyz::xiTriggerUpdate() {
  if (axis[4] > TRIGGER_THRESHOLD) {
    if (!isHeld(LT_KEYCODE)) KeySelector::handleJoySelect(LT_KEYCODE);
    setHeld(LT_KEYCODE, true);
  } else {
    setHeld(LT_KEYCODE, false);
  }
  if (axis[5] > TRIGGER_THRESHOLD) {
    if (!isHeld(RT_KEYCODE)) KeySelector::handleJoySelect(RT_KEYCODE);
    setHeld(RT_KEYCODE, true);
  } else {
    setHeld(RT_KEYCODE, false);
  }
}

// The binding is read at each call, so a changed one counts from the next call. An unknown action
// is not held.
bool Joyz::checkJoy(int action) {
  switch (action) {
    case ATTACK: return isHeld(KeyConfig::joyAttack);
    case FOCUS: return isHeld(KeyConfig::joyFocus);
    case MAGNET: return isHeld(KeyConfig::joyMagnet);
    case ACCEPT: return isHeld(KeyConfig::joyAccept);
    case SPECIAL_OFFENSIVE: return isHeld(KeyConfig::joySpecialOffensive);
    case SPECIAL_DEFENSIVE: return isHeld(KeyConfig::joySpecialDefensive);
    case PAUSE: return isHeld(KeyConfig::joyPause);
    default: return false;
  }
}

void Joyz::connect(const std::shared_ptr<kit::GameInputDevice>& d) {
  if (!d || std::find(devices.begin(), devices.end(), d) != devices.end()) return;
  devices.push_back(d);
}

void Joyz::deviceGone(const kit::GameInputDevice* d) {
  auto it = std::find_if(devices.begin(), devices.end(),
                         [d](const auto& p) { return p.get() == d; });
  if (it == devices.end()) return;
  devices.erase(it);
  if (!devices.empty()) return;  // the next poll reads what the others hold
  for (double& a : axis) a = 0;
  // Releases the buttons but keeps the table's size, whereas reset empties it.
  held.assign(held.size(), false);
  movingUp = movingDown = movingLeft = movingRight = isMoving = false;
}

void Joyz::reset() {
  for (double& a : axis) a = 0;
  held.clear();
  movingUp = movingDown = movingLeft = movingRight = isMoving = false;
  devices.clear();
}
