/*
 * Shows one of four pictures, chosen by selection and focus together, while pointer focus goes
 * through the navigator and presses go to the callback.
 */
#include "ui/menu/TinyButton.h"

#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"
#include "ui/menu/MenuNavigator.h"
#include "ui/menu/MenuPictures.h"

namespace {
constexpr int W = 160, H = 50;
}

TinyButton::TinyButton(int ind, int hind, const std::string& text, Callback callback)
    : PictureButton(ind, true), callback(std::move(callback)), hind(hind) {
  // Inside the constructor this call runs TinyButton's own version, even for a derived class;
  // active is still false here.
  setBackgroundInactive();
  addChild(bg);
  addCaption(145, 40, ZovadaFonts::quicksand_book, ZovadaTextField::ALIGN_CENTER, 10, 9, text);
  listenForPointer();
}

TinyButton::~TinyButton() = default;

void TinyButton::setActive(bool b) {
  active = b;
  // Focus is kept, so selecting a focused button swaps button_bg_tiny_over for
  // button_bg_tiny_selected_over.
  if (focused) setBackgroundActive();
  else setBackgroundInactive();
}

void TinyButton::onPress() { press(callback); }

void TinyButton::setBackgroundInactive() {
  MenuPictures::show(*bg, active ? "img/button_bg_tiny_selected.png" : "img/button_bg_tiny.png", W,
                     H);
}

void TinyButton::setBackgroundActive() {
  MenuPictures::show(
      *bg, active ? "img/button_bg_tiny_selected_over.png" : "img/button_bg_tiny_over.png", W, H);
}

void TinyButton::mOver(kit::Event&) { MenuNavigator::focusItem(ind, hind); }
