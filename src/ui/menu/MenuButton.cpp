#include "ui/menu/MenuButton.h"

#include "ui/ZovadaFonts.h"
#include "ui/ZovadaTextField.h"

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
  bg->graphics.beginFill(0x000000, 0.5);
  bg->graphics.drawRect(0, 0, 400, 50);
  bg->graphics.endFill();
  addChild(bg);
  sliderG = std::make_shared<kit::Sprite>();
  if (slider) addChild(sliderG);
  zovadaTxt = std::make_shared<ZovadaTextField>(400, 30, ZovadaFonts::quicksand_book, -1, 30,
                                                ZovadaTextField::ALIGN_CENTER);
  zovadaTxt->mouseEnabled = false;
  zovadaTxt->y = 10;
  addChild(zovadaTxt);
  setText(text);
}

MenuButton::~MenuButton() = default;

void MenuButton::hide() { visible = false; }
void MenuButton::show() { visible = true; }
void MenuButton::drawSlider(int value) {
  sliderG->graphics.clear();
  sliderG->graphics.beginFill(0xffffff, 1);
  sliderG->graphics.drawRect(SLIDER_X_OFFSET, 20, value, 10);
  sliderG->graphics.endFill();
}
void MenuButton::spawnAnim(double) { alpha = 1; }
void MenuButton::setText(const std::string& text) { zovadaTxt->setText(text); }
void MenuButton::focusOn() { focused = true; }
void MenuButton::focusOut() { focused = false; }
void MenuButton::onPress() {
  if (callback) callback(*this);
}
void MenuButton::onIncrease() {
  if (increaseCallback) increaseCallback(*this);
}
void MenuButton::onDecrease() {
  if (decreaseCallback) decreaseCallback(*this);
}
void MenuButton::setBackgroundInactive() {}
void MenuButton::setBackgroundActive() {}
int MenuButton::sliderValueAt(int x) {
  int v = x - SLIDER_X_OFFSET;
  return v < 0 ? 0 : v > 100 ? 100 : v;
}
void MenuButton::dragSlider(int x) {
  int v = sliderValueAt(x);
  if (setSliderCallback) setSliderCallback(*this, v);
}
void MenuButton::listen() {}
bool MenuButton::interactive() const { return true; }
