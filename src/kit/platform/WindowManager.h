#pragma once
// What the desktop says of its window manager, and a window kept out of its hands. On X a window
// manager may be missing altogether (a bare X session, as an arcade cabinet or a kiosk runs it),
// may not know full screen at all (twm and the like), or may start after the game: SDL's full
// screen is then a request nobody carries out, while SDL reports the screen's size as the
// window's.
#include <SDL.h>

namespace kit {

// True when something puts the window in full screen for it: on X, a window manager that runs and
// announces full screen (_NET_WM_STATE_FULLSCREEN); elsewhere (Wayland, Windows, macOS,
// offscreen) always.
bool fullscreenByWindowManager(SDL_Window* window);

// True while some window manager runs on the window's screen (it holds the root's redirection),
// whether or not it announces anything; true where there is no X window.
bool windowManagerRuns(SDL_Window* window);

// How far the window's inside lies from the top-left corner of the frame a window manager drew
// round it: 0, 0 for a window nobody frames.
struct FrameOffset {
  int left = 0, top = 0;
};
FrameOffset frameOffsetOf(SDL_Window* window);

// Takes the window out of any window manager's hands and puts it at `place` (screen coordinates),
// mapped, raised and with the keyboard focus: an unmanaged (override-redirect) window is never
// framed, moved or sized by a window manager, neither one that runs now nor one that starts later.
// A window manager that holds the window lets it go first (as for a window the program withdraws).
// X only; false where there is no X window.
bool takeFromWindowManager(SDL_Window* window, const SDL_Rect& place);
// Gives the window back, its outside (the frame a window manager draws from its top-left corner
// out, or the window itself) at `place`'s corner and its inside `place`'s size: a window manager
// that runs frames it again, as it does a new window; with none the window simply shows there.
void giveToWindowManager(SDL_Window* window, const SDL_Rect& place);

}  // namespace kit
