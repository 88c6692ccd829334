#include "kit/platform/App.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "kit/Error.h"
#include "kit/Stage.h"
#include "kit/platform/GLWindow.h"
#include "kit/platform/Gamepads.h"
#include "kit/platform/Keymap.h"
#include "kit/platform/Renderer.h"
#include "kit/platform/SdlWindow.h"

#include "kit/platform/audio/OpenALAudio.h"

namespace kit {
namespace {

SDL_Window* g_window = nullptr;

void shutdownAudio() {
  closeAudioDevice();
}

// An error that escaped everything: a message box titled "Error", then exit with -1.
void showFatal(const std::string& message) {
  std::fprintf(stderr, "Error: %s\n", message.c_str());
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), g_window) != 0)
    std::fprintf(stderr, "(no message box: %s)\n", SDL_GetError());
  shutdownAudio();
  std::exit(-1);
}

void syncStageSize(GLWindow& win) {
  int w = 0, h = 0;
  win.windowSize(w, h);
  Stage::get().resize(w, h);
}

void syncDisplayState(const SdlWindow& window) {
  Stage::get().setDisplayState(window.fullscreen() ? DisplayState::FULL_SCREEN_INTERACTIVE
                                                   : DisplayState::NORMAL);
}

// When the window moves or changes size under a pointer that stays put (going full screen or back),
// SDL reports a motion: the pointer lies elsewhere in the window, at the same place on the screen.
// Only a pointer that moved on the screen moves a highlight. The window's place is SDL's latest,
// which X reported before the motion its change caused. lastOnScreen: where the pointer was last
// reported on the screen, none before the first report of this run.
void pointerMotion(Stage& stage, const SDL_MouseMotionEvent& m,
                   std::optional<SDL_Point>& lastOnScreen) {
  SDL_Point onScreen{m.x, m.y};
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(g_window, &wx, &wy);
  onScreen.x += wx, onScreen.y += wy;
  const bool moved =
      !lastOnScreen || lastOnScreen->x != onScreen.x || lastOnScreen->y != onScreen.y;
  lastOnScreen = onScreen;
  if (moved) stage.mouseMove(m.x, m.y);
  else stage.mouseRest(m.x, m.y);
}

// Returns false when the window was closed.
bool pumpEvents(GLWindow& win, SdlWindow& window, std::optional<SDL_Point>& lastPointer) {
  Stage& stage = Stage::get();
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    if (Gamepads::handleEvent(e)) continue;
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int code = keyCodeOf(e.key.keysym);
        if (code < 0) break;  // a key with no code is dropped
        if (e.type == SDL_KEYDOWN) stage.keyDown(code);  // auto-repeat included
        else stage.keyUp(code);
        break;
      }
      case SDL_MOUSEMOTION: pointerMotion(stage, e.motion, lastPointer); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 3;
        if (e.type == SDL_MOUSEBUTTONDOWN) window.clicked();
        stage.mouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y,
                          e.button.clicks);
        break;
      }
      case SDL_MOUSEWHEEL: stage.mouseWheel(e.wheel.y); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED) {
          syncDisplayState(window);
          syncStageSize(win);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          stage.focusLost();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          stage.focusGained();
        }
        break;
      default: break;
    }
  }
  return open;
}

double now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void waitUntil(double t) {
  for (;;) {
    double left = t - now();
    if (left <= 0) return;
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
  }
}

}  // namespace

int runApplication(const AppConfig& config, const std::function<void()>& onReady,
                   const std::function<void()>& onShutdown) {
#if defined(__GLIBC__)
  // The game's code runs on one thread; the threads beside it (sound loading, music, the mixer, the
  // software renderer's) allocate little and seldom. One heap for all keeps each from holding a
  // heap of its own, half a megabyte and more of memory apiece.
  mallopt(M_ARENA_MAX, 1);
#endif
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "Error: cannot start SDL: %s\n", SDL_GetError());
    return -1;
  }
  std::string error;
  auto win = GLWindow::create(config.title, config.width, config.height, config.resizable,
                              config.visible, config.vsync, &error);
  if (!win) {
    std::fprintf(stderr, "Error: cannot open the window: %s\n", error.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", error.c_str(), nullptr);
    SDL_Quit();
    return -1;
  }
  g_window = win->sdl();
  auto rendererPtr = std::make_unique<Renderer>();
  Renderer& renderer = *rendererPtr;
  if (!renderer.init(&error)) {
    std::fprintf(stderr, "Error: cannot start the renderer: %s\n", error.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", error.c_str(), g_window);
    rendererPtr.reset();
    win.reset();
    SDL_Quit();
    return -1;
  }
  setFatalHandler(showFatal);
  if (config.openAudio) openAudioDevice();

  Stage& stage = Stage::get();
  auto sdlWindow = std::make_shared<SdlWindow>(
      g_window, PixelRect{0, 0, config.desktopWidth, config.desktopHeight});
  stage.setWindow(sdlWindow);
  // Opened at the designed size, the window may run off a small screen: it is put on it now, and
  // again while the window manager has not yet told the frame it draws round the window (the
  // title bar must stay reachable), for at most two seconds. The same when it comes back from
  // full screen, to a size that may have been chosen before its frame was known.
  sdlWindow->keepOnDesktop();
  const int placingSpan = 2 * (config.fps > 0 ? config.fps : 60);
  int placingFrames = placingSpan;
  bool wasFullscreen = false;
  {
    int w = 0, h = 0;
    win->windowSize(w, h);
    stage.stageWidth = w, stage.stageHeight = h;
  }
  guard(onReady);
  // One "resize" at the end of start-up, so the application lays itself out before play.
  stage.resize(stage.stageWidth, stage.stageHeight, true);

  // Exactly one update per rendered frame, at 60 per second also on faster displays: with vsync
  // we wake half a refresh before each 1/60 s deadline and let the swap wait for the next blank.
  const bool vsync = config.vsync && SDL_GL_GetSwapInterval() != 0;
  SDL_DisplayMode mode{};
  int refresh = 60;
  if (SDL_GetWindowDisplayMode(g_window, &mode) == 0 && mode.refresh_rate > 0)
    refresh = mode.refresh_rate;
  const double period = 1.0 / (config.fps > 0 ? config.fps : 60);
  const double margin = vsync ? 0.5 / refresh : 0.0;
  double deadline = now() + period;

  int frame = 0;
  std::optional<SDL_Point> lastPointer;
  bool open = true;
  while (open && !stage.exitRequested()) {
    open = pumpEvents(*win, *sdlWindow, lastPointer);
    if (!open) break;
    const bool fullscreen = sdlWindow->fullscreen();
    if (wasFullscreen && !fullscreen) placingFrames = placingSpan;
    wasFullscreen = fullscreen;
    if (placingFrames > 0) {
      sdlWindow->keepOnDesktop();
      placingFrames = sdlWindow->frameKnown() ? 0 : placingFrames - 1;
    }
    sdlWindow->claimFreeKeyboard();
    sdlWindow->watchWindowManager();
    if (config.beforeFrame) guard([&] { config.beforeFrame(frame); });
    stage.frame();
    bool draw = true;
    if (config.drawFrame) guard([&] { draw = config.drawFrame(frame); });
    if (draw) {
      int dw = 0, dh = 0;
      win->drawableSize(dw, dh);
      renderer.draw(stage, dw, dh, config.background);
      if (config.afterDraw) guard([&] { config.afterDraw(frame, renderer, dw, dh); });
      win->swap();
    }
    ++frame;
    if (config.maxFrames >= 0 && frame >= config.maxFrames) break;
    if (config.paced) {
      waitUntil(deadline - margin);
      deadline += period;
      // Fell far behind (a stall): start the rhythm afresh rather than racing to catch up.
      if (now() > deadline + period) deadline = now() + period;
    }
  }

  // Orderly shutdown: audio and its worker first, then input and the window.
  int code = stage.exitRequested() ? stage.exitCode() : 0;
  shutdownAudio();
  if (onShutdown) guard(onShutdown);
  Gamepads::closeAll();
  setFatalHandler(nullptr);
  g_window = nullptr;
  rendererPtr.reset();  // GL objects go while their context still exists
  win.reset();
  SDL_Quit();
  return code;
}

}  // namespace kit
