#include "settings/Settings.h"

namespace {
std::vector<ScreenRes> buildResolutionList() {
  std::vector<ScreenRes> v{ScreenRes(0, 0, true)};
  const int sizes[][2] = {{940, 720},   {1024, 720},  {1152, 720},  {1024, 768},  {1152, 864},
                          {1280, 720},  {1280, 768},  {1280, 800},  {1280, 960},  {1280, 1024},
                          {1360, 768},  {1366, 768},  {1400, 1050}, {1400, 900},  {1440, 900},
                          {1600, 900},  {1600, 1200}, {1680, 1050}, {1680, 1200}, {1920, 1080}};
  for (auto& s : sizes) v.emplace_back(s[0], s[1]);
  return v;
}
}  // namespace

std::vector<ScreenRes> Settings::allResolutions = buildResolutionList();
bool Settings::bitmapSmoothing = true;
bool Settings::fullscreen = true;
bool Settings::fpsDisplay = true;
int Settings::soundVolume = 100;
int Settings::musicVolume = 100;
int Settings::bgBrightness = 100;
ScreenRes Settings::resolution = Settings::allResolutions[0];
int Settings::hitDisplayMode = 1;
Language Settings::language = Language::English;
std::string Settings::PATH = "settings.cfg";

void Settings::resetDefaults() {
  bitmapSmoothing = true;
  fullscreen = true;
  fpsDisplay = true;
  soundVolume = musicVolume = bgBrightness = 100;
  resolution = allResolutions[0];
  hitDisplayMode = 1;
  PATH = "settings.cfg";
}

// Persistence is filled in with the settings file work.
void Settings::saveSettings() {}
void Settings::loadSettings() {}

void Settings::setResolutionByLabel(const std::string& label) {
  for (auto& r : allResolutions)
    if (r.getLabel() == label) {
      resolution = r;
      return;
    }
}

std::string ScreenRes::getLabel() const {
  if (automatic) return "Auto";
  return std::to_string(width) + "x" + std::to_string(height);
}

bool ScreenRes::isCurrent() const {
  const ScreenRes& r = Settings::resolution;
  return (automatic && r.automatic) || (width == r.width && height == r.height);
}
