#include "ui/menu/ListButton.h"

#include "ui/ZovadaFonts.h"
#include "ui/ZovadaTextField.h"

ListButton::ListButton(int ind, const std::string& text, Callback callback)
    : callback(std::move(callback)), ind(ind) {
  bg = std::make_shared<kit::Sprite>();
  bg->graphics.beginFill(0x000000, 0.5);
  bg->graphics.drawRect(0, 0, 400, 35);
  bg->graphics.endFill();
  addChild(bg);
  zovadaTxt = std::make_shared<ZovadaTextField>(400, 30, ZovadaFonts::quicksand_book, -1, 30,
                                                ZovadaTextField::ALIGN_CENTER);
  zovadaTxt->mouseEnabled = false;
  addChild(zovadaTxt);
  setText(text);
}

ListButton::~ListButton() = default;

void ListButton::hide() { visible = false; }
void ListButton::show() { visible = true; }
void ListButton::spawnAnim(double) { alpha = 1; }
void ListButton::setText(const std::string& text) { zovadaTxt->setText(text); }
void ListButton::focusOn() { focused = true; }
void ListButton::focusOut() { focused = false; }
void ListButton::onPress() {
  if (callback) callback(*this);
}
void ListButton::setBackgroundInactive() {}
void ListButton::setBackgroundActive() {}
