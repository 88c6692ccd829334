#pragma once
// A fixed-size text box in one bitmap font. The text is composed on the CPU into a bitmap once
// per change (the size setters always redraw; text and font only when they differ); lines break
// only at "\n", nothing wraps, and what does not fit the box is cut off.
#include <memory>
#include <optional>
#include <string>

#include "kit/Display.h"
#include "text/ZovadaFont.h"

class ZovadaTextField : public kit::Sprite {
 public:
  static constexpr int ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTER = 3;

  ZovadaTextField(int width, int height, ZovadaFont* font, int maxChars = -1, int lineHeight = 30,
                  int align = ALIGN_LEFT);

  virtual void draw();
  virtual void setText(const std::string& text);
  // nullopt until the first setText.
  virtual std::optional<std::string> getText() const { return _text; }
  virtual void setFont(ZovadaFont* font);
  virtual void setWidth(int w);
  virtual void setHeight(int h);
  virtual void setSize(int w, int h);
  virtual void setMaxChars(int n);
  virtual void setLineHeight(int h);

  int width() const { return _width; }
  // How wide one line of text runs in this field's font (the advances of its glyphs), whether or
  // not it fits the box.
  int lineWidth(const std::string& line) const;
  int height() const { return _height; }
  ZovadaFont* font() const { return _font; }
  int align() const { return _align; }
  // The composed text image (shown by the one child bitmap).
  const std::shared_ptr<kit::BitmapData>& bitmapData() const { return _bd; }
  const std::shared_ptr<kit::Bitmap>& bitmap() const { return _b; }

 protected:
  virtual void drawLineLeft(int y);
  virtual void drawLineRight(int y, int lineWidth);
  virtual void drawLineCenter(int y, int lineWidth);

  int _width, _height;
  ZovadaFont* _font;
  std::optional<std::string> _text;
  int _maxChars;
  int _lineHeight;
  std::shared_ptr<kit::Bitmap> _b;
  std::shared_ptr<kit::BitmapData> _bd;
  std::shared_ptr<kit::BitmapData> _linebd;
  int _align;

 private:
  void flush(int y, int lineWidth);
  void newBitmaps();
};
