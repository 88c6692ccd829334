// Entry point: the platform layer opens the window, then the application root takes over.
#include "engine/Main.h"
#include "kit/platform/App.h"

int main() {
  kit::AppConfig config;  // "Lumavex", 940 x 720, resizable, 60 fps, vsync, background 0x070707
  return kit::runApplication(config, [] { Main::main(); });
}
