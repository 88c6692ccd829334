#include "kit/platform/SdlWindow.h"

#include <algorithm>

#include "kit/platform/WindowManager.h"

namespace kit {

void SdlWindow::requestSize(int width, int height) {
  if (width < 1 || height < 1) return;
  if (covering_) {
    windowed_.width = width, windowed_.height = height;
    return;
  }
  const Uint32 flags = SDL_GetWindowFlags(w_);
  if (flags & SDL_WINDOW_FULLSCREEN) {
    // Only the size the window goes back to; it is fitted when the window comes back.
    SDL_SetWindowSize(w_, width, height);
    return;
  }
  // The window manager keeps a maximised window at its size whatever we ask, while SDL reports
  // the asked size at once: the picture would fill a corner of the window and clicks would land
  // beside it. Leaving the maximised state first lets the window take the size.
  if (flags & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(w_);
  // A size larger than the desktop would run off it: the window is fitted to the usable area
  // and, if it would still run off, centred there. The resolution setting stays as chosen.
  int x = 0, y = 0;
  SDL_GetWindowPosition(w_, &x, &y);
  const WindowPlace p = fitWindow(width, height, x, y, usable(), borders());
  SDL_SetWindowSize(w_, p.width, p.height);
  if (p.x != x || p.y != y) SDL_SetWindowPosition(w_, p.x, p.y);
}

void SdlWindow::setFullscreen(bool on) {
  if (covering_) {
    if (!on) uncover();
    return;
  }
  if (on && !(SDL_GetWindowFlags(w_) & SDL_WINDOW_FULLSCREEN)) {
    rememberWindowed();
    if (!fullscreenByWindowManager(w_) && cover()) return;
  }
  SDL_SetWindowFullscreen(w_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  managerCheckWait_ = 0;
}

void SdlWindow::rememberWindowed() {
  SDL_GetWindowPosition(w_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(w_, &windowed_.width, &windowed_.height);
  frame_ = frameOf(w_);
}

// Where no window manager does full screen (none runs, or one that knows nothing of it, as twm),
// the window covers its display by itself, out of any window manager's hands: none frames or
// moves it, neither one that runs now nor one that starts later.
bool SdlWindow::cover(bool endSdlFullscreen) {
  SDL_Rect screen{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w_)), &screen) != 0) return false;
  if (!withdrawWindow(w_)) return false;
  // Ended while the window is withdrawn, SDL's full screen is only written into the window's own
  // state (_NET_WM_STATE), where a window manager that starts later reads it: the window is no
  // longer full screen there. On a window that shows, SDL would ask the window manager that quit
  // instead, leaving the state as it was, and wait a tenth of a second for the change.
  if (endSdlFullscreen) SDL_SetWindowFullscreen(w_, 0);
  showUnmanaged(w_, screen);
  covering_ = true;
  othersKeyboard_ = 0;
  return true;
}

void SdlWindow::uncover() {
  covering_ = false;
  // The inside goes back where it was, with the frame a window manager drew round it then put back
  // round it (unless that manager has quit meanwhile), moved only as far as it takes for both to
  // fit: the size asked for meanwhile may not fit there, nor may the place the player left it at.
  const FrameBorders frame = windowManagerRuns(w_) ? frame_ : FrameBorders{};
  const WindowPlace p =
      keepOnArea(windowed_.width, windowed_.height, windowed_.x, windowed_.y, usable(), frame);
  giveToWindowManager(w_, {p.x - frame.left, p.y - frame.top, p.width, p.height});
}

void SdlWindow::claimFreeKeyboard() {
  if (!covering_ || (SDL_GetWindowFlags(w_) & SDL_WINDOW_INPUT_FOCUS)) return;
  if (keyboardHolder(w_, othersKeyboard_) == KeyboardHolder::NOBODY)
    takeKeyboard(w_, /*overOthers=*/false);
}

void SdlWindow::clicked() {
  if (covering_) takeKeyboard(w_, /*overOthers=*/true);
}

// A window manager that put the window in full screen may quit, or be replaced by one that knows
// nothing of full screen: it hands the window back at its windowed size, in a corner, with the
// keyboard going wherever the pointer rests, while the game still shows "Fullscreen". The window
// then covers the screen by itself.
void SdlWindow::watchWindowManager() {
  if (covering_ || !(SDL_GetWindowFlags(w_) & SDL_WINDOW_FULLSCREEN) || managerCheckWait_-- > 0)
    return;
  managerCheckWait_ = MANAGER_CHECK_FRAMES;
  if (!fullscreenByWindowManager(w_)) cover(/*endSdlFullscreen=*/true);
}

void SdlWindow::keepOnDesktop() {
  if (fullscreen()) return;
  const PixelRect area = usable();
  const FrameBorders frame = borders();
  const PixelSize r = windowRoom(area, frame);
  if (!r.known()) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(w_, &x, &y);
  SDL_GetWindowSize(w_, &w, &h);
  const WindowPlace p = keepOnArea(std::min(w, r.width), std::min(h, r.height), x, y, area, frame);
  if (p.width != w || p.height != h) SDL_SetWindowSize(w_, p.width, p.height);
  if (p.x != x || p.y != y) SDL_SetWindowPosition(w_, p.x, p.y);
}

bool SdlWindow::frameKnown() const {
  const FrameBorders b = borders();
  return b.top > 0 || b.left > 0 || b.bottom > 0 || b.right > 0;
}

PixelRect SdlWindow::usable() const {
  if (desktop_.width > 0 && desktop_.height > 0) return desktop_;
  SDL_Rect u{};
  const int display = SDL_GetWindowDisplayIndex(w_);
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &u) != 0) return {};
  return {u.x, u.y, u.w, u.h};
}

FrameBorders SdlWindow::borders() const {
  FrameBorders b;
  if (SDL_GetWindowBordersSize(w_, &b.top, &b.left, &b.bottom, &b.right) != 0)
    b = {};  // not told: the inside alone is fitted
  return b;
}

}  // namespace kit
