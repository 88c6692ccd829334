#include "kit/platform/WindowManager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace kit {
namespace {

// A window id named by a property may be gone (a window manager that exited leaves its
// announcement behind on the root): the reply's BadWindow is caught here instead of ending the
// program, as the default handler would.
bool g_xFailed = false;
int noteXError(Display*, XErrorEvent*) {
  g_xFailed = true;
  return 0;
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

}  // namespace

bool fullscreenByWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* d = info.info.x11.display;
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, info.info.x11.window, &attrs)) return true;
  const ::Window root = attrs.root;
  // An EWMH window manager names a window of its own on the root, and that window names itself;
  // the atoms do not even exist on a server no such window manager ever ran on.
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", True);
  const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
  if (check == None || supported == None || fullscreen == None) return false;
  const auto named = readProperty(d, root, check, XA_WINDOW);
  if (named.size() != 1) return false;
  XSync(d, False);
  g_xFailed = false;
  auto previous = XSetErrorHandler(noteXError);
  const auto self = readProperty(d, static_cast<::Window>(named[0]), check, XA_WINDOW);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (g_xFailed || self.size() != 1 || self[0] != named[0]) return false;
  for (unsigned long a : readProperty(d, root, supported, XA_ATOM))
    if (a == fullscreen) return true;
  return false;
}

}  // namespace kit
