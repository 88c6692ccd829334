#pragma once
// The first page of the way into play: the two pilots side by side as large picture buttons, then
// Back. Choosing one stores it as the career's pilot and opens the difficulty page.
#include <functional>
#include <memory>
#include <string>

#include "frontend/menu/MenuPage.h"
#include "ui/menu/CharacterButton.h"

class CharacterScreen : public MenuPage {
 public:
  // Back stays at this y whatever the rows above it.
  static constexpr int BACK_Y = 575;

  // The next page is opened from a pilot's panel, which is no MenuButton.
  using NextCallback = std::function<void(FocusableMenuItem&)>;

  CharacterScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback,
                  NextCallback nextCallback);

  NextCallback nextCallback;

  // The grid: the pilots' row, then Back.
  void added() override;

  // Stores the pilot, then opens the next page.
  virtual void characterSelect(int character, CharacterButton& button);
  // Puts a pilot's panel at (x, y) and into the spawn list; the caller builds its row.
  virtual std::shared_ptr<CharacterButton> addCharacterButton(
      const std::string& text, std::shared_ptr<kit::BitmapData> backImage,
      std::shared_ptr<kit::BitmapData> infoImage, kit::Point infoPos, int hind, int x, int y,
      CharacterButton::Callback callback);
};
