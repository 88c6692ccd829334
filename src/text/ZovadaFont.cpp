/*
 * Builds a bitmap font from a glyph sheet and an XML description in one of three dialects. The
 * constructor reads each glyph's numbers with the lenient parsers and stores a ZovadaChar under
 * its character code; the glyphs share the one sheet. getChar then finds a glyph by code, and the
 * glyph cuts its own picture out of the sheet when getBitmap is first called. A description that
 * does not parse, or lacks a needed element or attribute, throws FontError.
 */
#include "text/ZovadaFont.h"

#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

ZovadaChar::ZovadaChar(int A_, int B_, int C_, int OX_, int OY_, int X_, int Y_, int W_, int H_,
                       std::shared_ptr<kit::BitmapData> sheet)
    : A(A_), B(B_), C(C_), X(X_), Y(Y_), OX(OX_), OY(OY_), W(W_), H(H_), _bdd(std::move(sheet)) {}

// The cut-out is made once and kept, so later calls return the same bitmap. A glyph without area,
// such as the space, is never cut.
std::shared_ptr<kit::BitmapData> ZovadaChar::getBitmap() {
  if (bitmap || W <= 0 || H <= 0) return bitmap;
  bitmap = std::make_shared<kit::BitmapData>(W, H, true, 0);
  if (_bdd) bitmap->copyPixels(*_bdd, kit::Rect{double(X), double(Y), double(W), double(H)}, {}, true);
  return bitmap;
}

// ---------------------------------------------------------------- lenient numbers

namespace {
size_t skipBlanksAndSign(const std::string& s, bool& negative) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  return i;
}
}  // namespace

// Stops at the first character that is no digit of the base: "12px" gives 12, "-0x10" gives -16,
// and text without digits gives 0.
int ZovadaFont::parseInt(const std::string& s) {
  bool negative;
  size_t i = skipBlanksAndSign(s, negative);
  long long v = 0;
  int base = 10;
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  for (; i < s.size(); ++i) {
    int d;
    char c = s[i];
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    v = v * base + d;
    // Masking after each digit also keeps the next step from overflowing; "4294967297" wraps to 1,
    // and "0xFFFFFFFF" becomes -1 at the cast.
    if (v > 0xFFFFFFFFLL) v &= 0xFFFFFFFFLL;  // keep to 32 bits, as the value is stored
  }
  return static_cast<int>(static_cast<uint32_t>(negative ? -v : v));
}

// Reads "2.5px" as 2.5 and "3e+" as 3, because an exponent without digits is left out of the
// prefix.
double ZovadaFont::parseFloat(const std::string& s) {
  bool negative;
  size_t start = skipBlanksAndSign(s, negative);
  // The longest prefix that is a plain decimal number: digits, a point, digits, an exponent.
  size_t i = start, digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      i = j;
    }
  }
  // strtod sees only the measured prefix, so its other forms, such as hexadecimal or "inf", are
  // not accepted.
  double v = std::strtod(s.substr(start, i - start).c_str(), nullptr);
  return negative ? -v : v;
}

// ---------------------------------------------------------------- descriptions

namespace {
pugi::xml_node child(const pugi::xml_node& parent, const char* name) {
  pugi::xml_node n = parent.child(name);
  if (!n)
    throw FontError(std::string("font description: <") + parent.name() + "> has no <" + name + ">");
  return n;
}
std::string attr(const pugi::xml_node& node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a)
    throw FontError(std::string("font description: <") + node.name() + "> lacks attribute " + name);
  return a.value();
}
int intAttr(const pugi::xml_node& node, const char* name) {
  return ZovadaFont::parseInt(attr(node, name));
}
// Computed positions keep to 32 bits as parseInt does: a fraction far outside the sheet wraps
// instead of overflowing, and one that is not a finite number gives 0.
int wrapToInt(double v) {
  if (!std::isfinite(v)) return 0;
  double m = std::fmod(std::trunc(v), 4294967296.0);
  // fmod keeps the sign of v, so a negative remainder is moved up by 2^32 before the cast: -1
  // becomes 4294967295, which is stored as -1.
  if (m < 0) m += 4294967296.0;
  return static_cast<int>(static_cast<uint32_t>(m));
}
int wrapToInt(long long v) { return static_cast<int>(static_cast<uint32_t>(v)); }
}  // namespace

ZovadaFont::ZovadaFont(const std::string& name, std::shared_ptr<kit::BitmapData> bitmap,
                       const std::string& xml, int type)
    : _bitmap(std::move(bitmap)), _name(name) {
  pugi::xml_document doc;
  pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
  if (!ok) throw FontError("font description " + name + " does not parse: " + ok.description());
  pugi::xml_node root = doc.first_child();
  while (root && root.type() != pugi::node_element) root = root.next_sibling();
  if (!root) throw FontError("font description " + name + " has no root element");

  // A code that occurs twice keeps the later glyph.
  auto store = [&](int key, int A, int B, int C, int OX, int OY, int X, int Y, int W, int H) {
    _hash[key] = std::make_shared<ZovadaChar>(A, B, C, OX, OY, X, Y, W, H, _bitmap);
  };
  if (type == FSXML) {
    double sw = _bitmap ? _bitmap->width() : 0, sh = _bitmap ? _bitmap->height() : 0;
    for (pugi::xml_node e : child(root, "characters").children("chardata")) {
      // X1 and Y1 are fractions of the sheet size, rounded to the nearest pixel: 0.1 on a sheet
      // 256 wide is 25.6, so X is 26.
      int X = wrapToInt(std::floor(parseFloat(attr(e, "X1")) * sw + 0.5));
      int Y = wrapToInt(std::floor(parseFloat(attr(e, "Y1")) * sh + 0.5));
      store(intAttr(e, "char"), intAttr(e, "A"), intAttr(e, "B"), intAttr(e, "C"), intAttr(e, "ox"),
            intAttr(e, "oy"), X, Y, intAttr(e, "wid"), intAttr(e, "hgt"));
    }
    // The space has a width in B but no area to cut; this dialect states that width, the other two
    // use 8.
    _spaceChar = std::make_shared<ZovadaChar>(0, intAttr(root, "spacewidth"), 0, 0, 0, 0, 0, 0, 0, _bitmap);
  } else if (type == FNT) {
    for (pugi::xml_node e : child(root, "chars").children("char")) {
      store(intAttr(e, "id"), 0, intAttr(e, "xadvance"), 0, intAttr(e, "xoffset"), intAttr(e, "yoffset"),
            intAttr(e, "x"), intAttr(e, "y"), intAttr(e, "width"), intAttr(e, "height"));
    }
    _spaceChar = std::make_shared<ZovadaChar>(0, 8, 0, 0, 0, 0, 0, 0, 0, _bitmap);
  } else if (type == NGL) {
    int L = intAttr(child(root, "metrics"), "height");
    for (pugi::xml_node e : child(root, "chars").children("char")) {
      std::string id = attr(e, "id");
      // The key is the first byte of id, so "A" is stored under 65; the cast keeps bytes above 127
      // from becoming negative keys.
      int key = id.empty() ? 0 : static_cast<unsigned char>(id[0]);
      // The offset is taken from the height: with a height of 20 and an offset_y of 15, OY is 5.
      // Subtracting in long long cannot overflow.
      const int OY = wrapToInt(static_cast<long long>(L) - intAttr(e, "offset_y"));
      store(key, 0, intAttr(e, "advance"), 0, intAttr(e, "offset_x"), OY,
            intAttr(e, "rect_x"), intAttr(e, "rect_y"), intAttr(e, "rect_w"), intAttr(e, "rect_h"));
    }
    _spaceChar = std::make_shared<ZovadaChar>(0, 8, 0, 0, 0, 0, 0, 0, 0, _bitmap);
  } else {
    throw FontError("font " + name + ": unknown description dialect " + std::to_string(type));
  }
}

// A code without a glyph gets the space instead of null. The font keeps ownership of what is
// returned.
ZovadaChar* ZovadaFont::getChar(int code) const {
  auto it = _hash.find(code);
  return it != _hash.end() ? it->second.get() : _spaceChar.get();
}
