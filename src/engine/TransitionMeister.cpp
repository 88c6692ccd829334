#include "engine/TransitionMeister.h"

#include "engine/Main.h"
#include "kit/Resets.h"
#include "kit/Tween.h"

bool TransitionMeister::allowInteraction = false;
// Main::resetAll returns input to blocked until the first transition ends through this.
const bool resetRegistered = kit::Resets::add(&TransitionMeister::reset);

void TransitionMeister::startTransition(std::function<void()> callback) {
  allowInteraction = false;
  if (!Main::i || !Main::i->transitionLayer) {
    // No layer to fade yet: switch at once.
    if (callback) callback();
    allowInteraction = true;
    return;
  }
  auto layer = Main::i->transitionLayer;
  // Overwrite stops a running fade of the layer without its completion, so a callback of a
  // replaced transition never runs.
  kit::Tweens::tween(layer, TRANSITION_TIME, {{"alpha", 1}})
      .ease(kit::Ease::Linear)
      .onComplete([layer, callback] {
        if (callback) callback();
        kit::Tweens::tween(layer, TRANSITION_TIME, {{"alpha", 0}})
            .ease(kit::Ease::Linear)
            .onComplete([] { allowInteraction = true; });
      });
}
