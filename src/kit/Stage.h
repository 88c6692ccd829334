#pragma once
// The stage: root of the display list, its size, the window it stands for, and the events the
// platform feeds it. The real program's SDL layer and the tests drive the same entry points, so
// everything above the kit runs the same with or without a window.
#include <functional>
#include <memory>
#include <string>

#include "kit/Display.h"
#include "kit/WindowFit.h"

namespace kit {

enum class DisplayState { NORMAL, FULL_SCREEN_INTERACTIVE };

// What the stage asks of the window. The SDL layer implements it; NullWindow serves headless runs.
class Window {
 public:
  virtual ~Window() = default;
  // A request with a width or height below 1 leaves the window unchanged.
  virtual void requestSize(int width, int height) = 0;
  virtual void setFullscreen(bool on) = 0;
  virtual void showCursor(bool visible) = 0;
  // The largest inside the window may have on its desktop (the usable area less its frame), the
  // bound every size request is fitted to; 0 x 0 when the desktop does not say.
  virtual PixelSize room() const { return {}; }
};

// Headless window: records what was asked. With applyRequests, size and full-screen requests are
// carried out as a real window manager would, arriving as a "resize" at the next frame.
class NullWindow : public Window {
 public:
  int lastWidth = -1, lastHeight = -1, requests = 0;
  bool fullscreen = false, cursorVisible = true, applyRequests = true;
  // Limits of the "window manager" (0: none); a request beyond them is clamped, as on a desktop
  // that refuses a size larger than the screen.
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  // A desktop of this usable area (none while its size is 0) and this frame: a windowed request
  // is fitted to it as the real window's are (fitWindow), and the window moves to (x, y).
  PixelRect usable;
  FrameBorders borders;
  int x = 0, y = 0;
  void requestSize(int width, int height) override;
  void setFullscreen(bool on) override;
  void showCursor(bool visible) override { cursorVisible = visible; }
  PixelSize room() const override { return windowRoom(usable, borders); }
};

class Stage : public Container {
 public:
  // The one stage of the process.
  static Stage& get();
  // Fresh stage for a test: no children or listeners, 940 x 720, a NullWindow.
  static void reset(int width = 940, int height = 720);

  int stageWidth = 940, stageHeight = 720;
  DisplayState displayState = DisplayState::NORMAL;
  double mouseX = 0, mouseY = 0;

  void setWindow(std::shared_ptr<Window> w) { window_ = std::move(w); }
  Window& window() { return *window_; }
  NullWindow* nullWindow() { return dynamic_cast<NullWindow*>(window_.get()); }

  // ---- fed by the platform layer (or a test) ----
  // One frame: due window changes, work posted from worker threads (load completions), the tween
  // kit, then "enterFrame", whose listeners run in the order they were added (the log and the FPS
  // counter before the game). Drawing follows in the platform layer.
  void frame();
  void keyDown(int code);
  void keyUp(int code);
  // The window now has this size in points; dispatches "resize" when it changed (or always with
  // force, as at the end of start-up).
  void resize(int width, int height, bool force = false);
  void setDisplayState(DisplayState s);
  // The window lost or regained the keyboard focus (minimised, another window chosen, back).
  // Losing it dispatches "focusOut".
  void focusLost();
  void focusGained();
  bool hasFocus() const { return hasFocus_; }
  void mouseMove(double x, double y);
  // The pointer lies at (x, y) without having moved: the window moved or changed size under it.
  // Only its place is kept; nothing under it hears of it, so a highlight the keyboard chose stays
  // until the pointer really moves.
  void mouseRest(double x, double y);
  // 1 left, 2 middle, 3 right. A left press where no object takes the pointer goes to the stage.
  // `clicks` counts the presses of a double- or triple-click (2, 3), as the window reports them.
  // A repeated press counts only on what the press before it clicked: when that click put a new
  // page under the pointer, the repeat is dropped whole (no down, up or click), instead of
  // pressing whatever now lies there.
  void mouseButton(int button, bool down, double x, double y, int clicks = 1);
  void mouseWheel(int delta);

  // Asks the window for a size. A request equal to the previous one is not sent again until the
  // window has changed size, so a window manager that refuses a size cannot start a ping-pong.
  void requestWindowSize(int width, int height);
  // The window's room on its desktop (Window::room).
  PixelSize windowRoom() const { return window_->room(); }
  // Display-state request from the game (full screen on/off).
  void requestDisplayState(DisplayState s);
  // Ends the program after the current frame, with an orderly shutdown.
  void requestExit(int code);
  bool exitRequested() const { return exitRequested_; }
  int exitCode() const { return exitCode_; }

  // The topmost object under a stage point that takes pointer events, honouring visibility,
  // mouseEnabled and mouseChildren; nullptr if none.
  DisplayObject* hitTest(double x, double y);
  // A queued window change to deliver at the start of the next frame (NullWindow uses it).
  void queueResize(int width, int height);

 private:
  void dispatchStage(const std::string& type, int keyCode = 0, int delta = 0);
  void pointerEvent(const char* type, DisplayObject* target, double x, double y);
  std::shared_ptr<Window> window_;
  std::weak_ptr<Tweenable> hover_, pressed_, lastClicked_;
  bool droppedPress_ = false;  // the left press now held is a dropped repeat
  bool hasFocus_ = true;
  bool exitRequested_ = false;
  int exitCode_ = 0;
  bool pendingResize_ = false;
  int lastRequestW_ = -1, lastRequestH_ = -1;
  int pendingW_ = 0, pendingH_ = 0;
};

}  // namespace kit
