#pragma once
// HUD and backdrop pictures from the embedded assets. A picture that is missing from the build or
// cannot be decoded gets a plain stand-in of the same size, so a stage still shows and nothing
// downstream has to care.
#include <functional>
#include <memory>
#include <string>

#include "kit/Display.h"

namespace pictures {

// Paints a stand-in, already sized to the picture.
using StandIn = std::function<void(kit::BitmapData&)>;

// The decoded picture at path, or the stand-in of w x h painted by paint (made once per path and
// kept).
std::shared_ptr<kit::BitmapData> data(const std::string& path, int w, int h, const StandIn& paint);
// A bitmap of data(...) with smoothing on.
std::shared_ptr<kit::Bitmap> bitmap(const std::string& path, int w, int h, const StandIn& paint);
// Stand-in painter: a filled box with an edge of `edge` pixels.
StandIn box(uint32_t fillArgb, uint32_t edgeArgb, int edge = 2);

}  // namespace pictures
