/*
 * Keeps a tree of drawable objects with their listeners, recorded drawing commands and pixels in
 * memory. Containers own their children through shared pointers while each child points back with
 * a raw parent_, so code that changes children_ must keep both sides in step; events and
 * coordinates travel along those links. Graphics records shapes and tile batches under the current
 * style, for drawing and hit tests. BitmapData can give its pixels away and decode them again, so
 * pixel access first goes through restorePixels or ownPixels, and writes raise version_.
 */
#include "kit/Display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kit/Error.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace kit {

// ---------------------------------------------------------------- DisplayObject

DisplayObject::~DisplayObject() = default;

int DisplayObject::addEventListener(const std::string& type, Listener fn) {
  // Ids are not reused within an object, so an id gathered by dispatchEvent cannot come to mean a
  // listener added during that dispatch.
  int id = nextListenerId_++;
  listeners_.push_back({type, id, std::move(fn)});
  return id;
}

void DisplayObject::removeEventListener(const std::string& type, int id) {
  std::erase_if(listeners_, [&](const Entry& e) { return e.id == id && e.type == type; });
}

bool DisplayObject::hasEventListener(const std::string& type) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const Entry& e) { return e.type == type; });
}

void DisplayObject::dispatchEvent(Event& e) {
  e.currentTarget = this;
  // A listener may add or remove listeners: call the ones registered when dispatch began,
  // skipping any removed meanwhile.
  std::vector<int> ids;
  for (auto& l : listeners_)
    if (l.type == e.type) ids.push_back(l.id);
  for (int id : ids) {
    // Searched afresh for each id, because a listener that adds or removes entries can shift or
    // reallocate listeners_ and invalidate any iterator kept across the call.
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const Entry& l) { return l.id == id; });
    if (it == listeners_.end()) continue;
    Listener fn = it->fn;  // the listener may remove itself while running
    fn(e);
  }
}

void DisplayObject::bubbleEvent(Event& e) {
  // Keep the chain alive: a listener may detach objects from the tree.
  std::vector<std::shared_ptr<Tweenable>> chain;
  // The path is fixed before the first listener runs, so an ancestor still gets the event after a
  // listener detaches the object. shared_from_this requires each object on the path to be owned by
  // a shared_ptr.
  for (DisplayObject* o = this; o; o = o->parent_) chain.push_back(o->shared_from_this());
  for (auto& t : chain) static_cast<DisplayObject*>(t.get())->dispatchEvent(e);
}

Point DisplayObject::globalToLocal(Point p) const {
  if (parent_) p = parent_->globalToLocal(p);
  return {(p.x - x) / (scaleX == 0 ? 1e-300 : scaleX), (p.y - y) / (scaleY == 0 ? 1e-300 : scaleY)};
}

Point DisplayObject::localToGlobal(Point p) const {
  // The inverse order of globalToLocal, scale before position: 10 with x = 10 and scaleX = 2
  // becomes 30.
  Point q{x + p.x * scaleX, y + p.y * scaleY};
  return parent_ ? parent_->localToGlobal(q) : q;
}

double DisplayObject::worldAlpha() const { return parent_ ? alpha * parent_->worldAlpha() : alpha; }

bool DisplayObject::worldVisible() const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->visible) return false;
  return true;
}

bool DisplayObject::hitLocal(double, double) const { return false; }

bool DisplayObject::getProperty(std::string_view n, double& out) const {
  if (n == "x") out = x;
  else if (n == "y") out = y;
  else if (n == "scaleX") out = scaleX;
  else if (n == "scaleY") out = scaleY;
  else if (n == "alpha") out = alpha;
  else return false;
  return true;
}

// Accepts the same five names as getProperty, so a new property belongs in both. An unknown name
// changes nothing and returns false.
bool DisplayObject::setProperty(std::string_view n, double v) {
  if (n == "x") x = v;
  else if (n == "y") y = v;
  else if (n == "scaleX") scaleX = v;
  else if (n == "scaleY") scaleY = v;
  else if (n == "alpha") alpha = v;
  else return false;
  return true;
}

// ---------------------------------------------------------------- Container

Container::~Container() {
  // Children held elsewhere outlive the container, and their raw parent_ would otherwise dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Container::addChild(const DisplayObjectPtr& child) { addChildAt(child, children_.size()); }

void Container::addChildAt(const DisplayObjectPtr& child, size_t index) {
  if (!child || child.get() == this) return;
  DisplayObjectPtr keep = child;  // removal from the old parent must not destroy it
  if (child->parent_) child->parent_->removeChild(child.get());
  // Clamped after the removal, since a child already in this container has just shortened the
  // list. Re-adding one of three children with index 3 leaves two, so it goes in at 2, on top.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), keep);
  keep->parent_ = this;
}

bool Container::removeChild(const DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const DisplayObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return false;
  (*it)->parent_ = nullptr;
  // Erasing may drop the last reference and destroy the child, so its parent link is cleared
  // beforehand.
  children_.erase(it);
  return true;
}

void Container::removeChildren() {
  for (auto& c : children_) c->parent_ = nullptr;
  children_.clear();
}

bool Container::contains(const DisplayObject* child) const { return getChildIndex(child) >= 0; }

int Container::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- Graphics

void Graphics::clear() {
  shapes_.clear();
  batches_.clear();
  filling_ = false;
  // The pen position outlives a clear: a later lineTo starts from the old point unless moveTo
  // comes first.
  lineThickness_ = -1;
}

void Graphics::beginFill(uint32_t color, double alpha) {
  filling_ = true;
  // Only the low 24 bits are kept; opacity comes from alpha alone.
  fillColor_ = color & 0xFFFFFF;
  fillAlpha_ = alpha;
}

void Graphics::endFill() { filling_ = false; }

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
  lineThickness_ = thickness;
  lineColor_ = color & 0xFFFFFF;
  lineAlpha_ = alpha;
}

void Graphics::drawRect(double x, double y, double w, double h) {
  Shape s;
  s.kind = Shape::RECT;
  s.x = x, s.y = y, s.w = w, s.h = h;
  s.filled = filling_, s.fillColor = fillColor_, s.fillAlpha = fillAlpha_;
  s.lineThickness = lineThickness_, s.lineColor = lineColor_, s.lineAlpha = lineAlpha_;
  shapes_.push_back(s);
  penX_ = x, penY_ = y;
}

void Graphics::drawCircle(double x, double y, double radius) {
  Shape s;
  s.kind = Shape::CIRCLE;
  s.x = x, s.y = y, s.w = radius;
  s.filled = filling_, s.fillColor = fillColor_, s.fillAlpha = fillAlpha_;
  s.lineThickness = lineThickness_, s.lineColor = lineColor_, s.lineAlpha = lineAlpha_;
  shapes_.push_back(s);
}

void Graphics::moveTo(double x, double y) { penX_ = x, penY_ = y; }

void Graphics::lineTo(double x, double y) {
  // With outlines off nothing is recorded, but the pen still moves, so a later line starts from
  // this point.
  if (lineThickness_ >= 0) {
    Shape s;
    s.kind = Shape::LINE;
    s.x = penX_, s.y = penY_, s.w = x, s.h = y;
    s.lineThickness = lineThickness_, s.lineColor = lineColor_, s.lineAlpha = lineAlpha_;
    shapes_.push_back(s);
  }
  penX_ = x, penY_ = y;
}

void Graphics::drawTiles(const std::shared_ptr<Tilesheet>& sheet, const std::vector<float>& data,
                         bool smooth, int flags) {
  drawTiles(sheet, data.data(), data.size(), smooth, flags);
}

void Graphics::drawTiles(const std::shared_ptr<Tilesheet>& sheet, const float* data, size_t count,
                         bool smooth, int flags) {
  if (!sheet) return;
  TileBatch b;
  b.sheet = sheet;
  // count is in floats, not sprites, and an incomplete last sprite is cut: 14 floats keep 14 - 14
  // % 6 = 12, which is two sprites.
  b.data.assign(data, data + (count - count % TILE_STRIDE));
  b.smooth = smooth;
  b.flags = flags;
  b.shapesBefore = shapes_.size();
  batches_.push_back(std::move(b));
}

bool Graphics::hit(double lx, double ly) const {
  for (const Shape& s : shapes_) {
    // Outlines, lines and tile batches take no hits; only filled shapes do.
    if (!s.filled) continue;
    if (s.kind == Shape::RECT) {
      // Sorting the edges allows a negative size: x = 10 with w = -4 covers 6 up to but not
      // including 10.
      double x0 = std::min(s.x, s.x + s.w), x1 = std::max(s.x, s.x + s.w);
      double y0 = std::min(s.y, s.y + s.h), y1 = std::max(s.y, s.y + s.h);
      if (lx >= x0 && lx < x1 && ly >= y0 && ly < y1) return true;
    } else if (s.kind == Shape::CIRCLE) {
      double dx = lx - s.x, dy = ly - s.y;
      if (dx * dx + dy * dy <= s.w * s.w) return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- BitmapData

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillArgb)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
  // The buffer must have its full size before fillRect writes into it. Widening width_ first keeps
  // the product out of int arithmetic.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  if (!transparent_) fillArgb |= 0xFF000000u;
  fillRect({0, 0, double(width_), double(height_)}, fillArgb);
}

uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Must come before the pointer is taken, because pixels_ is empty while handed over.
  restorePixels();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  // Bytes lie in memory as R, G, B, A, so 10 20 30 FF in hex reads as 0xFF102030.
  return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  ownPixels();
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = (argb >> 16) & 0xFF, p[1] = (argb >> 8) & 0xFF, p[2] = argb & 0xFF;
  p[3] = transparent_ ? (argb >> 24) & 0xFF : 0xFF;
  ++version_;
}

namespace {
// A pixel coordinate from a double that may be anything a damaged file holds (huge, infinite,
// NaN): clamped far outside any bitmap, so clipping sums in 64 bits cannot overflow.
int64_t pixelAt(double v) {
  constexpr double LIMIT = 1e12;
  // The negated comparison also lets NaN in, which v != v then picks out and turns into 0.
  if (!(v > -LIMIT)) return v != v ? 0 : int64_t(-LIMIT);
  return v < LIMIT ? int64_t(std::floor(v)) : int64_t(LIMIT);
}
}  // namespace

void BitmapData::fillRect(const Rect& r, uint32_t argb) {
  int x0 = int(std::clamp<int64_t>(pixelAt(r.x), 0, width_));
  int y0 = int(std::clamp<int64_t>(pixelAt(r.y), 0, height_));
  // The far edge is rounded down on its own rather than derived from a rounded width: x = 0.5 with
  // width 1 runs from 0 to 1 and fills column 0. A negative width leaves x1 no greater than x0, so
  // the loops do nothing.
  int x1 = int(std::clamp<int64_t>(pixelAt(r.x + r.width), 0, width_));
  int y1 = int(std::clamp<int64_t>(pixelAt(r.y + r.height), 0, height_));
  uint8_t c[4] = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb),
                  uint8_t(transparent_ ? argb >> 24 : 0xFF)};
  ownPixels();
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) std::copy(c, c + 4, &pixels_[(size_t(y) * width_ + x) * 4]);
  ++version_;
}

void BitmapData::copyPixels(const BitmapData& src, const Rect& srcRect, Point dest,
                            bool mergeAlpha) {
  int64_t sx = pixelAt(srcRect.x), sy = pixelAt(srcRect.y);
  int64_t w = pixelAt(srcRect.width), h = pixelAt(srcRect.height);
  int64_t dx = pixelAt(dest.x), dy = pixelAt(dest.y);
  // Clip against the source ...
  if (sx < 0) w += sx, dx -= sx, sx = 0;
  // Cutting the source's near edge moves the destination by the same amount: sy = -2, h = 5, dy =
  // 0 become sy = 0, h = 3, dy = 2.
  if (sy < 0) h += sy, dy -= sy, sy = 0;
  w = std::min<int64_t>(w, src.width_ - sx), h = std::min<int64_t>(h, src.height_ - sy);
  // ... and against the destination.
  if (dx < 0) w += dx, sx -= dx, dx = 0;
  // Moving sy forward cannot overrun the source, since h shrinks equally.
  if (dy < 0) h += dy, sy -= dy, dy = 0;
  w = std::min<int64_t>(w, width_ - dx), h = std::min<int64_t>(h, height_ - dy);
  if (w <= 0 || h <= 0) return;
  // Both bitmaps need their pixels back before row pointers are formed, as either call may refill
  // a buffer.
  src.restorePixels();
  ownPixels();
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = &src.pixels_[(size_t(sy + y) * src.width_ + sx) * 4];
    uint8_t* d = &pixels_[(size_t(dy + y) * width_ + dx) * 4];
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      if (!mergeAlpha) {
        std::copy(s, s + 4, d);
        if (!transparent_) d[3] = 255;
        continue;
      }
      // Straight-alpha "over".
      double sa = s[3] / 255.0, da = d[3] / 255.0;
      // Colours are weighted by their alphas, then divided by oa to be straight again. With sa =
      // 0.5 over an opaque pixel oa is 1, and 200 over 100 gives 150.
      double oa = sa + da * (1 - sa);
      // Two fully clear pixels would make the division below 0 / 0.
      if (oa <= 0) {
        d[0] = d[1] = d[2] = d[3] = 0;
        continue;
      }
      for (int k = 0; k < 3; ++k)
        d[k] = uint8_t(std::lround((s[k] * sa + d[k] * da * (1 - sa)) / oa));
      d[3] = transparent_ ? uint8_t(std::lround(oa * 255)) : 255;
    }
  }
  ++version_;
}

std::shared_ptr<BitmapData> BitmapData::decode(const void* bytes, size_t size) {
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb_image return four channels whatever the file holds, which the copy of w
  // * h * 4 bytes relies on.
  unsigned char* px = stbi_load_from_memory(static_cast<const unsigned char*>(bytes),
                                            static_cast<int>(size), &w, &h, &n, 4);
  if (!px) return nullptr;
  auto bd = std::make_shared<BitmapData>(w, h, true, 0);
  std::copy(px, px + size_t(w) * h * 4, bd->rgbaMutable());
  stbi_image_free(px);
  return bd;
}

std::shared_ptr<BitmapData> BitmapData::decodeRestorable(std::string_view bytes) {
  auto bd = decode(bytes.data(), bytes.size());
  // Set only after decode, whose call to rgbaMutable runs ownPixels and would clear it.
  if (bd) bd->source_ = bytes;
  return bd;
}

std::vector<uint8_t> BitmapData::takePixels() {
  // A non-empty source_ means the pixels can be decoded again; without one, giving them away would
  // lose the picture.
  if (source_.empty() || handedOver_ || pixels_.empty()) return {};
  std::vector<uint8_t> out;
  // The swap passes the buffer on without copying. version_ stays the same here and in
  // restorePixels, because the picture has not changed.
  out.swap(pixels_);
  handedOver_ = true;
  return out;
}

void BitmapData::restorePixels() const {
  if (!handedOver_) return;
  handedOver_ = false;
  const size_t n = size_t(width_) * height_ * 4;
  int w = 0, h = 0, c = 0;
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(source_.data()),
                                            static_cast<int>(source_.size()), &w, &h, &c, 4);
  // The source decoded once, so it decodes again to the same picture; anything else reads clear.
  if (px && w == width_ && h == height_) pixels_.assign(px, px + n);
  else pixels_.assign(n, 0);
  // Also reached with a null px after a failed decode, which frees nothing.
  stbi_image_free(px);
}

void BitmapData::ownPixels() {
  // The order matters: restoring needs source_, so dropping it first would lose a handed-over
  // picture.
  restorePixels();
  source_ = {};
}

bool Bitmap::hitLocal(double lx, double ly) const {
  // The whole box takes the pointer, clear pixels included; without bitmap data nothing does.
  return bitmapData && lx >= 0 && ly >= 0 && lx < bitmapData->width() && ly < bitmapData->height();
}

// ---------------------------------------------------------------- Tilesheet

int Tilesheet::addTileRect(const Rect& rect, Point centre) {
  // The id is the index in tiles_, which only grows, so ids given out earlier stay valid.
  tiles_.push_back({rect, centre});
  ++version_;
  return static_cast<int>(tiles_.size()) - 1;
}

}  // namespace kit
