#pragma once
// Data compiled into the program from assets/, looked up by relative path ("img/particles.json").
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class BitmapData;

namespace detail {
struct EmbeddedFile {
  const char* path;
  const unsigned char* begin;
  const unsigned char* end;
};
extern const EmbeddedFile kEmbeddedFiles[];
}  // namespace detail

namespace Assets {
bool exists(std::string_view path);
// The file's bytes; nullopt when no such asset was embedded.
std::optional<std::string_view> getBytes(std::string_view path);
// The file as text; throws KitError when missing.
std::string getText(std::string_view path);
// Every embedded path, sorted.
std::vector<std::string> list();
// The decoded image, cached per path (straight alpha RGBA); throws KitError when missing or broken.
// It can hand its pixels to the GPU and decode them again when they are read.
std::shared_ptr<BitmapData> getBitmapData(std::string_view path);
// The cache lets the image at path go: it lives on while something holds it (a request meanwhile
// gets that same image, cached again), then goes; a later request decodes it afresh.
void releaseBitmapData(std::string_view path);
// True while the cache holds the image at path (tests).
bool bitmapDataCached(std::string_view path);
}  // namespace Assets

}  // namespace kit
