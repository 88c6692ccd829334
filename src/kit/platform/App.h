#pragma once
// The real program's platform layer: SDL2 window and GL context, the frame loop, input, audio
// device. Nothing above src/kit includes this except the entry point and platform tests.
#include <functional>
#include <string>

namespace kit {

class Renderer;

struct AppConfig {
  std::string title = "Lumavex";
  std::string version = "1.0.0";
  int width = 940, height = 720;
  int fps = 60;
  bool resizable = true, vsync = true;
  unsigned background = 0x070707;

  // ---- for the scripted-run harness ----
  bool visible = true;     // false: hidden window (offscreen runs)
  bool paced = true;       // false: no waiting between frames
  bool openAudio = true;
  int maxFrames = -1;      // stop after this many frames (< 0: run until quit)
  // The usable area of the desktop the window is kept on, at (0, 0); 0: the display's own.
  int desktopWidth = 0, desktopHeight = 0;
  // Before each frame's update, after the real events: scripted input goes in here.
  std::function<void(int frame)> beforeFrame;
  // After the frame's update, before drawing: false leaves this frame undrawn (no afterDraw, no
  // swap), for runs that only need the frames they take pictures of.
  std::function<bool(int frame)> drawFrame;
  // After drawing, before the swap: the harness reads pixels here.
  std::function<void(int frame, Renderer& renderer, int drawableW, int drawableH)> afterDraw;
};

// Opens the window, calls onReady once (the application puts its root on the stage), dispatches
// one "resize", then runs the frame loop until an exit is requested or the window is closed.
// At the end, in this order: audio and its loader stop, onShutdown drops the application's own
// state (while the window and GL still exist), then the pads, renderer and window go. Nothing is
// left for static destructors. Returns the exit code.
int runApplication(const AppConfig& config, const std::function<void()>& onReady,
                   const std::function<void()>& onShutdown = {});

}  // namespace kit
