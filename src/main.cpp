// Entry point: the platform layer opens the window, then the application root takes over and
// opens the front end's intro scene.
#include "engine/Main.h"
#include "frontend/IntroScene.h"
#include "kit/platform/App.h"

int main() {
  Main::firstScene = [] { return std::make_shared<IntroScene>(); };
  kit::AppConfig config;  // "Lumavex", 940 x 720, resizable, 60 fps, vsync, background 0x070707
  return kit::runApplication(config, [] { Main::main(); });
}
