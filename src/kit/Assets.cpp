#include "kit/Assets.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "kit/Display.h"
#include "kit/Error.h"

namespace kit::Assets {
namespace {
const std::map<std::string_view, std::string_view>& table() {
  static const auto t = [] {
    std::map<std::string_view, std::string_view> m;
    for (const detail::EmbeddedFile* f = detail::kEmbeddedFiles; f->path; ++f)
      m.emplace(f->path, std::string_view(reinterpret_cast<const char*>(f->begin),
                                          static_cast<size_t>(f->end - f->begin)));
    return m;
  }();
  return t;
}
}  // namespace

bool exists(std::string_view path) { return table().count(path) > 0; }

std::optional<std::string_view> getBytes(std::string_view path) {
  auto it = table().find(path);
  if (it == table().end()) return std::nullopt;
  return it->second;
}

std::string getText(std::string_view path) {
  auto b = getBytes(path);
  if (!b) throw KitError("no embedded asset " + std::string(path));
  return std::string(*b);
}

std::vector<std::string> list() {
  std::vector<std::string> out;
  for (auto& [k, v] : table()) out.emplace_back(k);
  return out;
}

namespace {
// A picture goes once the cache has let it go and nothing else holds it; while it lives, every
// request gets that one image, so no picture is ever decoded twice at the same time.
struct CachedImage {
  std::shared_ptr<BitmapData> kept;
  std::weak_ptr<BitmapData> live;
};
std::map<std::string, CachedImage, std::less<>>& imageCache() {
  static std::map<std::string, CachedImage, std::less<>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<BitmapData> getBitmapData(std::string_view path) {
  auto& cache = imageCache();
  auto it = cache.find(path);
  if (it != cache.end()) {
    if (auto bd = it->second.live.lock()) {
      it->second.kept = bd;
      return bd;
    }
  }
  auto b = getBytes(path);
  if (!b) throw KitError("no embedded image " + std::string(path));
  // The embedded bytes last for the whole run: the picture decodes again from them when needed.
  auto bd = BitmapData::decodeRestorable(*b);
  if (!bd) throw KitError("cannot decode image " + std::string(path));
  if (it == cache.end()) it = cache.emplace(std::string(path), CachedImage{}).first;
  it->second.kept = bd;
  it->second.live = bd;
  return bd;
}

void releaseBitmapData(std::string_view path) {
  auto& cache = imageCache();
  if (auto it = cache.find(path); it != cache.end()) it->second.kept.reset();
}

bool bitmapDataCached(std::string_view path) {
  auto& cache = imageCache();
  auto it = cache.find(path);
  return it != cache.end() && it->second.kept;
}

}  // namespace kit::Assets
