#pragma once
// The game's bitmap fonts, built once at start-up before any text exists.
// (Placeholder until the font work lands: fonts are opaque and may be null.)

class ZovadaFont;

class ZovadaFonts {
 public:
  static ZovadaFont* debug_white;
  static ZovadaFont* debug_red;
  static ZovadaFont* quicksand_book;
  static ZovadaFont* quicksand_label;
  static ZovadaFont* quicksand_book_dark;
  static ZovadaFont* gold_numbers;
  static ZovadaFont* white_numbers;
  static void init();
};
