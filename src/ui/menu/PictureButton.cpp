/*
 * Gives menu items a background, a caption and one shared way to take focus. Hovering does not
 * focus the item directly: it asks MenuNavigator, which calls focusOn here and focusOut on the
 * other items, just as for a key move. A derived class must call addCaption before the item is
 * shown, hidden or focused, since those use the caption unchecked.
 */
#include "ui/menu/PictureButton.h"

#include "engine/SoundMeister.h"
#include "text/ZovadaTextField.h"
#include "ui/menu/MenuNavigator.h"
#include "ui/menu/MenuPictures.h"

PictureButton::PictureButton(int ind, bool pulse) : ind(ind), pulse_(pulse) {
  // Only made here; the derived constructor adds it before the caption so that it lies underneath.
  bg = std::make_shared<kit::Sprite>();
}

PictureButton::~PictureButton() = default;

void PictureButton::addCaption(int width, int height, ZovadaFont* font, int align, double x,
                               double y, const std::string& text) {
  zovadaTxt = std::make_shared<ZovadaTextField>(width, height, font, -1, 30, align);
  zovadaTxt->x = x;
  zovadaTxt->y = y;
  MenuPictures::ignorePointer(*zovadaTxt);
  addChild(zovadaTxt);
  setText(text);
}

void PictureButton::listenForPointer() {
  mouseEnabled = true;
  // The listeners live as long as the button; `this` cannot outlive them.
  addEventListener(kit::MouseEvents::OVER, [this](kit::Event& e) { mOver(e); });
  addEventListener(kit::MouseEvents::OUT, [this](kit::Event& e) { mOut(e); });
  addEventListener(kit::MouseEvents::CLICK, [this](kit::Event& e) { mClick(e); });
}

bool PictureButton::interactive() const { return MenuNavigator::enabled; }

void PictureButton::playClick() { SoundMeister::playSound(SoundMeister::MENU_CLICK, 0); }

void PictureButton::hide() {
  bg->visible = false;
  zovadaTxt->visible = false;
}

void PictureButton::show() {
  bg->visible = true;
  zovadaTxt->visible = true;
}

void PictureButton::spawnAnim(double delay) {
  MenuPictures::fadeIn(zovadaTxt, delay);
  MenuPictures::fadeIn(bg, delay);
}

void PictureButton::setText(const std::string& text) { zovadaTxt->setText(text); }

void PictureButton::focusOn() {
  if (!interactive()) return;
  setBackgroundActive();
  // An item focused again keeps its running pulse, though the sound plays again.
  if (pulse_ && !focused) MenuPictures::startPulse(zovadaTxt);
  focused = true;
  SoundMeister::playSound(SoundMeister::MENU_OVER, 0);
}

void PictureButton::focusOut() {
  // A refused focusOut leaves focused set, so the item still has the focus once interaction
  // returns.
  if (!interactive()) return;
  setBackgroundInactive();
  // Without a pulse the caption's alpha is left alone: it may still be fading in.
  if (pulse_) MenuPictures::stopPulse(*zovadaTxt);
  focused = false;
}

// ind serves as the grid row, so it must match the item's place in the grid last given to work.
void PictureButton::mOver(kit::Event&) { MenuNavigator::focusItem(ind); }
// With nothing focused, the next key move starts at row 0.
void PictureButton::mOut(kit::Event&) { focusOut(); }
void PictureButton::mClick(kit::Event&) { onPress(); }
