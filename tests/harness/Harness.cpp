/*
 * Runs the game's real application loop once for a test, in a temporary working folder that it
 * creates and deletes. A run first writes settings and resets the game's globals, then hands the
 * loop three callbacks: scripted input before the update, test hooks after it, and pixel capture
 * after drawing. They share the frame index, the scripted pad and the pending screenshot name
 * through locals captured by reference, so they are valid only while the run lasts.
 */
#include "harness/Harness.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/Main.h"
#include "frontend/IntroScene.h"
#include "kit/Clock.h"
#include "kit/Files.h"
#include "kit/GameInput.h"
#include "kit/Stage.h"
#include "kit/platform/App.h"
#include "kit/platform/Renderer.h"

namespace harness {

std::string screenshotDir() { return std::string(LUMAVEX_BINARY_DIR) + "/screenshots"; }

// Values go in as raw JSON, so a string must bring its own quotes: "\"Auto\"" for text, "75" for a
// number.
std::string settingsText(const std::map<std::string, std::string>& overrides) {
  // In the order the game writes them.
  std::vector<std::pair<std::string, std::string>> entries{
      {"bitmapSmoothing", "true"}, {"fullscreen", "false"}, {"fpsDisplay", "true"},
      {"soundVolume", "100"},      {"musicVolume", "100"},  {"bgBrightness", "100"},
      {"resolution", "\"Auto\""}, {"hitDisplayMode", "1"}, {"moveForward", "38"},
      {"moveBackward", "40"},      {"moveLeft", "37"},      {"moveRight", "39"},
      {"attack", "65"},            {"focus", "17"},         {"magnet", "83"},
      {"accept", "65"},            {"specialOffensive", "68"}, {"specialDefensive", "70"},
      {"pause", "27"},             {"joyAttack", "32"},     {"joyFocus", "2"},
      {"joyMagnet", "3"},          {"joyAccept", "0"},      {"joySpecialOffensive", "0"},
      {"joySpecialDefensive", "1"}, {"joyPause", "4"}};
  for (const auto& kv : overrides) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](auto& e) { return e.first == kv.first; });
    // A known key keeps its place and changes only its value; an unknown one goes to the end.
    if (it != entries.end()) it->second = kv.second;
    else entries.emplace_back(kv);
  }
  std::string out = "{";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ',';
    out.append("\"").append(entries[i].first).append("\":").append(entries[i].second);
  }
  return out + "}";
}

Result run(const Run& r) {
  Result out;
  const std::string shots = r.shotDir.empty() ? screenshotDir() : screenshotDir() + "/" + r.shotDir;
  std::filesystem::create_directories(shots);
  // A working directory of its own, as a player's folder; runs of one name at two sizes may run
  // side by side.
  auto dir = std::filesystem::temp_directory_path() /
             ("lvx_harness_" + r.name + "_" + std::to_string(r.width) + "x" +
              std::to_string(r.height) + "_" + std::to_string(::getpid()));
  // The process id in the name can come round again, so leftovers of an earlier run are cleared
  // first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto oldDir = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  // The path is relative, so the folder change must come first. The prepare hook runs after this
  // and can still replace the file.
  if (r.windowed) kit::Files::writeText("settings.cfg", settingsText(r.settings));
  if (r.prepare) r.prepare();

  Main::resetAll();
  int frame = 0;
  // Time follows the frame index, not the wall clock: frame 0 reads 1000.0 and frame 60 reads
  // 1001.0.
  kit::Clock::setSecondsSource([&frame] { return 1000.0 + frame / 60.0; });
  std::shared_ptr<kit::FakeGameInputDevice> pad;

  kit::AppConfig config;
  config.visible = false;
  config.paced = false;
  config.openAudio = false;
  config.maxFrames = r.frames;
  config.width = r.width;
  config.height = r.height;
  // A desktop the window just fills, whatever the offscreen display's own size.
  config.desktopWidth = r.width;
  config.desktopHeight = r.height;
  config.beforeFrame = [&](int f) {
    frame = f;
    auto& stage = kit::Stage::get();
    for (const Input& in : r.script) {
      // The whole script is scanned every frame, so entries need no sorting; those of one frame
      // run in script order.
      if (in.frame != f) continue;
      switch (in.kind) {
        case Input::KEY_DOWN: stage.keyDown(in.code); break;
        case Input::KEY_UP: stage.keyUp(in.code); break;
        case Input::MOUSE_MOVE: stage.mouseMove(in.x, in.y); break;
        case Input::MOUSE_DOWN: stage.mouseButton(1, true, in.x, in.y); break;
        case Input::MOUSE_UP: stage.mouseButton(1, false, in.x, in.y); break;
        case Input::PAD_ADD:
          pad = std::make_shared<kit::FakeGameInputDevice>("Scripted pad");
          kit::GameInput::deviceAdded(pad);
          break;
        case Input::PAD_REMOVE:
          if (pad) kit::GameInput::deviceRemoved(pad);
          break;
        case Input::PAD_BUTTON:
          // Buttons sit after the six axis slots: button 2 writes values[8], while an axis code is
          // used as the index itself. Without an earlier PAD_ADD the event is ignored.
          if (pad) pad->values[6 + in.code] = in.x;
          break;
        case Input::PAD_AXIS:
          if (pad) pad->values[in.code] = in.x;
          break;
      }
    }
    if (r.beforeFrame) r.beforeFrame(f);
  };
  std::string named;
  config.drawFrame = [&](int f) {
    out.framesRun = f + 1;
    if (r.onFrame) r.onFrame(f);
    // Asked once a frame, even when the frame is already in shots, because callers change their
    // own state in it. The answer is kept for afterDraw.
    named = r.shotName ? r.shotName(f) : std::string();
    return !r.drawOnlyShots || r.shots.count(f) || !named.empty();
  };
  config.afterDraw = [&](int f, kit::Renderer& renderer, int w, int h) {
    if (!r.shots.count(f) && named.empty()) return;
    out.lastPixels = renderer.readPixels(w, h);
    out.width = w, out.height = h;
    // A frame that is both numbered and named yields one file, under the name.
    std::string path = shots + "/" +
                       (named.empty() ? r.name + "_" + std::to_string(f) : named) + ".png";
    if (kit::writePng(path, w, h, out.lastPixels)) out.screenshots.push_back(path);
  };
  Main::firstScene = [] { return std::make_shared<IntroScene>(); };  // as the program does
  out.exitCode = kit::runApplication(config, [] { Main::main(); });
  // The source refers to the local frame counter, so it must be gone before this function returns.
  kit::Clock::setSecondsSource(nullptr);
  Main::resetAll();
  std::filesystem::current_path(oldDir);
  std::filesystem::remove_all(dir);
  return out;
}

}  // namespace harness
