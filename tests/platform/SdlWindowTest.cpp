// Full screen on an X server of the test's own: with no window manager the window covers the
// screen by itself and comes back to its place; a window manager that announces full screen is
// left to do it. Skipped where Xvfb is not installed.
// gtest first: Xlib's macros (None, Bool, Status) would rename gtest's own names.
#include <gtest/gtest.h>

#include "kit/platform/SdlWindow.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/platform/WindowManager.h"

namespace kit {
bool operator==(const WindowPlace& a, const WindowPlace& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
std::ostream& operator<<(std::ostream& o, const WindowPlace& p) {
  return o << p.width << "x" << p.height << "+" << p.x << "+" << p.y;
}
}  // namespace kit

namespace {

constexpr int SCREEN_W = 1280, SCREEN_H = 800;

// An Xvfb of 1280 x 800 with no window manager, on a display number no other server holds.
class XServer {
 public:
  XServer() {
    for (int n = 180 + getpid() % 400, tries = 0; tries < 20 && name_.empty() && !missing_; ++tries)
      start(n++);
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      close(ready_);
    }
  }
  // ":N", or empty when no server started.
  const std::string& name() const { return name_; }

 private:
  void start(int n) {
    if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string name = std::string(":").append(std::to_string(n));
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO), dup2(quiet, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
             (std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24").c_str(),
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number, then a newline, once it takes connections. It ends
    // if it cannot write either, so the pipe stays open as long as the server runs.
    if (pid > 0 && readLine(fds[0])) {
      pid_ = pid, name_ = name, ready_ = fds[0];
      return;
    }
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
      missing_ = WIFEXITED(status) && WEXITSTATUS(status) == 127;
    }
    close(fds[0]);
  }
  static bool readLine(int fd) {
    for (char c = 0; c != '\n';) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 10000) != 1 || read(fd, &c, 1) != 1) return false;
    }
    return true;
  }
  pid_t pid_ = -1;
  int ready_ = -1;
  std::string name_;
  bool missing_ = false;
};

XServer* g_server = nullptr;

class BareX : public testing::Test {
 protected:
  static void SetUpTestSuite() { g_server = new XServer(); }
  static void TearDownTestSuite() {
    delete g_server;
    g_server = nullptr;
  }
  void SetUp() override {
    if (g_server->name().empty()) GTEST_SKIP() << "no Xvfb to run an X server";
    for (auto& [name, value] : env_) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      setenv(name, value.c_str(), 1);
    }
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    sdl_ = SDL_CreateWindow("test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 940, 720,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(sdl_, &info));
    x_ = info.info.x11.display, xwin_ = info.info.x11.window;
    window_ = std::make_unique<kit::SdlWindow>(sdl_, kit::PixelRect{});
    settle();
  }
  void TearDown() override {
    window_.reset();
    if (sdl_) SDL_DestroyWindow(sdl_);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    for (const auto& [name, old] : saved_) {
      if (old) setenv(name, old->c_str(), 1);
      else unsetenv(name);
    }
  }
  // Lets X carry out what was asked and SDL read what came of it.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      XSync(x_, False);
      SDL_PumpEvents();
      SDL_Delay(5);
    }
  }
  // X's own word on the window: its inside's size and place on the screen.
  kit::WindowPlace xPlace() {
    XWindowAttributes a{};
    XGetWindowAttributes(x_, xwin_, &a);
    ::Window child = 0;
    kit::WindowPlace p{0, 0, a.width, a.height};
    XTranslateCoordinates(x_, xwin_, a.root, 0, 0, &p.x, &p.y, &child);
    return p;
  }
  kit::WindowPlace sdlPlace() {
    kit::WindowPlace p;
    SDL_GetWindowPosition(sdl_, &p.x, &p.y);
    SDL_GetWindowSize(sdl_, &p.width, &p.height);
    return p;
  }
  ::Window xFocus() {
    ::Window w = 0;
    int revert = 0;
    XGetInputFocus(x_, &w, &revert);
    return w;
  }
  void expectPlace(const kit::WindowPlace& want) {
    EXPECT_EQ(xPlace(), want);
    EXPECT_EQ(sdlPlace(), want);  // what the stage is laid out for
  }

  SDL_Window* sdl_ = nullptr;
  Display* x_ = nullptr;
  ::Window xwin_ = 0;
  std::unique_ptr<kit::SdlWindow> window_;
  // SDL on the test's own server, whatever the test run was given.
  const std::vector<std::pair<const char*, std::string>> env_{
      {"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", g_server ? g_server->name() : ""}};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(BareX, WithNoWindowManagerTheWindowCoversTheScreenAndComesBackToItsPlace) {
  const kit::WindowPlace start{170, 40, 940, 720}, screen{0, 0, SCREEN_W, SCREEN_H};
  ASSERT_EQ(xPlace(), start);
  ASSERT_FALSE(kit::fullscreenByWindowManager(sdl_));

  window_->setFullscreen(true);
  settle();
  expectPlace(screen);
  EXPECT_TRUE(window_->fullscreen());
  EXPECT_EQ(xFocus(), xwin_);  // the keys reach the game wherever the pointer rests
  window_->setFullscreen(true);  // asked again: the place to come back to stays
  window_->keepOnDesktop();
  settle();
  expectPlace(screen);

  window_->setFullscreen(false);
  settle();
  expectPlace(start);
  EXPECT_FALSE(window_->fullscreen());
  EXPECT_FALSE(SDL_GetWindowFlags(sdl_) & SDL_WINDOW_BORDERLESS);
  EXPECT_EQ(xFocus(), xwin_);

  // A size asked for while covering waits for the way back, fitted to the screen there.
  window_->setFullscreen(true);
  window_->requestSize(1024, 768);
  settle();
  expectPlace(screen);
  window_->setFullscreen(false);
  settle();
  expectPlace({128, 16, 1024, 768});
}

// The announcement an EWMH window manager leaves on the root window, made by the test.
class Announced : public BareX {
 protected:
  void TearDown() override {
    if (x_) {
      XDeleteProperty(x_, DefaultRootWindow(x_), atom("_NET_SUPPORTING_WM_CHECK"));
      XDeleteProperty(x_, DefaultRootWindow(x_), atom("_NET_SUPPORTED"));
      XSync(x_, False);
    }
    BareX::TearDown();
  }
  Atom atom(const char* name) { return XInternAtom(x_, name, False); }
  void announce(bool fullscreen, bool managerGone) {
    const ::Window root = DefaultRootWindow(x_);
    ::Window check = XCreateSimpleWindow(x_, root, 0, 0, 1, 1, 0, 0, 0);
    for (::Window w : {root, check})
      XChangeProperty(x_, w, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&check), 1);
    Atom supported[] = {atom("_NET_WM_STATE"), atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                        atom("_NET_WM_STATE_FULLSCREEN")};
    XChangeProperty(x_, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(supported), fullscreen ? 3 : 2);
    if (managerGone) XDestroyWindow(x_, check);
    XSync(x_, False);
  }
};

TEST_F(Announced, OnlyAWindowManagerThatRunsAndDoesFullScreenIsLeftToDoIt) {
  struct Case {
    const char* name;
    bool fullscreen, managerGone, managed;
  } cases[] = {
      {"runs and announces full screen", true, false, true},
      {"runs without full screen", false, false, false},
      {"exited, its announcement left behind", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    announce(c.fullscreen, c.managerGone);
    EXPECT_EQ(kit::fullscreenByWindowManager(sdl_), c.managed);
  }
  // The window manager's full screen is SDL's to ask for; the window does not cover by itself.
  announce(true, false);
  window_->setFullscreen(true);
  settle();
  EXPECT_TRUE(SDL_GetWindowFlags(sdl_) & SDL_WINDOW_FULLSCREEN);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl_) & SDL_WINDOW_BORDERLESS);
  EXPECT_TRUE(window_->fullscreen());
}

}  // namespace
