#pragma once
// The real program's platform layer: SDL2 window and GL context, the frame loop, input, audio
// device. Nothing above src/kit includes this except the entry point and platform tests.
#include <functional>
#include <string>

namespace kit {

struct AppConfig {
  std::string title = "Lumavex";
  int width = 940, height = 720;
  int fps = 60;
  bool resizable = true, vsync = true;
  unsigned background = 0x070707;
};

// Opens the window, calls onReady once (the application puts its root on the stage), dispatches
// one "resize", then runs the frame loop until an exit is requested or the window is closed.
// Returns the exit code after an orderly shutdown.
int runApplication(const AppConfig& config, const std::function<void()>& onReady);

}  // namespace kit
