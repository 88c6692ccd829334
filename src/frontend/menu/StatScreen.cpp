/*
 * Stacks headings and score rows down the page from two running values: rows.offsetY says where
 * the next row goes and scoreRowCount how long its tween waits. loadStats resets both, then adds a
 * heading and three scores for each pilot, while addTitleRow and addScoreRow advance both. Text
 * fields enter the container fully transparent, so a row stays unseen until its tween starts.
 */
#include "frontend/menu/StatScreen.h"

#include "engine/Dorodiruv.h"
#include "kit/Tween.h"
#include "settings/Score.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"
#include "ui/menu/MenuNavigator.h"

namespace {
constexpr int FIRST_ROW_Y = 65;
constexpr int ROW_INTERVAL = 40;
constexpr int BACK_Y = 475;
// Extra room between the first pilot's block and the second's heading.
constexpr int BLOCK_GAP = 20;
constexpr double ROW_SECONDS = 0.4;
}  // namespace

StatScreen::StatScreen(std::shared_ptr<kit::Sprite> container_, MenuButton::Callback backCallback_)
    : MenuPage(std::move(container_), std::move(backCallback_)) {}

void StatScreen::loadStats() {
  restart(FIRST_ROW_Y, ROW_INTERVAL);
  scoreRowCount = 0;
  // The row methods use container without testing it, so this return has to come before them.
  if (!container) return;

  struct Pilot {
    const std::string& name;
    int easy, normal, hard;
  };
  const Pilot pilots[] = {
      {Dorodiruv::CHARACTER_ONE, Score::char1_highscore_easy, Score::char1_highscore_normal,
       Score::char1_highscore_hard},
      {Dorodiruv::CHARACTER_TWO, Score::char2_highscore_easy, Score::char2_highscore_normal,
       Score::char2_highscore_hard},
  };
  bool first = true;
  for (const Pilot& p : pilots) {
    // The first block takes y 65 to 185 and leaves the cursor at 225, so the second heading
    // settles at 245 and its Hard row at 365.
    if (!first) rows.offsetY += BLOCK_GAP;
    first = false;
    addTitleRow(Dorodiruv::HIGHEST_SCORE + " - " + p.name, ZovadaFonts::quicksand_book);
    // Plain decimal, no digit grouping.
    addScoreRow(Dorodiruv::EASY, std::to_string(p.easy), ZovadaFonts::white_numbers);
    addScoreRow(Dorodiruv::NORMAL, std::to_string(p.normal), ZovadaFonts::white_numbers);
    addScoreRow(Dorodiruv::HARD, std::to_string(p.hard), ZovadaFonts::white_numbers);
  }
  addButton(Dorodiruv::BACK, backCallback, BACK_Y);
  MenuNavigator::spawnGradually(rows.spawnables);
}

void StatScreen::addScoreRow(const std::string& label, const std::string& value, ZovadaFont* font) {
  // Read before the increment below: the first row waits 0 seconds, the eighth 0.7.
  const double delay = scoreRowCount * labelDelay;
  // Labels slide 30 pixels left into place, values 30 pixels right, both fading in.
  auto name = std::make_shared<ZovadaTextField>(300, 30, ZovadaFonts::quicksand_book, -1, 30,
                                                ZovadaTextField::ALIGN_LEFT);
  name->setText(label);
  name->x = 30;
  name->y = rows.offsetY;
  name->alpha = 0;
  container->addChild(name);
  if (!value.empty()) {
    auto number =
        std::make_shared<ZovadaTextField>(300, 30, font, -1, 30, ZovadaTextField::ALIGN_RIGHT);
    number->setText(value);
    number->x = 60;
    number->y = rows.offsetY;
    number->alpha = 0;
    container->addChild(number);
    kit::Tweens::tween(number, ROW_SECONDS, {{"alpha", 1}, {"x", 90}}).delay(delay);
  }
  // Moves only after both fields have taken their y; a row without a value still uses up its
  // interval.
  rows.offsetY += rows.interval;
  kit::Tweens::tween(name, ROW_SECONDS, {{"alpha", 1}, {"x", 0}}).delay(delay);
  ++scoreRowCount;
}

void StatScreen::addTitleRow(const std::string& text, ZovadaFont* font) {
  auto title =
      std::make_shared<ZovadaTextField>(300, 30, font, -1, 30, ZovadaTextField::ALIGN_CENTER);
  title->setText(text);
  title->x = 30;
  title->y = rows.offsetY - 30;
  title->alpha = 0;
  container->addChild(title);
  // Kept before the cursor moves on, or the heading would slide to the next row's y; the first one
  // goes from 35 to 65.
  const double targetY = rows.offsetY;
  rows.offsetY += rows.interval;
  kit::Tweens::tween(title, ROW_SECONDS, {{"alpha", 1}, {"y", targetY}})
      .delay(scoreRowCount * labelDelay);
  ++scoreRowCount;
}
