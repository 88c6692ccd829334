/*
 * Keeps tweens and timers in one process-wide list of shared states and moves them along by the
 * kit clock. Starting one appends a state and returns a handle to that same state, so settings
 * chained on it reach the state before the next update reads it. The update walks a copy of the
 * list, writes eased values to the targets and runs callbacks. Stopping only sets a flag; flagged
 * states leave the list once the walk is over, so callbacks may start and stop tweens freely.
 */
#include "kit/Tween.h"

#include <algorithm>
#include <cmath>

#include "kit/Clock.h"
#include "kit/Error.h"

namespace kit {

// Both ends are pinned because a curve need not reach them: ExpoOut at t = 1 would give 1 -
// 1/1024, just short of the target.
double applyEase(Ease e, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::CubicOut: { double u = t - 1; return u * u * u + 1; }
    case Ease::QuadOut: return -t * (t - 2);
    case Ease::SineInOut: return -0.5 * (std::cos(M_PI * t) - 1);
    case Ease::ExpoOut: default: return 1 - std::pow(2.0, -10 * t);
  }
}

namespace detail {
struct Prop {
  std::string name;
  double from = 0, to = 0;
};
struct TweenState {
  std::weak_ptr<Tweenable> target;
  // Tells a timer from a tween whose target has died; the weak pointer locks to null for both.
  bool hasTarget = false;
  std::vector<Prop> props;
  double duration = 0, delay = 0, created = 0;
  double runStart = 0;  // when the current run began (after the delay)
  bool started = false;
  bool stopped = false;
  bool reversed = false;
  int repeats = 0;  // remaining; < 0 forever
  bool reflect = false;
  Ease ease = Ease::ExpoOut;
  std::function<void()> complete, update;
};
}  // namespace detail

namespace {
using detail::TweenState;
std::vector<std::shared_ptr<TweenState>>& all() {
  static std::vector<std::shared_ptr<TweenState>> v;
  return v;
}

void removeProps(const Tweenable* target, const std::vector<std::string>* names) {
  for (auto& t : all()) {
    if (t->stopped || !t->hasTarget) continue;
    auto sp = t->target.lock();
    if (sp.get() != target) continue;
    if (!names) {
      t->stopped = true;
      continue;
    }
    // Only the named properties are taken away: a tween of x and y overwritten on x keeps moving
    // y, and stops once nothing is left.
    std::erase_if(t->props, [&](const detail::Prop& p) {
      return std::find(names->begin(), names->end(), p.name) != names->end();
    });
    if (t->props.empty()) t->stopped = true;
  }
}

// Start values are read when the delay ends, so changes made to the target meanwhile count.
// Repeats don't come back here and reuse the same values.
void begin(TweenState& t, Tweenable& target, double now) {
  t.started = true;
  t.runStart = now;
  for (auto& p : t.props) target.getProperty(p.name, p.from);
}

// Applies progress; returns true when the tween has finished for good.
bool advance(TweenState& t, double now) {
  // Held for the whole step, so the target outlives its property writes and the update callback.
  std::shared_ptr<Tweenable> target;
  if (t.hasTarget) {
    target = t.target.lock();
    if (!target) {
      t.stopped = true;  // the object is gone: never touch it
      return false;
    }
  }
  if (!t.started) {
    if (now - t.created < t.delay - 1e-9) return false;
    // The run counts from the due time, not from this frame: with a delay of 0.5 first seen at
    // 0.51, 0.01 s has already elapsed.
    if (target) begin(t, *target, t.created + t.delay);
    else t.started = true, t.runStart = t.created + t.delay;
  }
  double elapsed = now - t.runStart;
  // A nanosecond of slack: clock readings summed from frame times must not miss the end.
  bool done = t.duration <= 0 || elapsed >= t.duration - 1e-9;
  double k = done ? 1.0 : applyEase(t.ease, elapsed / t.duration);
  if (t.reversed) k = 1 - k;
  if (target)
    for (auto& p : t.props) target->setProperty(p.name, done ? (t.reversed ? p.from : p.to)
                                                             : p.from + (p.to - p.from) * k);
  if (t.update) guard(t.update);
  if (!done) return false;
  // A count of 2 gives three runs in all; completion comes only after the last.
  if (t.repeats != 0) {
    if (t.repeats > 0) --t.repeats;
    if (t.reflect) t.reversed = !t.reversed;
    // Keep the rhythm: the next run starts where this one should have ended.
    t.runStart += t.duration > 0 ? t.duration : (now - t.runStart);
    // With duration 1 and a run begun at 0, a frame at 1.2 starts the next run at 1; one at 2.3
    // has missed a whole run, so it starts at 2.3.
    if (t.duration > 0 && now - t.runStart >= t.duration) t.runStart = now;
    return false;
  }
  return true;
}
}  // namespace

TweenRef& TweenRef::ease(Ease e) { if (s_) s_->ease = e; return *this; }
TweenRef& TweenRef::delay(double s) { if (s_) s_->delay = s; return *this; }
TweenRef& TweenRef::repeat(int n) { if (s_) s_->repeats = n; return *this; }
TweenRef& TweenRef::reflect(bool on) { if (s_) s_->reflect = on; return *this; }
TweenRef& TweenRef::onComplete(std::function<void()> fn) { if (s_) s_->complete = std::move(fn); return *this; }
TweenRef& TweenRef::onUpdate(std::function<void()> fn) { if (s_) s_->update = std::move(fn); return *this; }
void TweenRef::stop() { if (s_) s_->stopped = true; }
bool TweenRef::active() const { return s_ && !s_->stopped; }

namespace Tweens {

TweenRef tween(const std::shared_ptr<Tweenable>& target, double seconds, PropList props,
               bool overwrite) {
  if (!target) return TweenRef();
  // Must precede adding the new state, which would otherwise lose its own properties.
  if (overwrite) {
    std::vector<std::string> names;
    for (auto& [n, v] : props) names.push_back(n);
    removeProps(target.get(), &names);
  }
  auto t = std::make_shared<TweenState>();
  t->target = target;
  t->hasTarget = true;
  for (auto& [n, v] : props) t->props.push_back({n, 0, v});
  t->duration = seconds;
  t->created = Clock::seconds();
  all().push_back(t);
  return TweenRef(t);
}

TweenRef timer(double seconds) {
  auto t = std::make_shared<TweenState>();
  t->duration = seconds;
  t->created = Clock::seconds();
  t->ease = Ease::Linear;
  all().push_back(t);
  return TweenRef(t);
}

void stop(const Tweenable* target, const std::string& property) {
  if (property.empty()) {
    removeProps(target, nullptr);
  } else {
    std::vector<std::string> names{property};
    removeProps(target, &names);
  }
}

void update() {
  const double now = Clock::seconds();
  // Tweens started by callbacks during this walk wait for the next frame.
  auto snapshot = all();
  for (auto& t : snapshot) {
    // An earlier callback in this same walk may have stopped it.
    if (t->stopped) continue;
    if (advance(*t, now)) {
      t->stopped = true;
      if (t->complete) {
        // Moved out so that whatever the callback captured is released after the call, even a
        // handle to this very tween.
        auto fn = std::move(t->complete);
        guard(fn);
      }
    }
  }
  std::erase_if(all(), [](const std::shared_ptr<TweenState>& t) { return t->stopped; });
}

void reset() { all().clear(); }

size_t activeCount() {
  return std::count_if(all().begin(), all().end(), [](auto& t) { return !t->stopped; });
}

}  // namespace Tweens
}  // namespace kit
