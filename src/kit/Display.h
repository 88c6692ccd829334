#pragma once
// The display list: containers with ordered children, sprites with retained drawing commands,
// bitmaps, bitmap data and tile sheets. Pure data: the platform renderer draws it, and the
// stage routes pointer events through it, so all of it works without a window.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Tweenable.h"

namespace kit {

struct Point {
  double x = 0, y = 0;
};
struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool contains(double px, double py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

class DisplayObject;
class Container;

// One event as listeners see it. Pointer events fill the coordinates: local ones are in the
// space of the target (the object under the pointer), stage ones in stage pixels.
struct Event {
  std::string type;
  DisplayObject* target = nullptr;
  DisplayObject* currentTarget = nullptr;
  double localX = 0, localY = 0;
  double stageX = 0, stageY = 0;
  int keyCode = 0;
  int delta = 0;
  bool buttonDown = false;
};
using Listener = std::function<void(Event&)>;

// Pointer event names, as the game listens for them.
namespace MouseEvents {
inline constexpr const char* OVER = "mouseOver";
inline constexpr const char* OUT = "mouseOut";
inline constexpr const char* CLICK = "click";
inline constexpr const char* DOWN = "mouseDown";
inline constexpr const char* UP = "mouseUp";
inline constexpr const char* MOVE = "mouseMove";
}  // namespace MouseEvents

class DisplayObject : public Tweenable {
 public:
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double alpha = 1;
  bool visible = true;
  // When false the object takes no pointer events; the pointer reaches what lies below.
  bool mouseEnabled = true;
  // When set, only what lies inside this rectangle (in the object's own coordinates) shows and
  // takes the pointer: the object's drawing or picture and all of its children.
  std::optional<Rect> clipRect;
  std::string name;

  ~DisplayObject() override;
  Container* parent() const { return parent_; }

  int addEventListener(const std::string& type, Listener fn);
  void removeEventListener(const std::string& type, int id);
  bool hasEventListener(const std::string& type) const;
  // Calls this object's listeners for e.type (e.currentTarget is set to this).
  void dispatchEvent(Event& e);
  // Dispatches on this object, then on each ancestor in turn.
  void bubbleEvent(Event& e);

  // Stage <-> local coordinates through every ancestor's position and scale.
  Point globalToLocal(Point p) const;
  Point localToGlobal(Point p) const;
  // Alpha multiplied down the tree; visible only if every ancestor is.
  double worldAlpha() const;
  bool worldVisible() const;

  // The area that takes pointer hits, in local coordinates (children are tested separately).
  virtual bool hitLocal(double lx, double ly) const;

  bool getProperty(std::string_view name, double& out) const override;
  bool setProperty(std::string_view name, double value) override;

 protected:
  friend class Container;
  Container* parent_ = nullptr;

 private:
  struct Entry {
    std::string type;
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextListenerId_ = 1;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class Container : public DisplayObject {
 public:
  // When false the children take no pointer events; hits on them go to this container.
  bool mouseChildren = true;

  ~Container() override;
  // Adds on top; an object that already has a parent is taken from it first.
  void addChild(const DisplayObjectPtr& child);
  void addChildAt(const DisplayObjectPtr& child, size_t index);
  // Returns false when child is not a child of this container.
  bool removeChild(const DisplayObject* child);
  void removeChildren();
  bool contains(const DisplayObject* child) const;
  size_t numChildren() const { return children_.size(); }
  const DisplayObjectPtr& getChildAt(size_t i) const { return children_.at(i); }
  const std::vector<DisplayObjectPtr>& children() const { return children_; }
  int getChildIndex(const DisplayObject* child) const;

 private:
  std::vector<DisplayObjectPtr> children_;
};

class BitmapData;
class Tilesheet;

// Retained drawing commands of a sprite. Each filled rectangle or circle becomes a shape with the
// fill and line style in force when it was drawn; lines are stroked segments.
class Graphics {
 public:
  struct Shape {
    enum Kind { RECT, CIRCLE, LINE } kind = RECT;
    double x = 0, y = 0, w = 0, h = 0;  // RECT: box; CIRCLE: centre x,y radius w; LINE: x,y -> w,h
    bool filled = false;
    uint32_t fillColor = 0;
    double fillAlpha = 1;
    double lineThickness = -1;  // < 0: no outline
    uint32_t lineColor = 0;
    double lineAlpha = 1;
  };
  struct TileBatch {
    std::shared_ptr<Tilesheet> sheet;
    std::vector<float> data;  // six numbers per sprite: x, y, id, scale, rotation, alpha
    bool smooth = false;
    int flags = 0;
    size_t shapesBefore = 0;  // shapes drawn before this batch: keeps the paint order
  };
  // Per-sprite numbers and the flags that the game passes to drawTiles.
  static constexpr int TILE_SCALE = 1, TILE_ROTATION = 2, TILE_ALPHA = 8;
  static constexpr int TILE_STRIDE = 6;

  void clear();
  void beginFill(uint32_t color, double alpha = 1);
  void endFill();
  // thickness < 0 switches outlines off.
  void lineStyle(double thickness = -1, uint32_t color = 0, double alpha = 1);
  void drawRect(double x, double y, double w, double h);
  void drawCircle(double x, double y, double radius);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  // The batch stays until the next clear; data is copied.
  void drawTiles(const std::shared_ptr<Tilesheet>& sheet, const std::vector<float>& data,
                 bool smooth = false, int flags = 0);
  void drawTiles(const std::shared_ptr<Tilesheet>& sheet, const float* data, size_t count,
                 bool smooth, int flags);

  const std::vector<Shape>& shapes() const { return shapes_; }
  const std::vector<TileBatch>& batches() const { return batches_; }
  bool hit(double lx, double ly) const;
  bool empty() const { return shapes_.empty() && batches_.empty(); }

 private:
  std::vector<Shape> shapes_;
  std::vector<TileBatch> batches_;
  bool filling_ = false;
  uint32_t fillColor_ = 0;
  double fillAlpha_ = 1;
  double lineThickness_ = -1;
  uint32_t lineColor_ = 0;
  double lineAlpha_ = 1;
  double penX_ = 0, penY_ = 0;
};

class Sprite : public Container {
 public:
  Graphics graphics;
  bool hitLocal(double lx, double ly) const override { return graphics.hit(lx, ly); }
};

// Straight-alpha RGBA pixels. version() changes on every write so the renderer uploads only
// changed data. A picture decoded from bytes that stay in memory (decodeRestorable) may hand its
// pixels over once they are on the GPU; a later read or write decodes them again first.
class BitmapData {
 public:
  BitmapData(int width, int height, bool transparent = true, uint32_t fillArgb = 0);
  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  uint64_t version() const { return version_; }
  // ARGB as 0xAARRGGBB; reads outside give 0.
  uint32_t getPixel32(int x, int y) const;
  void setPixel32(int x, int y, uint32_t argb);
  void fillRect(const Rect& r, uint32_t argb);
  // Copies a rectangle of src to dest (top left), clipped to both bitmaps. With mergeAlpha the
  // source is blended over the destination; otherwise it replaces it.
  void copyPixels(const BitmapData& src, const Rect& srcRect, Point dest, bool mergeAlpha = false);
  const uint8_t* rgba() const {
    restorePixels();
    return pixels_.data();
  }
  uint8_t* rgbaMutable() {
    ownPixels();
    ++version_;
    return pixels_.data();
  }
  // Decodes a PNG/JPEG image from memory; nullptr when it is not a valid image.
  static std::shared_ptr<BitmapData> decode(const void* bytes, size_t size);
  // The same, for bytes that outlive the bitmap (the embedded assets): it can then hand its
  // pixels over and decode them again whenever they are needed.
  static std::shared_ptr<BitmapData> decodeRestorable(std::string_view bytes);
  // The pixels, handed over by a restorable bitmap that was not written since it was decoded,
  // which then keeps none until they are read again. Empty for any other bitmap, which keeps its
  // pixels.
  std::vector<uint8_t> takePixels();
  // False while the pixels are handed over.
  bool holdsPixels() const { return !handedOver_; }

 private:
  // Decodes handed-over pixels again from the source.
  void restorePixels() const;
  // Before a write: the pixels stop being the source's, so they are never handed over again.
  void ownPixels();

  int width_, height_;
  bool transparent_;
  uint64_t version_ = 1;
  std::string_view source_;  // the encoded picture, while the pixels are still its decoding
  mutable bool handedOver_ = false;
  mutable std::vector<uint8_t> pixels_;
};

class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false)
      : bitmapData(std::move(data)), smoothing(smoothing) {}
  std::shared_ptr<BitmapData> bitmapData;
  bool smoothing;
  bool hitLocal(double lx, double ly) const override;
};

// A sheet image with tile rectangles registered once; ids run 0, 1, 2, ... in registration order.
// Each tile has a centre point (relative to its rectangle, may lie outside it) about which it is
// placed, scaled and rotated.
class Tilesheet {
 public:
  struct Tile {
    Rect rect;
    Point centre;
  };
  explicit Tilesheet(std::shared_ptr<BitmapData> image) : image_(std::move(image)) {}
  int addTileRect(const Rect& rect, Point centre = {});
  const std::vector<Tile>& tiles() const { return tiles_; }
  const std::shared_ptr<BitmapData>& image() const { return image_; }
  uint64_t version() const { return version_; }

 private:
  std::shared_ptr<BitmapData> image_;
  std::vector<Tile> tiles_;
  uint64_t version_ = 1;
};

}  // namespace kit
