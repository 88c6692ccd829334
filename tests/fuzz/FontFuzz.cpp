// The bitmap-font descriptions in their three dialects. The first byte picks the dialect, the rest
// is the description. A malformed one must end in FontError; a good one gives a glyph (or the
// fallback) for every code, and glyph images are cut from the sheet without reading outside it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kit/Display.h"
#include "text/ZovadaFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int dialect = ZovadaFont::FSXML + data[0] % 3;
  const std::string xml(reinterpret_cast<const char*>(data + 1), size - 1);
  static const auto sheet = std::make_shared<kit::BitmapData>(64, 32, true, 0xff808080u);
  try {
    ZovadaFont font("fuzz", sheet, xml, dialect);
    for (int code = -1; code < 300; ++code)
      if (!font.getChar(code)) __builtin_trap();
    for (auto& [code, glyph] : font._hash) {
      // The image is W x H pixels: huge sizes would only measure the allocator (the shipped
      // fonts are checked by the asset tests).
      if (glyph->W > 256 || glyph->H > 256) continue;
      auto image = glyph->getBitmap();
      if (image && (image->width() != glyph->W || image->height() != glyph->H)) __builtin_trap();
    }
  } catch (const FontError&) {
  }
  return 0;
}
