#pragma once
// The size a window may have on the desktop and where it goes: never larger than the room the
// usable area leaves inside the window's frame, and moved back onto the area when its frame runs
// off. Plain arithmetic, so it is tested without a window.
namespace kit {

// Integer pixels, as the desktop gives them.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window manager's frame around the window's inside.
struct FrameBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

struct PixelSize {
  int width = 0, height = 0;
  bool known() const { return width > 0 && height > 0; }
};

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

// The largest inside a window may have on a desktop whose usable area is `usable`: the area less
// the frame, so the whole window, title bar included, stays on it. 0 x 0 when no area is known or
// it cannot even hold the frame.
PixelSize windowRoom(const PixelRect& usable, const FrameBorders& borders);

// The smallest size a window is held at when it should be at least `wanted`: `wanted`, each axis
// cut to the room where the room is smaller (no room known: `wanted` as it is). It never exceeds
// the room, so a window asked for it is never shrunk by the fitting below.
PixelSize heldMinimum(PixelSize wanted, PixelSize room);

// The size a window now `current` is held at when it should be at least `least`: `current` when
// it is no smaller than heldMinimum(least, room) on either axis (a window larger than the room,
// as a maximised one may be, is left alone); otherwise each axis grown to that minimum and cut to
// the room. Both axes are decided at once, so a request never carries an axis's old, too small
// size along.
PixelSize heldSize(PixelSize current, PixelSize least, PixelSize room);

// The inside of a window asked to be width x height, now at (x, y), on a desktop whose usable
// area is `usable`. A size larger than the room is shrunk by one factor on both axes, so a fixed
// resolution keeps its shape; a window whose frame would run off the area is centred on it, one
// that fits stays where it is. An area too small to hold the frame leaves the request as it is.
WindowPlace fitWindow(int width, int height, int x, int y, const PixelRect& usable,
                      const FrameBorders& borders);

// The same, for a window that goes back to a place it had (or was put at) before: shrunk alike,
// then moved only as far as it takes for the window and its frame to lie on the area, each axis by
// itself; one that fits stays where it is.
WindowPlace keepOnArea(int width, int height, int x, int y, const PixelRect& usable,
                       const FrameBorders& borders);

}  // namespace kit
