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

std::shared_ptr<BitmapData> getBitmapData(std::string_view path) {
  static std::map<std::string, std::shared_ptr<BitmapData>, std::less<>> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto b = getBytes(path);
  if (!b) throw KitError("no embedded image " + std::string(path));
  auto bd = BitmapData::decode(b->data(), b->size());
  if (!bd) throw KitError("cannot decode image " + std::string(path));
  cache.emplace(std::string(path), bd);
  return bd;
}

}  // namespace kit::Assets
