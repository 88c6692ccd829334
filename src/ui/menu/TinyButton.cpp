#include "ui/menu/TinyButton.h"

#include "engine/SoundMeister.h"
#include "ui/ZovadaFonts.h"
#include "ui/ZovadaTextField.h"
#include "ui/menu/MenuNavigator.h"
#include "ui/menu/MenuPictures.h"

namespace {
constexpr int W = 160, H = 50;
}

TinyButton::TinyButton(int ind, int hind, const std::string& text, Callback callback)
    : ind(ind), hind(hind) {
  bg = std::make_shared<kit::Sprite>();
  setBackgroundInactive();
  addChild(bg);
  zovadaTxt = std::make_shared<ZovadaTextField>(145, 40, ZovadaFonts::quicksand_book, -1, 30,
                                                ZovadaTextField::ALIGN_CENTER);
  zovadaTxt->x = 10;
  zovadaTxt->y = 9;
  MenuPictures::ignorePointer(*zovadaTxt);
  addChild(zovadaTxt);
  setText(text);
  mouseEnabled = true;
  addEventListener(kit::MouseEvents::OVER, [this](kit::Event& e) { mOver(e); });
  addEventListener(kit::MouseEvents::OUT, [this](kit::Event& e) { mOut(e); });
  addEventListener(kit::MouseEvents::CLICK, [this](kit::Event& e) { mClick(e); });
  focused = false;
  this->callback = std::move(callback);
}

TinyButton::~TinyButton() = default;

void TinyButton::hide() {
  bg->visible = false;
  zovadaTxt->visible = false;
}

void TinyButton::show() {
  bg->visible = true;
  zovadaTxt->visible = true;
}

void TinyButton::spawnAnim(double delay) {
  MenuPictures::fadeIn(zovadaTxt, delay);
  MenuPictures::fadeIn(bg, delay);
}

void TinyButton::setText(const std::string& text) { zovadaTxt->setText(text); }

void TinyButton::focusOn() {
  if (!MenuNavigator::enabled) return;
  setBackgroundActive();
  if (!focused) MenuPictures::startPulse(zovadaTxt);
  focused = true;
  SoundMeister::playSound(SoundMeister::MENU_OVER, 0);
}

void TinyButton::focusOut() {
  if (!MenuNavigator::enabled) return;
  setBackgroundInactive();
  MenuPictures::stopPulse(*zovadaTxt);
  focused = false;
}

void TinyButton::setActive(bool b) {
  active = b;
  if (focused) setBackgroundActive();
  else setBackgroundInactive();
}

void TinyButton::onPress() {
  if (!callback || !MenuNavigator::enabled) return;
  auto keep = weak_from_this().lock();  // the callback may take the button off its page
  SoundMeister::playSound(SoundMeister::MENU_CLICK, 0);
  auto cb = callback;
  cb(*this);
}

void TinyButton::setBackgroundInactive() {
  MenuPictures::show(*bg, active ? "img/button_bg_tiny_selected.png" : "img/button_bg_tiny.png", W,
                     H);
}

void TinyButton::setBackgroundActive() {
  MenuPictures::show(
      *bg, active ? "img/button_bg_tiny_selected_over.png" : "img/button_bg_tiny_over.png", W, H);
}

void TinyButton::mOver(kit::Event&) { MenuNavigator::focusItem(ind, hind); }
void TinyButton::mOut(kit::Event&) { focusOut(); }
void TinyButton::mClick(kit::Event&) { onPress(); }
