#include "kit/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace kit {

WindowPlace fitWindow(int width, int height, int x, int y, const PixelRect& usable,
                      const FrameBorders& borders) {
  const int roomW = usable.width - borders.left - borders.right;
  const int roomH = usable.height - borders.top - borders.bottom;
  WindowPlace p{x, y, width, height};
  if (roomW < 1 || roomH < 1 || width < 1 || height < 1) return p;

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
