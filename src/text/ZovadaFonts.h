#pragma once
// The game's seven bitmap fonts, built once at start-up before any text exists. Until init runs
// the statics are null.
#include <cstddef>

#include "text/ZovadaFont.h"

// Characters of the debug fonts across the designed 940 px: the most an on-screen log line shows
// at the narrowest window.
constexpr std::size_t DEBUG_LINE_CHARS = 115;

class ZovadaFonts {
 public:
  static ZovadaFont* debug_white;
  static ZovadaFont* debug_red;
  static ZovadaFont* quicksand_book;
  static ZovadaFont* quicksand_label;
  static ZovadaFont* quicksand_book_dark;
  static ZovadaFont* gold_numbers;
  static ZovadaFont* white_numbers;

  // Loads the seven fonts from the embedded sheets and descriptions. A font that fails to load
  // throws (kit::KitError for a missing file, FontError for a broken description). A second call
  // keeps the fonts already built.
  static void init();
  // Nulls the statics (tests); fonts already handed out stay valid.
  static void reset();
};
