/*
 * Builds a menu panel from a dimmed picture, a hidden information card, an invisible pointer area
 * and a caption, then animates between its two focus states. Pointer entry does not start the
 * animation itself but asks MenuNavigator to focus this item; the setBackground methods tween the
 * picture and card together. The children are added from back to front, so the picture lies over
 * the card.
 */
#include "ui/menu/CharacterButton.h"

#include "kit/Tween.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"
#include "ui/menu/MenuNavigator.h"
#include "ui/menu/MenuPictures.h"

namespace {
constexpr double PANEL_W = 350, PANEL_H = 450;
// Where the shrunk picture sits so that it stays centred in the panel.
constexpr double smallX() { return (1 - CharacterButton::BG_SCALE) * PANEL_W * 0.5; }
// With BG_SCALE 0.8 this gives 0.2 * 450 * 0.5 = 45, and smallX gives 35. The constructor starts
// bg at those two numbers written out, so they must change along with the scale or the panel size.
constexpr double smallY() { return (1 - CharacterButton::BG_SCALE) * PANEL_H * 0.5; }
}  // namespace

CharacterButton::CharacterButton(int ind, int hind, const std::string& text,
                                 std::shared_ptr<kit::BitmapData> picture,
                                 std::shared_ptr<kit::BitmapData> infoPicture,
                                 kit::Point infoPosition, Callback callback)
    : PictureButton(ind, true), callback(std::move(callback)), hind(hind) {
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

  addCaption(340, 30, ZovadaFonts::quicksand_book, ZovadaTextField::ALIGN_CENTER, 0, 410, text);
  listenForPointer();
}

CharacterButton::~CharacterButton() = default;

void CharacterButton::onPress() { press(callback); }

void CharacterButton::setBackgroundInactive() {
  kit::Tweens::tween(bg, BG_ANIM_LENGTH,
                     {{"alpha", 0.5}, {"scaleX", BG_SCALE}, {"scaleY", BG_SCALE},
                      {"x", smallX()}, {"y", smallY()}});
  kit::Tweens::tween(info, BG_ANIM_LENGTH, {{"alpha", 0}});
}

// Position and scale change in one tween to keep the picture centred: at x 35 and scale 0.8 its
// middle is 35 + 140 = 175, the same as at x 0 and full size.
void CharacterButton::setBackgroundActive() {
  kit::Tweens::tween(bg, BG_ANIM_LENGTH,
                     {{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}, {"x", 0}, {"y", 0}});
  kit::Tweens::tween(info, BG_ANIM_LENGTH, {{"alpha", 1}});
}

void CharacterButton::mOver(kit::Event&) { MenuNavigator::focusItem(ind, hind); }
