#pragma once
// The game's own frames for the drawing benchmark: the densest frame of each stage on Hard, the
// main menu and the loading screen, each built by running the real scenes headless and kept as a
// frozen copy of its display list, so the renderer can draw it again and again.
#include <memory>
#include <string>
#include <vector>

#include "kit/Display.h"

namespace game_frames {

struct Frame {
  std::string name;                      // "stage1" ... "stage5", "menu", "intro"
  std::shared_ptr<kit::Container> tree;  // the stage's children as they stood
  std::shared_ptr<kit::Tilesheet> sheet;  // the field's sprite sheet (stages only)
  // The same image and ids with every frame whole, as drawn before the frames were trimmed: the
  // bare draw the frame's cost was first measured against.
  std::shared_ptr<kit::Tilesheet> wholeSheet;
  std::vector<float> fieldTiles;         // the field's tile array (stages only)
  kit::Point fieldOrigin;                // where the field lies on the stage
  int tick = 0;                          // frames run to reach it
  // The field's sprite quads in field areas, as whole frames (clear texels and all, as drawn
  // before the frames were trimmed; the densest frame is the one with the most of these) and as
  // drawn (the frames' trimmed parts).
  double quadAreas = 0, drawnQuadAreas = 0;      // unclipped
  double fieldAreas = 0, drawnFieldAreas = 0;    // cut to the field (unturned bounds)
  double dustAreas = 0, drawnDustAreas = 0;      // the dust clouds' share of the field areas
};

// All of them, made on first use at width x height (a few seconds: every stage is played).
const std::vector<Frame>& frames(int width, int height);

// Puts `frame`'s tree alone on a fresh stage of width x height.
void show(const Frame& frame, int width, int height);

}  // namespace game_frames
