#include "kit/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace kit {

PixelSize windowRoom(const PixelRect& usable, const FrameBorders& borders) {
  const PixelSize room{usable.width - borders.left - borders.right,
                       usable.height - borders.top - borders.bottom};
  return room.known() ? room : PixelSize{};
}

PixelSize heldMinimum(PixelSize wanted, PixelSize room) {
  if (!room.known()) return wanted;
  return {std::min(wanted.width, room.width), std::min(wanted.height, room.height)};
}

PixelSize heldSize(PixelSize current, PixelSize least, PixelSize room) {
  const PixelSize lo = heldMinimum(least, room);
  if (current.width >= lo.width && current.height >= lo.height) return current;
  PixelSize s{std::max(current.width, lo.width), std::max(current.height, lo.height)};
  if (room.known()) s = {std::min(s.width, room.width), std::min(s.height, room.height)};
  return s;
}

namespace {

// The size a window asked to be width x height takes in `room`: as asked where it fits, otherwise
// shrunk by one factor on both axes, so a fixed resolution keeps its shape.
WindowPlace shrunkToRoom(int width, int height, int x, int y, PixelSize room) {
  WindowPlace p{x, y, width, height};
  if (width <= room.width && height <= room.height) return p;
  // Whole pixels, rounded down, so the shrunk window never passes the edge it was fitted to.
  const int64_t w = width, h = height;
  if (room.width * h <= room.height * w) {
    p.width = room.width;
    p.height = static_cast<int>(std::max<int64_t>(1, h * room.width / w));
  } else {
    p.height = room.height;
    p.width = static_cast<int>(std::max<int64_t>(1, w * room.height / h));
  }
  return p;
}

}  // namespace

WindowPlace fitWindow(int width, int height, int x, int y, const PixelRect& usable,
                      const FrameBorders& borders) {
  const PixelSize room = windowRoom(usable, borders);
  if (!room.known() || width < 1 || height < 1) return {x, y, width, height};
  WindowPlace p = shrunkToRoom(width, height, x, y, room);
  const bool inside = x - borders.left >= usable.x && y - borders.top >= usable.y &&
                      x + p.width + borders.right <= usable.x + usable.width &&
                      y + p.height + borders.bottom <= usable.y + usable.height;
  if (!inside) {
    p.x = usable.x + borders.left + (room.width - p.width) / 2;
    p.y = usable.y + borders.top + (room.height - p.height) / 2;
  }
  return p;
}

WindowPlace keepOnArea(int width, int height, int x, int y, const PixelRect& usable,
                       const FrameBorders& borders) {
  const PixelSize room = windowRoom(usable, borders);
  if (!room.known() || width < 1 || height < 1) return {x, y, width, height};
  WindowPlace p = shrunkToRoom(width, height, x, y, room);
  // The room holds the shrunk window, so the lowest place never lies past the highest.
  p.x = std::clamp(x, usable.x + borders.left, usable.x + borders.left + room.width - p.width);
  p.y = std::clamp(y, usable.y + borders.top, usable.y + borders.top + room.height - p.height);
  return p;
}

}  // namespace kit
