#include "kit/platform/WindowManager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace kit {
namespace {

// A window id named by a property may be gone (a window manager that exited leaves its
// announcement behind on the root), and a focus asked for a window that is not yet viewable is
// refused: the replies' errors are caught here instead of ending the program, as the default
// handler would.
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
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", True);
  const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
  if (check == None || supported == None || fullscreen == None) return false;
  const auto named = readProperty(d, root, check, XA_WINDOW);
  if (named.size() != 1) return false;
  std::vector<unsigned long> self;
  if (!quietly(d, [&] { self = readProperty(d, static_cast<::Window>(named[0]), check, XA_WINDOW); }) ||
      self.size() != 1 || self[0] != named[0])
    return false;
  for (unsigned long a : readProperty(d, root, supported, XA_ATOM))
    if (a == fullscreen) return true;
  return false;
}

bool windowManagerRuns(SDL_Window* window) {
  Display* d = nullptr;
  ::Window w = 0;
  if (!xWindowOf(window, d, w)) return true;
  XWindowAttributes attrs{}, root{};
  if (!XGetWindowAttributes(d, w, &attrs) || !XGetWindowAttributes(d, attrs.root, &root))
    return true;
  return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

FrameOffset frameOffsetOf(SDL_Window* window) {
  Display* d = nullptr;
  ::Window w = 0;
  FrameOffset o;
  if (!xWindowOf(window, d, w)) return o;
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, w, &attrs)) return o;
  // The window's outermost ancestor below the root is the manager's frame (or the window itself).
  ::Window top = w;
  for (::Window p = parentOf(d, top); p != 0 && p != attrs.root; p = parentOf(d, top)) top = p;
  if (top == w) return o;
  ::Window child = 0;
  int insideX = 0, insideY = 0, frameX = 0, frameY = 0;
  XTranslateCoordinates(d, w, attrs.root, 0, 0, &insideX, &insideY, &child);
  XTranslateCoordinates(d, top, attrs.root, 0, 0, &frameX, &frameY, &child);
  // The frame's own X border lies outside its origin, and a window manager places the frame by its
  // outer corner.
  XWindowAttributes frame{};
  const int border = XGetWindowAttributes(d, top, &frame) ? frame.border_width : 0;
  o.left = insideX - frameX + border, o.top = insideY - frameY + border;
  return o;
}

bool takeFromWindowManager(SDL_Window* window, const SDL_Rect& place) {
  Display* d = nullptr;
  ::Window w = 0;
  if (!xWindowOf(window, d, w)) return false;
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, w, &attrs)) return false;
  // Withdrawn as a program withdraws a window: unmapped, and told to the root, so a window manager
  // puts it back on the root and forgets it. Half a second at most for one slow to do so.
  XWithdrawWindow(d, w, XScreenNumberOfScreen(attrs.screen));
  XSync(d, False);
  for (int i = 0; i < 100 && heldByWindowManager(d, w, attrs.root); ++i) SDL_Delay(5);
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
  return true;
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
  XSync(d, False);
}

}  // namespace kit
