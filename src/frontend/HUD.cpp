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
#include "ui/ZovadaAnimatedText.h"
#include "ui/ZovadaFonts.h"
#include "ui/ZovadaTextField.h"

namespace {
constexpr int VALUE_WIDTH = 260, VALUE_HEIGHT = 40;
constexpr uint32_t LIFE_ON = 0xff3f5a, LIFE_OFF = 0x3a2a36, ENERGY_ON = 0xffd23f,
                   ENERGY_OFF = 0x38341f, ICON_EDGE = 0x0a0610;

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
    auto& g = bossMarker->graphics;
    g.beginFill(0xff3f5a, 1);
    g.drawRect(-40, -8, 80, 8);
    g.endFill();
    g.beginFill(0xffffff, 1);
    g.drawRect(-6, -20, 12, 12);
    g.endFill();
  }
  bossMarker->y = GameScene::original_height;
  game->ingameUI->addChild(bossMarker);
  game->ingameUI->visible = false;

  // Tutorial box: a framed plate with centred text, hidden until a message comes.
  tutorialBox = std::make_shared<kit::Sprite>();
  {
    auto& g = tutorialBox->graphics;
    g.lineStyle(3, 0x3ff0ff, 1);
    g.beginFill(0x0c0818, 0.7);
    g.drawRect(0, 0, GameScene::original_width, tutorialHeight);
    g.endFill();
  }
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
  pgbr_lives = std::make_shared<kit::Sprite>();
  pgbr_lives->x = PROGRESS_OFFSET + padding;
  pgbr_lives->y = ktxt_lives->y + PROGRESS_INTERVAL;
  game->UI->addChild(pgbr_lives);
  ktxt_power = addValue(ZovadaFonts::white_numbers,
                        padding + 195 + PROGRESS_BEFORE_INTERVAL + PROGRESS_AFTER_INTERVAL);
  pgbr_power = std::make_shared<kit::Sprite>();
  pgbr_power->x = PROGRESS_OFFSET + padding;
  pgbr_power->y = ktxt_power->y + PROGRESS_INTERVAL;
  game->UI->addChild(pgbr_power);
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
  if (pgbr_lives) drawBar(*pgbr_lives, Consts::SCORE_PER_HEALTH - scoreUntilLife, Consts::SCORE_PER_HEALTH);
  if (pgbr_power) drawBar(*pgbr_power, Consts::SCORE_PER_POWER - scoreUntilPower, Consts::SCORE_PER_POWER);
}

void HUD::drawBar(kit::Sprite& bar, double value, double max) {
  const double ratio = max > 0 ? std::clamp(value / max, 0.0, 1.0) : 0.0;
  auto& g = bar.graphics;
  g.clear();
  fillBar(g, 0x333333, PROGRESS_WIDTH, PROGRESS_HEIGHT);
  fillBar(g, 0xffffff, ratio * PROGRESS_WIDTH, PROGRESS_HEIGHT);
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
  auto& g = icons->graphics;
  g.clear();
  const double startX = std::floor(ktxt_lives->x + 180 + 0.5);
  // Filled icons stand at the left end of the row, empty ones at the right; each icon further
  // left lies over the one before.
  auto row = [&](double y, int have, int max, uint32_t on, uint32_t off) {
    for (int i = 0; i < max; ++i) {
      const bool empty = i < max - have;
      g.lineStyle(2, ICON_EDGE, 1);
      g.beginFill(empty ? off : on, 1);
      g.drawRect(startX - 14 * i + 10, y + 6, 14, 22);
      g.endFill();
    }
  };
  row(std::floor(ktxt_lives->y + 0.5), lives, Consts::MAX_LIVES, LIFE_ON, LIFE_OFF);
  row(std::floor(ktxt_power->y + 0.5), power, Consts::MAX_POWER, ENERGY_ON, ENERGY_OFF);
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

void HUD::setTutorialMessage(const std::string& msg) {
  if (!tutorialBox) return;
  if (msg.empty()) {
    tutorialBox->visible = false;
    return;
  }
  tutorialBox->visible = true;
  tutorialText->setText(msg);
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
