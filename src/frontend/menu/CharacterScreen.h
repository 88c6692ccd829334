#pragma once
// The first page of the way into play: the two pilots side by side as large picture buttons, then
// Back. Choosing one stores it as the career's pilot and opens the difficulty page.
#include <functional>
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "kit/Display.h"
#include "ui/menu/CharacterButton.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/MenuRows.h"

class ZovadaFont;

class CharacterScreen : public Entity {
 public:
  // Back stays at this y whatever the rows above it.
  static constexpr int BACK_Y = 575;

  // The next page is opened from a pilot's panel, which is no MenuButton.
  using NextCallback = std::function<void(FocusableMenuItem&)>;

  CharacterScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback,
                  NextCallback nextCallback);

  MenuButton::Callback backCallback;
  NextCallback nextCallback;
  std::shared_ptr<kit::Sprite> container;
  // The grid (the pilots' row, then Back), the spawn list, the tab index and offsetY/interval.
  MenuRows rows;

  void update() override;
  void added() override;
  void removed() override;
  void resized() override {}

  // Stores the pilot, then opens the next page.
  virtual void characterSelect(int character, CharacterButton& button);
  // Puts a pilot's panel at (x, y) and into the spawn list; the caller builds its row.
  virtual std::shared_ptr<CharacterButton> addCharacterButton(
      const std::string& text, std::shared_ptr<kit::BitmapData> backImage,
      std::shared_ptr<kit::BitmapData> infoImage, kit::Point infoPos, int hind, int x, int y,
      CharacterButton::Callback callback);
  virtual std::shared_ptr<MenuButton> addButton(const std::string& text,
                                                MenuButton::Callback callback, int y = 0);
  virtual void addTitleRow(const std::string& text, ZovadaFont* font);
};
