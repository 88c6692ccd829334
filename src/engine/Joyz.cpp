#include "engine/Joyz.h"

#include "engine/Keyz.h"
#include "settings/KeyConfig.h"

double Joyz::axis[6] = {0, 0, 0, 0, 0, 0};
std::vector<bool> Joyz::held;
bool Joyz::movingUp = false, Joyz::movingDown = false, Joyz::movingLeft = false,
     Joyz::movingRight = false, Joyz::isMoving = false;
std::shared_ptr<kit::GameInputDevice> Joyz::device;

namespace {
// Button ids above this are not bindable; a pad reporting more controls cannot grow the table
// without bound.
constexpr int MAX_BUTTON_ID = 63;
}

void Joyz::setHeld(int b, bool down) {
  if (b < 0 || b > MAX_BUTTON_ID) return;
  if (b >= static_cast<int>(held.size())) held.resize(b + 1, false);
  held[b] = down;
}

void Joyz::listenToMovement() {
  if (device) {
    if (!device->enabled) device->enabled = true;
    const int n = device->numControls();
    for (int i = 0; i < n; ++i) {
      double v = device->value(i);
      if (i < 6) {
        axis[i] = v;
        continue;
      }
      int b = i - 6;
      bool pressed = v > 0;
      if (pressed && !isHeld(b)) KeySelector::handleJoySelect(b);
      setHeld(b, pressed);
    }
  }
  xiTriggerUpdate();
  const double DZ = DEADZONE;
  movingUp = isHeld(DPAD_UP) || axis[1] < -DZ;
  movingDown = isHeld(DPAD_DOWN) || axis[1] > DZ;
  movingRight = isHeld(DPAD_RIGHT) || axis[0] > DZ;
  movingLeft = isHeld(DPAD_LEFT) || axis[0] < -DZ;
  isMoving = isHeld(DPAD_UP) || isHeld(DPAD_DOWN) || isHeld(DPAD_LEFT) || isHeld(DPAD_RIGHT) ||
             axis[0] < -DZ || axis[0] > DZ || axis[1] < -DZ || axis[1] > DZ;
}

void Joyz::xiTriggerUpdate() {
  if (axis[4] > 0) {
    if (!isHeld(LT_KEYCODE)) KeySelector::handleJoySelect(LT_KEYCODE);
    setHeld(LT_KEYCODE, true);
  } else {
    setHeld(LT_KEYCODE, false);
  }
  if (axis[5] > 0) {
    if (!isHeld(RT_KEYCODE)) KeySelector::handleJoySelect(RT_KEYCODE);
    setHeld(RT_KEYCODE, true);
  } else {
    setHeld(RT_KEYCODE, false);
  }
}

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

void Joyz::deviceGone(const kit::GameInputDevice* d) {
  if (!device || device.get() != d) return;
  device.reset();
  for (double& a : axis) a = 0;
  held.assign(held.size(), false);
  movingUp = movingDown = movingLeft = movingRight = isMoving = false;
}

void Joyz::reset() {
  for (double& a : axis) a = 0;
  held.clear();
  movingUp = movingDown = movingLeft = movingRight = isMoving = false;
  device.reset();
}
