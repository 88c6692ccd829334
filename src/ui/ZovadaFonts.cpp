/*
 * Defines the shared font pointers as null; init is empty, so they stay null unless other code
 * assigns them.
 */
#include "ui/ZovadaFonts.h"

ZovadaFont* ZovadaFonts::debug_white = nullptr;
ZovadaFont* ZovadaFonts::debug_red = nullptr;
ZovadaFont* ZovadaFonts::quicksand_book = nullptr;
ZovadaFont* ZovadaFonts::quicksand_label = nullptr;
ZovadaFont* ZovadaFonts::quicksand_book_dark = nullptr;
ZovadaFont* ZovadaFonts::gold_numbers = nullptr;
ZovadaFont* ZovadaFonts::white_numbers = nullptr;

void ZovadaFonts::init() {}
