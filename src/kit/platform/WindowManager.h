#pragma once
// What the desktop says of its window manager and of who holds the keyboard, and a window kept out
// of its hands. On X a window manager may be missing altogether (a bare X session, as an arcade
// cabinet or a kiosk runs it), may not know full screen at all (twm and the like), or may start
// after the game: SDL's full screen is then a request nobody carries out, while SDL reports the
// screen's size as the window's.
#include <SDL.h>

#include "kit/WindowFit.h"

namespace kit {

// True when something puts the window in full screen for it: on X, a window manager that runs and
// announces full screen (_NET_WM_STATE_FULLSCREEN); elsewhere (Wayland, Windows, macOS,
// offscreen) always.
bool fullscreenByWindowManager(SDL_Window* window);

// True while some window manager runs on the window's screen (it holds the root's redirection),
// whether or not it announces anything; true where there is no X window.
bool windowManagerRuns(SDL_Window* window);

// The frame a window manager drew round the window: how far it reaches past the window's inside on
// each side, its own X border included. None for a window nobody frames, or when the frame
// vanished meanwhile (a window manager that quit or restarted).
FrameBorders frameOf(SDL_Window* window);

// Takes the window out of any window manager's hands, as a program withdraws a window: unmapped,
// and let go by a window manager that holds it (a short wait for it; none where no window manager
// runs). X only; false where there is no X window.
bool withdrawWindow(SDL_Window* window);
// Shows the withdrawn window at `place` (screen coordinates), unmanaged, raised and with the
// keyboard: an override-redirect window is never framed, moved or sized by a window manager,
// neither one that runs now nor one that starts later.
void showUnmanaged(SDL_Window* window, const SDL_Rect& place);
// Gives the window back, its outside (the frame a window manager draws from its top-left corner
// out, or the window itself) at `place`'s corner and its inside `place`'s size: a window manager
// that runs frames it again, as it does a new window; with none the window simply shows there,
// with the keyboard.
void giveToWindowManager(SDL_Window* window, const SDL_Rect& place);

// Who holds the keyboard on the window's display.
enum class KeyboardHolder {
  THE_WINDOW,
  // No window holds it (None, PointerRoot, the root), or a window manager's own does.
  NOBODY,
  // A window of another program (another copy of the game too), or one that vanished as it was
  // looked at.
  ANOTHER_PROGRAM,
};
// `othersWindow`: the window another program was last found holding the keyboard in, kept by the
// caller between calls, so that while the keyboard stays there one round trip answers. THE_WINDOW
// where there is no X window.
KeyboardHolder keyboardHolder(SDL_Window* window, unsigned long& othersWindow);
// Raises the window and gives it the keyboard; with `overOthers` false it is raised only where no
// window of another program lies above it (over a window manager's own), so none that came up
// meanwhile is hidden.
void takeKeyboard(SDL_Window* window, bool overOthers);

}  // namespace kit
