/*
 * Composes text glyph by glyph into an off-screen bitmap shown by a single child bitmap. Setters
 * store the new value and call draw, which clears both bitmaps, lays each line out in _linebd and
 * passes it to flush at a newline or at the end of the text. Flush copies the line into _bd by
 * alignment and blanks _linebd for the next one. Size setters must replace the bitmaps before
 * draw, because draw fills the current ones and then attaches _bd to the child.
 */
#include "text/ZovadaTextField.h"

#include <cmath>

ZovadaTextField::ZovadaTextField(int width, int height, ZovadaFont* font, int maxChars,
                                 int lineHeight, int align)
    : _width(width), _height(height), _font(font), _maxChars(maxChars), _lineHeight(lineHeight),
      _align(align) {
  newBitmaps();
  _b = std::make_shared<kit::Bitmap>(nullptr, false);
  addChild(_b);
}

void ZovadaTextField::newBitmaps() {
  _bd = std::make_shared<kit::BitmapData>(_width, _height, true, 0);
  _linebd = std::make_shared<kit::BitmapData>(_width, _lineHeight, true, 0);
}

// Setting the text or font it already shows leaves the image as it is: recomposing would give
// the same pixels and only make the renderer upload them again.
void ZovadaTextField::setText(const std::string& text) {
  // An unset _text equals no string, so the first call draws even for empty text and gives the
  // child its image.
  if (_text == text) return;
  _text = text;
  draw();
}

void ZovadaTextField::setFont(ZovadaFont* font) {
  if (_font == font && _text) return;
  _font = font;
  draw();
}

void ZovadaTextField::setWidth(int w) {
  _width = w;
  newBitmaps();
  draw();
}

void ZovadaTextField::setHeight(int h) {
  _height = h;
  newBitmaps();
  draw();
}

void ZovadaTextField::setSize(int w, int h) {
  _width = w;
  _height = h;
  newBitmaps();
  draw();
}

void ZovadaTextField::setMaxChars(int n) {
  _maxChars = n;
  draw();
}

void ZovadaTextField::setLineHeight(int h) {
  _lineHeight = h;
  _linebd = std::make_shared<kit::BitmapData>(_width, _lineHeight, true, 0);
  draw();
}

void ZovadaTextField::draw() {
  const kit::Rect all{0, 0, double(_width), double(_height)};
  _bd->fillRect(all, 0);
  _linebd->fillRect({0, 0, double(_width), double(_lineHeight)}, 0);
  const std::string text = _text.value_or("");
  // Without a font there is nothing to draw with; the box shows empty.
  if (!text.empty() && _font &&
      (_align == ALIGN_LEFT || _align == ALIGN_RIGHT || _align == ALIGN_CENTER)) {
    // penX is the pen inside the line bitmap, y the line's top in the box and w the width used for
    // alignment, which stays 0 for left-aligned text. A glyph with A 1, OX 2, B 10 and C 1 moves
    // penX by 12 and adds 14 to w when right-aligned, 12 when centred; alone in a box 100 wide,
    // its line is placed at x 86 or 44.
    int penX = 0, y = 0, w = 0;
    for (size_t i = 0; i < text.size();) {
      if (_maxChars != -1 && static_cast<long long>(i) > _maxChars) {
        flush(y, w);  // the glyphs laid out so far still show
        break;
      }
      const unsigned char code = static_cast<unsigned char>(text[i]);
      if (code == '\n') {
        flush(y, w);
        y += _lineHeight;
        penX = 0;
        w = 0;
        ++i;
        continue;
      }
      ZovadaChar* g = _font->getChar(code);
      penX += g->A;
      // The right-aligned width counts each glyph's OX too; the centred one does not.
      if (_align == ALIGN_RIGHT)
        w += g->A + g->OX + g->B + g->C;
      else if (_align == ALIGN_CENTER)
        w += g->A + g->B + g->C;
      // A glyph starting beyond the box is not drawn, yet still counts in w, so alignment uses the
      // full line.
      if (g->W > 0 && penX < _width && y < _height) {
        if (auto img = g->getBitmap())
          _linebd->copyPixels(*img, {0, 0, double(img->width()), double(img->height())},
                              {double(penX + g->OX), double(g->OY)}, true);
      }
      penX += g->B + g->C;
      ++i;
      // The last line has no newline to flush it; a text that ends in one was already flushed
      // above.
      if (i == text.size()) flush(y, w);
    }
  }
  _b->bitmapData = _bd;
}

// Sums advances without OX, as centring does. A newline is not a break here but is looked up like
// any other code, so pass a single line.
int ZovadaTextField::lineWidth(const std::string& line) const {
  if (!_font) return 0;
  int w = 0;
  for (unsigned char code : line) {
    const ZovadaChar* g = _font->getChar(code);
    w += g->A + g->B + g->C;
  }
  return w;
}

void ZovadaTextField::flush(int y, int lineWidth) {
  switch (_align) {
    case ALIGN_LEFT: drawLineLeft(y); break;
    case ALIGN_RIGHT: drawLineRight(y, lineWidth); break;
    case ALIGN_CENTER: drawLineCenter(y, lineWidth); break;
    default: break;
  }
}

namespace {
void place(kit::BitmapData& into, kit::BitmapData& line, double x, int y) {
  into.copyPixels(line, {0, 0, double(line.width()), double(line.height())}, {x, double(y)}, true);
  line.fillRect({0, 0, double(line.width()), double(line.height())}, 0);
}
}  // namespace

void ZovadaTextField::drawLineLeft(int y) { place(*_bd, *_linebd, 0, y); }

void ZovadaTextField::drawLineRight(int y, int lineWidth) {
  place(*_bd, *_linebd, _width - lineWidth, y);
}

// A half-pixel start is snapped down to the pixel grid.
void ZovadaTextField::drawLineCenter(int y, int lineWidth) {
  place(*_bd, *_linebd, std::floor((_width - lineWidth) * 0.5), y);
}
