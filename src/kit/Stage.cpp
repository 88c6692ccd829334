/*
 * Turns window and pointer input into events on one shared stage. Each frame applies a queued
 * resize, runs posted work, updates the tweens and only then sends enterFrame, so its listeners
 * see the results of the other three. Pointer positions are hit-tested through the display tree
 * and the event bubbles from the object found. Hover, press and last click are kept between calls
 * as weak pointers, so they keep no object alive. Dispatch runs inside guard, which sends an
 * escaping exception to the fatal handler.
 */
#include "kit/Stage.h"

#include <algorithm>

#include "kit/Error.h"
#include "kit/MainThread.h"
#include "kit/Tween.h"

namespace kit {

void NullWindow::requestSize(int w, int h) {
  if (w < 1 || h < 1) return;
  ++requests;
  lastWidth = w, lastHeight = h;
  if (!applyRequests) return;
  if (!fullscreen) {
    const WindowPlace p = fitWindow(w, h, x, y, usable, borders);
    w = p.width, h = p.height, x = p.x, y = p.y;
  }
  // The maximum is applied last, so it wins over a larger minimum; a maximum of 0 or less means no
  // limit.
  w = std::max(w, minWidth), h = std::max(h, minHeight);
  if (maxWidth > 0) w = std::min(w, maxWidth);
  if (maxHeight > 0) h = std::min(h, maxHeight);
  // Only queued: the stage keeps its old size until the next frame.
  Stage::get().queueResize(w, h);
}

void NullWindow::setFullscreen(bool on) { fullscreen = on; }

namespace {
std::shared_ptr<Stage>& stagePtr() {
  static std::shared_ptr<Stage> s;
  return s;
}
}  // namespace

Stage& Stage::get() {
  if (!stagePtr()) reset();
  return *stagePtr();
}

void Stage::reset(int width, int height) {
  // Drops the shared pointer to the previous stage, so a reference from an earlier get() must not
  // be used after a reset.
  stagePtr() = std::make_shared<Stage>();
  stagePtr()->stageWidth = width;
  stagePtr()->stageHeight = height;
  stagePtr()->window_ = std::make_shared<NullWindow>();
}

void Stage::dispatchStage(const std::string& type, int keyCode, int delta) {
  Event e;
  e.type = type;
  e.target = this;
  e.keyCode = keyCode;
  e.delta = delta;
  e.stageX = mouseX, e.stageY = mouseY;
  guard([&] { dispatchEvent(e); });
}

void Stage::frame() {
  if (pendingResize_) {
    // Cleared before resizing, so a resize listener that queues another size has it applied next
    // frame.
    pendingResize_ = false;
    resize(pendingW_, pendingH_);
  }
  MainThread::drain();
  guard([] { Tweens::update(); });
  dispatchStage("enterFrame");
}

void Stage::keyDown(int code) { dispatchStage("keyDown", code); }
void Stage::keyUp(int code) { dispatchStage("keyUp", code); }

void Stage::resize(int w, int h, bool force) {
  if (w == stageWidth && h == stageHeight && !force) return;
  // A real size change forgets the last request, so the same size can be asked for again.
  if (w != stageWidth || h != stageHeight) lastRequestW_ = lastRequestH_ = -1;
  stageWidth = w, stageHeight = h;
  dispatchStage("resize");
}

void Stage::queueResize(int w, int h) {
  pendingResize_ = true;
  pendingW_ = w, pendingH_ = h;
}

void Stage::setDisplayState(DisplayState s) { displayState = s; }

void Stage::focusLost() {
  hasFocus_ = false;
  dispatchStage("focusOut");
}

void Stage::focusGained() { hasFocus_ = true; }

void Stage::requestWindowSize(int w, int h) {
  if (w < 1 || h < 1) return;
  if (w == lastRequestW_ && h == lastRequestH_) return;
  lastRequestW_ = w, lastRequestH_ = h;
  window_->requestSize(w, h);
}

void Stage::requestDisplayState(DisplayState s) {
  displayState = s;
  lastRequestW_ = lastRequestH_ = -1;
  window_->setFullscreen(s == DisplayState::FULL_SCREEN_INTERACTIVE);
}

void Stage::requestExit(int code) {
  exitRequested_ = true;
  exitCode_ = code;
}

namespace {
// True when a clip rectangle leaves the stage point out of the object.
bool clippedAway(const DisplayObject* o, Point sp) {
  if (!o->clipRect) return false;
  Point lp = o->globalToLocal(sp);
  return !o->clipRect->contains(lp.x, lp.y);
}

// Ignores mouseEnabled throughout: a container with mouseChildren off takes the hit for whatever
// lies inside it.
bool anyHit(DisplayObject* o, Point sp) {
  if (!o->visible || clippedAway(o, sp)) return false;
  Point lp = o->globalToLocal(sp);
  if (o->hitLocal(lp.x, lp.y)) return true;
  if (auto* c = dynamic_cast<Container*>(o)) {
    const auto& kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (anyHit(it->get(), sp)) return true;
  }
  return false;
}

DisplayObject* hitObject(DisplayObject* o, Point sp) {
  if (!o->visible || clippedAway(o, sp)) return nullptr;
  if (auto* c = dynamic_cast<Container*>(o)) {
    if (!c->mouseChildren) return c->mouseEnabled && anyHit(c, sp) ? c : nullptr;
    const auto& kids = c->children();
    // Goes from the last child to the first, and children come before the container's own area.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (DisplayObject* r = hitObject(it->get(), sp)) return r;
  }
  Point lp = o->globalToLocal(sp);
  return o->mouseEnabled && o->hitLocal(lp.x, lp.y) ? o : nullptr;
}
}  // namespace

DisplayObject* Stage::hitTest(double x, double y) {
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (DisplayObject* r = hitObject(it->get(), {x, y})) return r;
  return nullptr;
}

void Stage::pointerEvent(const char* type, DisplayObject* target, double x, double y) {
  if (!target) return;
  Event e;
  e.type = type;
  e.target = target;
  e.stageX = x, e.stageY = y;
  Point lp = target->globalToLocal({x, y});
  e.localX = lp.x, e.localY = lp.y;
  guard([&] { target->bubbleEvent(e); });
}

void Stage::mouseMove(double x, double y) {
  mouseX = x, mouseY = y;
  DisplayObject* t = hitTest(x, y);
  auto old = std::static_pointer_cast<DisplayObject>(hover_.lock());
  if (old.get() != t) {
    // Out is only sent to an object still on the stage.
    if (old && old->worldVisible()) pointerEvent(MouseEvents::OUT, old.get(), x, y);
    // Updated before OVER goes out, so a listener that moves the pointer again compares against
    // the new object.
    hover_ = t ? t->weak_from_this() : std::weak_ptr<Tweenable>();
    if (t) pointerEvent(MouseEvents::OVER, t, x, y);
  }
  if (t) pointerEvent(MouseEvents::MOVE, t, x, y);
}

void Stage::mouseRest(double x, double y) { mouseX = x, mouseY = y; }

void Stage::mouseButton(int button, bool down, double x, double y, int clicks) {
  mouseX = x, mouseY = y;
  if (button == 2) {
    dispatchStage(down ? "middleMouseDown" : "middleMouseUp");
    return;
  }
  if (button != 1) return;
  // Where nothing takes the pointer the stage itself is pressed, so a listener on the stage hears
  // a click anywhere.
  DisplayObject* t = hitTest(x, y);
  if (!t) t = this;
  if (down) {
    // A repeat press (clicks above 1) counts only on the object last clicked. After a click on A,
    // a press on B with clicks = 2 sends no DOWN, and its release sends neither UP nor CLICK.
    droppedPress_ = clicks > 1 && lastClicked_.lock().get() != t;
    if (droppedPress_) return;
    pressed_ = t->weak_from_this();
    pointerEvent(MouseEvents::DOWN, t, x, y);
    return;
  }
  if (droppedPress_) {
    droppedPress_ = false;
    return;
  }
  auto p = pressed_.lock();
  pressed_.reset();
  pointerEvent(MouseEvents::UP, t, x, y);
  // CLICK needs press and release on the same object; if the pressed one is gone, p is null and
  // only UP is sent.
  if (p.get() == t) {
    lastClicked_ = t->weak_from_this();
    pointerEvent(MouseEvents::CLICK, t, x, y);
  }
}

void Stage::mouseWheel(int delta) { dispatchStage("mouseWheel", 0, delta); }

}  // namespace kit
