#pragma once
// The settings file's record: its fields, in this order, are the keys of "settings.cfg".
#include <string>

struct SettingsFile {
  bool bitmapSmoothing = false;
  bool fullscreen = false;
  bool fpsDisplay = false;
  int soundVolume = 0;
  int musicVolume = 0;
  int bgBrightness = 0;
  std::string resolution;
  int hitDisplayMode = 0;
  int moveForward = 0;
  int moveBackward = 0;
  int moveLeft = 0;
  int moveRight = 0;
  int attack = 0;
  int focus = 0;
  int magnet = 0;
  int accept = 0;
  int specialOffensive = 0;
  int specialDefensive = 0;
  int pause = 0;
  int joyAttack = 0;
  int joyFocus = 0;
  int joyMagnet = 0;
  int joyAccept = 0;
  int joySpecialOffensive = 0;
  int joySpecialDefensive = 0;
  int joyPause = 0;

  // The record as one compact JSON object, keys in field order.
  std::string toText() const;
};
