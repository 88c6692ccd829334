#pragma once
// The tween kit: numeric properties of objects animated over wall-clock seconds, and timers.
// It advances once per frame on its own (before the game's update) and keeps running while the
// game is paused. Callbacks may start or stop tweens or switch scenes; a tween whose target has
// been destroyed is dropped without touching it.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/Tweenable.h"

namespace kit {

enum class Ease {
  ExpoOut,  // the default: 1 - 2^(-10 t), exactly 1 at the end
  Linear,
  CubicOut,
  QuadOut,
  SineInOut,
};
double applyEase(Ease e, double t);

namespace detail {
struct TweenState;
}

// A handle to configure a tween after starting it (Actuate style), e.g.
//   Tweens::tween(layer, 0.5, {{"alpha", 1}}).ease(Ease::Linear).onComplete(fn);
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}
  TweenRef& ease(Ease e);
  TweenRef& delay(double seconds);
  // count < 0 repeats for ever; each repeat restarts the tween.
  TweenRef& repeat(int count = -1);
  // With repeat: every other run goes backwards.
  TweenRef& reflect(bool on = true);
  TweenRef& onComplete(std::function<void()> fn);
  TweenRef& onUpdate(std::function<void()> fn);
  // Stops this tween (or timer) without completing it.
  void stop();
  bool active() const;

 private:
  std::shared_ptr<detail::TweenState> s_;
};

namespace Tweens {
using PropList = std::vector<std::pair<std::string, double>>;

// Tweens the named properties of target to the given values. With overwrite (the default), any
// running or delayed tween of the same property on the same object is stopped first, without
// its completion.
TweenRef tween(const std::shared_ptr<Tweenable>& target, double seconds, PropList props,
               bool overwrite = true);
// Calls onComplete after the given seconds.
TweenRef timer(double seconds);
// Stops the tweens of target (all of them, or those of one property) without completing them.
void stop(const Tweenable* target, const std::string& property = "");
// Advances every tween to the kit clock's current time. Called once per frame by the stage.
void update();
// Drops every tween and timer (start of each test).
void reset();
size_t activeCount();
}  // namespace Tweens

}  // namespace kit
