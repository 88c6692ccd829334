#pragma once
// What a display object draws, in stage pixels: the box round its pictures and filled rectangles
// (text is drawn inside the buttons and rows that hold it). Shared by the harness, which presses
// items where they draw, and the headless tests that check a page lies on the screen.
#include <algorithm>
#include <limits>

#include "kit/Display.h"

namespace testing_support {

struct DrawnBox {
  double x0 = std::numeric_limits<double>::max(), y0 = x0;
  double x1 = -x0, y1 = -x0;
  void add(const kit::DisplayObject& o, double x, double y, double w, double h) {
    for (kit::Point p : {kit::Point{x, y}, kit::Point{x + w, y + h}}) {
      kit::Point g = o.localToGlobal(p);
      x0 = std::min(x0, g.x), y0 = std::min(y0, g.y);
      x1 = std::max(x1, g.x), y1 = std::max(y1, g.y);
    }
  }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Adds what `o` and everything shown under it draws (hidden objects draw nothing).
inline void addDrawn(const kit::DisplayObject& o, DrawnBox& box) {
  if (!o.visible) return;
  if (auto* b = dynamic_cast<const kit::Bitmap*>(&o)) {
    if (b->bitmapData) box.add(o, 0, 0, b->bitmapData->width(), b->bitmapData->height());
    return;
  }
  if (auto* s = dynamic_cast<const kit::Sprite*>(&o))
    for (const auto& sh : s->graphics.shapes())
      if (sh.kind == kit::Graphics::Shape::RECT) box.add(o, sh.x, sh.y, sh.w, sh.h);
  if (auto* c = dynamic_cast<const kit::Container*>(&o))
    for (const auto& child : c->children()) addDrawn(*child, box);
}

inline DrawnBox drawnBox(const kit::DisplayObject& o) {
  DrawnBox box;
  addDrawn(o, box);
  return box;
}

}  // namespace testing_support
