#include "ui/menu/TinyButton.h"

#include "ui/ZovadaFonts.h"
#include "ui/ZovadaTextField.h"

TinyButton::TinyButton(int ind, int hind, const std::string& text, Callback callback)
    : callback(std::move(callback)), ind(ind), hind(hind) {
  bg = std::make_shared<kit::Sprite>();
  bg->graphics.beginFill(0x000000, 0.5);
  bg->graphics.drawRect(0, 0, 160, 50);
  bg->graphics.endFill();
  addChild(bg);
  zovadaTxt = std::make_shared<ZovadaTextField>(160, 30, ZovadaFonts::quicksand_book, -1, 30,
                                                ZovadaTextField::ALIGN_CENTER);
  zovadaTxt->mouseEnabled = false;
  addChild(zovadaTxt);
  setText(text);
}

TinyButton::~TinyButton() = default;

void TinyButton::hide() { visible = false; }
void TinyButton::show() { visible = true; }
void TinyButton::setActive(bool b) { active = b; }
void TinyButton::spawnAnim(double) { alpha = 1; }
void TinyButton::setText(const std::string& text) { zovadaTxt->setText(text); }
void TinyButton::focusOn() { focused = true; }
void TinyButton::focusOut() { focused = false; }
void TinyButton::onPress() {
  if (callback) callback(*this);
}
void TinyButton::setBackgroundInactive() {}
void TinyButton::setBackgroundActive() {}
