#pragma once
// Pictures of the menu items and the focus pulse of their captions, shared by every item kind.
#include <memory>
#include <string>

#include "kit/Display.h"

namespace MenuPictures {
// The picture at path from the asset store (cached there). A picture that is missing or does not
// decode gives a plain panel of the given size instead, built once per path, so a menu without
// its art still shows, takes the pointer and never stops the game.
std::shared_ptr<kit::BitmapData> get(const std::string& path, int width, int height);
// Lets every picture handed out so far go from the caches (play starts: the menu's and intro's
// large pictures need not stay decoded or on the GPU during a stage). What still shows one keeps
// it; the next get of a path decodes it again.
void releaseAll();
// Leaves layer holding one unsmoothed bitmap of the picture, at its origin.
void show(kit::Sprite& layer, const std::string& path, int width, int height);
// The picture layer shows the picture at path (tests and pages ask which look is on).
bool showing(const kit::Sprite& layer, const std::string& path, int width, int height);
// The caption's focus pulse: alpha 1, 0.3, 1, ... a full cycle every 0.6 s, for ever.
void startPulse(const std::shared_ptr<kit::DisplayObject>& caption);
// Stops the pulse where it stands and shows the caption fully.
void stopPulse(kit::DisplayObject& caption);
// Alpha 0, then to 1 over 0.4 s after delay seconds, leaving other tweens of it running.
void fadeIn(const std::shared_ptr<kit::DisplayObject>& o, double delay);
// Keeps o and its children from taking pointer events, so the pointer reaches what lies below.
void ignorePointer(kit::Container& o);
}  // namespace MenuPictures
