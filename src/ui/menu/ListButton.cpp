#include "ui/menu/ListButton.h"

#include <algorithm>
#include <cmath>

#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"
#include "ui/menu/MenuPictures.h"

namespace {
constexpr int W = 400, H = 35;
constexpr int CAPTION_W = 380, CAPTION_H = 30, CAPTION_X = 10, CAPTION_Y = 9;
// A shrunk caption keeps clear of the mark in the row's right corner.
constexpr int FIT_W = CAPTION_W - 12;
}

// A list row shows its focus by its picture alone; the caption stays steady.
ListButton::ListButton(int ind, const std::string& text, Callback callback)
    : PictureButton(ind, false), callback(std::move(callback)) {
  setBackgroundInactive();
  addChild(bg);
  addCaption(CAPTION_W, CAPTION_H, ZovadaFonts::quicksand_label, ZovadaTextField::ALIGN_LEFT,
             CAPTION_X, CAPTION_Y, text);
  listenForPointer();
}

ListButton::~ListButton() = default;

void ListButton::setText(const std::string& text) {
  const int need = zovadaTxt->lineWidth(text.substr(0, text.find('\n')));
  const double s = need > FIT_W ? std::max(MIN_FIT, double(FIT_W) / need) : 1.0;
  // The box is widened so the whole line is composed, then scaled back into the row, about the
  // middle of the line's height.
  const int width = static_cast<int>(std::floor(CAPTION_W / s));
  if (zovadaTxt->width() != width) zovadaTxt->setWidth(width);
  zovadaTxt->scaleX = zovadaTxt->scaleY = s;
  zovadaTxt->y = CAPTION_Y + CAPTION_H * (1 - s) / 2;
  zovadaTxt->bitmap()->smoothing = s < 1;
  PictureButton::setText(text);
}

void ListButton::onPress() { press(callback); }

void ListButton::setBackgroundInactive() { MenuPictures::show(*bg, "img/list_button_bg.png", W, H); }
void ListButton::setBackgroundActive() {
  MenuPictures::show(*bg, "img/list_button_bg_over.png", W, H);
}
