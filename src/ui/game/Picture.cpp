#include "ui/game/Picture.h"

#include <map>

#include "kit/Assets.h"
#include "kit/Error.h"

namespace pictures {

std::shared_ptr<kit::BitmapData> data(const std::string& path, int w, int h, const StandIn& paint) {
  if (kit::Assets::exists(path)) {
    try {
      return kit::Assets::getBitmapData(path);
    } catch (const kit::KitError&) {
      // A broken picture shows like a missing one.
    }
  }
  static std::map<std::string, std::shared_ptr<kit::BitmapData>> standIns;
  auto& made = standIns[path];
  if (!made) {
    made = std::make_shared<kit::BitmapData>(w, h, true, 0);
    if (paint) paint(*made);
  }
  return made;
}

std::shared_ptr<kit::Bitmap> bitmap(const std::string& path, int w, int h, const StandIn& paint) {
  return std::make_shared<kit::Bitmap>(data(path, w, h, paint), true);
}

StandIn box(uint32_t fillArgb, uint32_t edgeArgb, int edge) {
  return [=](kit::BitmapData& bd) {
    const double w = bd.width(), h = bd.height();
    bd.fillRect({0, 0, w, h}, edgeArgb);
    bd.fillRect({double(edge), double(edge), w - 2 * edge, h - 2 * edge}, fillArgb);
  };
}

}  // namespace pictures
