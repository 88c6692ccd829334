#pragma once
// A scripted road through the real game: steps that wait for the game, press keys (held for a
// few frames, since input is polled once a frame), move and click the mouse on the button that
// shows a caption, take named screenshots and run checks. The steps run one after another on
// the harness's frames; a step that waits too long fails the road, which then quits.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "harness/Harness.h"

namespace kit {
class DisplayObject;
}

namespace harness {

// Window sizes every screenshot road runs at; the shots go to <build>/screenshots/<W>x<H>/. The
// desktop of each run is as large as its window (harness::run), so 800 x 600 is a screen smaller
// than the designed layout, which the game fills, zooming below 1.
struct Size {
  int width, height;
  std::string label() const { return std::to_string(width) + "x" + std::to_string(height); }
};
inline const std::vector<Size>& shotSizes() {
  static const std::vector<Size> sizes{{940, 720}, {1280, 800}, {800, 600}};
  return sizes;
}

// Finding things on screen by what they show.
namespace screen {
// The topmost shown menu item (button, row, small button ...) whose caption is `caption`, or,
// when none reads exactly that, whose caption starts with it; nullptr when none is on screen.
kit::DisplayObject* itemCaptioned(const std::string& caption);
// The menu item on show that has the focus, or nullptr.
kit::DisplayObject* focusedItem();
// True when every shown text and menu item has finished fading in.
bool settled();
// Every caption on screen (visible text fields), top to bottom of the display tree.
std::vector<std::string> captions();
// A point in stage pixels where a press lands on `item` itself (the middle of what it draws when
// that is free); false when nothing of it can be hit.
bool pointOn(kit::DisplayObject& item, double& x, double& y);
}  // namespace screen

class Road {
 public:
  explicit Road(std::string name) : name_(std::move(name)) {}

  // ---- building the road ----
  Road& wait(int frames);
  // Waits until cond holds, at most timeout frames.
  Road& waitFor(const std::string& what, std::function<bool()> cond, int timeout = 900);
  // Waits until a menu item with this caption is on screen and fully faded in.
  Road& waitForCaption(const std::string& caption, int timeout = 900);
  // Waits until the page has finished fading in (screen::settled), at most `timeout` frames, and
  // goes on either way: a page with something that never settles still gets its shot.
  Road& settle(int timeout = 120);
  // Presses a key: down, held `hold` frames, up, then `settle` frames for the game to react.
  Road& key(int code, int hold = 3, int settle = 6);
  Road& keys(int code, int times, int hold = 3, int settle = 6);
  // Moves the focus with the keyboard onto the item captioned `caption`: `down` until the focus
  // is on the item's row, then `right` along it (both wrap around).
  Road& focus(const std::string& caption, int down, int right);
  // focus with the movement keys of the settings, then the accept key.
  Road& select(const std::string& caption);
  // Moves the mouse onto the item captioned `caption` (waiting for it), then presses and releases
  // the left button there.
  Road& click(const std::string& caption, int settle = 8);
  // Moves the mouse onto the item, without pressing.
  Road& hover(const std::string& caption, int settle = 4);
  // A press and release at a stage point.
  Road& clickAt(double x, double y, int settle = 8);
  // Presses on an item at `dx` pixels from its left edge, mid-height, drags to `toDx` and lets
  // go (sliders).
  Road& drag(const std::string& caption, double dx, double toDx, int settle = 8);
  // Screenshot of the next drawn frame, as <dir>/<name>.png.
  Road& shot(const std::string& name);
  // Runs fn once (checks, or changes to the game state that skip ahead).
  Road& then(std::function<void()> fn);
  // Runs fn every frame until it returns true, at most timeout frames.
  Road& until(const std::string& what, std::function<bool()> fn, int timeout = 900);

  // ---- running it ----
  // Runs the road in the real loop at one window size. frames bounds the run; the road quits
  // when its last step is done.
  Result drive(const Size& size, int frames = 20000);
  // Settings entries and files for the run's folder, as in harness::Run.
  std::map<std::string, std::string> settings;
  std::function<void()> prepare;

  // What went wrong, in order (empty: the whole road was driven).
  std::vector<std::string> failures;
  // The names of the shots taken, in order.
  std::vector<std::string> shots;
  bool finished = false;
  int framesUsed = 0;
  // Frames each step took, in order (to see where a road spends its time).
  std::vector<std::pair<std::string, int>> stepFrames;

 private:
  struct Step {
    std::string what;
    // Called once a frame while the step runs, with the frames since it started; true: done.
    std::function<bool(int)> tick;
    int timeout = 900;
    std::string caption;  // the item it waits for, if any (for the failure message)
  };
  Road& add(std::string what, std::function<bool(int)> tick, int timeout = 900);
  void beforeFrame(int frame);

  std::string name_;
  std::vector<Step> steps_;
  size_t current_ = 0;
  int stepStart_ = -1;
  std::string pendingShot_;
  std::string lastCaption_;
  int frame_ = 0;
};

}  // namespace harness
