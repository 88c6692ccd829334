// The game started the way a new player starts it: in an empty folder, and again with a damaged
// score file. Runs the real start-up of the application root, headless.
#include <filesystem>

#include "TempFolder.h"
#include "engine/FPS_Mem.h"
#include "engine/Main.h"
#include "engine/OakLog.h"
#include "kit/Stage.h"
#include "support/Headless.h"

using namespace settings_test;

namespace {
// Starts the application in a fresh temporary folder and checks what start-up leaves on disk and
// in memory. SetUp makes that folder the working directory before a test calls startApp, so
// relative names such as score.dat resolve inside it. Each test then runs a few steps and compares
// files, settings, stage state and log lines. TearDown undoes this in reverse order.
class NewUser : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    oldCwd_ = fs::current_path();
    // A writable array, because mkdtemp replaces the six X characters in place.
    char name[] = "/tmp/lumavex-newuser-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    fs::current_path(dir_);
    HeadlessTest::SetUp();
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    // Leaves the folder before deleting it; with the error code, remove_all reports a failure
    // there instead of throwing.
    fs::current_path(oldCwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::vector<std::string> shown() const {
    // Gives an empty list while there is no application root or log, so neither pointer is
    // followed when null.
    return Main::i && Main::i->oakLog ? Main::i->oakLog->texts() : std::vector<std::string>{};
  }
  fs::path oldCwd_, dir_;
};
}  // namespace

TEST_F(NewUser, FirstStartInAnEmptyFolderWritesBothFiles) {
  startApp();
  runFor(3);  // on into the menu
  EXPECT_TRUE(fatalMessages.empty());
  EXPECT_EQ(readFile("settings.cfg"), DEFAULT_SETTINGS);
  EXPECT_EQ(readFile("score.dat"), DEFAULT_SCORE);
  EXPECT_TRUE(Settings::fullscreen);
  EXPECT_EQ(kit::Stage::get().displayState, kit::DisplayState::FULL_SCREEN_INTERACTIVE);
  for (auto& line : shown()) EXPECT_EQ(line.find("Error"), std::string::npos) << line;
  ASSERT_TRUE(Main::i->fps);
  EXPECT_TRUE(Main::i->fps->visible);
}

TEST_F(NewUser, DamagedScoreFileIsKeptAndTheGameGoesOn) {
  // Cut off inside the second key, so the text cannot parse as JSON although its first pair is
  // complete.
  const std::string damaged = R"({"char1_highscore_easy":48210,"char1_stage_unl)";
  const std::string settings =
      R"({"fullscreen":false,"fpsDisplay":false,"resolution":"1280x720","soundVolume":60})";
  writeFile("score.dat", damaged);
  writeFile("settings.cfg", settings);

  startApp();
  runFor(3);

  EXPECT_TRUE(fatalMessages.empty());
  EXPECT_EQ(readFile("score.dat.bad"), damaged);
  EXPECT_EQ(readFile("score.dat"), DEFAULT_SCORE);
  EXPECT_EQ(readFile("settings.cfg"), settings);  // readable, so left as the player wrote it
  bool reported = false;
  // rfind from position 0 matches only at the start of a line, and one match keeps the flag true.
  for (auto& line : shown()) reported |= line.rfind("Error loading score: ", 0) == 0;
  EXPECT_TRUE(reported);
  EXPECT_EQ(Settings::soundVolume, 60);
  EXPECT_FALSE(Settings::fullscreen);
  EXPECT_EQ(kit::Stage::get().displayState, kit::DisplayState::NORMAL);
  EXPECT_EQ(Settings::resolution.getLabel(), "1280x720");
  ASSERT_TRUE(Main::i->fps);
  EXPECT_FALSE(Main::i->fps->visible);
}
