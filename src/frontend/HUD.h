#pragma once
// The side panel beside the play field (score, high score, health and power), the boss bar and
// marker over the field, the stage title and the tutorial box. The run state and its scoring rules
// are RunState's; this adds the pictures and sounds.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/GameUi.h"
#include "kit/Display.h"

class ProgressBar;
class ZovadaFont;
class ZovadaTextField;
class ZovadaAnimatedText;

class HUD : public GameHud {
 public:
  static constexpr int padding = 0;
  static constexpr int hudWidth = 300;
  static constexpr int tutorialHeight = 135;
  static constexpr int tutorialBottom = 50;
  static constexpr int PROGRESS_WIDTH = 140;
  static constexpr int PROGRESS_HEIGHT = 2;
  static constexpr int PROGRESS_OFFSET = 80;
  static constexpr int PROGRESS_INTERVAL = 45;
  static constexpr int PROGRESS_AFTER_INTERVAL = 10;
  static constexpr int PROGRESS_BEFORE_INTERVAL = 50;
  static constexpr int BOSS_BAR_WIDTH = 560, BOSS_BAR_HEIGHT = 15;
  static constexpr int MAX_BOSS_TICK = 5;
  // Icon rows: eight pictures each, 14 pixels apart, every later one further left.
  static constexpr int ICON_STEP = 14;
  static constexpr int ICON_WIDTH = 36, ICON_HEIGHT = 35;
  static constexpr int MARKER_WIDTH = 80, MARKER_HEIGHT = 20;
  static constexpr const char* LIFE_ACTIVE = "img/life_active.png";
  static constexpr const char* LIFE_EMPTY = "img/life_empty.png";
  static constexpr const char* ENERGY_ACTIVE = "img/energy_active.png";
  static constexpr const char* ENERGY_EMPTY = "img/energy_empty.png";
  static constexpr const char* BOSS_MARKER = "img/boss_marker.png";
  static constexpr const char* TUTORIAL_BOX = "img/tutorial_box.png";

  // The shown score, eased towards score.
  double displayScore = 0;
  // The trailing boss-health ratio drawn in yellow.
  double goPercent = 0;
  // Updates left for which the boss layer stays shown.
  int bossTick = 0;

  std::shared_ptr<kit::Sprite> icons, bossBar, bossMarker, tutorialBox;
  std::shared_ptr<ZovadaTextField> tutorialText, ktxt_score, ktxt_highscore, ktxt_lives, ktxt_power;
  std::shared_ptr<ProgressBar> pgbr_lives, pgbr_power;
  std::shared_ptr<ZovadaAnimatedText> stageTitle, stageTitleSub;

  void added() override;
  void update() override;

  void showTitle(const std::string& title, const std::string& subtitle) override;
  void setHighScore(double score) override;
  void refresh() override;
  void updatePower() override;
  void setTutorialMessage(const std::optional<std::string>& msg) override;
  void updateBoss(Boss& boss) override;
  bool bossShown() const override;

  void updateScore();
  void updateLives();
  void updateGraphics();
  // A caption for a value field: at its left, 10 pixels lower.
  void addLabel(const std::string& text, const kit::DisplayObject& target);

  // The boss bar's red ratio: the running phase body's health over its kind's, held to 0..1 (0
  // for a boss with no phase, body or kind).
  static double bossRatio(const Boss& boss);
  // Whole score with a space between groups of three digits: "12 345".
  static std::string groupDigits(double value);

 protected:
  void onLifeUp() override;
  void onPowerUp() override;
  void onHurt() override;
  void onDeath() override;

 private:
  std::shared_ptr<ZovadaTextField> addValue(ZovadaFont* font, double y);
  std::shared_ptr<ProgressBar> addProgress(int max, double y);
  double playerPan() const;
};
