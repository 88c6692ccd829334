#include "ui/menu/CharacterButton.h"

#include "engine/SoundMeister.h"
#include "kit/Tween.h"
#include "ui/ZovadaFonts.h"
#include "ui/ZovadaTextField.h"
#include "ui/menu/MenuNavigator.h"
#include "ui/menu/MenuPictures.h"

namespace {
constexpr double PANEL_W = 350, PANEL_H = 450;
// Where the shrunk picture sits so that it stays centred in the panel.
constexpr double smallX() { return (1 - CharacterButton::BG_SCALE) * PANEL_W * 0.5; }
constexpr double smallY() { return (1 - CharacterButton::BG_SCALE) * PANEL_H * 0.5; }
}  // namespace

CharacterButton::CharacterButton(int ind, int hind, const std::string& text,
                                 std::shared_ptr<kit::BitmapData> picture,
                                 std::shared_ptr<kit::BitmapData> infoPicture,
                                 kit::Point infoPosition, Callback callback)
    : ind(ind), hind(hind) {
  bg = std::make_shared<kit::Sprite>();
  if (picture) bg->addChild(std::make_shared<kit::Bitmap>(std::move(picture), true));
  MenuPictures::ignorePointer(*bg);

  info = std::make_shared<kit::Sprite>();
  if (infoPicture) info->addChild(std::make_shared<kit::Bitmap>(std::move(infoPicture), true));
  addChild(info);
  MenuPictures::ignorePointer(*info);
  info->alpha = 0;
  info->x = infoPosition.x;
  info->y = infoPosition.y;

  bg->alpha = 0.5;
  bg->scaleX = bg->scaleY = BG_SCALE;
  bg->x = 35;
  bg->y = 45;
  addChild(bg);

  // Only this invisible rectangle takes the pointer, whatever the pictures show.
  backLayer = std::make_shared<kit::Sprite>();
  backLayer->graphics.beginFill(0x000000, 0);
  backLayer->graphics.drawRect(0, 0, 250, 450);
  backLayer->graphics.endFill();
  backLayer->x = 45;
  addChild(backLayer);

  zovadaTxt = std::make_shared<ZovadaTextField>(340, 30, ZovadaFonts::quicksand_book, -1, 30,
                                                ZovadaTextField::ALIGN_CENTER);
  zovadaTxt->x = 0;
  zovadaTxt->y = 410;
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

CharacterButton::~CharacterButton() = default;

// The pointer area and the information picture stay as they are: a hidden panel still reacts.
void CharacterButton::hide() {
  bg->visible = false;
  zovadaTxt->visible = false;
}

void CharacterButton::show() {
  bg->visible = true;
  zovadaTxt->visible = true;
}

void CharacterButton::setText(const std::string& text) { zovadaTxt->setText(text); }

void CharacterButton::focusOn() {
  if (!MenuNavigator::enabled) return;
  setBackgroundActive();
  if (!focused) MenuPictures::startPulse(zovadaTxt);
  focused = true;
  SoundMeister::playSound(SoundMeister::MENU_OVER, 0);
}

void CharacterButton::focusOut() {
  if (!MenuNavigator::enabled) return;
  setBackgroundInactive();
  focused = false;
  MenuPictures::stopPulse(*zovadaTxt);
}

void CharacterButton::onPress() {
  if (!callback || !MenuNavigator::enabled) return;
  auto keep = weak_from_this().lock();  // the callback may take the panel off its page
  SoundMeister::playSound(SoundMeister::MENU_CLICK, 0);
  auto cb = callback;
  cb(*this);
}

void CharacterButton::setBackgroundInactive() {
  kit::Tweens::tween(bg, BG_ANIM_LENGTH,
                     {{"alpha", 0.5}, {"scaleX", BG_SCALE}, {"scaleY", BG_SCALE},
                      {"x", smallX()}, {"y", smallY()}});
  kit::Tweens::tween(info, BG_ANIM_LENGTH, {{"alpha", 0}});
}

void CharacterButton::setBackgroundActive() {
  kit::Tweens::tween(bg, BG_ANIM_LENGTH,
                     {{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}, {"x", 0}, {"y", 0}});
  kit::Tweens::tween(info, BG_ANIM_LENGTH, {{"alpha", 1}});
}

void CharacterButton::mOver(kit::Event&) { MenuNavigator::focusItem(ind, hind); }
void CharacterButton::mOut(kit::Event&) { focusOut(); }
void CharacterButton::mClick(kit::Event&) { onPress(); }
