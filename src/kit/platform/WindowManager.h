#pragma once
// What the desktop says of its window manager. On X a window manager may be missing altogether (a
// bare X session, as on an arcade cabinet or a kiosk runs it); SDL's full screen is then a request
// nobody carries out, while SDL reports the screen's size as the window's.
#include <SDL.h>

namespace kit {

// True when something puts the window in full screen for it: on X, a window manager that runs and
// announces full screen (_NET_WM_STATE_FULLSCREEN); elsewhere (Wayland, Windows, macOS,
// offscreen) always.
bool fullscreenByWindowManager(SDL_Window* window);

}  // namespace kit
