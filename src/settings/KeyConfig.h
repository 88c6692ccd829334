#pragma once
// Keyboard key codes and gamepad button ids bound to the game's actions.

class KeyConfig {
 public:
  static int moveForward, moveBackward, moveLeft, moveRight;
  static int attack, focus, magnet, accept, specialOffensive, specialDefensive, pause;
  static int joyAttack, joyFocus, joyMagnet, joyAccept, joySpecialOffensive, joySpecialDefensive,
      joyPause;
  static void resetDefaults();
};
