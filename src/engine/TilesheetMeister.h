#pragma once
// The shared sprite sheet: every play-field sprite is a frame of img/particles.png, so the whole
// field draws in one batch.
#include <memory>

#include "engine/Atlas.h"
#include "kit/Display.h"
#include "kit/Resets.h"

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

 private:
  // The state above lives in this header, so its reset registers here too: any file that can touch
  // the state brings the reset along for Main::resetAll.
  static inline const bool resetRegistered = kit::Resets::add(&reset);
};
