// The statistics page: both pilots' high scores from score.dat, laid out row by row and sliding
// in one row after another, rebuilt from the score store on every visit.
#include "frontend/menu/StatScreen.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Dorodiruv.h"
#include "frontend/menu/PageFixture.h"
#include "settings/GameDifficulty.h"
#include "settings/Score.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"

namespace {

class StatScreenTest : public menu_test::PageFixture<StatScreen> {
 protected:
  // The text fields of the page, top to bottom as added.
  std::vector<ZovadaTextField*> fields() {
    std::vector<ZovadaTextField*> out;
    for (auto& c : container->children())
      if (auto* f = dynamic_cast<ZovadaTextField*>(c.get())) out.push_back(f);
    return out;
  }
};

struct Field {
  std::string text;
  ZovadaFont* font;
  int align;
  double x, y;
};

TEST_F(StatScreenTest, RowsShowTheScoreFile) {
  std::ofstream("score.dat")
      << R"({"char1_highscore_easy":120,"char1_highscore_normal":45210,"char1_highscore_hard":0,)"
      << R"("char2_highscore_easy":7,"char2_highscore_normal":1234567,)"
      << R"("char2_highscore_hard":2147483647,"char1_stage_unlock":3,"char2_stage_unlock":1})";
  Score::loadScore();
  page->loadStats();
  runFor(1.5);

  auto* book = ZovadaFonts::quicksand_book;
  auto* numbers = ZovadaFonts::white_numbers;
  const int L = ZovadaTextField::ALIGN_LEFT, R = ZovadaTextField::ALIGN_RIGHT,
            C = ZovadaTextField::ALIGN_CENTER;
  const std::string rosa = Dorodiruv::HIGHEST_SCORE + " - " + Dorodiruv::CHARACTER_ONE;
  const std::string violet = Dorodiruv::HIGHEST_SCORE + " - " + Dorodiruv::CHARACTER_TWO;
  // Where everything comes to rest: values written plainly, without digit grouping.
  const std::vector<Field> want = {
      {rosa, book, C, 30, 65},
      {Dorodiruv::EASY, book, L, 0, 105},        {"120", numbers, R, 90, 105},
      {Dorodiruv::NORMAL, book, L, 0, 145},      {"45210", numbers, R, 90, 145},
      {Dorodiruv::HARD, book, L, 0, 185},        {"0", numbers, R, 90, 185},
      {violet, book, C, 30, 245},
      {Dorodiruv::EASY, book, L, 0, 285},        {"7", numbers, R, 90, 285},
      {Dorodiruv::NORMAL, book, L, 0, 325},      {"1234567", numbers, R, 90, 325},
      {Dorodiruv::HARD, book, L, 0, 365},        {"2147483647", numbers, R, 90, 365},
  };
  const auto got = fields();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("field " + std::to_string(i) + " " + want[i].text);
    EXPECT_EQ(got[i]->getText(), want[i].text);
    EXPECT_EQ(got[i]->font(), want[i].font);
    EXPECT_EQ(got[i]->align(), want[i].align);
    EXPECT_EQ(got[i]->width(), 300);
    EXPECT_DOUBLE_EQ(got[i]->x, want[i].x);
    EXPECT_DOUBLE_EQ(got[i]->y, want[i].y);
    EXPECT_DOUBLE_EQ(got[i]->alpha, 1);
  }
  // Back is the page's only menu item, at y 475.
  ASSERT_EQ(page->rows.buttons->size(), 1u);
  auto& back = dynamic_cast<MenuButton&>(*(*page->rows.buttons)[0][0]);
  EXPECT_EQ(back.y, 475);
  EXPECT_EQ(back.zovadaTxt->getText(), Dorodiruv::BACK);
  back.onPress();
  EXPECT_EQ(backs, 1);
}

// Rows start 0.1 s apart, each fading in over 0.4 s: headings from 30 pixels above, labels from
// 30 pixels right, values from 30 pixels left.
TEST_F(StatScreenTest, RowsSlideInOneAfterAnother) {
  page->loadStats();
  const auto f = fields();
  ASSERT_EQ(f.size(), 14u);
  // Heading 1 (row 0), Easy label and value (row 1), ..., Hard of the second pilot (row 7).
  ZovadaTextField* heading = f[0];
  ZovadaTextField* lastLabel = f[12];
  ZovadaTextField* lastValue = f[13];
  EXPECT_DOUBLE_EQ(heading->y, 35);
  EXPECT_DOUBLE_EQ(lastLabel->x, 30);
  EXPECT_DOUBLE_EQ(lastValue->x, 60);
  EXPECT_DOUBLE_EQ(lastValue->alpha, 0);
  runFor(0.65);
  EXPECT_GT(heading->alpha, 0.9);
  EXPECT_DOUBLE_EQ(lastLabel->alpha, 0) << "the eighth row starts after 0.7 s";
  runFor(0.1);
  EXPECT_GT(lastLabel->alpha, 0);
  EXPECT_LT(lastLabel->x, 30);
  EXPECT_GT(lastValue->x, 60);
}

// Every visit shows the store as it is now, with the page built anew.
TEST_F(StatScreenTest, EachVisitRebuildsFromTheStore) {
  page->loadStats();
  runFor(1);
  EXPECT_EQ(fields()[4]->getText(), "0") << "an empty store reads 0";
  page->removed();
  EXPECT_EQ(container->numChildren(), 0u);

  // A stage completed with a new record since the last visit.
  Score::setScore(GameDifficulty::Normal, 1, 98765);
  page->loadStats();
  EXPECT_EQ(container->numChildren(), 15u) << "14 texts and Back, nothing left from before";
  EXPECT_EQ(fields()[4]->getText(), "98765");
  EXPECT_DOUBLE_EQ(fields()[4]->alpha, 0) << "the rows open again";
  EXPECT_EQ(page->rows.buttons->size(), 1u);
}

}  // namespace
