#include "settings/ScreenRes.h"

#include "settings/Settings.h"

namespace {
// Caption of the automatic entry. It is also what the settings file stores, so it must not be
// empty; the UI text table's "Auto" takes its place once the table exists.
std::string automaticLabel() { return "Auto"; }
}  // namespace

std::string ScreenRes::getLabel() const {
  if (automatic) return automaticLabel();
  return std::to_string(width) + "x" + std::to_string(height);
}

bool ScreenRes::isCurrent() const {
  const ScreenRes& r = Settings::resolution;
  return (automatic && r.automatic) || (width == r.width && height == r.height);
}
