// Entry point: the platform layer opens the window, then the application root takes over and
// opens the front end's intro scene.
#include "engine/Main.h"
#include "frontend/IntroScene.h"
#include "kit/platform/App.h"

int main() {
  Main::firstScene = [] { return std::make_shared<IntroScene>(); };
  kit::AppConfig config;  // "Lumavex", 940 x 720, resizable, 60 fps, vsync, background 0x070707
  // The whole game state goes at the end of the loop, in one order, not in static destructors.
  return kit::runApplication(config, [] { Main::main(); }, [] {
    Main::finishSaves();
    Main::resetAll();
  });
}
