#pragma once
// The scripted-run harness: runs the real application loop (SDL window, GL renderer) offscreen
// for a number of frames, feeds scripted key, pad and mouse events at chosen frames, and writes
// PNG screenshots of chosen frames. Tweens run on a clock that advances exactly 1/60 s a frame,
// so every run draws the same pictures.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace harness {

struct Input {
  enum Kind { KEY_DOWN, KEY_UP, MOUSE_MOVE, MOUSE_DOWN, MOUSE_UP, PAD_ADD, PAD_REMOVE, PAD_BUTTON,
              PAD_AXIS };
  int frame;
  Kind kind;
  int code = 0;          // key code, pad button id or axis index
  double x = 0, y = 0;   // mouse position, or the pad value in x
};

struct Run {
  std::string name;              // screenshots are <build>/screenshots/<name>_<frame>.png
  int frames = 60;
  std::vector<Input> script;
  std::set<int> shots;
  bool windowed = true;          // start from a settings file with full screen off
  // The window's size at start (with the "Auto" resolution it is also the logical size).
  int width = 940, height = 720;
  // Screenshots go to <build>/screenshots/<shotDir>/ when it is not empty.
  std::string shotDir;
  // Settings-file entries that replace the windowed defaults: key -> JSON value ("75", "\"Auto\"").
  std::map<std::string, std::string> settings;
  // Runs in the run's own working folder before the program starts (score.dat, replays ...).
  std::function<void()> prepare;
  // Called before each frame's update, after the scripted input of that frame.
  std::function<void(int)> beforeFrame;
  // Draws only the frames that are shot: the game runs the same, many times faster.
  bool drawOnlyShots = false;
  // Called after each frame's update (frame index): checks that read game state.
  std::function<void(int)> onFrame;
  // Asked after onFrame on every frame: a name (not empty) takes a screenshot of that frame as
  // <build>/screenshots/<name>.png, for shots that wait on the game rather than on a frame number.
  std::function<std::string(int)> shotName;
};

struct Result {
  int exitCode = 0;
  int framesRun = 0;
  std::vector<std::string> screenshots;
  // RGBA pixels of the last screenshot taken, and its size.
  std::vector<unsigned char> lastPixels;
  int width = 0, height = 0;
};

Result run(const Run& r);
std::string screenshotDir();
// The settings file a windowed run starts from, with the given entries replaced or added.
std::string settingsText(const std::map<std::string, std::string>& overrides = {});

}  // namespace harness
