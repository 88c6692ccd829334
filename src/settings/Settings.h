#pragma once
// Every user setting as a process-wide static, persisted with the bindings in "settings.cfg".
// Values are kept as the file gives them; whoever turns one into an effect goes through the
// clamped accessors below (or checks the range itself).
#include <string>
#include <vector>

#include "settings/Language.h"  // the UI text table's languages
#include "settings/ScreenRes.h"

class Settings {
 public:
  Settings() = delete;

  static bool bitmapSmoothing;
  static bool fullscreen;
  static bool fpsDisplay;
  static int soundVolume;   // percent, 0-100 when set by the options pages
  static int musicVolume;   // percent
  static int bgBrightness;  // percent
  static ScreenRes resolution;
  static int hitDisplayMode;  // 0 never, 1 while focused, 2 always
  static std::vector<ScreenRes> allResolutions;
  static Language language;
  static std::string PATH;

  // Writes every setting and binding to PATH at once. A failed write is shown on the on-screen
  // log and otherwise ignored.
  static void saveSettings();
  // Reads PATH into the statics (creating or repairing the file), then hands them to
  // applyLoaded.
  static void loadSettings();
  // Puts what a load left in memory into effect: full screen, the FPS counter's visibility and
  // the resolution. The settings know nothing of the window: the engine sets this when it starts.
  // Unset, a load only loads.
  static inline void (*applyLoaded)() = nullptr;
  // Selects the first entry of allResolutions whose label is exactly this text; no match leaves
  // the resolution as it is.
  static void setResolutionByLabel(const std::string& label);

  // The percentages held to 0-100, for the sound service and the game scene.
  static int effectiveSoundVolume();
  static int effectiveMusicVolume();
  static int effectiveBgBrightness();

  // Back to the start-up values (tests).
  static void resetDefaults();
};
