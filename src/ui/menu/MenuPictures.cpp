#include "ui/menu/MenuPictures.h"

#include <map>
#include <set>

#include "kit/Assets.h"
#include "kit/Error.h"
#include "kit/Tween.h"

namespace MenuPictures {

namespace {
// Stand-in panels by path: darker for the plain look, lighter when focused, gold when selected.
uint32_t fallbackColour(const std::string& path) {
  const bool over = path.find("_over") != std::string::npos;
  const bool selected = path.find("_selected") != std::string::npos;
  if (selected) return over ? 0xE0B08A30u : 0xC0806020u;
  return over ? 0xE0505A78u : 0xC0202430u;
}

// Every path asked for since the last releaseAll, and the stand-in panels made for them.
std::set<std::string>& served() {
  static std::set<std::string> paths;
  return paths;
}
std::map<std::string, std::shared_ptr<kit::BitmapData>>& fallbacks() {
  static std::map<std::string, std::shared_ptr<kit::BitmapData>> panels;
  return panels;
}
}  // namespace

std::shared_ptr<kit::BitmapData> get(const std::string& path, int width, int height) {
  served().insert(path);
  if (kit::Assets::exists(path)) {
    try {
      if (auto bd = kit::Assets::getBitmapData(path)) return bd;
    } catch (const kit::KitError&) {
      // A broken picture falls back to the plain panel below.
    }
  }
  auto& bd = fallbacks()[path];
  if (!bd || bd->width() != width || bd->height() != height)
    bd = std::make_shared<kit::BitmapData>(width, height, true, fallbackColour(path));
  return bd;
}

void releaseAll() {
  for (const auto& path : served()) kit::Assets::releaseBitmapData(path);
  served().clear();
  fallbacks().clear();
}

void show(kit::Sprite& layer, const std::string& path, int width, int height) {
  // The bitmap under the pointer stays the same object: swapping it would read to the stage as
  // the pointer leaving and entering again, and the row would refocus on every move.
  if (layer.numChildren() == 1) {
    if (auto b = std::dynamic_pointer_cast<kit::Bitmap>(layer.getChildAt(0))) {
      b->bitmapData = get(path, width, height);
      return;
    }
  }
  layer.removeChildren();
  layer.addChild(std::make_shared<kit::Bitmap>(get(path, width, height), false));
}

bool showing(const kit::Sprite& layer, const std::string& path, int width, int height) {
  if (layer.numChildren() != 1) return false;
  auto b = std::dynamic_pointer_cast<kit::Bitmap>(layer.getChildAt(0));
  return b && b->bitmapData == get(path, width, height);
}

void startPulse(const std::shared_ptr<kit::DisplayObject>& caption) {
  caption->alpha = 1;
  kit::Tweens::tween(caption, 0.3, {{"alpha", 0.3}}).ease(kit::Ease::Linear).repeat(-1).reflect();
}

void stopPulse(kit::DisplayObject& caption) {
  kit::Tweens::stop(&caption, "alpha");
  caption.alpha = 1;
}

void fadeIn(const std::shared_ptr<kit::DisplayObject>& o, double delay) {
  o->alpha = 0;
  kit::Tweens::tween(o, 0.4, {{"alpha", 1}}, false).ease(kit::Ease::CubicOut).delay(delay);
}

void ignorePointer(kit::Container& o) {
  o.mouseEnabled = false;
  o.mouseChildren = false;
}

}  // namespace MenuPictures
