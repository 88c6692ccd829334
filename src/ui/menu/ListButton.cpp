#include "ui/menu/ListButton.h"

#include "ui/ZovadaFonts.h"
#include "ui/ZovadaTextField.h"
#include "ui/menu/MenuPictures.h"

namespace {
constexpr int W = 400, H = 35;
}

// A list row shows its focus by its picture alone; the caption stays steady.
ListButton::ListButton(int ind, const std::string& text, Callback callback)
    : PictureButton(ind, false), callback(std::move(callback)) {
  setBackgroundInactive();
  addChild(bg);
  addCaption(380, 30, ZovadaFonts::quicksand_label, ZovadaTextField::ALIGN_LEFT, 10, 9, text);
  listenForPointer();
}

ListButton::~ListButton() = default;

void ListButton::onPress() { press(callback); }

void ListButton::setBackgroundInactive() { MenuPictures::show(*bg, "img/list_button_bg.png", W, H); }
void ListButton::setBackgroundActive() {
  MenuPictures::show(*bg, "img/list_button_bg_over.png", W, H);
}
