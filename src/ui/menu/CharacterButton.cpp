#include "ui/menu/CharacterButton.h"

#include "ui/ZovadaFonts.h"
#include "ui/ZovadaTextField.h"

CharacterButton::CharacterButton(int ind, int hind, const std::string& text,
                                 std::shared_ptr<kit::BitmapData> picture,
                                 std::shared_ptr<kit::BitmapData> infoPicture,
                                 kit::Point infoPosition, Callback callback)
    : callback(std::move(callback)), ind(ind), hind(hind) {
  backLayer = std::make_shared<kit::Sprite>();
  backLayer->graphics.beginFill(0x000000, 0);
  backLayer->graphics.drawRect(45, 0, 250, 400);
  backLayer->graphics.endFill();
  addChild(backLayer);
  bg = std::make_shared<kit::Sprite>();
  bg->mouseEnabled = false;
  if (picture) bg->addChild(std::make_shared<kit::Bitmap>(picture, true));
  addChild(bg);
  info = std::make_shared<kit::Sprite>();
  info->mouseEnabled = false;
  info->x = infoPosition.x;
  info->y = infoPosition.y;
  if (infoPicture) info->addChild(std::make_shared<kit::Bitmap>(infoPicture, true));
  addChild(info);
  zovadaTxt = std::make_shared<ZovadaTextField>(340, 30, ZovadaFonts::quicksand_book, -1, 30,
                                                ZovadaTextField::ALIGN_CENTER);
  zovadaTxt->mouseEnabled = false;
  addChild(zovadaTxt);
  setText(text);
}

CharacterButton::~CharacterButton() = default;

void CharacterButton::hide() { visible = false; }
void CharacterButton::show() { visible = true; }
void CharacterButton::setText(const std::string& text) { zovadaTxt->setText(text); }
void CharacterButton::focusOn() { focused = true; }
void CharacterButton::focusOut() { focused = false; }
void CharacterButton::onPress() {
  if (callback) callback(*this);
}
void CharacterButton::setBackgroundInactive() {}
void CharacterButton::setBackgroundActive() {}
