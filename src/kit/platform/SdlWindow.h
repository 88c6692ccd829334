#pragma once
// The stage's requests, carried out on an SDL window: its size kept on the desktop, and full
// screen. Full screen is the window manager's work where one does it; where none does (a bare X
// session, as on a cabinet or a kiosk, or a window manager that knows nothing of full screen), the
// window covers its display by itself, out of any window manager's hands, and goes back to its
// windowed size and place after.
#include <SDL.h>

#include "kit/Stage.h"
#include "kit/WindowFit.h"
#include "kit/platform/WindowManager.h"

namespace kit {

class SdlWindow : public Window {
 public:
  // desktop: a usable area to fit to in place of the display's (width 0: the display's own).
  SdlWindow(SDL_Window* w, PixelRect desktop) : w_(w), desktop_(desktop) {}
  void requestSize(int width, int height) override;
  void setFullscreen(bool on) override;
  void showCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
  PixelSize room() const override { return windowRoom(usable(), borders()); }

  // In full screen, the window manager's or the window's own cover: the display state the game
  // shows and stores.
  bool fullscreen() const { return covering_ || (SDL_GetWindowFlags(w_) & SDL_WINDOW_FULLSCREEN); }
  // A window that runs off the usable area (as one opened at the designed size on a small
  // screen does) is cut to the room, each axis by itself, and moved whole onto the area, its
  // title bar reachable. A window that fits is left where it is; full screen is left alone.
  void keepOnDesktop();
  // True once the window manager has told the window's frame (some never draw one).
  bool frameKnown() const;
  // Once a frame. While the window covers its display by itself no window manager gives it the
  // keyboard (one started meanwhile may take it for a window of its own, and clicks on the window
  // bring nothing back): it takes the keyboard, and comes to the top, whenever nobody holds it (no
  // window, or a window manager's own). It never takes the keyboard from another program's window
  // (a dialog, another copy of the game), nor raises itself over one that came up meanwhile.
  void claimFreeKeyboard();
  // The player pressed a mouse button on the window: while it covers its display it comes to the
  // top and takes the keyboard, as a window manager does with a window clicked.
  void clicked();
  // Once a frame. In a window manager's full screen it checks every half second that the manager
  // still runs, and covers the display by itself once it does not.
  void watchWindowManager();

 private:
  PixelRect usable() const;
  FrameBorders borders() const;
  // The windowed place and frame that full screen goes back to, taken before it starts.
  void rememberWindowed();
  // False when the display's bounds are unknown: nothing was changed. `endSdlFullscreen`: SDL's
  // full screen (a window manager's that quit) is ended too.
  bool cover(bool endSdlFullscreen = false);
  void uncover();

  SDL_Window* w_;
  PixelRect desktop_;
  // While the window covers its display by itself: the windowed place it goes back to, its size
  // following the requests made meanwhile.
  bool covering_ = false;
  WindowPlace windowed_;
  // The frame a window manager drew round the window before full screen, put back round it after.
  FrameBorders frame_;
  // The window another program holds the keyboard in, as last found.
  unsigned long othersKeyboard_ = 0;
  static constexpr int MANAGER_CHECK_FRAMES = 30;
  int managerCheckWait_ = 0;
};

}  // namespace kit
