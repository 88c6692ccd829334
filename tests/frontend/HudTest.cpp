// The HUD on a running stage: score turned into health and power at the boundaries, the shown
// score catching up, the side panel and its icon rows, the boss bar, the tutorial box, and the
// title and high score a stage starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Main.h"
#include "engine/SoundMeister.h"
#include "frontend/GameStart.h"
#include "frontend/HUD.h"
#include "frontend/StageFixture.h"
#include "game/GameScene.h"
#include "kit/Assets.h"
#include "settings/Consts.h"
#include "settings/Score.h"
#include "stage/Boss.h"
#include "stage/Enemy.h"
#include "stage/EnemyType.h"
#include "text/ZovadaFont.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"
#include "ui/ZovadaAnimatedText.h"
#include "ui/game/ProgressBar.h"

namespace {

class HudTest : public stage_test::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    countPlays({&SoundMeister::LIFE_UP, &SoundMeister::POWER_UP, &SoundMeister::MENU_CLICK});
    scene = GameStart::runStage(1, GameDifficulty::Normal, 1);
    ASSERT_TRUE(scene);
    hud = dynamic_cast<HUD*>(scene->ui.hud.get());
    ASSERT_TRUE(hud);
  }
  static int plays(const SoundMeister::SoundPtr& slot) { return sound(slot).plays; }
  // Filled icons of the row that starts at child `first` of the icon layer.
  int filledIcons(size_t first, const char* activePicture) const {
    const auto active = kit::Assets::getBitmapData(activePicture);
    int n = 0;
    for (size_t i = first; i < first + 8; ++i) {
      auto bm = std::dynamic_pointer_cast<kit::Bitmap>(hud->icons->getChildAt(i));
      if (bm && bm->bitmapData == active) ++n;
    }
    return n;
  }
  static double whiteWidth(const ProgressBar& bar) { return bar.graphics.shapes().at(1).w; }
  // What a line of animated glyphs spells, read back from the font's character pictures; spaces
  // have no glyph and are left out.
  static std::string spelled(const kit::Container& line, ZovadaFont& font) {
    std::map<const kit::BitmapData*, char> byPicture;
    for (int code = 126; code > ' '; --code)
      if (auto picture = font.getChar(code)->getBitmap()) byPicture[picture.get()] = char(code);
    std::string text;
    for (const auto& child : line.children()) {
      auto glyph = std::dynamic_pointer_cast<kit::Bitmap>(child);
      auto it = glyph ? byPicture.find(glyph->bitmapData.get()) : byPicture.end();
      text += it == byPicture.end() ? '?' : it->second;
    }
    return text;
  }

  HUD* hud = nullptr;
};

}  // namespace

TEST_F(HudTest, ScoreTurnsIntoHealthAndPowerAtTheBoundaries) {
  struct Case {
    int have, until;
    double points;
    int wantHave, wantUntil, sounds;
  };
  // 5000 still needed for health.
  const Case health[] = {
      {3, 5000, 4999, 3, 1, 0},    {3, 5000, 5000, 4, 5000, 1}, {3, 5000, 5001, 4, 4999, 1},
      {3, 5000, 12000, 5, 3000, 2},
      // One short of the maximum: the point that fills health up drops the rest.
      {7, 5000, 4999, 7, 1, 0},    {7, 5000, 5000, 8, 5000, 1}, {7, 5000, 5001, 8, 5000, 1},
      {7, 5000, 12000, 8, 5000, 1},
      // Full: nothing builds up.
      {8, 5000, 4999, 8, 5000, 0}, {8, 5000, 12000, 8, 5000, 0}, {8, 1234, 35, 8, 5000, 0},
  };
  // 3000 still needed for power.
  const Case power[] = {
      {2, 3000, 2999, 2, 1, 0},    {2, 3000, 3000, 3, 3000, 1}, {2, 3000, 3001, 3, 2999, 1},
      {2, 3000, 12000, 6, 3000, 4},
      {7, 3000, 2999, 7, 1, 0},    {7, 3000, 3000, 8, 3000, 1}, {7, 3000, 3001, 8, 3000, 1},
      {7, 3000, 12000, 8, 3000, 1},
      {8, 3000, 2999, 8, 3000, 0}, {8, 3000, 12000, 8, 3000, 0}, {8, 1234, 35, 8, 3000, 0},
  };
  for (const auto& c : health) {
    SCOPED_TRACE("health " + std::to_string(c.have) + " + " + std::to_string(c.points));
    resetPlays();
    hud->lives = c.have;
    hud->scoreUntilLife = c.until;
    hud->power = Consts::MAX_POWER;  // power stays out of the way
    hud->refresh();
    hud->addScore(c.points);
    EXPECT_EQ(hud->lives, c.wantHave);
    EXPECT_EQ(hud->scoreUntilLife, c.wantUntil);
    EXPECT_EQ(plays(SoundMeister::LIFE_UP), c.sounds);
    EXPECT_EQ(plays(SoundMeister::POWER_UP), 0);
    hud->updateScore();
    EXPECT_EQ(*hud->ktxt_lives->getText(), std::to_string(c.wantHave));
    EXPECT_EQ(filledIcons(0, HUD::LIFE_ACTIVE), c.wantHave);
    EXPECT_DOUBLE_EQ(whiteWidth(*hud->pgbr_lives),
                     static_cast<double>(5000 - c.wantUntil) / 5000 * 140);
  }
  for (const auto& c : power) {
    SCOPED_TRACE("power " + std::to_string(c.have) + " + " + std::to_string(c.points));
    resetPlays();
    hud->power = c.have;
    hud->scoreUntilPower = c.until;
    hud->lives = Consts::MAX_LIVES;
    hud->refresh();
    hud->addScore(c.points);
    EXPECT_EQ(hud->power, c.wantHave);
    EXPECT_EQ(hud->scoreUntilPower, c.wantUntil);
    EXPECT_EQ(plays(SoundMeister::POWER_UP), c.sounds);
    EXPECT_EQ(plays(SoundMeister::LIFE_UP), 0);
    hud->updateScore();
    EXPECT_EQ(*hud->ktxt_power->getText(), std::to_string(c.wantHave));
    EXPECT_EQ(filledIcons(8, HUD::ENERGY_ACTIVE), c.wantHave);
    EXPECT_DOUBLE_EQ(whiteWidth(*hud->pgbr_power),
                     static_cast<double>(3000 - c.wantUntil) / 3000 * 140);
  }
}

TEST_F(HudTest, ShownScoreCatchesUpATenthAFrameAndArrivesExactly) {
  struct Case {
    double shown, score;
    std::vector<double> firstFrames;
  };
  const Case cases[] = {
      // A small score shows at once, also after a reset.
      {0, 8, {8}},
      {0, 10, {10}},
      {500, 5, {5}},
      {0, 11, {2, 3, 4}},
      {0, 1000, {100, 190, 271}},
      {0, 1234567, {123457, 234568, 334568}},
      // Falling while above 10: down by the integer part of ceil(gap / 10), which is 0 once the
      // gap is below 10.
      {105, 100, {105, 105}},
      {300, 100, {280, 262}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    hud->displayScore = c.shown;
    hud->score = c.score;
    for (double want : c.firstFrames) {
      hud->updateScore();
      EXPECT_EQ(hud->displayScore, want);
    }
    if (c.score < c.shown) continue;
    // Rising, it never passes the score and arrives exactly.
    int frames = 0;
    while (hud->displayScore != c.score && frames < 1000) {
      hud->updateScore();
      EXPECT_LE(hud->displayScore, c.score);
      ++frames;
    }
    EXPECT_EQ(hud->displayScore, c.score);
    EXPECT_EQ(*hud->ktxt_score->getText(), HUD::groupDigits(c.score));
  }
  EXPECT_EQ(HUD::groupDigits(1234567), "1 234 567");

  // The frame's update eases it, except while the game is paused.
  hud->displayScore = 0;
  hud->score = 1000;
  scene->doPause();
  step();
  EXPECT_EQ(hud->displayScore, 0);
  scene->doUnpause();
  step();
  EXPECT_EQ(hud->displayScore, 100);
}

TEST_F(HudTest, SidePanelRowsCaptionsAndIconRows) {
  struct Row {
    const kit::DisplayObject* object;
    double x, y;
  };
  const Row rows[] = {
      {hud->ktxt_highscore.get(), 0, 0}, {hud->ktxt_score.get(), 0, 65},
      {hud->ktxt_lives.get(), 0, 180},   {hud->pgbr_lives.get(), 80, 225},
      {hud->ktxt_power.get(), 0, 255},   {hud->pgbr_power.get(), 80, 300},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.object->x, r.x);
    EXPECT_EQ(r.object->y, r.y);
  }
  EXPECT_EQ(hud->ktxt_score->width(), 260);
  EXPECT_EQ(hud->ktxt_score->align(), ZovadaTextField::ALIGN_RIGHT);
  EXPECT_EQ(hud->pgbr_lives->max, Consts::SCORE_PER_HEALTH);
  EXPECT_EQ(hud->pgbr_power->max, Consts::SCORE_PER_POWER);
  // The icons lie beneath every text of the panel; each caption sits 10 pixels below its value.
  EXPECT_EQ(scene->UI->getChildAt(0), hud->icons);
  std::vector<std::pair<std::string, double>> captions;
  for (const auto& child : scene->UI->children()) {
    auto field = std::dynamic_pointer_cast<ZovadaTextField>(child);
    if (field && field->width() == 100 && field->getText()) captions.push_back({*field->getText(), field->y});
  }
  EXPECT_EQ(captions, (std::vector<std::pair<std::string, double>>{
                          {"HI-SCORE", 10}, {"SCORE", 75}, {"HEALTH", 190}, {"POWER", 265}}));

  // Health 3 of 8: the three leftmost icons are filled; every icon 36 x 35, 14 pixels apart.
  hud->lives = 3;
  hud->power = 0;
  hud->updateLives();
  ASSERT_EQ(hud->icons->numChildren(), 16u);
  const auto lifeOn = kit::Assets::getBitmapData(HUD::LIFE_ACTIVE);
  for (size_t i = 0; i < 8; ++i) {
    auto bm = std::dynamic_pointer_cast<kit::Bitmap>(hud->icons->getChildAt(i));
    ASSERT_TRUE(bm);
    EXPECT_EQ(bm->x, 180 - 14.0 * i);
    EXPECT_EQ(bm->y, 180);
    EXPECT_TRUE(bm->smoothing);
    EXPECT_EQ(bm->bitmapData->width(), HUD::ICON_WIDTH);
    EXPECT_EQ(bm->bitmapData->height(), HUD::ICON_HEIGHT);
    EXPECT_EQ(bm->bitmapData == lifeOn, i >= 5) << i;
    auto power = std::dynamic_pointer_cast<kit::Bitmap>(hud->icons->getChildAt(8 + i));
    EXPECT_EQ(power->y, 255);
  }
  EXPECT_EQ(filledIcons(8, HUD::ENERGY_ACTIVE), 0);
  hud->power = 8;
  hud->updatePower();
  EXPECT_EQ(filledIcons(8, HUD::ENERGY_ACTIVE), 8);
}

TEST_F(HudTest, BossBarTrailsInYellowAndTheMarkerFollowsTheBody) {
  Boss boss;
  auto stage = std::make_shared<BossStage>();
  stage->enemy = std::make_shared<Enemy>();
  stage->enemy->type = std::make_shared<EnemyType>(0, 0, 10, 10, 1000, 0, 0, 0, nullptr);
  stage->enemy->health = 1000;
  stage->enemy->x = 321;
  boss.stages.push_back(stage);
  // Black ground, yellow trailing band, red health, each from the bar's left edge.
  auto widths = [&] {
    std::vector<double> w;
    for (const auto& s : hud->bossBar->graphics.shapes()) w.push_back(s.w);
    return w;
  };
  hud->updateBoss(boss);
  EXPECT_EQ(widths(), (std::vector<double>{560, 560, 560}));
  stage->enemy->health = 700;
  hud->updateBoss(boss);
  const auto& s = hud->bossBar->graphics.shapes();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].fillColor, 0x000000u);
  EXPECT_EQ(s[1].fillColor, 0xFFFF00u);
  EXPECT_EQ(s[2].fillColor, 0xFF0000u);
  EXPECT_DOUBLE_EQ(s[1].w, 0.97 * 560);
  EXPECT_DOUBLE_EQ(s[2].w, 0.7 * 560);
  EXPECT_EQ(s[2].h, 15);
  hud->updateBoss(boss);
  EXPECT_NEAR(hud->bossBar->graphics.shapes()[1].w, 0.943 * 560, 1e-9);
  // A new phase starts full: the yellow band jumps up at once.
  stage->enemy->health = 1000;
  hud->updateBoss(boss);
  EXPECT_EQ(widths(), (std::vector<double>{560, 560, 560}));

  EXPECT_EQ(hud->bossMarker->x, 321);
  EXPECT_EQ(hud->bossMarker->y, GameScene::original_height);
  auto marker = std::dynamic_pointer_cast<kit::Bitmap>(hud->bossMarker->getChildAt(0));
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->x, -40);
  EXPECT_EQ(marker->bitmapData->width(), HUD::MARKER_WIDTH);
  EXPECT_EQ(marker->bitmapData->height(), HUD::MARKER_HEIGHT);
}

TEST_F(HudTest, TutorialBoxFadesInWithEachMessageAndHidesOnTheEmptyOne) {
  ASSERT_EQ(hud->tutorialBox->numChildren(), 2u);
  auto picture = std::dynamic_pointer_cast<kit::Bitmap>(hud->tutorialBox->getChildAt(0));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->bitmapData->width(), GameScene::original_width);
  EXPECT_EQ(picture->bitmapData->height(), HUD::tutorialHeight);
  EXPECT_EQ(hud->tutorialBox->getChildAt(1), hud->tutorialText);
  EXPECT_EQ(hud->tutorialText->x, 20);
  EXPECT_EQ(hud->tutorialText->y, 20);
  EXPECT_EQ(hud->tutorialText->width(), 520);
  EXPECT_EQ(hud->tutorialText->height(), 115);
  EXPECT_EQ(hud->tutorialText->align(), ZovadaTextField::ALIGN_CENTER);
  EXPECT_FALSE(hud->tutorialBox->visible);

  resetPlays();
  hud->setTutorialMessage("Hold the fire key");
  EXPECT_TRUE(hud->tutorialBox->visible);
  EXPECT_EQ(*hud->tutorialText->getText(), "Hold the fire key");
  EXPECT_EQ(hud->tutorialBox->alpha, 0);
  EXPECT_EQ(plays(SoundMeister::MENU_CLICK), 1);
  runFor(0.25);
  EXPECT_GT(hud->tutorialBox->alpha, 0.9);
  EXPECT_LT(hud->tutorialBox->alpha, 1);
  runFor(0.3);
  EXPECT_EQ(hud->tutorialBox->alpha, 1);
  // A new message fades in again from nothing.
  hud->setTutorialMessage("Now the special");
  EXPECT_EQ(hud->tutorialBox->alpha, 0);
  EXPECT_EQ(plays(SoundMeister::MENU_CLICK), 2);
  hud->setTutorialMessage("");
  EXPECT_FALSE(hud->tutorialBox->visible);
  EXPECT_EQ(plays(SoundMeister::MENU_CLICK), 2);
  // A step with no text at all shows the box empty, with its fade and click.
  hud->setTutorialMessage(std::nullopt);
  EXPECT_TRUE(hud->tutorialBox->visible);
  EXPECT_EQ(*hud->tutorialText->getText(), "");
  EXPECT_EQ(hud->tutorialBox->alpha, 0);
  EXPECT_EQ(plays(SoundMeister::MENU_CLICK), 3);

  // The title lines stand 150 and 100 pixels above the box.
  EXPECT_EQ(hud->stageTitle->y, -150);
  EXPECT_EQ(hud->stageTitleSub->y, -100);
  EXPECT_EQ(hud->stageTitle->parent(), scene->ingameOverlay.get());
}

TEST_F(HudTest, StageStartShowsItsTitleAndTheHighScoreOfTheRun) {
  // Every character and difficulty holds a different record: the panel shows the one flown.
  Score::char1_highscore_easy = 111;
  Score::char1_highscore_normal = 12345;
  Score::char1_highscore_hard = 222;
  Score::char2_highscore_easy = 333;
  Score::char2_highscore_normal = 444;
  Score::char2_highscore_hard = 4321;
  struct Case {
    int character;
    GameDifficulty difficulty;
    int stage;
    std::string title, subtitle, highScore;
  } cases[] = {
      {1, GameDifficulty::Normal, 1, "Neon District", "Where the signs never sleep", "12 345"},
      {2, GameDifficulty::Hard, 3, "Roof Gardens", "Green above the glare", "4 321"},
  };
  auto withoutSpaces = [](std::string s) {
    std::erase(s, ' ');
    return s;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    scene = GameStart::runStage(c.character, c.difficulty, c.stage);
    ASSERT_TRUE(scene);
    auto* shown = dynamic_cast<HUD*>(scene->ui.hud.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->ktxt_highscore->getText().value_or("(nothing)"), c.highScore)
        << "high score on the side panel";
    EXPECT_EQ(spelled(*shown->stageTitle, *ZovadaFonts::quicksand_book), withoutSpaces(c.title))
        << "stage title over the field";
    EXPECT_EQ(spelled(*shown->stageTitleSub, *ZovadaFonts::quicksand_book),
              withoutSpaces(c.subtitle))
        << "stage subtitle over the field";
    // The title fades in over the first seconds of the stage.
    runFor(1.5);
    const auto& glyphs = shown->stageTitle->children();
    EXPECT_TRUE(
        std::any_of(glyphs.begin(), glyphs.end(), [](const auto& g) { return g->alpha > 0; }))
        << "the title never fades in";
  }
}
