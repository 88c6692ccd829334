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
  // keyboard (one started meanwhile may take it for itself, and clicks on the window never bring
  // it back), so it takes the keyboard back, and comes to the top, every half second it lacks it.
  // In a window manager's full screen it checks every half second that the manager still runs,
  // and covers the display by itself once it does not.
  void holdFocus();

 private:
  PixelRect usable() const;
  FrameBorders borders() const;
  // The windowed place and frame that full screen goes back to, taken before it starts.
  void rememberWindowed();
  // False when the display's bounds are unknown: nothing was changed.
  bool cover();
  void uncover();
  void keepManagersFullscreen();

  SDL_Window* w_;
  PixelRect desktop_;
  // While the window covers its display by itself: the windowed place it goes back to, its size
  // following the requests made meanwhile.
  bool covering_ = false;
  WindowPlace windowed_;
  // The frame a window manager drew round the window before full screen, put back round it after.
  FrameOffset frame_;
  static constexpr int FOCUS_RETRY_FRAMES = 30;
  int focusWait_ = 0, managerCheckWait_ = 0;
};

}  // namespace kit
