#pragma once
// The main menu's statistics page: for each pilot a heading and the stored high scores on Easy,
// Normal and Hard, then Back. Rebuilt from the score store on every visit (loadStats), its rows
// sliding in one after another.
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "kit/Display.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/MenuRows.h"

class ZovadaFont;

class StatScreen : public Entity {
 public:
  // Step between the start delays of consecutive rows, in seconds.
  static constexpr double labelDelay = 0.1;

  StatScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback);

  MenuButton::Callback backCallback;
  std::shared_ptr<kit::Sprite> container;
  // The grid (Back only), the spawn list, the tab index and offsetY/interval of the next row.
  MenuRows rows;
  // Rows added since the page was rebuilt; sets each row's start delay.
  int scoreRowCount = 0;

  void update() override;
  void added() override {}
  void removed() override;
  void resized() override {}

  // Rebuilds the page from the current high scores.
  virtual void loadStats();
  // y > 0 fixes the button's y; otherwise it takes the next row.
  virtual std::shared_ptr<MenuButton> addButton(const std::string& text,
                                                MenuButton::Callback callback, int y = 0);
  // A label with a value column on the right; an empty value gives the label alone.
  virtual void addScoreRow(const std::string& label, const std::string& value, ZovadaFont* font);
  // A centred heading that slides 30 pixels down into its row.
  virtual void addTitleRow(const std::string& text, ZovadaFont* font);
};
