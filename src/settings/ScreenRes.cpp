#include "settings/ScreenRes.h"

#include "settings/Settings.h"

namespace {
// Caption of the automatic entry, from the UI text table. It is also what the settings file
// stores, so before the table is filled (tests, early start-up) it must still not be empty.
std::string automaticLabel() {
  const std::string caption = ScreenRes::automaticCaption ? ScreenRes::automaticCaption() : "";
  return caption.empty() ? "Auto" : caption;
}
}  // namespace

std::string ScreenRes::getLabel() const {
  if (automatic) return automaticLabel();
  return std::to_string(width) + "x" + std::to_string(height);
}

bool ScreenRes::isCurrent() const {
  const ScreenRes& r = Settings::resolution;
  return (automatic && r.automatic) || (width == r.width && height == r.height);
}
