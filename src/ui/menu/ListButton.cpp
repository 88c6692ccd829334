#include "ui/menu/ListButton.h"

#include "engine/SoundMeister.h"
#include "ui/ZovadaFonts.h"
#include "ui/ZovadaTextField.h"
#include "ui/menu/MenuNavigator.h"
#include "ui/menu/MenuPictures.h"

namespace {
constexpr int W = 400, H = 35;
}

ListButton::ListButton(int ind, const std::string& text, Callback callback) : ind(ind) {
  bg = std::make_shared<kit::Sprite>();
  setBackgroundInactive();
  addChild(bg);
  zovadaTxt = std::make_shared<ZovadaTextField>(380, 30, ZovadaFonts::quicksand_label, -1, 30,
                                                ZovadaTextField::ALIGN_LEFT);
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

ListButton::~ListButton() = default;

void ListButton::hide() {
  bg->visible = false;
  zovadaTxt->visible = false;
}

void ListButton::show() {
  bg->visible = true;
  zovadaTxt->visible = true;
}

void ListButton::spawnAnim(double delay) {
  MenuPictures::fadeIn(zovadaTxt, delay);
  MenuPictures::fadeIn(bg, delay);
}

void ListButton::setText(const std::string& text) { zovadaTxt->setText(text); }

// A list row shows its focus by its picture alone; the caption stays steady.
void ListButton::focusOn() {
  if (!MenuNavigator::enabled) return;
  setBackgroundActive();
  focused = true;
  SoundMeister::playSound(SoundMeister::MENU_OVER, 0);
}

void ListButton::focusOut() {
  if (!MenuNavigator::enabled) return;
  setBackgroundInactive();
  focused = false;
}

void ListButton::onPress() {
  if (!callback || !MenuNavigator::enabled) return;
  auto keep = weak_from_this().lock();  // the callback may take the button off its page
  SoundMeister::playSound(SoundMeister::MENU_CLICK, 0);
  auto cb = callback;
  cb(*this);
}

void ListButton::setBackgroundInactive() { MenuPictures::show(*bg, "img/list_button_bg.png", W, H); }
void ListButton::setBackgroundActive() {
  MenuPictures::show(*bg, "img/list_button_bg_over.png", W, H);
}

void ListButton::mOver(kit::Event&) { MenuNavigator::focusItem(ind); }
void ListButton::mOut(kit::Event&) { focusOut(); }
void ListButton::mClick(kit::Event&) { onPress(); }
