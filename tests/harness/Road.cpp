/*
 * Drives a script of queued steps through the running game, one tick per frame. Builder calls
 * append closures to a list, and nothing touches the game until the run starts and hands its
 * frames to the stepper, which ticks the current step, moves on when it returns true and records a
 * failure once it outlasts its timeout. Steps that name a caption look it up in the live display
 * tree every time they need it, so they act on what is shown at that moment. A screenshot step
 * only leaves a name behind, which the harness picks up through its shot callback.
 */
#include "harness/Road.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Main.h"
#include "engine/TransitionMeister.h"
#include "kit/Display.h"
#include "kit/Stage.h"
#include "settings/KeyConfig.h"
#include "support/DrawnBox.h"
#include "text/ZovadaTextField.h"
#include "ui/menu/MenuItem.h"

namespace harness {

namespace screen {
namespace {

// Text fields on show, in drawing order (later ones lie on top).
void shownFields(kit::DisplayObject& o, std::vector<ZovadaTextField*>& out) {
  // Returning here prunes the whole subtree, so a field under a hidden or fully transparent parent
  // is not listed even if its own flags say visible.
  if (!o.visible || o.alpha <= 0) return;
  if (auto* f = dynamic_cast<ZovadaTextField*>(&o)) {
    // Fields without a text are dropped, which is what lets captions() dereference getText()
    // unchecked.
    if (f->getText()) out.push_back(f);
    return;
  }
  if (auto* c = dynamic_cast<kit::Container*>(&o))
    for (const auto& child : c->children()) shownFields(*child, out);
}

std::vector<ZovadaTextField*> shownFields() {
  std::vector<ZovadaTextField*> out;
  shownFields(kit::Stage::get(), out);
  return out;
}

// The menu item a caption belongs to: its nearest ancestor that the navigator can focus, or the
// field's own parent for a caption outside any menu item.
kit::DisplayObject* owner(ZovadaTextField* f) {
  for (kit::DisplayObject* o = f->parent(); o; o = o->parent())
    if (dynamic_cast<FocusableMenuItem*>(o)) return o;
  return f->parent();
}

// The walk starts at o itself, so an object counts as within itself, and a null o, such as a hit
// test that found nothing, gives false.
bool within(const kit::DisplayObject* o, const kit::DisplayObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

// Later fields overwrite earlier matches, so the topmost one wins. An exact match beats any prefix
// match wherever it lies: for "Stage 1", a field reading "Stage 1" is chosen even if "Stage 10" is
// drawn above it.
kit::DisplayObject* itemCaptioned(const std::string& caption) {
  kit::DisplayObject* prefixed = nullptr;
  kit::DisplayObject* exact = nullptr;
  for (ZovadaTextField* f : shownFields()) {
    const std::string t = f->getText().value_or("");
    if (t == caption) exact = owner(f);
    else if (t.rfind(caption, 0) == 0) prefixed = owner(f);
  }
  return exact ? exact : prefixed;
}

namespace {
// The walk goes on below a focused item, so with several focused at once the last entry is the one
// drawn latest; focusedItem() relies on that order.
void focusedItems(kit::DisplayObject& o, std::vector<kit::DisplayObject*>& out) {
  if (!o.visible || o.alpha <= 0) return;
  if (auto* f = dynamic_cast<FocusableMenuItem*>(&o); f && f->focused) out.push_back(&o);
  if (auto* c = dynamic_cast<kit::Container*>(&o))
    for (const auto& child : c->children()) focusedItems(*child, out);
}
}  // namespace

namespace {
// Shown captions and menu items still fading in (alpha below 1 while everything above is shown).
bool fading(kit::DisplayObject& o) {
  // Alpha is deliberately not tested here, unlike in shownFields: an item at alpha 0 that is
  // visible has yet to fade in and must count as fading.
  if (!o.visible) return false;
  const bool watched = dynamic_cast<ZovadaTextField*>(&o) || dynamic_cast<FocusableMenuItem*>(&o);
  if (watched && o.worldAlpha() < 0.99) return true;
  if (dynamic_cast<ZovadaTextField*>(&o)) return false;
  if (auto* c = dynamic_cast<kit::Container*>(&o))
    for (const auto& child : c->children())
      if (fading(*child)) return true;
  return false;
}
}  // namespace

bool settled() { return !fading(kit::Stage::get()); }

kit::DisplayObject* focusedItem() {
  std::vector<kit::DisplayObject*> out;
  focusedItems(kit::Stage::get(), out);
  return out.empty() ? nullptr : out.back();
}

std::vector<std::string> captions() {
  std::vector<std::string> out;
  for (ZovadaTextField* f : shownFields())
    if (!f->getText()->empty()) out.push_back(*f->getText());
  return out;
}

// Leaves x and y untouched when it returns false. A hit on a descendant of the item counts as a
// hit on the item.
bool pointOn(kit::DisplayObject& item, double& x, double& y) {
  const testing_support::DrawnBox box = testing_support::drawnBox(item);
  if (box.empty()) return false;
  auto& stage = kit::Stage::get();
  // The middle first, then a grid over the drawn area.
  const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
  if (within(stage.hitTest(cx, cy), &item)) {
    x = cx, y = cy;
    return true;
  }
  // Tries 9 by 5 inner points, row by row from the top, for an item whose middle is covered. The
  // edges are left out: a box from x 100 to 200 is probed at 110, 120 and so on to 190.
  for (int j = 1; j < 6; ++j)
    for (int i = 1; i < 10; ++i) {
      const double px = box.x0 + (box.x1 - box.x0) * i / 10, py = box.y0 + (box.y1 - box.y0) * j / 6;
      if (within(stage.hitTest(px, py), &item)) {
        x = px, y = py;
        return true;
      }
    }
  return false;
}

}  // namespace screen

namespace {
std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : " | ") + s;
  return out;
}

// Why an item is not ready, for the failure message.
std::string describe(const std::string& caption) {
  kit::DisplayObject* item = screen::itemCaptioned(caption);
  if (!item) return "\"" + caption + "\" is not on screen";
  double x = 0, y = 0;
  const bool hit = screen::pointOn(*item, x, y);
  return "\"" + caption + "\": visible " + std::to_string(item->worldVisible()) + ", alpha " +
         std::to_string(item->worldAlpha()) + ", hit " + std::to_string(hit);
}

// An item that is on show, faded in and can be hit, while no fade between scenes holds the input
// back; the point to press it at.
bool ready(const std::string& caption, double& x, double& y) {
  if (!TransitionMeister::allowInteraction) return false;
  kit::DisplayObject* item = screen::itemCaptioned(caption);
  if (!item || !item->worldVisible() || item->worldAlpha() < 0.99) return false;
  return screen::pointOn(*item, x, y);
}
}  // namespace

Road& Road::add(std::string what, std::function<bool(int)> tick, int timeout) {
  // The step takes over the caption its builder stored just before, and clearing it keeps the next
  // step, say a plain key press, from reporting on an item it never waited for.
  steps_.push_back({std::move(what), std::move(tick), timeout, lastCaption_});
  lastCaption_.clear();
  return *this;
}

Road& Road::wait(int frames) {
  // The timeout is one more than the wait, so the step ends by itself at t == frames and cannot
  // fail.
  return add("wait " + std::to_string(frames) + " frames", [frames](int t) { return t >= frames; },
             frames + 1);
}

Road& Road::waitFor(const std::string& what, std::function<bool()> cond, int timeout) {
  return add("wait for " + what, [cond](int) { return cond(); }, timeout);
}

Road& Road::waitForCaption(const std::string& caption, int timeout) {
  lastCaption_ = caption;
  // The hit point is thrown away, but ready() still demands that the item can be pressed and that
  // input is allowed, not just that the text shows.
  return add("wait for \"" + caption + "\"", [caption](int) {
    double x, y;
    return ready(caption, x, y);
  }, timeout);
}

Road& Road::settle(int timeout) {
  return add("settle", [timeout](int t) { return t >= timeout || screen::settled(); },
             timeout + 1);
}

Road& Road::key(int code, int hold, int settle) {
  return add("key " + std::to_string(code), [code, hold, settle](int t) {
    auto& stage = kit::Stage::get();
    if (t == 0) stage.keyDown(code);
    if (t == hold) stage.keyUp(code);
    return t >= hold + settle;
  });
}

Road& Road::keys(int code, int times, int hold, int settle) {
  // Each press is a step of its own, with its own entry in stepFrames; zero times adds none.
  for (int i = 0; i < times; ++i) key(code, hold, settle);
  return *this;
}

Road& Road::focus(const std::string& caption, int down, int right) {
  lastCaption_ = caption;
  // One press every PERIOD frames: held two, then up long enough for the navigator to re-arm.
  constexpr int PERIOD = 6;
  // The key now down, or -1. It is shared through a pointer because the closure captures by value
  // and has to change it between ticks.
  auto held = std::make_shared<int>(-1);
  return add("focus \"" + caption + "\" by keys", [=](int t) {
    auto& stage = kit::Stage::get();
    if (t % PERIOD == 2 && *held >= 0) {
      stage.keyUp(*held);
      *held = -1;
    }
    // The focus is looked at only every sixth frame: a key pressed at t = 0 goes up at 2 and its
    // effect is judged at 6, so the step never ends with its key still down.
    if (t % PERIOD != 0) return false;
    double x, y;
    if (!ready(caption, x, y)) return false;
    kit::DisplayObject* target = screen::itemCaptioned(caption);
    if (auto* f = dynamic_cast<FocusableMenuItem*>(target); f && f->focused) return true;
    kit::DisplayObject* now = screen::focusedItem();
    // Rows are told apart by the global y of the items' origins, within one pixel. With nothing
    // focused yet, the down key is used.
    const bool sameRow =
        now && std::abs(now->localToGlobal({0, 0}).y - target->localToGlobal({0, 0}).y) < 1;
    *held = sameRow ? right : down;
    stage.keyDown(*held);
    return false;
  }, 60 * PERIOD);
}

Road& Road::select(const std::string& caption) {
  focus(caption, KeyConfig::moveBackward, KeyConfig::moveRight);
  return key(KeyConfig::accept);
}

Road& Road::click(const std::string& caption, int settle) {
  lastCaption_ = caption;
  auto at = std::make_shared<int>(-1);
  auto px = std::make_shared<double>(0), py = std::make_shared<double>(0);
  return add("click \"" + caption + "\"", [=](int t) {
    auto& stage = kit::Stage::get();
    // Waiting and clicking share one step, timed from the frame the item became ready. Ready at t
    // = 4 means move at 4, press at 5, release at 6 and, with a settle of 8, done at 14. The
    // timeout covers the waiting too.
    if (*at < 0) {
      if (!ready(caption, *px, *py)) return false;
      *at = t;
      stage.mouseMove(*px, *py);
      return false;
    }
    if (t == *at + 1) stage.mouseButton(1, true, *px, *py);
    if (t == *at + 2) stage.mouseButton(1, false, *px, *py);
    if (t >= *at + 2 + settle) {
      *at = -1;  // a road driven again starts over
      return true;
    }
    return false;
  });
}

Road& Road::hover(const std::string& caption, int settle) {
  lastCaption_ = caption;
  auto at = std::make_shared<int>(-1);
  return add("hover \"" + caption + "\"", [=](int t) {
    if (*at < 0) {
      double x, y;
      if (!ready(caption, x, y)) return false;
      *at = t;
      kit::Stage::get().mouseMove(x, y);
    }
    if (t >= *at + settle) {
      *at = -1;
      return true;
    }
    return false;
  });
}

Road& Road::clickAt(double x, double y, int settle) {
  // No readiness check here: the events go out at once, whatever is on screen.
  return add("click at " + std::to_string(x) + "," + std::to_string(y), [=](int t) {
    auto& stage = kit::Stage::get();
    if (t == 0) stage.mouseMove(x, y);
    if (t == 1) stage.mouseButton(1, true, x, y);
    if (t == 2) stage.mouseButton(1, false, x, y);
    return t >= 2 + settle;
  });
}

Road& Road::drag(const std::string& caption, double dx, double toDx, int settle) {
  lastCaption_ = caption;
  constexpr int MOVES = 6;
  auto at = std::make_shared<int>(-1);
  auto from = std::make_shared<kit::Point>(), to = std::make_shared<kit::Point>();
  return add("drag \"" + caption + "\"", [=](int t) {
    auto& stage = kit::Stage::get();
    if (*at < 0) {
      double x, y;
      if (!ready(caption, x, y)) return false;
      kit::DisplayObject* item = screen::itemCaptioned(caption);
      // The hit point is taken into the item's own coordinates and the two ends back to the stage,
      // so dx and toDx stay item units however the window scales the layout.
      const double midY = item->globalToLocal({x, y}).y;
      *from = item->localToGlobal({dx, midY});
      *to = item->localToGlobal({toDx, midY});
      *at = t;
      stage.mouseMove(from->x, from->y);
      return false;
    }
    const int k = t - *at;
    if (k == 1) stage.mouseButton(1, true, from->x, from->y);
    if (k >= 2 && k < 2 + MOVES) {
      // Runs from 1/6 at k = 2 to 1 at k = 7, so the pointer is at the end before the button goes
      // up at k = 8.
      const double f = double(k - 1) / MOVES;
      stage.mouseMove(from->x + (to->x - from->x) * f, from->y);
    }
    if (k == 2 + MOVES) stage.mouseButton(1, false, to->x, to->y);
    if (k >= 2 + MOVES + settle) {
      *at = -1;
      return true;
    }
    return false;
  });
}

Road& Road::shot(const std::string& name) {
  // The closure holds this, so the Road must stay in place once built; a copy's shot step would
  // write to the original.
  return add("shot " + name, [this, name](int) {
    pendingShot_ = name;
    return true;
  });
}

Road& Road::then(std::function<void()> fn) {
  return add("then", [fn](int) {
    fn();
    return true;
  });
}

Road& Road::until(const std::string& what, std::function<bool()> fn, int timeout) {
  return add(what, [fn](int) { return fn(); }, timeout);
}

void Road::beforeFrame(int frame) {
  frame_ = frame;
  if (!failures.empty() || finished) return;
  // The end is noticed on the call after the last step's final tick, which leaves a closing shot
  // step a frame to be taken in.
  if (current_ >= steps_.size()) {
    finished = true;
    framesUsed = frame;
    if (Main::i) Main::i->quitGame();
    return;
  }
  if (stepStart_ < 0) stepStart_ = frame;
  Step& s = steps_[current_];
  const int t = frame - stepStart_;
  // The tick comes before the timeout test, so a step that succeeds on its very last frame passes.
  // At most one step completes per frame.
  if (s.tick(t)) {
    stepFrames.emplace_back(s.what, t + 1);
    ++current_;
    stepStart_ = -1;
  } else if (t >= s.timeout) {
    failures.push_back("step " + std::to_string(current_) + " (" + s.what + ") gave up after " +
                       std::to_string(t) + " frames, at frame " + std::to_string(frame) +
                       "; on screen: " + joined(screen::captions()) +
                       (s.caption.empty() ? "" : "; " + describe(s.caption)));
    if (Main::i) Main::i->quitGame();
  }
}

// Resets the results and the position but keeps the steps, so one road can be driven at several
// sizes in turn.
Result Road::drive(const Size& size, int frames) {
  failures.clear();
  shots.clear();
  stepFrames.clear();
  finished = false;
  framesUsed = 0;
  current_ = 0;
  stepStart_ = -1;
  pendingShot_.clear();
  Run run;
  run.name = name_;
  run.frames = frames;
  run.width = size.width;
  run.height = size.height;
  run.shotDir = size.label();
  run.settings = settings;
  run.prepare = prepare;
  run.beforeFrame = [this](int f) { beforeFrame(f); };
  run.drawOnlyShots = true;
  run.shotName = [this](int) {
    std::string n;
    // Swapping empties the pending name, so each request yields one shot.
    std::swap(n, pendingShot_);
    if (!n.empty()) shots.push_back(n);
    return n;
  };
  Result r = run.frames > 0 ? harness::run(run) : Result{};
  // Catches a run that ended with steps left and no failure recorded, including one with zero
  // frames, which is never started.
  if (!finished && failures.empty())
    failures.push_back("ran out of " + std::to_string(frames) + " frames at step " +
                       std::to_string(current_) + " (" +
                       (current_ < steps_.size() ? steps_[current_].what : std::string("end")) +
                       ")");
  return r;
}

}  // namespace harness
