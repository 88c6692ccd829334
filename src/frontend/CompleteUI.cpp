#include "frontend/CompleteUI.h"

#include "engine/OakLog.h"
#include "engine/SoundMeister.h"
#include "game/GameScene.h"
#include "kit/Tween.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"

void CompleteUI::added() {
  if (!game || !game->screen2D) return;
  completeBg = overlay::makeBackdrop();
  menu = std::make_shared<kit::Sprite>();
  menu->visible = false;
  score = std::make_shared<kit::Sprite>();
  score->visible = false;
  for (const auto& o : {std::static_pointer_cast<kit::DisplayObject>(completeBg),
                        std::static_pointer_cast<kit::DisplayObject>(menu),
                        std::static_pointer_cast<kit::DisplayObject>(score)})
    game->screen2D->addChild(o);
  setMouse(false);
  resized();
}

void CompleteUI::removed() {
  if (!game) return;
  overlay::takeOff(*game, completeBg);
  overlay::takeOff(*game, menu);
  overlay::takeOff(*game, score);
}

void CompleteUI::resized() {
  if (!completeBg) return;
  overlay::placeBackdrop(*completeBg);
  overlay::placeMenu(*menu, *completeBg, 480);
  overlay::placeMenu(*score, *completeBg, 70);
}

void CompleteUI::update() {
  if (menu && menu->visible) overlay::work(rows);
}

void CompleteUI::setMouse(bool on) {
  completeBg->mouseEnabled = menu->mouseEnabled = score->mouseEnabled = on;
}

void CompleteUI::complete() {
  if (!game || !completeBg) return;
  initMenu();
  SoundMeister::playBGM("stats", false);
  std::weak_ptr<char> alive = alive_;
  kit::Tweens::timer(MENU_TIME).onComplete([this, alive] {
    // Continue may already have closed a tally whose timer was still running.
    if (alive.expired() || !score->visible) return;
    setMouse(true);
    overlay::showMenu(*menu, rows);
  });
  kit::Tweens::tween(completeBg, 1.0, {{"alpha", 1}});
  initScore();
  score->visible = true;
}

void CompleteUI::initMenu() {
  overlay::fillEndMenu(*menu, rows, *game, [this](MenuButton&) { continueCareer(); });
}

void CompleteUI::initScore() {
  score->removeChildren();
  offsetY_ = 0;
  scoreRowCount_ = 0;
  // One rule for every scene, plain or shown: negative health counts as 0, the penalty is cut to
  // what it could take, and the final score carries into the next stage.
  lastTally = tallyStage(*game->ui.hud);
  const auto& level = game->currentLevel();
  addTitleRow((level ? level->name : std::string()) + " - " +
                  GameDataMeister::getCurrentDifficultyString(),
              ZovadaFonts::quicksand_book);
  offsetY_ += 30;
  addScoreRow("Score", lastTally.score, ZovadaFonts::white_numbers);
  addScoreRow("Life bonus", lastTally.life, ZovadaFonts::white_numbers);
  addScoreRow("Power bonus", lastTally.power, ZovadaFonts::white_numbers);
  addScoreRow("Boss time penalty", lastTally.penalty, ZovadaFonts::white_numbers);
  offsetY_ += 30;
  addScoreRow("Final score", lastTally.final, ZovadaFonts::gold_numbers);
  // High score and unlock, never from a replay.
  storeStageResult(*game, lastTally.final);
}

void CompleteUI::addTitleRow(const std::string& text, ZovadaFont* font) {
  auto field =
      std::make_shared<ZovadaTextField>(300, 30, font, -1, 30, ZovadaTextField::ALIGN_CENTER);
  field->setText(text);
  field->x = 30;
  field->y = offsetY_ - 30;
  field->alpha = 0;
  score->addChild(field);
  // Slides 30 pixels down into place while it fades in.
  kit::Tweens::tween(field, labelDelay, {{"alpha", 1}, {"y", static_cast<double>(offsetY_)}})
      .delay(scoreRowCount_ * labelDelay);
  offsetY_ += ROW_INTERVAL;
  ++scoreRowCount_;
}

void CompleteUI::addScoreRow(const std::string& label, int value, ZovadaFont* font) {
  auto name = std::make_shared<ZovadaTextField>(300, 30, ZovadaFonts::quicksand_book, -1, 30,
                                                ZovadaTextField::ALIGN_LEFT);
  name->setText(label);
  name->x = 30;
  auto number =
      std::make_shared<ZovadaTextField>(300, 30, font, -1, 30, ZovadaTextField::ALIGN_RIGHT);
  number->setText(std::to_string(value));
  number->x = 60;
  for (const auto& f : {name, number}) {
    f->y = offsetY_;
    f->alpha = 0;
    score->addChild(f);
  }
  // The label slides left and the value right (its right edge ends at 390) as both fade in.
  const double delay = scoreRowCount_ * labelDelay;
  kit::Tweens::tween(name, labelDelay, {{"alpha", 1}, {"x", 0}}).delay(delay);
  kit::Tweens::tween(number, labelDelay, {{"alpha", 1}, {"x", 90}}).delay(delay);
  offsetY_ += ROW_INTERVAL;
  ++scoreRowCount_;
}

void CompleteUI::continueCareer() {
  // A click and the accept key in one frame must not skip a stage.
  if (!game || !menu->visible) return;
  const bool last = GameDataMeister::isCareerDone();
  auto level = last ? GameDataMeister::getCongratsLevel() : GameDataMeister::getNextLevel();
  if (!level) {
    OakLog::error("The next stage could not be loaded");
    game->backToMenu();
    return;
  }
  game->initLevel(level, game->field.player->char_);
  // The end of the victory script goes straight back to the menu.
  if (last) game->returnToMenuOnFinish = true;
  score->removeChildren();
  score->visible = false;
  menu->visible = false;
  // The next stage starts under the fading backdrop.
  kit::Tweens::tween(completeBg, 1.0, {{"alpha", 0}});
  game->doUnpause();
  game->pausable = true;
  setMouse(false);
}
