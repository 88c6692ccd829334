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
std::shared_ptr<BitmapData> getBitmapData(std::string_view path);
}  // namespace Assets

}  // namespace kit
