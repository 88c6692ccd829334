#pragma once
// The shared sprite sheet: every play-field sprite is a frame of img/particles.png, so the whole
// field draws in one batch.
#include <memory>

#include "engine/Atlas.h"
#include "kit/Display.h"

class TilesheetMeister {
 public:
  static inline std::shared_ptr<kit::Tilesheet> particleSheet;
  // The stage loaders turn the scripts' frame names into tile ids through this atlas; tests put
  // a stand-in here that holds the names without the image.
  static inline std::shared_ptr<Atlas> particleAtlas;

  // Builds the sheet and its atlas and writes the registered TileIndices, in table order.
  static void initParticles();
  // Drops the sheet and atlas and zeroes the ids (tests).
  static void reset();
};
