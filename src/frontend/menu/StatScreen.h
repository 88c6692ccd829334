#pragma once
// The main menu's statistics page: for each pilot a heading and the stored high scores on Easy,
// Normal and Hard, then Back. Rebuilt from the score store on every visit (loadStats), its rows
// sliding in one after another.
#include <memory>
#include <string>

#include "frontend/menu/MenuPage.h"

class StatScreen : public MenuPage {
 public:
  // Step between the start delays of consecutive rows, in seconds.
  static constexpr double labelDelay = 0.1;

  StatScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback);

  // Rows added since the page was rebuilt; sets each row's start delay.
  int scoreRowCount = 0;

  // The menu scene rebuilds the page with loadStats before it adds it.
  void added() override {}

  // Rebuilds the page from the current high scores.
  virtual void loadStats();
  // A label with a value column on the right; an empty value gives the label alone.
  virtual void addScoreRow(const std::string& label, const std::string& value, ZovadaFont* font);
  // A centred heading that slides 30 pixels down into its row, in turn with the score rows.
  void addTitleRow(const std::string& text, ZovadaFont* font) override;
};
