/*
 * Opens an SDL window, makes an OpenGL context current on it and then loads the GL functions; each
 * step needs the one before. The finished object owns both handles and releases them in its
 * destructor, and the remaining methods pass straight to SDL with those handles. A failure at any
 * step but vsync yields nullptr and a message.
 */
#include "kit/platform/GLWindow.h"

#include "kit/platform/glFuncs.h"

namespace kit {

// The context goes before the window it was made for. The null checks matter because a failed
// create destroys a half-built object.
GLWindow::~GLWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

std::unique_ptr<GLWindow> GLWindow::create(const std::string& title, int width, int height,
                                           bool resizable, bool visible, bool vsync,
                                           std::string* error) {
  // The message is built before w is destroyed, so cleanup cannot replace SDL's error text.
  auto fail = [&](const std::string& what) -> std::unique_ptr<GLWindow> {
    if (error) *error = what;
    return nullptr;
  };
  // SDL reads these attributes when it creates the window and context, so they must be set first;
  // the reset drops values left by an earlier window.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= resizable ? SDL_WINDOW_RESIZABLE : 0;
  flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

  // Owned from here on, so each early return below frees whatever was already opened.
  std::unique_ptr<GLWindow> w(new GLWindow());
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags);
  if (!w->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_)
    return fail(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
  if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0)
    return fail(std::string("cannot use the OpenGL context: ") + SDL_GetError());
  // Vsync is a wish: a driver that refuses it still draws, the loop paces itself.
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  std::string glError;
  if (!loadGL(&glError)) return fail(glError);
  return w;
}

void GLWindow::windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

void GLWindow::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

void GLWindow::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void GLWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace kit
