#pragma once
// The UI text table: every text the menus, overlays, HUD captions and gamepad notices show,
// one static per key, filled for one language by setLanguage. Texts ending in ": " get the
// row's current value appended by the options page; the trailing blanks belong to the text.
#include <string>

#include "settings/Language.h"

class Dorodiruv {
 public:
  Dorodiruv() = delete;

  static inline std::string GAME_BY;
  static inline std::string INITIALIZING;
  static inline std::string PLAY;
  static inline std::string TUTORIAL;
  static inline std::string DATABASE;
  static inline std::string STATS;
  static inline std::string EDITOR;
  static inline std::string OPTIONS;
  static inline std::string REPLAYS;
  static inline std::string QUIT;
  static inline std::string BACK;
  static inline std::string ON;
  static inline std::string OFF;
  static inline std::string GRAPHICS;
  static inline std::string FULLSCREEN;
  static inline std::string WINDOWED;
  static inline std::string TEXTURE_SMOOTHING;
  static inline std::string SCREEN_MODE;
  static inline std::string FPS_DISPLAY;
  static inline std::string AUDIO;
  static inline std::string MUSIC_VOLUME;
  static inline std::string SOUND_VOLUME;
  static inline std::string KEYBOARD_CONTROLS;
  static inline std::string ACCEPT;
  static inline std::string ATTACK;
  static inline std::string FOCUS;
  static inline std::string MAGNET;
  static inline std::string SPECIAL_OFFENSIVE;
  static inline std::string SPECIAL_DEFENSIVE;
  static inline std::string PAUSE;
  static inline std::string GAMEPAD_CONTROLS;
  static inline std::string CONTROLLER_MODE;
  static inline std::string BUTTON;
  static inline std::string ASSIGN_KEY;
  static inline std::string ASSIGN_BUTTON;
  static inline std::string AUTOMATIC;
  static inline std::string RESOLUTION;
  static inline std::string HUD_HISCORE;
  static inline std::string HUD_SCORE;
  static inline std::string HUD_HEALTH;
  static inline std::string HUD_POWER;
  static inline std::string HIT_DISPLAY;
  static inline std::string HIT_DISPLAY_ALWAYS;
  static inline std::string HIT_DISPLAY_NEVER;
  static inline std::string HIT_DISPLAY_FOCUS;
  static inline std::string RESUME;
  static inline std::string BACK_TO_MENU;
  static inline std::string CONTINUE;
  static inline std::string SAVE_REPLAY;
  static inline std::string PREVIOUS;
  static inline std::string NEXT;
  static inline std::string CHARACTER_ONE;
  static inline std::string CHARACTER_TWO;
  static inline std::string EASY;
  static inline std::string NORMAL;
  static inline std::string HARD;
  static inline std::string HIGHEST_SCORE;
  static inline std::string CHARACTER_SELECT;
  static inline std::string DIFFICULTY_SELECT;
  static inline std::string STAGE_SELECT;
  static inline std::string DEVICE_ADDED;
  static inline std::string DEVICE_REMOVED;
  static inline std::string STAGE;
  static inline std::string BG_BRIGHTNESS;

  // Fills the keys the language defines and leaves the others as they are.
  static void setLanguage(Language lang);
  // Empties every key (tests).
  static void reset();
};
