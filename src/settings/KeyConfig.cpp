#include "settings/KeyConfig.h"

int KeyConfig::moveForward = 38, KeyConfig::moveBackward = 40, KeyConfig::moveLeft = 37,
    KeyConfig::moveRight = 39;
int KeyConfig::attack = 65, KeyConfig::focus = 17, KeyConfig::magnet = 83, KeyConfig::accept = 65,
    KeyConfig::specialOffensive = 68, KeyConfig::specialDefensive = 70, KeyConfig::pause = 27;
int KeyConfig::joyAttack = 32, KeyConfig::joyFocus = 2, KeyConfig::joyMagnet = 3,
    KeyConfig::joyAccept = 0, KeyConfig::joySpecialOffensive = 0,
    KeyConfig::joySpecialDefensive = 1, KeyConfig::joyPause = 4;

void KeyConfig::resetDefaults() {
  moveForward = 38, moveBackward = 40, moveLeft = 37, moveRight = 39;
  attack = 65, focus = 17, magnet = 83, accept = 65, specialOffensive = 68, specialDefensive = 70,
  pause = 27;
  joyAttack = 32, joyFocus = 2, joyMagnet = 3, joyAccept = 0, joySpecialOffensive = 0,
  joySpecialDefensive = 1, joyPause = 4;
}
