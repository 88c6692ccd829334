#include "ui/menu/MenuButton.h"

#include <cmath>

#include "engine/SoundMeister.h"
#include "engine/TransitionMeister.h"
#include "ui/ZovadaFonts.h"
#include "ui/ZovadaTextField.h"
#include "ui/menu/MenuNavigator.h"
#include "ui/menu/MenuPictures.h"

namespace {
constexpr int W = 400, H = 50;
const char* const PIC = "img/button_bg.png";
const char* const PIC_OVER = "img/button_bg_over.png";

// The pointer's x measured from the button's left edge, whichever child the pointer is over.
int buttonX(const kit::DisplayObject& button, const kit::Event& e) {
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
    : callback(std::move(callback)),
      increaseCallback(std::move(increaseCallback)),
      decreaseCallback(std::move(decreaseCallback)),
      setSliderCallback(std::move(setSliderCallback)),
      slider(slider),
      ind(ind) {
  bg = std::make_shared<kit::Sprite>();
  setBackgroundInactive();
  addChild(bg);
  zovadaTxt = std::make_shared<ZovadaTextField>(
      380, 40, ZovadaFonts::quicksand_book, -1, 30,
      slider ? ZovadaTextField::ALIGN_LEFT : ZovadaTextField::ALIGN_CENTER);
  zovadaTxt->x = 10;
  zovadaTxt->y = 9;
  MenuPictures::ignorePointer(*zovadaTxt);
  addChild(zovadaTxt);
  setText(text);
  listen();
  focused = false;
}

MenuButton::~MenuButton() = default;

void MenuButton::listen() {
  mouseEnabled = true;
  // The listeners live as long as the button; `this` cannot outlive them.
  addEventListener(kit::MouseEvents::OVER, [this](kit::Event& e) { mOver(e); });
  addEventListener(kit::MouseEvents::OUT, [this](kit::Event& e) { mOut(e); });
  addEventListener(kit::MouseEvents::CLICK, [this](kit::Event& e) { mClick(e); });
  if (slider) {
    addEventListener(kit::MouseEvents::DOWN, [this](kit::Event& e) { mDown(e); });
    addEventListener(kit::MouseEvents::UP, [this](kit::Event& e) { mUp(e); });
    addEventListener(kit::MouseEvents::MOVE, [this](kit::Event& e) { mMove(e); });
  }
}

bool MenuButton::interactive() const {
  return MenuNavigator::enabled && TransitionMeister::allowInteraction;
}

void MenuButton::hide() { visible = false; }
void MenuButton::show() { visible = true; }

void MenuButton::drawSlider(int value) {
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
  if (value != 0) {
    g.beginFill(0xFFFFFF, 1);
    g.drawRect(0, 0, value, 8);
    g.endFill();
  }
}

void MenuButton::spawnAnim(double delay) {
  MenuPictures::fadeIn(zovadaTxt, delay);
  MenuPictures::fadeIn(bg, delay);
  if (sliderG) MenuPictures::fadeIn(sliderG, delay);
}

void MenuButton::setText(const std::string& text) { zovadaTxt->setText(text); }

void MenuButton::focusOn() {
  if (!interactive()) return;
  setBackgroundActive();
  if (!focused) MenuPictures::startPulse(zovadaTxt);
  focused = true;
  if (slider) drawSlider(previousSliderVal);
  SoundMeister::playSound(SoundMeister::MENU_OVER, 0);
}

void MenuButton::focusOut() {
  if (!interactive()) return;
  setBackgroundInactive();
  focused = false;
  MenuPictures::stopPulse(*zovadaTxt);
  if (slider) drawSlider(previousSliderVal);
}

void MenuButton::onPress() {
  if (!callback || !interactive()) return;
  auto keep = weak_from_this().lock();  // the callback may take the button off its page
  SoundMeister::playSound(SoundMeister::MENU_CLICK, 0);
  auto cb = callback;
  cb(*this);
}

void MenuButton::onIncrease() {
  if (!slider || !increaseCallback || !interactive()) return;
  auto keep = weak_from_this().lock();
  auto cb = increaseCallback;
  cb(*this);
}

void MenuButton::onDecrease() {
  if (!slider || !decreaseCallback || !interactive()) return;
  auto keep = weak_from_this().lock();
  auto cb = decreaseCallback;
  cb(*this);
}

void MenuButton::setBackgroundInactive() { MenuPictures::show(*bg, PIC, W, H); }
void MenuButton::setBackgroundActive() { MenuPictures::show(*bg, PIC_OVER, W, H); }

int MenuButton::sliderValueAt(int x) {
  if (x <= SLIDER_X_OFFSET) return 0;
  if (x >= SLIDER_X_OFFSET + 100) return 100;
  return static_cast<int>(std::floor(x - SLIDER_X_OFFSET + 0.5));
}

void MenuButton::dragSlider(int x) {
  if (!MenuNavigator::enabled || !dragged || !TransitionMeister::allowInteraction) return;
  auto keep = weak_from_this().lock();
  const int value = sliderValueAt(x);
  if (setSliderCallback) {
    auto cb = setSliderCallback;
    cb(*this, value);
  }
  drawSlider(value);
}

void MenuButton::mOver(kit::Event&) { MenuNavigator::focusItem(ind); }

void MenuButton::mOut(kit::Event&) {
  dragged = false;
  focusOut();
}

void MenuButton::mClick(kit::Event&) { onPress(); }

void MenuButton::mDown(kit::Event& e) {
  dragged = true;
  dragSlider(buttonX(*this, e));
}

void MenuButton::mUp(kit::Event&) { dragged = false; }

void MenuButton::mMove(kit::Event& e) { dragSlider(buttonX(*this, e)); }
