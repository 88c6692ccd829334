#include "text/ZovadaFonts.h"

#include <memory>
#include <vector>

#include "kit/Assets.h"

ZovadaFont* ZovadaFonts::debug_white = nullptr;
ZovadaFont* ZovadaFonts::debug_red = nullptr;
ZovadaFont* ZovadaFonts::quicksand_book = nullptr;
ZovadaFont* ZovadaFonts::quicksand_label = nullptr;
ZovadaFont* ZovadaFonts::quicksand_book_dark = nullptr;
ZovadaFont* ZovadaFonts::gold_numbers = nullptr;
ZovadaFont* ZovadaFonts::white_numbers = nullptr;

namespace {
// The fonts live for the whole run, held here so the statics can stay plain pointers. A reset
// only forgets them: a text field made before it may still point at one.
std::vector<std::unique_ptr<ZovadaFont>>& owned() {
  static std::vector<std::unique_ptr<ZovadaFont>> fonts;
  return fonts;
}

ZovadaFont* load(const char* name, const char* sheet, const char* description, int type) {
  auto font = std::make_unique<ZovadaFont>(name, kit::Assets::getBitmapData(sheet),
                                           kit::Assets::getText(description), type);
  owned().push_back(std::move(font));
  return owned().back().get();
}
}  // namespace

void ZovadaFonts::init() {
  if (debug_white) return;  // already built; the fonts never change during a run
  // Three sheets reuse another font's description: the same glyph layout, coloured differently.
  debug_white = load("debug_white", "bitmapfonts/debug_white.png", "bitmapfonts/debug_white.xml", ZovadaFont::FSXML);
  debug_red = load("debug_red", "bitmapfonts/debug_red.png", "bitmapfonts/debug_white.xml", ZovadaFont::FSXML);
  quicksand_book = load("quicksand_book", "bitmapfonts/quicksand_book.PNG", "bitmapfonts/quicksand_book.xml", ZovadaFont::NGL);
  quicksand_label = load("quicksand_label", "bitmapfonts/quicksand_label.PNG", "bitmapfonts/quicksand_label.xml", ZovadaFont::NGL);
  quicksand_book_dark = load("quicksand_book", "bitmapfonts/quicksand_book_dark.PNG", "bitmapfonts/quicksand_book.xml", ZovadaFont::NGL);
  gold_numbers = load("gold_numbers", "bitmapfonts/gold_numbers.PNG", "bitmapfonts/gold_numbers.xml", ZovadaFont::NGL);
  white_numbers = load("white_numbers", "bitmapfonts/white_numbers.PNG", "bitmapfonts/gold_numbers.xml", ZovadaFont::NGL);
}

void ZovadaFonts::reset() {
  debug_white = debug_red = quicksand_book = quicksand_label = nullptr;
  quicksand_book_dark = gold_numbers = white_numbers = nullptr;
}
