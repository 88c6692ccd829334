#pragma once
// Every user setting as a process-wide static, persisted with the bindings in "settings.cfg".
#include <string>
#include <vector>

#include "settings/ScreenRes.h"

enum class Language { English };

class Settings {
 public:
  static bool bitmapSmoothing;
  static bool fullscreen;
  static bool fpsDisplay;
  static int soundVolume;
  static int musicVolume;
  static int bgBrightness;
  static ScreenRes resolution;
  static int hitDisplayMode;
  static std::vector<ScreenRes> allResolutions;
  static Language language;
  static std::string PATH;

  static void saveSettings();
  static void loadSettings();
  static void setResolutionByLabel(const std::string& label);
  // Back to the start-up values (tests).
  static void resetDefaults();
};
