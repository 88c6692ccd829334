// The on-screen log: lines stack from the bottom, a line with an id is rewritten in place, lines
// expire after their frames, and a call without the show flag leaves no trace.
#include <gtest/gtest.h>

#include "engine/OakLog.h"
#include "kit/Stage.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"

namespace {

class OakLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::Stage::reset();
    ZovadaFonts::init();
    log = std::make_shared<OakLog>();
  }
  void TearDown() override { log.reset(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) kit::Stage::get().frame();
  }
  std::vector<double> ys() const {
    std::vector<double> out;
    for (auto& l : log->logs) out.push_back(l.field->y);
    return out;
  }
  std::shared_ptr<OakLog> log;
};

TEST_F(OakLogTest, OnlyShownCallsLeaveALine) {
  OakLog::log("quiet");
  OakLog::log("quiet too", 300, "pad", ZovadaFonts::debug_red, false);
  EXPECT_TRUE(log->logs.empty());
  OakLog::log("x", 300, "pad", nullptr, true);
  OakLog::log("not shown", 60, "pad", nullptr, false);  // does not touch the live "pad" line
  ASSERT_EQ(log->texts(), std::vector<std::string>{"x"});
  EXPECT_EQ(log->logs[0].delay, 300);
  EXPECT_EQ(log->numChildren(), 1u);
  EXPECT_FALSE(log->mouseEnabled);
  EXPECT_FALSE(log->mouseChildren);
  EXPECT_FALSE(log->logs[0].field->mouseEnabled);
}

TEST_F(OakLogTest, LinesStackFromTheBottomAndCloseUpWhenOneExpires) {
  OakLog::log("one", 2, "", nullptr, true);
  OakLog::log("two", 300, "", nullptr, true);
  OakLog::log("three", 300, "", nullptr, true);
  frames(1);
  EXPECT_EQ(ys(), (std::vector<double>{-25, -50, -75}));
  EXPECT_EQ(log->getChildAt(2), log->logs[2].field);  // newest on top
  frames(1);  // "one" reaches 0 on its second frame
  EXPECT_EQ(log->texts(), (std::vector<std::string>{"two", "three"}));
  EXPECT_EQ(ys(), (std::vector<double>{-25, -50}));
  EXPECT_EQ(log->numChildren(), 2u);
}

TEST_F(OakLogTest, LinesLiveTheirFrames) {
  OakLog::log("brief", 1, "", nullptr, true);
  EXPECT_EQ(log->texts().size(), 1u);
  frames(1);
  EXPECT_TRUE(log->texts().empty());

  OakLog::log("default", 300, "", nullptr, true);
  OakLog::log("kept", -1, "", nullptr, true);
  OakLog::log("zero", 0, "", nullptr, true);  // becomes -1 on its first frame, then stays
  frames(299);
  EXPECT_EQ(log->texts().front(), "default");
  frames(1);
  EXPECT_EQ(log->texts(), (std::vector<std::string>{"kept", "zero"}));
  frames(1000);
  EXPECT_EQ(log->texts(), (std::vector<std::string>{"kept", "zero"}));
  EXPECT_EQ(log->logs[1].delay, -1);
}

TEST_F(OakLogTest, AnIdRewritesItsLineInPlace) {
  OakLog::log("first", 300, "", nullptr, true);
  OakLog::log("x", 300, "pad", nullptr, true);
  OakLog::log("last", 300, "", nullptr, true);
  frames(1);
  OakLog::log("y", 60, "pad", ZovadaFonts::debug_red, true);
  EXPECT_EQ(log->texts(), (std::vector<std::string>{"first", "y", "last"}));
  EXPECT_EQ(log->logs[1].delay, 60);
  EXPECT_EQ(log->logs[1].font, ZovadaFonts::debug_red);
  EXPECT_EQ(log->logs[1].field->font(), ZovadaFonts::debug_red);
  EXPECT_EQ(log->logs[1].field->y, -50);
  EXPECT_EQ(*log->logs[1].field->getText(), "y");
  OakLog::log("z", 60, "pad", nullptr, true);  // no font: keeps the red one
  EXPECT_EQ(log->logs[1].font, ZovadaFonts::debug_red);
  EXPECT_EQ(log->logs[0].font, ZovadaFonts::debug_white);
  EXPECT_EQ(log->numChildren(), 3u);
  OakLog::log("Z", 60, "PAD", nullptr, true);  // ids compare exactly
  EXPECT_EQ(log->texts().size(), 4u);

  // Once the line has expired the id starts a new line on top of the stack.
  frames(60);
  EXPECT_EQ(log->texts(), (std::vector<std::string>{"first", "last"}));
  OakLog::log("again", 300, "pad", nullptr, true);
  EXPECT_EQ(log->texts().back(), "again");
}

TEST_F(OakLogTest, LinesAreDrawnInTheirFont) {
  OakLog::log("W", 300, "", nullptr, true);
  auto& bd = *log->logs[0].field->bitmapData();
  EXPECT_EQ(bd.width(), LogMessage::debugWidth);
  EXPECT_EQ(bd.height(), LogMessage::lineHeight);
  int lit = 0;
  for (int y = 0; y < bd.height(); ++y)
    for (int x = 0; x < 20; ++x) lit += (bd.getPixel32(x, y) >> 24) > 128;
  EXPECT_GT(lit, 10);
}

TEST(OakLogWithout, AnOverlayDropsShownLinesSafely) {
  EXPECT_EQ(OakLog::instance, nullptr);
  OakLog::log("nobody listens", 300, "id", nullptr, true);
  {
    kit::Stage::reset();
    OakLog made;
    EXPECT_EQ(OakLog::instance, &made);
    kit::Stage::reset();  // the overlay outlives the stage it listened on
  }
  EXPECT_EQ(OakLog::instance, nullptr);
  kit::Stage::get().frame();
}

}  // namespace
