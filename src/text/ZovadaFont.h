#pragma once
// Bitmap fonts: a glyph sheet plus an XML description of where each glyph sits and how far it
// advances. Three description dialects are read (FSXML, FNT, NGL); the caller names the dialect.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "kit/Display.h"

// A description that does not parse or lacks a required element or attribute. The fonts are
// built into the program, so this is a build fault, caught by the asset tests.
struct FontError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One glyph: the pen moves A, the image is placed at pen + OX (and OY below the line top), then
// the pen moves B + C.
class ZovadaChar {
 public:
  ZovadaChar(int A, int B, int C, int OX, int OY, int X, int Y, int W, int H,
             std::shared_ptr<kit::BitmapData> sheet);
  int A, B, C, X, Y, OX, OY, W, H;
  std::shared_ptr<kit::BitmapData> bitmap;  // cut from the sheet on first use
  std::shared_ptr<kit::BitmapData> _bdd;    // the font's sheet

  // The glyph's own W x H image; nullptr for an empty glyph. The same object on every call.
  std::shared_ptr<kit::BitmapData> getBitmap();
};

class ZovadaFont {
 public:
  static constexpr int FSXML = 1, FNT = 2, NGL = 3;

  // Reads the description in the given dialect; throws FontError when it is malformed.
  ZovadaFont(const std::string& name, std::shared_ptr<kit::BitmapData> bitmap,
             const std::string& xml, int type);
  virtual ~ZovadaFont() = default;

  std::shared_ptr<kit::BitmapData> _bitmap;
  std::string _name;
  std::map<int, std::shared_ptr<ZovadaChar>> _hash;
  std::shared_ptr<ZovadaChar> _spaceChar;  // the fallback for every code without a glyph

  // Never null.
  virtual ZovadaChar* getChar(int code) const;

  // The lenient number reading of the descriptions: leading blanks and a sign, then digits up to
  // the first non-digit ("0x" reads hexadecimal); no digits reads 0.
  static int parseInt(const std::string& s);
  static double parseFloat(const std::string& s);
};
