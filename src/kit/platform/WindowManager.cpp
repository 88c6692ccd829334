#include "kit/platform/WindowManager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <vector>

namespace kit {
namespace {

constexpr std::chrono::milliseconds WITHDRAW_WAIT{50};

// A window id named by a property may be gone (a window manager that exited leaves its
// announcement behind on the root), another client's window (a window manager's frame, a window
// holding the keyboard) may vanish at any time, and a focus asked for a window that is not yet
// viewable is refused: the replies' errors are caught here instead of ending the program, as the
// default handler would.
bool g_xFailed = false;
int noteXError(Display*, XErrorEvent*) {
  g_xFailed = true;
  return 0;
}

// Runs f with X errors caught; true when none came.
template <class F>
bool quietly(Display* d, F f) {
  XSync(d, False);
  g_xFailed = false;
  auto previous = XSetErrorHandler(noteXError);
  f();
  XSync(d, False);
  XSetErrorHandler(previous);
  return !g_xFailed;
}

// The property's values as `type` (32-bit items, longs in Xlib); empty when absent or unreadable.
std::vector<unsigned long> readProperty(Display* d, ::Window w, Atom property, Atom type) {
  std::vector<unsigned long> values;
  if (property == None) return values;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      actual == type && format == 32 && data) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

// The X display and window under an SDL window; false where there is none (not X).
bool xWindowOf(SDL_Window* window, Display*& d, ::Window& w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  d = info.info.x11.display, w = info.info.x11.window;
  return true;
}

::Window parentOf(Display* d, ::Window w) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}

// The window's ancestor right under the root: the window itself, or the frame a window manager put
// round it; 0 once it is gone.
::Window topLevelOf(Display* d, ::Window w, ::Window root) {
  for (::Window parent = parentOf(d, w); parent != root; parent = parentOf(d, w)) {
    if (parent == 0) return 0;
    w = parent;
  }
  return w;
}

// True while some window manager runs on the root's screen: it holds the root's redirection.
bool managerRuns(Display* d, ::Window root) {
  XWindowAttributes a{};
  return !XGetWindowAttributes(d, root, &a) || (a.all_event_masks & SubstructureRedirectMask);
}

// The window an EWMH window manager names as its own on the root, when that window names itself
// too (one that quit leaves the name behind); 0 when there is none. Reads a window another client
// owns: run it inside `quietly`.
::Window supportingWindow(Display* d, ::Window root) {
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  const auto named = readProperty(d, root, check, XA_WINDOW);
  if (named.size() != 1) return 0;
  const auto self = readProperty(d, static_cast<::Window>(named[0]), check, XA_WINDOW);
  return self.size() == 1 && self[0] == named[0] ? static_cast<::Window>(named[0]) : 0;
}

// True when `w` or a window a few steps inside it holds WM_STATE: a window manager's client, or the
// frame round one.
bool holdsClient(Display* d, ::Window w, Atom wmState, int depth = 0) {
  if (!readProperty(d, w, wmState, wmState).empty()) return true;
  if (depth == 3) return false;  // a client sits right inside its frame, or a step or two deeper
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned int i = 0; i < count && !found; ++i)
    found = holdsClient(d, children[i], wmState, depth + 1);
  if (children) XFree(children);
  return found;
}

// Whose a window right under the root is: ours, a window manager's own, or another program's.
// Reads windows other clients own, which may vanish at any time: use it inside `quietly`.
class Owners {
 public:
  enum Owner { OURS, WINDOW_MANAGER, ANOTHER_PROGRAM };
  Owners(Display* d, ::Window root, ::Window ours)
      : d_(d), ours_(topLevelOf(d, ours, root)), managerRuns_(managerRuns(d, root)),
        manager_(managerRuns_ ? supportingWindow(d, root) : 0),
        wmState_(XInternAtom(d, "WM_STATE", True)) {}
  ::Window ours() const { return ours_; }
  Owner of(::Window top) const {
    if (top == ours_) return OURS;
    // With no window manager running every other window is another program's, unmanaged or not
    // (another copy of the game covering the screen is unmanaged too).
    if (!managerRuns_) return ANOTHER_PROGRAM;
    // An EWMH window manager gives the keyboard to this window when no other has it.
    if (top == manager_) return WINDOW_MANAGER;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d_, top, &a) || a.override_redirect) return ANOTHER_PROGRAM;
    // A managed client always holds WM_STATE: a window that holds none is the manager's own.
    return holdsClient(d_, top, wmState_) ? ANOTHER_PROGRAM : WINDOW_MANAGER;
  }

 private:
  Display* d_;
  ::Window ours_;
  bool managerRuns_;
  ::Window manager_;
  Atom wmState_;
};

// True when a window of another program shows above ours.
bool anotherProgramAbove(Display* d, ::Window root, const Owners& owners) {
  ::Window r = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, root, &r, &parent, &children, &count)) return false;
  bool above = false, found = false;  // the children come bottom first
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (!above) {
      above = children[i] == owners.ours();
      continue;
    }
    XWindowAttributes a{};
    found = XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            owners.of(children[i]) == Owners::ANOTHER_PROGRAM;
  }
  if (children) XFree(children);
  return found;
}

// True while a window manager still holds the window: it sits in the manager's frame, or the
// manager has not yet withdrawn its WM_STATE (one that draws no frame).
bool heldByWindowManager(Display* d, ::Window w, ::Window root) {
  if (parentOf(d, w) != root) return true;
  const Atom state = XInternAtom(d, "WM_STATE", True);
  const auto values = readProperty(d, w, state, state);
  return !values.empty() && values[0] != WithdrawnState;
}

}  // namespace

bool fullscreenByWindowManager(SDL_Window* window) {
  Display* d = nullptr;
  ::Window w = 0;
  if (!xWindowOf(window, d, w)) return true;
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, w, &attrs)) return true;
  const ::Window root = attrs.root;
  // An EWMH window manager names a window of its own on the root, and that window names itself;
  // the atoms do not even exist on a server no such window manager ever ran on.
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", True);
  const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
  if (supported == None || fullscreen == None) return false;
  ::Window manager = 0;
  if (!quietly(d, [&] { manager = supportingWindow(d, root); }) || manager == 0) return false;
  for (unsigned long a : readProperty(d, root, supported, XA_ATOM))
    if (a == fullscreen) return true;
  return false;
}

bool windowManagerRuns(SDL_Window* window) {
  Display* d = nullptr;
  ::Window w = 0;
  if (!xWindowOf(window, d, w)) return true;
  XWindowAttributes attrs{};
  return !XGetWindowAttributes(d, w, &attrs) || managerRuns(d, attrs.root);
}

FrameBorders frameOf(SDL_Window* window) {
  Display* d = nullptr;
  ::Window w = 0;
  if (!xWindowOf(window, d, w)) return {};
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, w, &attrs)) return {};
  FrameBorders b;
  // The frame is the window manager's, gone the moment it quits.
  const bool read = quietly(d, [&] {
    const ::Window top = topLevelOf(d, w, attrs.root);
    XWindowAttributes frame{};
    ::Window child = 0;
    int x = 0, y = 0;
    if (top == 0 || top == w || !XGetWindowAttributes(d, top, &frame) ||
        !XTranslateCoordinates(d, w, attrs.root, 0, 0, &x, &y, &child))
      return;
    // The frame's x and y are its outer corner, past its own X border, as a window manager places
    // it.
    const int outerW = frame.width + 2 * frame.border_width;
    const int outerH = frame.height + 2 * frame.border_width;
    b = {y - frame.y, x - frame.x, frame.y + outerH - y - attrs.height,
         frame.x + outerW - x - attrs.width};
  });
  return read ? b : FrameBorders{};
}

bool withdrawWindow(SDL_Window* window) {
  Display* d = nullptr;
  ::Window w = 0;
  if (!xWindowOf(window, d, w)) return false;
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, w, &attrs)) return false;
  // Told to the root as well as unmapped, so a window manager puts it back on the root and forgets
  // it. One that runs does so within milliseconds; the frame waits for it no longer than
  // WITHDRAW_WAIT. With none running nobody holds the window, whatever WM_STATE one that quit left
  // on it.
  XWithdrawWindow(d, w, XScreenNumberOfScreen(attrs.screen));
  XSync(d, False);
  if (managerRuns(d, attrs.root)) {
    const auto until = std::chrono::steady_clock::now() + WITHDRAW_WAIT;
    while (heldByWindowManager(d, w, attrs.root) && std::chrono::steady_clock::now() < until)
      SDL_Delay(1);
  }
  return true;
}

void showUnmanaged(SDL_Window* window, const SDL_Rect& place) {
  Display* d = nullptr;
  ::Window w = 0;
  if (!xWindowOf(window, d, w)) return;
  XSetWindowAttributes set{};
  set.override_redirect = True;
  XChangeWindowAttributes(d, w, CWOverrideRedirect, &set);
  // SDL notes a move only when X reports an x or y other than the last it reported, and a window
  // that was never moved may have reported none: the first step makes sure SDL hears of the move.
  XMoveResizeWindow(d, w, place.x + 1, place.y + 1, static_cast<unsigned>(place.w),
                    static_cast<unsigned>(place.h));
  XMoveWindow(d, w, place.x, place.y);
  XMapRaised(d, w);
  // With nobody to give the keyboard out, X would send the keys wherever the pointer rests.
  quietly(d, [&] { XSetInputFocus(d, w, RevertToParent, CurrentTime); });
}

void giveToWindowManager(SDL_Window* window, const SDL_Rect& place) {
  Display* d = nullptr;
  ::Window w = 0;
  if (!xWindowOf(window, d, w)) return;
  XUnmapWindow(d, w);
  XSetWindowAttributes set{};
  set.override_redirect = False;
  XChangeWindowAttributes(d, w, CWOverrideRedirect, &set);
  // The place is given as the user's own choice, so a window manager keeps the window there
  // instead of placing it anew.
  if (XSizeHints* hints = XAllocSizeHints()) {
    long supplied = 0;
    XGetWMNormalHints(d, w, hints, &supplied);
    hints->flags |= USPosition | USSize;
    hints->x = place.x, hints->y = place.y, hints->width = place.w, hints->height = place.h;
    XSetWMNormalHints(d, w, hints);
    XFree(hints);
  }
  XMoveResizeWindow(d, w, place.x, place.y, static_cast<unsigned>(place.w),
                    static_cast<unsigned>(place.h));
  XMapRaised(d, w);
  // A window manager that runs maps the window when it is done framing it, and gives it the
  // keyboard as any new window; meanwhile the focus is refused.
  quietly(d, [&] { XSetInputFocus(d, w, RevertToParent, CurrentTime); });
}

KeyboardHolder keyboardHolder(SDL_Window* window, unsigned long& othersWindow) {
  Display* d = nullptr;
  ::Window w = 0;
  if (!xWindowOf(window, d, w)) return KeyboardHolder::THE_WINDOW;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  if (focus == w) return KeyboardHolder::THE_WINDOW;
  if (focus != None && focus == othersWindow) return KeyboardHolder::ANOTHER_PROGRAM;
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, w, &attrs)) return KeyboardHolder::THE_WINDOW;
  if (focus == None || focus == PointerRoot || focus == attrs.root) return KeyboardHolder::NOBODY;
  auto owner = Owners::ANOTHER_PROGRAM;
  // The focus window may vanish while it is looked at; the next look finds where the focus went.
  if (!quietly(d, [&] { owner = Owners(d, attrs.root, w).of(topLevelOf(d, focus, attrs.root)); }))
    return KeyboardHolder::ANOTHER_PROGRAM;
  if (owner == Owners::OURS) return KeyboardHolder::THE_WINDOW;
  if (owner == Owners::WINDOW_MANAGER) return KeyboardHolder::NOBODY;
  othersWindow = focus;
  return KeyboardHolder::ANOTHER_PROGRAM;
}

void takeKeyboard(SDL_Window* window, bool overOthers) {
  Display* d = nullptr;
  ::Window w = 0;
  if (!xWindowOf(window, d, w)) return;
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, w, &attrs)) return;
  // Other clients' windows are looked at, and the focus is refused should the window not show.
  quietly(d, [&] {
    if (overOthers || !anotherProgramAbove(d, attrs.root, Owners(d, attrs.root, w)))
      XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
  });
}

}  // namespace kit
