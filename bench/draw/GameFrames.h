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
  std::vector<float> fieldTiles;         // the field's tile array (stages only)
  kit::Point fieldOrigin;                // where the field lies on the stage
  int tick = 0;                          // frames run to reach it
  double quadAreas = 0;                  // the field's sprite quads, unclipped, in field areas
  double fieldAreas = 0;                 // the same cut to the field (unturned bounds)
  double dustAreas = 0;                  // the part of fieldAreas that is dust clouds
};

// All of them, made on first use at width x height (a few seconds: every stage is played).
const std::vector<Frame>& frames(int width, int height);

// Puts `frame`'s tree alone on a fresh stage of width x height.
void show(const Frame& frame, int width, int height);

}  // namespace game_frames
