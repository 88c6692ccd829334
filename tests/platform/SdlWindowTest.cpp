// Full screen on an X server of the test's own: with no window manager, or one that knows nothing
// of full screen (twm), or one that starts after the game, the window covers the screen by itself
// and comes back to its place; a window manager that announces full screen (openbox) is left to do
// it. A pointer resting while the window switches moves no highlight. Skipped where Xvfb, or the
// window manager a case runs, is not installed; one that is there but does not start fails the test
// with what it wrote.
// gtest first: Xlib's macros (None, Bool, Status) would rename gtest's own names.
#include <gtest/gtest.h>

#include "kit/platform/SdlWindow.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Stage.h"
#include "kit/platform/App.h"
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
// How long the X server and a window manager get to start: in a full parallel test run a busy
// machine may take many seconds.
constexpr int START_SECONDS = 60;

// The milliseconds left until `until`, at least 0.
int msLeft(std::chrono::steady_clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      until - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// Where `program` is found on PATH, as the shell would run it; empty when it is not installed.
std::string onPath(const char* program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/bin:/usr/bin";
  for (size_t at = 0; at <= dirs.size();) {
    const size_t colon = std::min(dirs.find(':', at), dirs.size());
    const std::string file = dirs.substr(at, colon - at) + "/" + program;
    struct stat st {};
    if (colon > at && ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(file.c_str(), X_OK) == 0)
      return file;
    at = colon + 1;
  }
  return "";
}

// A program the test starts (the X server, a window manager), looked up on PATH. What it writes
// is kept for the failure message should it not start, and it ends with the test program however
// that ends (killed, or timed out), not only by the destructor.
class Process {
 public:
  explicit Process(const char* program) : program_(program), path_(onPath(program)) {}
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() {
    stop();
    if (log_ >= 0) close(log_);
  }
  bool installed() const { return !path_.empty(); }
  pid_t pid() const { return pid_; }

  // Starts it with `args`, DISPLAY set to `display` when given; `keep` is a descriptor it inherits.
  void start(const std::vector<std::string>& args, const std::string& display = "", int keep = -1) {
    stop();
    if (log_ >= 0) close(log_);
    log_ = memfd_create(program_.c_str(), MFD_CLOEXEC);
    ended_.clear();
    // Everything the child needs is made before the fork: after it, only calls that are safe in
    // a child of a program with threads.
    std::vector<std::string> words{path_};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (display.empty() || std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    std::vector<char*> argv, envp;
    for (auto& w : words) argv.push_back(w.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr), envp.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // Killed when the thread that forked ends: the tests start their programs on the main
      // thread, so that is when the test program ends. Had it ended before the line below, the
      // child already belongs to another process.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(126);
      if (keep >= 0) fcntl(keep, F_SETFD, 0);
      if (log_ >= 0) dup2(log_, STDOUT_FILENO), dup2(log_, STDERR_FILENO);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    if (pid_ < 0) ended_ = "could not be started (fork failed)";
  }
  // Still running; once not, ended() says how it ended.
  bool running() {
    int status = 0;
    if (pid_ <= 0) return false;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    pid_ = -1;
    ended_ = WIFEXITED(status)     ? "exited with " + std::to_string(WEXITSTATUS(status))
             : WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                   : "ended";
    return false;
  }
  const std::string& ended() const { return ended_; }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // What went wrong, for a failure message: `what`, the program, and the end of what it wrote.
  std::string failure(const std::string& what) const {
    std::string out = program_ + " (" + path_ + ") " + what;
    if (!ended_.empty()) out += ", " + ended_;
    struct stat st {};
    std::string text;
    if (log_ >= 0 && fstat(log_, &st) == 0 && st.st_size > 0) {
      const off_t from = std::max<off_t>(0, st.st_size - 2000);
      text.resize(static_cast<size_t>(st.st_size - from));
      const ssize_t got = pread(log_, text.data(), text.size(), from);
      text.resize(static_cast<size_t>(std::max<ssize_t>(0, got)));
    }
    return out + (text.empty() ? "; it wrote nothing" : "; the end of what it wrote:\n" + text);
  }

 private:
  std::string program_, path_, ended_;
  pid_t pid_ = -1;
  int log_ = -1;
};

// An Xvfb of 1280 x 800 with no window manager, on a display number no other server holds.
class XServer {
 public:
  XServer() {
    if (!xvfb_.installed()) return;
    const int first = 180 + getpid() % 400;
    int n = first;
    // Another number is tried where the server ends (its number may be taken), not where it hangs.
    for (int tries = 0; tries < 20 && name_.empty() && !hung_; ++tries) start(n++);
    const std::string tried =
        ":" + std::to_string(first) + (n - 1 > first ? " to :" + std::to_string(n - 1) : "");
    if (name_.empty())
      error_ = error_.empty() ? "no free display number from " + tried
                              : "no X server started on " + tried + "; the last try: " + error_;
  }
  ~XServer() {
    xvfb_.stop();
    if (ready_ >= 0) close(ready_);
  }
  // ":N", or empty when no server started.
  const std::string& name() const { return name_; }
  // Xvfb is not installed (not on PATH).
  bool missing() const { return !xvfb_.installed(); }
  // Why no server started, with the server's own words.
  const std::string& error() const { return error_; }

 private:
  void start(int n) {
    if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const std::string name = std::string(":").append(std::to_string(n));
    xvfb_.start({name, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                 std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24", "-nolisten",
                 "tcp", "-noreset"},
                "", fds[1]);
    close(fds[1]);
    // The server writes its display number, then a newline, once it takes connections. It ends
    // if it cannot write either, so the pipe stays open as long as the server runs.
    if (xvfb_.pid() > 0 && readLine(fds[0], hung_)) {
      name_ = name, ready_ = fds[0];
      return;
    }
    // The pipe closed without a line: the server is ending by itself; a moment to see how.
    for (int i = 0; !hung_ && i < 200 && xvfb_.running(); ++i) usleep(10000);
    xvfb_.stop();
    error_ = xvfb_.failure("did not start a server on " + name +
                           (hung_ ? " within " + std::to_string(START_SECONDS) + " s" : ""));
    close(fds[0]);
  }
  static bool readLine(int fd, bool& timedOut) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(START_SECONDS);
    for (char c = 0; c != '\n';) {
      pollfd p{fd, POLLIN, 0};
      timedOut = poll(&p, 1, msLeft(until)) == 0;
      if (timedOut || read(fd, &c, 1) != 1) return false;
    }
    return true;
  }
  Process xvfb_{"Xvfb"};
  bool hung_ = false;
  int ready_ = -1;
  std::string name_, error_;
};

XServer* g_server = nullptr;

class BareX : public testing::Test {
 protected:
  static void SetUpTestSuite() { g_server = new XServer(); }
  static void TearDownTestSuite() {
    delete g_server;
    g_server = nullptr;
  }
  // Skips where Xvfb is not installed; fails where it is but gave no server.
  static void requireServer() {
    if (g_server->missing()) GTEST_SKIP() << "Xvfb is not installed (not on PATH)";
    ASSERT_FALSE(g_server->name().empty()) << g_server->error();
  }
  void SetUp() override {
    useServer();
    if (IsSkipped() || HasFatalFailure()) return;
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
  // SDL on the test's own server from now on; skips or fails as requireServer does.
  void useServer() {
    requireServer();
    if (IsSkipped() || HasFatalFailure()) return;
    for (auto& [name, value] : env_) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      setenv(name, value.c_str(), 1);
    }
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
  // Lets X carry out what was asked and SDL read what came of it, frames running as in the game:
  // at least `frames` of them, then on until X and SDL agree on the window and nothing has changed
  // for a tenth of a second (three seconds at most, for a slow machine).
  void settle(int frames = 20) {
    kit::WindowPlace last;
    ::Window lastFocus = 0;
    for (int i = 0, still = 0; i < 600 && (i < frames || still < 20); ++i) {
      frame(5);
      const kit::WindowPlace now = xPlace();
      const ::Window focus = xFocus();
      still = now == last && focus == lastFocus && now == sdlPlace() ? still + 1 : 0;
      last = now, lastFocus = focus;
    }
  }
  // What the game's frame loop does of the window each frame, then a pause of `ms`.
  void frame(int ms) {
    XSync(x_, False);
    SDL_PumpEvents();
    window_->claimFreeKeyboard();
    window_->watchWindowManager();
    SDL_Delay(static_cast<Uint32>(ms));
  }
  // `seconds` of the game's frames, 60 a second, as a player lets it run.
  void play(int seconds) {
    for (int i = 0; i < 60 * seconds; ++i) frame(16);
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
  // Out of every window manager's hands (override-redirect).
  bool unmanaged() {
    XWindowAttributes a{};
    XGetWindowAttributes(x_, xwin_, &a);
    return a.override_redirect;
  }
  // The window (the game's unless told), or the frame a window manager put round it: its ancestor
  // right under the root.
  ::Window outermost(::Window w = 0) {
    if (!w) w = xwin_;
    for (;;) {
      ::Window root = 0, parent = 0, *children = nullptr;
      unsigned int n = 0;
      if (!XQueryTree(x_, w, &root, &parent, &children, &n)) return 0;
      if (children) XFree(children);
      if (parent == root) return w;
      w = parent;
    }
  }
  // The whole window, frame and all, as it stands on the screen.
  kit::WindowPlace outerPlace() {
    XWindowAttributes a{};
    XGetWindowAttributes(x_, outermost(), &a);
    return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
  }
  // The top window that shows on the screen (a window manager keeps some of its own mapped off
  // it).
  ::Window topmost() {
    ::Window root = 0, parent = 0, *children = nullptr, top = 0;
    unsigned int n = 0;
    XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &n);
    for (unsigned int i = 0; i < n; ++i) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(x_, children[i], &a) && a.map_state == IsViewable &&
          a.x < SCREEN_W && a.y < SCREEN_H && a.x + a.width > 0 && a.y + a.height > 0)
        top = children[i];
    }
    if (children) XFree(children);
    return top;
  }
  // The window's own state (_NET_WM_STATE) says full screen: a window manager that manages it reads
  // it.
  bool stateSaysFullscreen() {
    const Atom state = XInternAtom(x_, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(x_, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(x_, xwin_, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
      const auto* atoms = reinterpret_cast<const unsigned long*>(data);
      found = std::find(atoms, atoms + count, fullscreen) != atoms + count;
    }
    if (data) XFree(data);
    return found;
  }
  // Full screen as the player sees it: the inside on the whole screen, nothing of a frame on it,
  // on top of every other window and with the keyboard.
  void expectCovering() {
    expectPlace({0, 0, SCREEN_W, SCREEN_H});
    EXPECT_EQ(outerPlace(), (kit::WindowPlace{0, 0, SCREEN_W, SCREEN_H})) << "a frame shows";
    EXPECT_EQ(topmost(), outermost());
    EXPECT_EQ(xFocus(), xwin_);
    EXPECT_TRUE(window_->fullscreen());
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
  expectCovering();  // the keys reach the game wherever the pointer rests
  window_->setFullscreen(true);  // asked again: the place to come back to stays
  window_->keepOnDesktop();
  settle();
  expectPlace(screen);

  window_->setFullscreen(false);
  settle();
  expectPlace(start);
  EXPECT_FALSE(window_->fullscreen());
  EXPECT_FALSE(unmanaged());  // a window manager started now would frame it as any window
  EXPECT_EQ(xFocus(), xwin_);

  // A size asked for while covering waits for the way back, where it is moved up only as far as it
  // runs off the screen there.
  window_->setFullscreen(true);
  window_->requestSize(1024, 768);
  settle();
  expectPlace(screen);
  window_->setFullscreen(false);
  settle();
  expectPlace({170, 32, 1024, 768});
}

// The game's own frame loop on the test's server, the pointer resting where the player left it.
// The window going to full screen or back puts the pointer elsewhere in the window, which SDL
// reports as a motion: it moves no highlight, the stage still learns where the pointer lies, and
// the next real move highlights what lies under it.
class RestingPointer : public BareX {
 protected:
  void SetUp() override { useServer(); }
};

TEST_F(RestingPointer, TheWindowChangingUnderItMovesNoHighlight) {
  Display* d = XOpenDisplay(g_server->name().c_str());
  ASSERT_NE(d, nullptr);
  const auto pointTo = [d](int x, int y) {
    XWarpPointer(d, 0, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
    XFlush(d);
  };
  const int midX = SCREEN_W / 2, midY = SCREEN_H / 2;
  const int windowedX = (SCREEN_W - 940) / 2, windowedY = (SCREEN_H - 720) / 2;  // centred

  kit::Stage::reset();
  kit::Stage& stage = kit::Stage::get();
  std::vector<std::string> heard;
  // Row "a" lies under the pointer resting mid-screen while the window is windowed, "b" while it
  // covers the screen.
  const auto row = [&](const std::string& name, int x, int y) {
    auto s = std::make_shared<kit::Sprite>();
    s->x = x - 10, s->y = y - 10;
    s->graphics.beginFill(0xffffff);
    s->graphics.drawRect(0, 0, 20, 20);
    s->graphics.endFill();
    s->mouseEnabled = true;
    s->addEventListener(kit::MouseEvents::OVER, [&heard, name](kit::Event&) {
      heard.push_back("over " + name);
    });
    s->addEventListener(kit::MouseEvents::OUT, [&heard, name](kit::Event&) {
      heard.push_back("out " + name);
    });
    return s;
  };
  // Where the stage has the pointer, in a window of this width.
  const auto at = [&stage](double x, double y, int width) {
    return [&stage, x, y, width] {
      return stage.mouseX == x && stage.mouseY == y && stage.stageWidth == width;
    };
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    std::function<bool()> done;
    std::vector<std::string> heard;  // by the rows meanwhile
  };
  using kit::DisplayState;
  const std::vector<Step> steps{
      {"the pointer put mid-screen", [&] { pointTo(midX, midY); },
       at(midX - windowedX, midY - windowedY, 940), {"over a"}},
      {"full screen", [&] { stage.requestDisplayState(DisplayState::FULL_SCREEN_INTERACTIVE); },
       at(midX, midY, SCREEN_W), {}},
      {"a real move in full screen", [&] { pointTo(midX + 1, midY); },
       at(midX + 1, midY, SCREEN_W), {"out a", "over b"}},
      {"windowed", [&] { stage.requestDisplayState(DisplayState::NORMAL); },
       at(midX + 1 - windowedX, midY - windowedY, 940), {}},
      {"a real move when windowed", [&] { pointTo(midX, midY); },
       at(midX - windowedX, midY - windowedY, 940), {"out b", "over a"}},
  };

  // Each step waits for what it leads to, then a sixth of a second more for anything after it.
  constexpr int AFTER = 10, LIMIT = 300;
  size_t step = 0;
  int waited = 0, still = 0;
  std::vector<std::vector<std::string>> got;
  kit::AppConfig config;
  config.openAudio = false;
  config.maxFrames = LIMIT * static_cast<int>(steps.size() + 1);
  config.beforeFrame = [&](int frame) {
    if (frame < AFTER) return;  // the window maps first
    if (waited == 0) heard.clear(), steps[step].act();
    ++waited;
    still = steps[step].done() ? still + 1 : 0;
    if (still < AFTER && waited < LIMIT) return;
    if (still >= AFTER) got.push_back(heard);
    waited = still = 0;
    if (got.size() == steps.size() || got.size() <= step) stage.requestExit(0);
    else ++step;
  };
  pointTo(midX, midY + 100);  // beside the rows when the window maps
  kit::runApplication(config, [&] {
    stage.addChild(row("a", midX - windowedX, midY - windowedY));
    stage.addChild(row("b", midX, midY));
  });
  kit::Stage::reset();
  XCloseDisplay(d);

  ASSERT_EQ(got.size(), steps.size()) << "never done: " << steps[got.size()].what;
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(got[i], steps[i].heard) << steps[i].what;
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
  EXPECT_FALSE(unmanaged());
  EXPECT_TRUE(window_->fullscreen());
}

// A real window manager on the test's server: started before the window (as on a desktop) or after
// it (as when a session's manager comes up late, or a player starts one by hand), and ended with
// the test.
class WindowManagerProcess {
 public:
  WindowManagerProcess(const char* program, const std::string& display) : process_(program) {
    if (!process_.installed()) return;
    process_.start({}, display);
    // Running once it maps a window it is asked to: it holds the root's redirection and is done
    // starting up.
    Display* probe = XOpenDisplay(display.c_str());
    ::Window asked = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(START_SECONDS);
    while (probe && !running_ && process_.running() && msLeft(until) > 0) {
      if (!asked && redirectTaken(probe)) {
        asked = XCreateSimpleWindow(probe, DefaultRootWindow(probe), 0, 0, 10, 10, 0, 0, 0);
        XSizeHints hints{};
        hints.flags = USPosition;  // or twm waits for a click to place it
        XSetWMNormalHints(probe, asked, &hints);
      }
      // Asked again and again: a manager may drop what was asked while it was starting up.
      if (asked) XMapWindow(probe, asked);
      XWindowAttributes a{};
      running_ = asked && XGetWindowAttributes(probe, asked, &a) && a.map_state == IsViewable;
      if (!running_) usleep(10000);
    }
    if (probe) XCloseDisplay(probe);  // the asked window goes with the connection
    if (!running_)
      error_ = process_.failure(!probe ? "not tried: no connection to " + display
                                : process_.running() ? "mapped no window within " +
                                                           std::to_string(START_SECONDS) + " s"
                                                     : "did not start");
  }
  bool running() const { return running_; }
  // Not installed (not on PATH).
  bool missing() const { return !process_.installed(); }
  // Why it is not running, with its own words.
  const std::string& error() const { return error_; }

 private:
  // Some client has the root's redirection: the union of the root's event masks holds it.
  static bool redirectTaken(Display* d) {
    XWindowAttributes a{};
    return XGetWindowAttributes(d, DefaultRootWindow(d), &a) &&
           (a.all_event_masks & SubstructureRedirectMask);
  }
  Process process_;
  bool running_ = false;
  std::string error_;
};

struct ManagerCase {
  const char* program;
  bool startsAfter;  // started once the window covers the screen
  bool announcesFullscreen;
};

void PrintTo(const ManagerCase& c, std::ostream* out) {
  *out << c.program << (c.startsAfter ? " started after the window covers" : " running before");
}

std::string managerCaseName(const testing::TestParamInfo<ManagerCase>& info) {
  return std::string(info.param.program) + (info.param.startsAfter ? "StartedAfter" : "Running");
}

// The window beside a real window manager, started before the window or later by the test.
class WithWindowManager : public BareX {
 protected:
  void setUpWith(const char* program, bool managerFirst) {
    program_ = program;
    requireServer();
    if (IsSkipped() || HasFatalFailure()) return;
    if (onPath(program).empty()) GTEST_SKIP() << program << " is not installed (not on PATH)";
    if (managerFirst) start();
    if (IsSkipped() || HasFatalFailure()) return;
    BareX::SetUp();
  }
  void TearDown() override {
    BareX::TearDown();
    manager_.reset();
  }
  void start() {
    manager_ = std::make_unique<WindowManagerProcess>(program_, g_server->name());
    if (manager_->missing()) GTEST_SKIP() << program_ << " is not installed (not on PATH)";
    ASSERT_TRUE(manager_->running()) << manager_->error();
  }
  // Windowed at its first size, in a frame the window manager drew.
  void expectFramed() {
    EXPECT_FALSE(window_->fullscreen());
    EXPECT_FALSE(unmanaged());
    EXPECT_NE(outermost(), xwin_) << "no window manager frames the window";
    EXPECT_EQ(xPlace().width, 940);
    EXPECT_EQ(xPlace().height, 720);
  }
  const char* program_ = "";
  std::unique_ptr<WindowManagerProcess> manager_;
};

class UnderWindowManager : public WithWindowManager,
                           public testing::WithParamInterface<ManagerCase> {
 protected:
  void SetUp() override { setUpWith(GetParam().program, !GetParam().startsAfter); }
};

TEST_P(UnderWindowManager, FullScreenCoversTheScreenAndComesBack) {
  const ManagerCase& c = GetParam();
  settle(40);  // the manager frames and places the new window
  const kit::WindowPlace windowed = xPlace();
  ASSERT_EQ(windowed.width, 940);
  ASSERT_EQ(windowed.height, 720);
  const kit::WindowPlace outer = outerPlace();

  window_->setFullscreen(true);
  settle(40);
  expectCovering();
  if (c.startsAfter) {
    start();
    if (IsSkipped() || HasFatalFailure()) return;
    settle(120);  // two seconds of frames: the manager's start-up may take the keyboard
    expectCovering();
  }
  // Once a window manager that does full screen runs, it is left to it; any other leaves it to us.
  EXPECT_EQ(unmanaged(), !c.announcesFullscreen || c.startsAfter);

  window_->setFullscreen(false);
  settle(40);
  expectFramed();
  // Back where it was, frame and all; a window manager that came later puts its frame where the
  // window was.
  const kit::WindowPlace framed = outerPlace();
  if (c.startsAfter) {
    EXPECT_EQ(framed.x, windowed.x);
    EXPECT_EQ(framed.y, windowed.y);
  } else {
    EXPECT_EQ(framed, outer);
  }

  // And again, now with the window manager running from the start of the switch.
  window_->setFullscreen(true);
  settle(40);
  expectCovering();
  EXPECT_EQ(unmanaged(), !c.announcesFullscreen);
  window_->setFullscreen(false);
  settle(40);
  expectFramed();
  EXPECT_EQ(outerPlace(), framed);
}

INSTANTIATE_TEST_SUITE_P(RealManagers, UnderWindowManager,
                         testing::Values(ManagerCase{"twm", false, false},
                                         ManagerCase{"twm", true, false},
                                         ManagerCase{"openbox", false, true},
                                         ManagerCase{"openbox", true, true}),
                         managerCaseName);

// The window manager that put the window in full screen quits while it shows (a session ending
// its manager, or a player replacing it): it hands the window back at its windowed size, and the
// window covers the screen by itself, keys and all, then comes back to its windowed place.
class ManagerQuits : public WithWindowManager {
 protected:
  void SetUp() override { setUpWith("openbox", true); }
};

TEST_F(ManagerQuits, InItsFullScreenTheWindowCoversTheScreenItselfThenComesBack) {
  settle(40);
  const kit::WindowPlace windowed = xPlace();
  window_->setFullscreen(true);
  settle(40);
  expectCovering();
  ASSERT_FALSE(unmanaged()) << "openbox was not left to do full screen";

  manager_.reset();
  settle(120);
  expectCovering();
  EXPECT_TRUE(unmanaged());

  window_->setFullscreen(false);
  settle(40);
  EXPECT_FALSE(window_->fullscreen());
  expectPlace(windowed);
  EXPECT_EQ(xFocus(), xwin_);
  EXPECT_FALSE(stateSaysFullscreen()) << "openbox's full screen was left on the window";
  window_->setFullscreen(true);
  settle(40);
  expectCovering();

  // A window manager that starts while the window is windowed finds it windowed, and does the next
  // full screen itself.
  window_->setFullscreen(false);
  settle(40);
  start();
  if (IsSkipped() || HasFatalFailure()) return;
  settle(40);
  expectFramed();
  EXPECT_FALSE(stateSaysFullscreen());
  window_->setFullscreen(true);
  settle(40);
  expectCovering();
  EXPECT_FALSE(unmanaged());
}

// Another program's window (a dialog, a password prompt) on its own connection to the test's
// server.
class OtherProgram {
 public:
  explicit OtherProgram(const std::string& display) : d_(XOpenDisplay(display.c_str())) {}
  ~OtherProgram() {
    if (d_) XCloseDisplay(d_);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  ::Window window() const { return w_; }

  // Shows a window at the user's place (so twm does not wait for a click to place it); false when
  // it does not show in the time a window manager gets to start.
  bool show() {
    if (!d_) return false;
    w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 480, 330, 320, 140, 1, 0, 0xffffff);
    XSizeHints hints{};
    hints.flags = USPosition;
    XSetWMNormalHints(d_, w_, &hints);
    XMapRaised(d_, w_);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(START_SECONDS);
    for (XWindowAttributes a{}; msLeft(until) > 0; usleep(10000))
      if (XGetWindowAttributes(d_, w_, &a) && a.map_state == IsViewable) return true;
    return false;
  }
  // Takes the keyboard for its window, with the pointer on it as a player moves it there (under
  // twm the keyboard follows the pointer).
  void takeKeyboard() {
    XWarpPointer(d_, None, w_, 0, 0, 0, 0, 160, 70);
    XSetInputFocus(d_, w_, RevertToParent, CurrentTime);
    XSync(d_, False);
  }
  // Lets the keyboard go while its window still shows.
  void dropKeyboard() {
    XSetInputFocus(d_, None, RevertToNone, CurrentTime);
    XSync(d_, False);
  }
  void close() {
    XDestroyWindow(d_, w_);
    XSync(d_, False);
  }

 private:
  Display* d_;
  ::Window w_ = 0;
};

// The window with the window manager a case names running before it, or with none ("none").
class WithManagerOrNone : public WithWindowManager,
                          public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    if (std::string(GetParam()) == "none") BareX::SetUp();
    else setUpWith(GetParam(), true);
  }
};

std::string programName(const testing::TestParamInfo<const char*>& info) { return info.param; }

// The window covering the screen by itself beside another program: with no window manager, and
// under twm.
class BesideAnotherProgram : public WithManagerOrNone {};

TEST_P(BesideAnotherProgram, TheKeyboardIsTakenOnlyWhenNobodyHoldsItOrTheGameIsClicked) {
  settle(40);
  window_->setFullscreen(true);
  settle(40);
  expectCovering();

  OtherProgram dialog(g_server->name());
  ASSERT_TRUE(dialog.show());
  dialog.takeKeyboard();
  play(2);
  EXPECT_EQ(xFocus(), dialog.window()) << "the game took the keyboard from the dialog";
  EXPECT_EQ(topmost(), outermost(dialog.window())) << "the game hid the dialog";
  dialog.close();
  settle(40);
  expectCovering();

  // Nobody holds the keyboard while the dialog shows: the game takes it, and leaves the dialog on
  // top.
  ASSERT_TRUE(dialog.show());
  dialog.takeKeyboard();
  settle(40);
  dialog.dropKeyboard();
  settle(40);
  EXPECT_EQ(xFocus(), xwin_);
  EXPECT_EQ(topmost(), outermost(dialog.window())) << "the game hid the dialog";
  // A click in the game brings it over the dialog, with the keyboard.
  dialog.takeKeyboard();
  settle(40);
  window_->clicked();
  settle(40);
  expectCovering();
}

INSTANTIATE_TEST_SUITE_P(NoneAndTwm, BesideAnotherProgram, testing::Values("none", "twm"),
                         programName);

// A window the player left partly off the screen, with no window manager, under twm (the window
// covers the screen itself) and under openbox (its own full screen).
class PartlyOffTheScreen : public WithManagerOrNone {
 protected:
  // Asks for the window's outside (frame and all) at (x, y), as a program moves its window: each
  // window manager reads the request its own way (the inside's place, or the frame's), so a second
  // request corrects the first by what it missed.
  void moveOutsideTo(int x, int y) {
    kit::WindowPlace outer = outerPlace(), asked = sdlPlace();
    for (int i = 0; i < 2; ++i) {
      asked.x += x - outer.x, asked.y += y - outer.y;
      SDL_SetWindowPosition(sdl_, asked.x, asked.y);
      settle(40);
      outer = outerPlace();
    }
  }
};

TEST_P(PartlyOffTheScreen, ComesBackFromFullScreenMovedOnlyAsFarAsItRunsOff) {
  settle(40);
  const int height = outerPlace().height;
  struct Case {
    const char* name;
    int y, backY;  // of the outside
  } cases[] = {
      {"the frame 20 px below the bottom", SCREEN_H - height + 20, SCREEN_H - height},
      {"the title bar 3 px above the top", -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    moveOutsideTo(100, c.y);
    const kit::WindowPlace left = outerPlace();
    ASSERT_EQ(left.y, c.y) << "the window did not go where it was asked";
    window_->setFullscreen(true);
    settle(40);
    expectCovering();
    window_->setFullscreen(false);
    settle(40);
    window_->keepOnDesktop();  // as the frame loop does after full screen
    settle(40);
    EXPECT_EQ(outerPlace(), (kit::WindowPlace{left.x, c.backY, left.width, left.height}));
    EXPECT_EQ(xPlace().width, 940);
    EXPECT_EQ(xPlace().height, 720);
  }
}

INSTANTIATE_TEST_SUITE_P(NoneTwmOpenbox, PartlyOffTheScreen,
                         testing::Values("none", "twm", "openbox"), programName);

}  // namespace
