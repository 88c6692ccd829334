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

WindowPlace fitWindow(int width, int height, int x, int y, const PixelRect& usable,
                      const FrameBorders& borders) {
  const PixelSize room = windowRoom(usable, borders);
  WindowPlace p{x, y, width, height};
  if (!room.known() || width < 1 || height < 1) return p;
  const int roomW = room.width, roomH = room.height;

  if (width > roomW || height > roomH) {
    // Whole pixels, rounded down, so the shrunk window never passes the edge it was fitted to.
    const int64_t w = width, h = height;
    if (roomW * h <= roomH * w) {
      p.width = roomW;
      p.height = static_cast<int>(std::max<int64_t>(1, h * roomW / w));
    } else {
      p.height = roomH;
      p.width = static_cast<int>(std::max<int64_t>(1, w * roomH / h));
    }
  }

  const bool inside = x - borders.left >= usable.x && y - borders.top >= usable.y &&
                      x + p.width + borders.right <= usable.x + usable.width &&
                      y + p.height + borders.bottom <= usable.y + usable.height;
  if (!inside) {
    p.x = usable.x + borders.left + (roomW - p.width) / 2;
    p.y = usable.y + borders.top + (roomH - p.height) / 2;
  }
  return p;
}

}  // namespace kit
