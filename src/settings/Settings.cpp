/*
 * Keeps the user settings as process-wide values and moves them to and from one JSON text file.
 * Saving copies the settings and key bindings into a SettingsFile record, turns that into text and
 * hands it to SaveFile. Loading goes the other way: SaveFile gets apply as the reader and
 * saveSettings as the writer, then the applyLoaded hook runs if set. Stored numbers are not
 * range-checked on load; the effective accessors clamp them on use.
 */
#include "settings/Settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/Resets.h"
#include "settings/KeyConfig.h"
#include "settings/SaveFile.h"
#include "settings/SettingsFile.h"

namespace {
// The automatic entry must stay first: the start-up value and resetDefaults both take element 0 as
// the default resolution.
std::vector<ScreenRes> buildResolutionList() {
  std::vector<ScreenRes> v{ScreenRes(0, 0, true)};
  const int sizes[][2] = {{940, 720},   {1024, 720},  {1152, 720},  {1024, 768},  {1152, 864},
                          {1280, 720},  {1280, 768},  {1280, 800},  {1280, 960},  {1280, 1024},
                          {1360, 768},  {1366, 768},  {1400, 1050}, {1400, 900},  {1440, 900},
                          {1600, 900},  {1600, 1200}, {1680, 1050}, {1680, 1200}, {1920, 1080}};
  for (auto& s : sizes) v.emplace_back(s[0], s[1]);
  return v;
}

const SaveFile::Messages& messages() {
  static const SaveFile::Messages m{"Creating new settings file: ", "Settings file loaded: ",
                                    "Error loading settings: ",     "Error loading settings file.",
                                    "Settings saved to: ",          "Error saving settings: "};
  return m;
}

// For example 130 gives 100 and -5 gives 0.
int percent(int v) { return std::clamp(v, 0, 100); }

// Keys in file order; a missing or unusable value gives false / 0, the resolution stays as it is.
// A binding is the exception: without a number it keeps the key or button it had (its default at
// start-up), since a control bound to nothing could lock the player out of menus and play.
void apply(const nlohmann::json& o) {
  using SaveFile::readFlag;
  using SaveFile::readInt;
  Settings::bitmapSmoothing = readFlag(o, "bitmapSmoothing");
  Settings::fullscreen = readFlag(o, "fullscreen");
  Settings::fpsDisplay = readFlag(o, "fpsDisplay");
  Settings::soundVolume = readInt(o, "soundVolume");
  Settings::musicVolume = readInt(o, "musicVolume");
  Settings::bgBrightness = readInt(o, "bgBrightness");
  // The resolution is stored as its label, so the text must match an entry exactly: "1280x720"
  // selects one, "1280 x 720" changes nothing.
  auto res = o.find("resolution");
  if (res != o.end() && res->is_string()) Settings::setResolutionByLabel(res->get<std::string>());
  Settings::hitDisplayMode = readInt(o, "hitDisplayMode");
  int kept = 0;
  // Each binding is looked up by name and written through its pointer. Misses are only counted, so
  // several unbound controls give one log line.
  for (auto& b : KeyConfig::all())
    if (!SaveFile::takeInt(o, b.name, *b.value)) ++kept;
  if (kept > 0)
    SaveFile::logError(Settings::PATH + ": " + std::to_string(kept) +
                       " controls had no binding and keep their default");
}
}  // namespace

// Must be defined before resolution below, which copies its first element: statics in one source
// file are initialised in the order they are defined.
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
// The value itself is not read here; initialising it is what registers resetDefaults.
const bool resetRegistered = kit::Resets::add(&Settings::resetDefaults);

void Settings::resetDefaults() {
  // Comes before PATH is put back, so it gets the path that was in use and not the default one.
  SaveFile::release(PATH);
  bitmapSmoothing = true;
  fullscreen = true;
  fpsDisplay = true;
  soundVolume = musicVolume = bgBrightness = 100;
  resolution = allResolutions[0];
  hitDisplayMode = 1;
  language = Language::English;
  PATH = "settings.cfg";
}

std::string SettingsFile::toText() const {
  // ordered_json keeps the keys in the order they are inserted; the plain json type would sort
  // them by name.
  nlohmann::ordered_json j;
  j["bitmapSmoothing"] = bitmapSmoothing;
  j["fullscreen"] = fullscreen;
  j["fpsDisplay"] = fpsDisplay;
  j["soundVolume"] = soundVolume;
  j["musicVolume"] = musicVolume;
  j["bgBrightness"] = bgBrightness;
  j["resolution"] = resolution;
  j["hitDisplayMode"] = hitDisplayMode;
  // From here on the keys must equal the names in KeyConfig::all, since apply looks bindings up by
  // those names. A key that differs would not be found on load, and the control would keep its old
  // binding.
  j["moveForward"] = moveForward;
  j["moveBackward"] = moveBackward;
  j["moveLeft"] = moveLeft;
  j["moveRight"] = moveRight;
  j["attack"] = attack;
  j["focus"] = focus;
  j["magnet"] = magnet;
  j["accept"] = accept;
  j["specialOffensive"] = specialOffensive;
  j["specialDefensive"] = specialDefensive;
  j["pause"] = pause;
  j["joyAttack"] = joyAttack;
  j["joyFocus"] = joyFocus;
  j["joyMagnet"] = joyMagnet;
  j["joyAccept"] = joyAccept;
  j["joySpecialOffensive"] = joySpecialOffensive;
  j["joySpecialDefensive"] = joySpecialDefensive;
  j["joyPause"] = joyPause;
  return j.dump();
}

// Goes through every field of the record by hand, so a new setting needs a line here, in toText
// and in apply. The language is not part of the record.
void Settings::saveSettings() {
  SettingsFile f;
  f.bitmapSmoothing = bitmapSmoothing;
  f.fullscreen = fullscreen;
  f.fpsDisplay = fpsDisplay;
  f.soundVolume = soundVolume;
  f.musicVolume = musicVolume;
  f.bgBrightness = bgBrightness;
  // Uses the same getLabel that setResolutionByLabel compares with, so a saved choice can be found
  // again.
  f.resolution = resolution.getLabel();
  f.hitDisplayMode = hitDisplayMode;
  f.moveForward = KeyConfig::moveForward;
  f.moveBackward = KeyConfig::moveBackward;
  f.moveLeft = KeyConfig::moveLeft;
  f.moveRight = KeyConfig::moveRight;
  f.attack = KeyConfig::attack;
  f.focus = KeyConfig::focus;
  f.magnet = KeyConfig::magnet;
  f.accept = KeyConfig::accept;
  f.specialOffensive = KeyConfig::specialOffensive;
  f.specialDefensive = KeyConfig::specialDefensive;
  f.pause = KeyConfig::pause;
  f.joyAttack = KeyConfig::joyAttack;
  f.joyFocus = KeyConfig::joyFocus;
  f.joyMagnet = KeyConfig::joyMagnet;
  f.joyAccept = KeyConfig::joyAccept;
  f.joySpecialOffensive = KeyConfig::joySpecialOffensive;
  f.joySpecialDefensive = KeyConfig::joySpecialDefensive;
  f.joyPause = KeyConfig::joyPause;
  SaveFile::write(PATH, f.toText(), messages());
}

void Settings::loadSettings() {
  SaveFile::load(PATH, messages(), apply, saveSettings);
  // Whatever happened above, what is now in memory goes into effect.
  if (applyLoaded) applyLoaded();
}

void Settings::setResolutionByLabel(const std::string& label) {
  // Takes a copy of the matching entry, so resolution does not point into the list.
  for (auto& r : allResolutions)
    if (r.getLabel() == label) {
      resolution = r;
      return;
    }
}

// The stored value is left alone: a soundVolume of 130 plays as 100 here, but the next save still
// writes 130.
int Settings::effectiveSoundVolume() { return percent(soundVolume); }
int Settings::effectiveMusicVolume() { return percent(musicVolume); }
int Settings::effectiveBgBrightness() { return percent(bgBrightness); }
