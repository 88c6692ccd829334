#include "frontend/HUD.h"

#include <algorithm>
#include <cmath>

#include "engine/Dorodiruv.h"
#include "engine/HelperElf.h"
#include "engine/SoundMeister.h"
#include "engine/TileIndices.h"
#include "game/GameScene.h"
#include "kit/Tween.h"
#include "settings/Consts.h"
#include "sim/Player.h"
#include "stage/Boss.h"
#include "stage/EnemyType.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"
#include "ui/ZovadaAnimatedText.h"
#include "ui/game/GameBG.h"
#include "ui/game/Picture.h"
#include "ui/game/ProgressBar.h"

// The scene lays its layers out with its own copies of the panel's and the tutorial box's sizes.
static_assert(HUD::hudWidth == GameScene::HUD_WIDTH);
static_assert(HUD::tutorialHeight == GameScene::TUTORIAL_HEIGHT);
static_assert(HUD::tutorialBottom == GameScene::TUTORIAL_BOTTOM);

namespace {
constexpr int VALUE_WIDTH = HUD::hudWidth - GameBG::PADDING, VALUE_HEIGHT = 40;

// Stand-ins for pictures missing from the build. An icon is a narrow bar in the middle of its
// picture, so the overlapping row still reads as eight.
pictures::StandIn iconStandIn(uint32_t argb) {
  return [argb](kit::BitmapData& bd) {
    bd.fillRect({10, 5, 16, 25}, 0xFF0A0610);
    bd.fillRect({12, 7, 12, 21}, argb);
  };
}

void paintMarker(kit::BitmapData& bd) {
  bd.fillRect({0, 0, double(bd.width()), 6}, 0xFFFF3F5A);
  bd.fillRect({bd.width() / 2.0 - 6, 6, 12, 12}, 0xFFFFFFFF);
}

std::shared_ptr<kit::Bitmap> icon(const char* path, uint32_t standIn) {
  return pictures::bitmap(path, HUD::ICON_WIDTH, HUD::ICON_HEIGHT, iconStandIn(standIn));
}

// An opaque bar of `width` from the left edge; the bars are drawn back to front.
void fillBar(kit::Graphics& g, uint32_t color, double width, double height) {
  g.beginFill(color, 1);
  g.drawRect(0, 0, width, height);
  g.endFill();
}

// The enemy of the boss's running phase, or nothing between phases.
const Enemy* phaseEnemy(const Boss& boss) {
  if (boss.currentStage < 0 || boss.currentStage >= static_cast<int>(boss.stages.size()))
    return nullptr;
  const auto& stage = boss.stages[boss.currentStage];
  return stage ? stage->enemy.get() : nullptr;
}
}  // namespace

void HUD::added() {
  if (!game) return;
  // Boss layer: bar along the top edge, marker under the boss at the bottom edge.
  bossBar = std::make_shared<kit::Sprite>();
  game->ingameUI->addChild(bossBar);
  bossMarker = std::make_shared<kit::Sprite>();
  {
    // Centred on the marker's x, which follows the boss.
    auto marker = pictures::bitmap(BOSS_MARKER, MARKER_WIDTH, MARKER_HEIGHT, paintMarker);
    marker->x = -MARKER_WIDTH / 2;
    bossMarker->addChild(marker);
  }
  bossMarker->y = GameScene::original_height;
  game->ingameUI->addChild(bossMarker);
  game->ingameUI->visible = false;

  // Tutorial box: a framed plate with centred text, hidden until a message comes.
  tutorialBox = std::make_shared<kit::Sprite>();
  tutorialBox->addChild(pictures::bitmap(TUTORIAL_BOX, GameScene::original_width, tutorialHeight,
                                         pictures::box(0xB30C0818, 0xFF3FF0FF, 3)));
  tutorialText = std::make_shared<ZovadaTextField>(GameScene::original_width - 40, tutorialHeight - 20,
                                                   ZovadaFonts::quicksand_book, -1, 30,
                                                   ZovadaTextField::ALIGN_CENTER);
  tutorialText->x = 20;
  tutorialText->y = 20;
  tutorialBox->addChild(tutorialText);
  tutorialBox->visible = false;
  game->ingameOverlay->addChild(tutorialBox);

  stageTitle = std::make_shared<ZovadaAnimatedText>();
  stageTitle->x = 50;
  stageTitle->y = -150;
  game->ingameOverlay->addChild(stageTitle);
  stageTitleSub = std::make_shared<ZovadaAnimatedText>();
  stageTitleSub->x = 50;
  stageTitleSub->y = -100;
  game->ingameOverlay->addChild(stageTitleSub);

  // Side panel: icons beneath everything, then each value with its caption.
  icons = std::make_shared<kit::Sprite>();
  game->UI->addChild(icons);
  ktxt_highscore = addValue(ZovadaFonts::gold_numbers, padding);
  addLabel(Dorodiruv::HUD_HISCORE, *ktxt_highscore);
  ktxt_score = addValue(ZovadaFonts::gold_numbers, padding + 65);
  addLabel(Dorodiruv::HUD_SCORE, *ktxt_score);
  ktxt_lives = addValue(ZovadaFonts::white_numbers, padding + 130 + PROGRESS_BEFORE_INTERVAL);
  addLabel(Dorodiruv::HUD_HEALTH, *ktxt_lives);
  pgbr_lives = addProgress(Consts::SCORE_PER_HEALTH, ktxt_lives->y + PROGRESS_INTERVAL);
  ktxt_power = addValue(ZovadaFonts::white_numbers,
                        padding + 195 + PROGRESS_BEFORE_INTERVAL + PROGRESS_AFTER_INTERVAL);
  pgbr_power = addProgress(Consts::SCORE_PER_POWER, ktxt_power->y + PROGRESS_INTERVAL);
  refresh();
  addLabel(Dorodiruv::HUD_POWER, *ktxt_power);
}

std::shared_ptr<ZovadaTextField> HUD::addValue(ZovadaFont* font, double y) {
  auto field = std::make_shared<ZovadaTextField>(VALUE_WIDTH, VALUE_HEIGHT, font, -1, 30,
                                                 ZovadaTextField::ALIGN_RIGHT);
  field->x = padding;
  field->y = y;
  game->UI->addChild(field);
  return field;
}

std::shared_ptr<ProgressBar> HUD::addProgress(int max, double y) {
  auto bar = std::make_shared<ProgressBar>(max, PROGRESS_WIDTH, PROGRESS_HEIGHT);
  bar->x = PROGRESS_OFFSET + padding;
  bar->y = y;
  game->UI->addChild(bar);
  return bar;
}

void HUD::addLabel(const std::string& text, const kit::DisplayObject& target) {
  auto label = std::make_shared<ZovadaTextField>(100, 40, ZovadaFonts::quicksand_label);
  label->x = target.x;
  label->y = target.y + 10;
  label->setText(text);
  game->UI->addChild(label);
}

void HUD::update() {
  if (!game || game->paused()) return;
  updateScore();
  if (bossTick > 0) {
    --bossTick;
    game->ingameUI->visible = true;
  } else {
    game->ingameUI->visible = false;
  }
}

void HUD::refresh() {
  updateScore();
  updateLives();
  updatePower();
}

void HUD::updateScore() {
  // Rising, the shown score covers a tenth of the gap a frame; a small score shows at once.
  if (score > 10)
    displayScore += std::trunc(std::ceil((score - displayScore) / 10));
  else
    displayScore = score;
  if (ktxt_score) ktxt_score->setText(groupDigits(displayScore));
  if (pgbr_lives) pgbr_lives->draw(Consts::SCORE_PER_HEALTH - scoreUntilLife);
  if (pgbr_power) pgbr_power->draw(Consts::SCORE_PER_POWER - scoreUntilPower);
}

void HUD::setHighScore(double value) {
  if (ktxt_highscore) ktxt_highscore->setText(groupDigits(value));
}

void HUD::updateLives() {
  if (ktxt_lives) ktxt_lives->setText(std::to_string(lives));
  updateGraphics();
}

void HUD::updatePower() {
  if (ktxt_power) ktxt_power->setText(std::to_string(power));
  updateGraphics();
}

void HUD::updateGraphics() {
  if (!icons || !ktxt_lives || !ktxt_power) return;
  icons->removeChildren();
  const double startX = std::floor(ktxt_lives->x + 180 + 0.5);
  // Filled icons stand at the left end of the row, empty ones at the right; each icon further
  // left lies over the one before.
  auto row = [&](double y, int have, int max, const char* on, const char* off, uint32_t onColor,
                 uint32_t offColor) {
    for (int i = 0; i < max; ++i) {
      const bool empty = i < max - have;
      auto pic = empty ? icon(off, offColor) : icon(on, onColor);
      pic->x = startX - ICON_STEP * i;
      pic->y = y;
      icons->addChild(pic);
    }
  };
  row(std::floor(ktxt_lives->y + 0.5), lives, Consts::MAX_LIVES, LIFE_ACTIVE, LIFE_EMPTY,
      0xFFFF3F5A, 0xFF3A2A36);
  row(std::floor(ktxt_power->y + 0.5), power, Consts::MAX_POWER, ENERGY_ACTIVE, ENERGY_EMPTY,
      0xFFFFD23F, 0xFF38341F);
}

double HUD::bossRatio(const Boss& boss) {
  const Enemy* enemy = phaseEnemy(boss);
  if (!enemy || !enemy->type || enemy->type->health <= 0) return 0;
  const double r = static_cast<double>(enemy->health) / enemy->type->health;
  return std::clamp(r, 0.0, 1.0);
}

void HUD::updateBoss(Boss& boss) {
  bossTick = MAX_BOSS_TICK;
  const double r = bossRatio(boss);
  // Damage shows at once in red; the yellow band trails it by a tenth of the gap a tick, and
  // jumps up at once when a new phase starts full.
  if (goPercent < r)
    goPercent = r;
  else
    goPercent += (r - goPercent) / 10;
  if (bossBar) {
    auto& g = bossBar->graphics;
    g.clear();
    fillBar(g, 0x000000, BOSS_BAR_WIDTH, BOSS_BAR_HEIGHT);
    fillBar(g, 0xffff00, goPercent * BOSS_BAR_WIDTH, BOSS_BAR_HEIGHT);
    fillBar(g, 0xff0000, r * BOSS_BAR_WIDTH, BOSS_BAR_HEIGHT);
  }
  if (const Enemy* enemy = phaseEnemy(boss); bossMarker && enemy) bossMarker->x = enemy->x;
}

bool HUD::bossShown() const { return game && game->ingameUI && game->ingameUI->visible; }

void HUD::showTitle(const std::string& title, const std::string& subtitle) {
  if (stageTitle) stageTitle->showText(title, ZovadaFonts::quicksand_book, 0.2, 1.3, 5, 1);
  if (stageTitleSub) stageTitleSub->showText(subtitle, ZovadaFonts::quicksand_book, 0.2, 1.3, 4, 2);
}

void HUD::setTutorialMessage(const std::optional<std::string>& msg) {
  if (!tutorialBox) return;
  if (msg && msg->empty()) {
    tutorialBox->visible = false;
    return;
  }
  tutorialBox->visible = true;
  tutorialText->setText(msg.value_or(""));
  tutorialBox->alpha = 0;
  kit::Tweens::tween(tutorialBox, 0.5, {{"alpha", 1}});
  SoundMeister::playSound(SoundMeister::MENU_CLICK, 0);
}

double HUD::playerPan() const {
  if (!game || !game->field.player) return 0;
  return HelperElf::getPanFromPosition(game->field.player->x);
}

void HUD::onLifeUp() {
  SoundMeister::playSound(SoundMeister::LIFE_UP, 0);
  updateLives();
  // The point that fills health up shows no ring.
  if (lives < Consts::MAX_LIVES && game && game->field.player)
    game->field.player->spawnParticlesCircle(TileIndices::RED_PLUS);
}

void HUD::onPowerUp() {
  SoundMeister::playSound(SoundMeister::POWER_UP, 0);
  updatePower();
  if (power < Consts::MAX_POWER && game && game->field.player)
    game->field.player->spawnParticlesCircle(TileIndices::YELLOW_PLUS);
}

void HUD::onHurt() {
  SoundMeister::playSound(SoundMeister::HURT, playerPan());
  updateLives();
}

void HUD::onDeath() {
  SoundMeister::playSound(SoundMeister::DEAD, playerPan());
  if (game) game->doDeath();
  updateLives();
}

std::string HUD::groupDigits(double value) {
  const double whole = std::trunc(value);
  const bool negative = whole < 0;
  // Scores are whole and far below 2^53; printed without a fraction.
  std::string digits = std::to_string(static_cast<long long>(std::min(std::fabs(whole), 9e15)));
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(' ');
    out.push_back(digits[i]);
  }
  return negative ? "-" + out : out;
}
