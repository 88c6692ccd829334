// settings.cfg and score.dat as a player's folder may hold them: the input is written as both
// files and read by the game's own start-up load. Whatever the bytes, the load ends with a file
// that reads back as an object, and what it put in memory survives a save and a second load.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/SettingsHooks.h"
#include "kit/Stage.h"
#include "settings/KeyConfig.h"
#include "settings/Score.h"
#include "settings/Settings.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A folder of our own, as the player's: the game writes beside the files it reads.
fs::path folder;
std::string settingsPath, scorePath;

void resetStores() {
  KeyConfig::resetDefaults();
  Settings::resetDefaults();
  Score::resetDefaults();
  kit::Stage::reset();
  Settings::PATH = settingsPath;
  Score::PATH = scorePath;
}

// What the last load left on disk must be a JSON object.
void requireObjectOnDisk(const std::string& path) {
  const auto doc = nlohmann::json::parse(readFile(path), nullptr, false);
  if (!doc.is_object()) __builtin_trap();
}

// Loads, saves, loads again and saves again: both saves must give the same bytes.
template <typename Load, typename Save>
void roundTrip(const std::string& path, Load load, Save save) {
  load();
  requireObjectOnDisk(path);
  save();
  const std::string first = readFile(path);
  resetStores();
  load();
  save();
  if (readFile(path) != first) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Saves sync the file and its folder, which a memory file system answers at once.
  std::string pattern = (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
  pattern += "/lumavex-fuzz-save-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  folder = pattern;
  settingsPath = (folder / "settings.cfg").string();
  scorePath = (folder / "score.dat").string();
  // A load applies the screen settings as at the game's start-up.
  SettingsHooks::install();
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path(), ec);
  resetStores();
  writeFile(settingsPath, data, size);
  writeFile(scorePath, data, size);
  roundTrip(settingsPath, [] { Settings::loadSettings(); }, [] { Settings::saveSettings(); });
  roundTrip(scorePath, [] { Score::loadScore(); }, [] { Score::saveScore(); });
  return 0;
}
