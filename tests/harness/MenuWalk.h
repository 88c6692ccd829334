#pragma once
// The keyboard way from the main menu into stage 1, for runs that only need to get into play:
// once the menu takes input, down to Start and accept, down to the first pilot and accept, down
// twice to Normal and accept, down to Stage 1 and accept. Keys are held 3 frames, 10 frames apart
// (the menu moves once per press and presses once per accept).
#include <vector>

#include "engine/Main.h"
#include "engine/TransitionMeister.h"
#include "frontend/MenuScene.h"
#include "kit/Stage.h"
#include "settings/KeyConfig.h"

namespace harness {

struct MenuWalk {
  static constexpr int GAP = 10, HOLD = 3;
  std::vector<int> keys{KeyConfig::moveBackward, KeyConfig::moveBackward, KeyConfig::accept,
                        KeyConfig::moveBackward, KeyConfig::accept,
                        KeyConfig::moveBackward, KeyConfig::moveBackward, KeyConfig::accept,
                        KeyConfig::moveBackward, KeyConfig::accept};
  // The frame the menu first took input; -1 before.
  int from = -1;

  // Call from the run's onFrame with its frame index; true once the last key is up.
  bool step(int frame) {
    if (from < 0) {
      const bool menu = Main::i && dynamic_cast<MenuScene*>(Main::i->currentScene.get());
      if (!menu || !TransitionMeister::allowInteraction) return false;
      from = frame;
    }
    const int t = frame - from;
    const int i = t / GAP;
    if (i >= static_cast<int>(keys.size())) return true;
    if (t % GAP == 0) kit::Stage::get().keyDown(keys[static_cast<size_t>(i)]);
    if (t % GAP == HOLD) kit::Stage::get().keyUp(keys[static_cast<size_t>(i)]);
    return false;
  }
  // The last key's frame, once the walk has started.
  int doneAt() const { return from < 0 ? -1 : from + GAP * static_cast<int>(keys.size()); }
};

}  // namespace harness
