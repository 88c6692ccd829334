// The stage-data editor: a stage reloaded from a folder of five files, once per key press, and a
// missing file that keeps the level loaded before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Main.h"
#include "engine/OakLog.h"
#include "engine/TilesheetMeister.h"
#include "game/Editor.h"
#include "game/GameScene.h"
#include "kit/Assets.h"
#include "kit/Files.h"
#include "kit/Stage.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "support/Headless.h"

using testing_support::HeadlessTest;

namespace {

class EditorTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
    TilesheetMeister::initParticles();
    // The working directory is the test's own folder; the editor reads from data/ inside it.
    std::filesystem::create_directories("data");
    Editor::prefix = "data/";
    writeStage("This Stage Was Edited");
    GameDataMeister::startNewCareer(GameDifficulty::Normal, 1);
    level = GameDataMeister::getNextLevel();
    scene = std::make_shared<GameScene>();
    Main::i->setScene(scene);
    scene->initLevel(level, Player::CHAR_TWO);
  }
  void TearDown() override {
    Editor::prefix = "../../../../data/";
    scene.reset();
    HeadlessTest::TearDown();
  }
  // The five files of stage 1, with the title replaced.
  static void writeStage(const std::string& title) {
    for (const char* f : {"bullets.json", "enemies.json", "sequence.json"}) {
      std::string text = kit::Assets::getText(std::string("common/stage1/") + f);
      if (std::string(f) == "sequence.json") {
        const auto at = text.find("Neon District");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 13, title);
      }
      kit::Files::writeText(std::string("data/") + f, text);
    }
    for (const char* f : {"attacks.json", "patterns.json"})
      kit::Files::writeText(std::string("data/") + f,
                            kit::Assets::getText(std::string("normal/stage1/") + f));
  }
  static bool logShows(const std::string& start) {
    const auto lines = OakLog::instance->texts();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  }
  std::shared_ptr<GameScene> scene;
  std::shared_ptr<Level> level;
};

}  // namespace

TEST_F(EditorTest, ReloadsTheStageFromItsFolderOncePerPress) {
  scene->setEditor(true);
  ASSERT_TRUE(scene->editor);
  auto edited = scene->currentLevel();
  ASSERT_TRUE(edited);
  EXPECT_NE(edited, level);
  EXPECT_EQ(edited, GameDataMeister::level);
  EXPECT_EQ(edited->name, "This Stage Was Edited");
  EXPECT_EQ(scene->field.player->char_, Player::CHAR_TWO);
  EXPECT_TRUE(logShows("Reloading level."));

  // A second setEditor makes no second editor and loads nothing.
  Editor* first = scene->editor.get();
  scene->setEditor(true);
  EXPECT_EQ(scene->editor.get(), first);
  EXPECT_EQ(scene->currentLevel(), edited);

  steps(20);
  writeStage("Edited Again");
  kit::Stage::get().keyDown(GameScene::KEY_RELOAD);
  steps(10);
  auto again = scene->currentLevel();
  EXPECT_NE(again, edited);
  EXPECT_EQ(again->name, "Edited Again");
  // Restarted at the press and run since: held, the key reloaded only once.
  EXPECT_EQ(again->totalTicks, 10);

  kit::Stage::get().keyUp(GameScene::KEY_RELOAD);
  step();
  kit::Stage::get().keyDown(GameScene::KEY_RELOAD);
  step();
  EXPECT_NE(scene->currentLevel(), again);
}

TEST_F(EditorTest, AMissingFileKeepsTheLevelLoadedBefore) {
  scene->setEditor(true);
  auto edited = scene->currentLevel();
  // New data on disk, but the second file read is gone: nothing may be parsed.
  writeStage("Never Loaded");
  std::filesystem::remove("data/bullets.json");
  const auto sequenceBefore = GameDataMeister::sequence;
  scene->editor->loadData();
  EXPECT_EQ(GameDataMeister::level, edited);
  EXPECT_EQ(GameDataMeister::sequence, sequenceBefore);
  EXPECT_TRUE(logShows("Error loading level: "));

  // Through the key, well into the stage: it starts again from its beginning with the data it
  // had, not from the running level, whose script has moved on.
  steps(600);
  ASSERT_GT(edited->currentIndex, 0);
  ASSERT_FALSE(scene->field.enemies.empty());
  kit::Stage::get().keyDown(GameScene::KEY_RELOAD);
  steps(3);
  auto restarted = scene->currentLevel();
  ASSERT_NE(restarted, nullptr);
  EXPECT_NE(restarted, edited);
  EXPECT_EQ(restarted->name, "This Stage Was Edited");
  EXPECT_EQ(restarted->totalTicks, 3);
  EXPECT_LE(restarted->currentIndex, 2) << "the script runs from its first step";
  EXPECT_EQ(restarted->sequence.size(), edited->sequence.size());
  // The restarted stage plays on: its first waves come again.
  kit::Stage::get().keyUp(GameScene::KEY_RELOAD);
  steps(597);
  EXPECT_FALSE(scene->field.enemies.empty());
  EXPECT_EQ(restarted->currentIndex, edited->currentIndex);
}

TEST_F(EditorTest, NoEditorNoReload) {
  kit::Stage::get().keyDown(GameScene::KEY_RELOAD);
  steps(5);
  EXPECT_EQ(scene->currentLevel(), level);
  EXPECT_EQ(level->totalTicks, 5);
  EXPECT_FALSE(logShows("Reloading level."));
}
