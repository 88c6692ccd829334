#pragma once
// An SDL2 window with an OpenGL 3.3 core context (4.5 on llvmpipe offscreen). Used by the real
// program and, hidden, by rendering tests and benchmarks.
#include <SDL.h>

#include <memory>
#include <string>

namespace kit {

class GLWindow {
 public:
  ~GLWindow();
  // SDL's video subsystem must be initialised. Returns nullptr and fills error on failure.
  static std::unique_ptr<GLWindow> create(const std::string& title, int width, int height,
                                          bool resizable, bool visible, bool vsync,
                                          std::string* error);
  SDL_Window* sdl() const { return window_; }
  // Size in window points (layout) and in drawable pixels (GL viewport; larger on HiDPI).
  void windowSize(int& w, int& h) const;
  void drawableSize(int& w, int& h) const;
  void makeCurrent();
  void swap();

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace kit
