/*
 * Builds one menu row and, for a slider row, turns held keys and mouse drags into value changes.
 * Held steps arrive through onIncrease and onDecrease, drags through mDown and mMove into
 * dragSlider. Both set changing, and onAdjustEnd clears it and reports the end of the change. The
 * row remembers only the value last drawn; the callbacks carry changes to their owner. Focus,
 * steps and drags do nothing while the row is not interactive, but ending a change works even
 * then.
 */
#include "ui/menu/MenuButton.h"

#include <algorithm>
#include <cmath>

#include "engine/TransitionMeister.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"
#include "ui/menu/MenuPictures.h"

namespace {
constexpr int W = 400, H = 50;
const char* const PIC = "img/button_bg.png";
const char* const PIC_OVER = "img/button_bg_over.png";

// The pointer's x measured from the button's left edge, whichever child the pointer is over.
int buttonX(const kit::DisplayObject& button, const kit::Event& e) {
  // localX is relative to the child that was hit, so it goes through global coordinates to become
  // relative to the button.
  double x = e.localX;
  if (e.target && e.target != &button) {
    kit::Point g = e.target->localToGlobal({e.localX, e.localY});
    x = button.globalToLocal(g).x;
  }
  return static_cast<int>(std::floor(x));
}
}  // namespace

MenuButton::MenuButton(int ind, const std::string& text, Callback callback, bool slider,
                       Callback increaseCallback, Callback decreaseCallback,
                       SetCallback setSliderCallback)
    : PictureButton(ind, true),
      callback(std::move(callback)),
      increaseCallback(std::move(increaseCallback)),
      decreaseCallback(std::move(decreaseCallback)),
      setSliderCallback(std::move(setSliderCallback)),
      slider(slider) {
  // Called from the constructor, this runs MenuButton's own version even if a derived class
  // overrides it. A slider row has no bar until the first drawSlider.
  setBackgroundInactive();
  addChild(bg);
  addCaption(380, 40, ZovadaFonts::quicksand_book,
             slider ? ZovadaTextField::ALIGN_LEFT : ZovadaTextField::ALIGN_CENTER, 10, 9, text);
  listenForPointer();
  if (slider) {
    addEventListener(kit::MouseEvents::DOWN, [this](kit::Event& e) { mDown(e); });
    addEventListener(kit::MouseEvents::UP, [this](kit::Event& e) { mUp(e); });
    addEventListener(kit::MouseEvents::MOVE, [this](kit::Event& e) { mMove(e); });
  }
}

MenuButton::~MenuButton() = default;

bool MenuButton::interactive() const {
  return PictureButton::interactive() && TransitionMeister::allowInteraction;
}

// A hidden row hears no mouse-up or mouse-out, so it lets go of a drag here: shown again, it
// must not follow a pointer whose button is no longer down.
void MenuButton::hide() {
  visible = false;
  dragged = false;
  onAdjustEnd();
}
void MenuButton::show() { visible = true; }

void MenuButton::drawSlider(int value) {
  // The value is kept as given and only the bar is clamped: 250 stays 250 here but fills 100
  // pixels.
  previousSliderVal = value;
  if (!sliderG) {
    sliderG = std::make_shared<kit::Sprite>();
    sliderG->x = SLIDER_X_OFFSET;
    sliderG->y = 21;
    // The pointer always reaches the background under the bar.
    MenuPictures::ignorePointer(*sliderG);
    addChild(sliderG);
  }
  auto& g = sliderG->graphics;
  g.clear();
  g.beginFill(0x888888, 1);
  g.drawRect(0, 0, 100, 8);
  g.endFill();
  // A value from an edited file may be any number: the bar stays on its track.
  const int shown = std::clamp(value, 0, 100);
  if (shown != 0) {
    g.beginFill(0xFFFFFF, 1);
    g.drawRect(0, 0, shown, 8);
    g.endFill();
  }
}

void MenuButton::spawnAnim(double delay) {
  PictureButton::spawnAnim(delay);
  // The bar fades in with the row only if drawSlider ran before this.
  if (sliderG) MenuPictures::fadeIn(sliderG, delay);
}

void MenuButton::focusOn() {
  PictureButton::focusOn();
  if (slider && interactive()) drawSlider(previousSliderVal);
}

void MenuButton::focusOut() {
  PictureButton::focusOut();
  if (slider && interactive()) drawSlider(previousSliderVal);
}

void MenuButton::onPress() { press(callback); }

void MenuButton::onIncrease() {
  if (!slider || !increaseCallback || !interactive()) return;
  // The callback may drop the last outside reference to the row or replace the stored callback, so
  // the row is held and the callback copied for the length of the call. lock() gives null, not an
  // exception, for a row no shared_ptr owns.
  auto keep = weak_from_this().lock();
  auto cb = increaseCallback;
  // Set before the call, so a callback that hides the row still has a change for hide to end.
  changing = true;
  cb(*this);
}

void MenuButton::onDecrease() {
  if (!slider || !decreaseCallback || !interactive()) return;
  auto keep = weak_from_this().lock();
  auto cb = decreaseCallback;
  changing = true;
  cb(*this);
}

void MenuButton::onAdjustEnd() {
  if (!changing) return;
  // Cleared before the callback runs: if that hides the row, the nested onAdjustEnd finds nothing
  // left to report.
  changing = false;
  if (!changeEndCallback) return;
  auto keep = weak_from_this().lock();
  auto cb = changeEndCallback;
  cb(*this);
}

void MenuButton::setBackgroundInactive() { MenuPictures::show(*bg, PIC, W, H); }
void MenuButton::setBackgroundActive() { MenuPictures::show(*bg, PIC_OVER, W, H); }

int MenuButton::sliderValueAt(int x) {
  if (x <= SLIDER_X_OFFSET) return 0;
  if (x >= SLIDER_X_OFFSET + 100) return 100;
  // Between the ends each pixel is one unit: x = 286 gives 1, x = 335 gives 50 and x = 384 gives
  // 99.
  return static_cast<int>(std::floor(x - SLIDER_X_OFFSET + 0.5));
}

void MenuButton::dragSlider(int x) {
  if (!dragged || !interactive()) return;
  auto keep = weak_from_this().lock();
  const int value = sliderValueAt(x);
  changing = true;
  if (setSliderCallback) {
    auto cb = setSliderCallback;
    cb(*this, value);
  }
  // Drawn after the callback, so the bar ends on the dragged value even if the callback drew
  // another.
  drawSlider(value);
}

void MenuButton::mOut(kit::Event&) {
  dragged = false;
  onAdjustEnd();
  focusOut();
}

void MenuButton::mDown(kit::Event& e) {
  // A press alone sets the value at once; later moves count only while dragged stays true.
  dragged = true;
  dragSlider(buttonX(*this, e));
}

void MenuButton::mUp(kit::Event&) {
  dragged = false;
  onAdjustEnd();
}

void MenuButton::mMove(kit::Event& e) { dragSlider(buttonX(*this, e)); }
