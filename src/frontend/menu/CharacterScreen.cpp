/*
 * Lays out the two pilot panels next to each other under a title, with Back at a fixed height, and
 * hands them to the navigator in one spawn list. The inherited rows object carries the tab index,
 * y position, grid and spawn list through the build. A press goes from the panel's lambda to
 * characterSelect(), which stores the choice in GameDataMeister and then calls the owner's
 * callback.
 */
#include "frontend/menu/CharacterScreen.h"

#include "engine/Dorodiruv.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "text/ZovadaFonts.h"
#include "ui/menu/MenuPictures.h"
#include "ui/menu/MenuNavigator.h"

namespace {
constexpr int PICTURE_W = 350, PICTURE_H = 450, INFO_W = 150, INFO_H = 400;
}

CharacterScreen::CharacterScreen(std::shared_ptr<kit::Sprite> container,
                                 MenuButton::Callback backCallback, NextCallback nextCallback)
    : MenuPage(std::move(container), std::move(backCallback)),
      nextCallback(std::move(nextCallback)) {}

void CharacterScreen::added() {
  // removed() empties only the container, so the rows of an earlier visit are dropped here.
  restart(35, 40);
  addTitleRow(Dorodiruv::CHARACTER_SELECT, ZovadaFonts::quicksand_book);

  const int y = rows.offsetY;
  auto first = addCharacterButton(
      Dorodiruv::CHARACTER_ONE, MenuPictures::get("img/char1.png", PICTURE_W, PICTURE_H),
      MenuPictures::get("img/char1_info.png", INFO_W, INFO_H), {-150, 0}, 0, -95, y,
      [this](CharacterButton& b) { characterSelect(Player::CHAR_ONE, b); });
  auto second = addCharacterButton(
      Dorodiruv::CHARACTER_TWO, MenuPictures::get("img/char2.png", PICTURE_W, PICTURE_H),
      MenuPictures::get("img/char2_info.png", INFO_W, INFO_H), {340, 0}, 1, 155, y,
      [this](CharacterButton& b) { characterSelect(Player::CHAR_TWO, b); });
  // Both pilots share row 0; Back takes the next tab index.
  rows.buttonIndex = 1;
  // The order in the row matches the horizontal indices 0 and 1 given to the panels above.
  rows.buttons->push_back({first, second});

  addButton(Dorodiruv::BACK, backCallback, BACK_Y);
  MenuNavigator::spawnGradually(rows.spawnables);
}

void CharacterScreen::characterSelect(int character, CharacterButton& button) {
  GameDataMeister::character = character;
  if (nextCallback) nextCallback(button);
}

// Neither the tab index nor offsetY moves on here, so two calls in a row make panels of the same
// row.
std::shared_ptr<CharacterButton> CharacterScreen::addCharacterButton(
    const std::string& text, std::shared_ptr<kit::BitmapData> backImage,
    std::shared_ptr<kit::BitmapData> infoImage, kit::Point infoPos, int hind, int x, int y,
    CharacterButton::Callback callback) {
  auto b = std::make_shared<CharacterButton>(rows.buttonIndex, hind, text, std::move(backImage),
                                             std::move(infoImage), infoPos, std::move(callback));
  container->addChild(b);
  b->y = y;
  b->x = x;
  rows.spawnables.push_back(b);
  return b;
}
