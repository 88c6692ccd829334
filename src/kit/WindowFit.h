#pragma once
// Where a window of an asked size goes on the desktop: shrunk to the usable area (its frame
// included) and moved back onto it. Plain arithmetic, so it is tested without a window.
namespace kit {

// Integer pixels, as the desktop gives them.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window manager's frame around the window's inside.
struct FrameBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

// The inside of a window asked to be width x height, now at (x, y), on a desktop whose usable
// area is `usable`. A size that does not fit is shrunk by one factor on both axes, so a fixed
// resolution keeps its shape; a window whose frame would run off the area is centred on it, one
// that fits stays where it is. An area too small to hold the frame leaves the request as it is.
WindowPlace fitWindow(int width, int height, int x, int y, const PixelRect& usable,
                      const FrameBorders& borders);

}  // namespace kit
