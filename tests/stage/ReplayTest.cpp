// The replay record: its input string, its file text both ways, which files may be played, and
// saving into the replay folder.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "StageFakes.h"
#include "engine/Dorodiruv.h"
#include "kit/Clock.h"
#include "kit/Error.h"
#include "settings/Consts.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "support/Headless.h"
#include "support/TwoCopies.h"

namespace {
namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A header that passes every playback rule; cases change one field each.
Replay playable() {
  Replay r;
  r.label = "2026-01-02 03:04:05 - Neon District - Rosa - Normal";
  r.character = 2;
  r.difficulty = "2";
  r.stage = "normal/stage3";
  r.lives = 3;
  r.power = 2;
  r.livesScore = 5000;
  r.powerScore = 3000;
  r.score = 45210;
  for (int v : {0, 64, 511, 7}) r.addTick(v);
  return r;
}

}  // namespace

TEST(ReplayData, AddTickWritesThreeRightAlignedCharacters) {
  const struct {
    int val;
    const char* text;
  } cases[] = {{0, "  0"}, {7, "  7"}, {64, " 64"}, {100, "100"}, {511, "511"}};
  Replay all;
  std::string joined;
  for (const auto& c : cases) {
    Replay r;
    r.addTick(c.val);
    EXPECT_EQ(r.data, c.text) << c.val;
    all.addTick(c.val);
    joined += c.text;
  }
  EXPECT_EQ(all.data, joined) << "no separator between ticks";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(all.getTick(i).val, cases[i].val) << i;
}

TEST(ReplayData, GetTickReadsSlicesAndGivesZeroPastTheEnd) {
  const struct {
    const char* data;
    int index;
    int val;
  } cases[] = {
      {"  5", 0, 5},
      {"  1 6", 1, 6},   // a final slice cut short
      {"  1  2", 2, 0},  // past the end: the player has no input from then on
      {"  1  2", 900, 0},
      {"  1  2", -1, 0},
      {" x1", 0, 0},  // not a number
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    Replay r;
    r.data = c.data;
    EXPECT_EQ(r.getTick(c.index).val, c.val) << '"' << c.data << "\" at " << c.index;
  }
}

TEST(ReplayFile, TextHasTenLinesAndReadsBackWhole) {
  const Replay r = playable();
  const std::string text = r.fileText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), r.data) << "the input string is the last line";

  std::string crlf;
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  for (const std::string& t : {text, crlf}) {
    const Replay b = Replay::fromFileText(t);
    EXPECT_EQ(b.label, r.label);
    EXPECT_EQ(b.character, r.character);
    EXPECT_EQ(b.difficulty, r.difficulty);
    EXPECT_EQ(b.stage, r.stage);
    EXPECT_EQ(b.lives, r.lives);
    EXPECT_EQ(b.power, r.power);
    EXPECT_EQ(b.livesScore, r.livesScore);
    EXPECT_EQ(b.powerScore, r.powerScore);
    EXPECT_EQ(b.score, r.score);
    EXPECT_EQ(b.data, r.data);
    EXPECT_EQ(b.playDifficulty(), GameDifficulty::Normal) << "a CRLF file keeps its difficulty";
    EXPECT_EQ(b.playProblem(), std::nullopt);
  }
}

TEST(ReplayFile, DamagedFilesReadWithDefaults) {
  // Nine lines: no input, listed but not played.
  const Replay nine = Replay::fromFileText("label\n1\n2\nnormal/stage1\n3\n2\n5000\n3000\n0");
  EXPECT_EQ(nine.data, "");
  EXPECT_EQ(nine.playProblem(), "no recorded input");

  const Replay odd = Replay::fromFileText("only a label\nRosa\n2");
  EXPECT_EQ(odd.label, "only a label");
  EXPECT_EQ(odd.character, 0) << "line 2 without digits";
  EXPECT_EQ(odd.difficulty, "2");
  EXPECT_EQ(odd.stage, std::nullopt);
  EXPECT_EQ(odd.lives, 0);
  EXPECT_EQ(odd.score, 0);

  // Leading spaces are skipped, reading stops at the first non-digit; a sign is not a digit.
  const Replay nums = Replay::fromFileText("l\n  2x\n1\ns\n-3\n7.9\n99999999999999\n12 34\n\n  0");
  EXPECT_EQ(nums.character, 2);
  EXPECT_EQ(nums.lives, 0);
  EXPECT_EQ(nums.power, 7);
  EXPECT_GT(nums.livesScore, 0) << "a huge number does not wrap";
  EXPECT_EQ(nums.powerScore, 12);
  EXPECT_EQ(nums.score, 0);
  EXPECT_EQ(nums.data, "  0");

  EXPECT_EQ(Replay::fromFileText("").label, "");
}

TEST(ReplayFile, DifficultyAndStageNumberForPlayback) {
  const struct {
    std::optional<std::string> line;
    GameDifficulty d;
  } diffs[] = {{"1", GameDifficulty::Easy},  {"2", GameDifficulty::Normal},
               {"3", GameDifficulty::Hard},  {"2 ", GameDifficulty::Easy},
               {"", GameDifficulty::Easy},   {std::nullopt, GameDifficulty::Easy},
               {"null", GameDifficulty::Easy}};
  for (const auto& c : diffs) {
    Replay r;
    r.difficulty = c.line;
    EXPECT_EQ(r.playDifficulty(), c.d) << c.line.value_or("(absent)");
  }
  const struct {
    std::optional<std::string> line;
    int n;
  } stages[] = {{"hard/stage4", 4}, {"tutorial", 0}, {std::nullopt, 0}, {"stage", 0},
                {"x/stage12stage3", 12}, {"stage 2", 2}};
  for (const auto& c : stages) {
    Replay r;
    r.stage = c.line;
    EXPECT_EQ(r.stageNumber(), c.n) << c.line.value_or("(absent)");
  }
}

TEST(ReplayFile, OnlyReplaysTheGameCouldHaveWrittenArePlayed) {
  const struct {
    const char* what;
    void (*change)(Replay&);
    bool plays;
  } cases[] = {
      {"as saved", [](Replay&) {}, true},
      {"character 1", [](Replay& r) { r.character = 1; }, true},
      {"character 0", [](Replay& r) { r.character = 0; }, false},
      {"character 3", [](Replay& r) { r.character = 3; }, false},
      {"easy stage 5", [](Replay& r) { r.stage = "easy/stage5"; }, true},
      {"stage 6", [](Replay& r) { r.stage = "normal/stage6"; }, false},
      {"tutorial stage", [](Replay& r) { r.stage = "tutorial"; }, false},
      {"victory", [](Replay& r) { r.stage = "victory"; }, false},
      {"path outside", [](Replay& r) { r.stage = "../normal/stage1"; }, false},
      {"CR left on stage", [](Replay& r) { r.stage = "normal/stage1\r"; }, false},
      {"no stage", [](Replay& r) { r.stage.reset(); }, false},
      {"lives at most", [](Replay& r) { r.lives = Consts::MAX_LIVES; }, true},
      {"lives 1", [](Replay& r) { r.lives = 1; }, true},
      {"lives 0", [](Replay& r) { r.lives = 0; }, false},  // would never end
      {"lives above", [](Replay& r) { r.lives = Consts::MAX_LIVES + 1; }, false},
      {"lives below", [](Replay& r) { r.lives = -1; }, false},
      {"power at most", [](Replay& r) { r.power = Consts::MAX_POWER; }, true},
      {"power above", [](Replay& r) { r.power = Consts::MAX_POWER + 1; }, false},
      {"power below", [](Replay& r) { r.power = -1; }, false},
      {"lives counter 0", [](Replay& r) { r.livesScore = 0; }, false},
      {"power counter 0", [](Replay& r) { r.powerScore = 0; }, false},
      {"counters 1", [](Replay& r) { r.livesScore = r.powerScore = 1; }, true},
      {"counters full", [](Replay& r) { r.livesScore = 5000, r.powerScore = 3000; }, true},
      {"lives counter above", [](Replay& r) { r.livesScore = 5001; }, false},
      {"power counter above", [](Replay& r) { r.powerScore = 2000000000; }, false},
      {"score at most", [](Replay& r) { r.score = Replay::MAX_SCORE; }, true},
      {"score far above", [](Replay& r) { r.score = 2147483647; }, false},
      {"score 0", [](Replay& r) { r.score = 0; }, true},
      {"score below", [](Replay& r) { r.score = -5; }, false},
      {"letters in input", [](Replay& r) { r.data += "abc"; }, false},
      {"CR in input", [](Replay& r) { r.data += "\r"; }, false},
      {"short last slice", [](Replay& r) { r.data += " 6"; }, true},
      {"no input", [](Replay& r) { r.data.clear(); }, false},
  };
  for (const auto& c : cases) {
    Replay r = playable();
    c.change(r);
    const auto problem = r.playProblem();
    EXPECT_EQ(!problem, c.plays) << c.what << ": " << problem.value_or("plays");
    if (problem) {
      EXPECT_FALSE(problem->empty()) << c.what;
    }
  }
}

TEST(ReplayFile, TutorialRecordingReadsFiveLines) {
  const Replay t = Replay::fromTutorialText("Tutorial\n1\nnull\nstage0\n 64 64  0");
  EXPECT_TRUE(t.tutorial);
  EXPECT_EQ(t.label, "Tutorial");
  EXPECT_EQ(t.character, 1);
  EXPECT_EQ(t.difficulty, "null");
  EXPECT_EQ(t.stage, "stage0");
  EXPECT_EQ(t.data, " 64 64  0");
  EXPECT_EQ(t.getTick(1).val, 64);
  EXPECT_EQ(t.playProblem(), std::nullopt) << "its stage and difficulty lines choose nothing";

  EXPECT_EQ(Replay::fromTutorialText("Tutorial\r\n2\r\nnull\r\nstage0\r\n  1").data, "  1");
  EXPECT_EQ(Replay::fromTutorialText("Tutorial\n7\nnull\nstage0\n  1").playProblem(),
            "unknown character 7");
}

namespace {

struct SceneOfViolet : FakeScene {
  int playerCharacter() const override { return 2; }
};

class ReplaySave : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Dorodiruv::setLanguage(Language::English);
    kit::Clock::setEpochSource([this] { return epochSeconds; });
    level.name = "Roof Gardens";
    level.scene = &scene;
    GameDataMeister::difficulty = GameDifficulty::Hard;
    GameDataMeister::currentLevelIndex = 3;
    level.replay->lives = 2;
    level.replay->power = 5;
    level.replay->livesScore = 1200;
    level.replay->powerScore = 300;
    level.replay->score = 45210;
    for (int v : {0, 64, 96, 256, 511}) level.replay->addTick(v);
  }
  void TearDown() override {
    kit::Clock::setEpochSource(nullptr);
    HeadlessTest::TearDown();
  }
  // Saves as the game's overlay does: the stage as the career chose it.
  std::string save(Replay& replay) {
    return replay.save(level, GameDataMeister::getCurrentLevelPrefix(),
                       GameDataMeister::getCurrentDifficulty());
  }
  static std::vector<std::string> folder() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(Replay::PATH)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The header this fixture's run saves: Violet on Hard stage 3 with its counters and score.
  static void expectSavedHeader(const Replay& r) {
    EXPECT_EQ(r.character, 2);
    EXPECT_EQ(r.difficulty, "3");
    EXPECT_EQ(r.stage, "hard/stage3");
    EXPECT_EQ(r.lives, 2);
    EXPECT_EQ(r.power, 5);
    EXPECT_EQ(r.livesScore, 1200);
    EXPECT_EQ(r.powerScore, 300);
    EXPECT_EQ(r.score, 45210);
  }

  int64_t epochSeconds = 1767225600;  // 2026-01-01 00:00:00 UTC
  SceneOfViolet scene;
  Level level;
};

}  // namespace

TEST_F(ReplaySave, WritesTheFileTheReadersExpect) {
  const std::string path = save(*level.replay);
  EXPECT_EQ(path, "replays/replay_1767225600000.rep");
  const std::string text = slurp(path);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
  const Replay back = Replay::fromFileText(text);
  EXPECT_EQ(back.label, kit::Clock::dateStringAt(1767225600000) + " - Roof Gardens - Violet - Hard");
  expectSavedHeader(back);
  EXPECT_EQ(back.data, "  0 64 96256511");
  EXPECT_EQ(back.playProblem(), std::nullopt);
  EXPECT_EQ(folder(), std::vector<std::string>{"replay_1767225600000.rep"}) << "no temporary left";
}

TEST_F(ReplaySave, SavesInOneSecondKeepEveryFile) {
  const std::string first = save(*level.replay);
  const std::string firstText = slurp(first);
  level.replay->addTick(1);
  const std::string second = save(*level.replay);
  const std::string third = save(*level.replay);
  EXPECT_EQ(folder(), (std::vector<std::string>{"replay_1767225600000.rep",
                                                "replay_1767225600001.rep",
                                                "replay_1767225600002.rep"}));
  EXPECT_EQ(slurp(first), firstText) << "the first save is untouched";
  EXPECT_EQ(Replay::fromFileText(slurp(second)).data, level.replay->data);
  // The listing reads them back in the order they were saved.
  const auto listed = Replay::readFolder();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].data.size(), 15u);
  EXPECT_EQ(listed[2].data.size(), 18u);
  (void)third;
}

// Two copies of the game saving replays in the same second: every save reported done holds its
// own recording under a name of its own, counting on from the second's name, and none fails.
TEST_F(ReplaySave, TwoCopiesSavingAtOnceEachKeepTheirOwn) {
  constexpr int SAVES = 100;
  // One save first, so the header every later save writes (the same clock, the same run) is known.
  save(*level.replay);
  auto recording = [](int copy, int i) {
    Replay r;
    for (int v : {copy, i % 256, i / 256}) r.addTick(v);
    return r.data;
  };
  const auto copies = testing_support::runTwoCopies(SAVES, [&](int copy, int i) {
    level.replay->data = recording(copy, i);
    return save(*level.replay);
  });
  std::set<std::string> names{"replay_1767225600000.rep"};
  for (int c = 0; c < 2; ++c) {
    ASSERT_EQ(copies[c].size(), static_cast<size_t>(SAVES)) << "copy " << c << " ended early";
    for (int i = 0; i < SAVES; ++i) {
      const auto& s = copies[c][i];
      ASSERT_FALSE(s.path.empty()) << "copy " << c << " save " << i << ": " << s.error;
      Replay expected = *level.replay;
      expected.data = recording(c, i);
      EXPECT_EQ(slurp(s.path), expected.fileText()) << s.path;
      EXPECT_TRUE(names.insert(fs::path(s.path).filename()).second) << s.path << " taken twice";
    }
  }
  // The names the 201 saves took are the second's first 201, and nothing else is left.
  std::vector<std::string> numbered;
  for (int n = 0; n <= 2 * SAVES; ++n)
    numbered.push_back("replay_" + std::to_string(1767225600000 + n) + ".rep");
  EXPECT_EQ(folder(), numbered);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), numbered);
}

TEST_F(ReplaySave, LabelDateAndFileNameComeFromOneReading) {
  // A clock that moves on every reading, as a real one may between two calls.
  int64_t reading = epochSeconds - 1;
  kit::Clock::setEpochSource([&reading] { return ++reading; });
  const std::string path = save(*level.replay);
  const std::string ms = path.substr(path.find('_') + 1, 13);
  EXPECT_EQ(level.replay->label.substr(0, 19), kit::Clock::dateStringAt(std::stoll(ms)));
  EXPECT_EQ(reading, epochSeconds) << "the clock was read once";
}

TEST_F(ReplaySave, WithoutASceneTheCharacterStays) {
  level.scene = nullptr;
  level.replay->character = 1;
  GameDataMeister::difficulty.reset();
  save(*level.replay);
  EXPECT_EQ(level.replay->character, 1);
  EXPECT_NE(level.replay->label.find(" - Rosa - Normal"), std::string::npos);
  // No difficulty chosen loads the normal stage files, so the replay says Normal too.
  EXPECT_EQ(level.replay->difficulty, "2");
  EXPECT_EQ(level.replay->stage, "normal/stage3");
}

TEST_F(ReplaySave, FailedSaveThrowsAndLosesNothing) {
  std::ofstream(Replay::PATH) << "my notes";
  try {
    save(*level.replay);
    FAIL() << "saving into a file named replays must fail";
  } catch (const kit::FileError& e) {
    EXPECT_STREQ(e.what(), "cannot create directory replays: a file named replays is in the way");
  }
  EXPECT_EQ(slurp(Replay::PATH), "my notes");
  EXPECT_TRUE(Replay::readFolder().empty());
  EXPECT_EQ(level.replay->data.size(), 15u) << "the recording goes on";

  // A file where the replay would go is left alone as well: the next number is taken.
  fs::remove(Replay::PATH);
  fs::create_directory(Replay::PATH);
  fs::create_directory("replays/replay_1767225600000.rep");
  EXPECT_EQ(save(*level.replay), "replays/replay_1767225600001.rep");
}

// Each save has a name of its own, so nothing writes over what a save cut short left: the next
// save clears those temporaries, and the empty file a save killed while claiming its name leaves
// under it, but not one that another save may be writing right now.
TEST_F(ReplaySave, SavesClearTheStaleTemporariesOfSavesCutShort) {
  fs::create_directory(Replay::PATH);
  const auto minutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const char* name : {"replay_1.rep.tmp", "replay_2.rep.tmp.a1B2c3", "replay_3.rep.tmp",
                           "replay_4.rep.tmp", "notes.rep.tmp", "replay_5.txt.tmp",
                           "replay_5.rep", "replay_6.rep.tmp.4242.17"}) {
    std::ofstream(Replay::PATH + "/" + name) << "half written";
    if (std::string(name) != "replay_3.rep.tmp")  // this one was made just now
      fs::last_write_time(Replay::PATH + "/" + name, minutesAgo);
  }
  // Empty files under replay names: a killed save's placeholder goes like its temporary.
  for (const char* name : {"replay_7.rep", "replay_8.rep", "replay_9.rep", "notes.rep"}) {
    std::ofstream(Replay::PATH + "/" + name).flush();
    if (std::string(name) != "replay_8.rep")  // made just now
      fs::last_write_time(Replay::PATH + "/" + name, minutesAgo);
  }
  fs::create_symlink("notes.rep", "replays/replay_10.rep");  // a link is never followed
  // A save still writing holds its temporary's or its placeholder's lock.
  const int writing = ::open("replays/replay_4.rep.tmp", O_RDONLY | O_CLOEXEC);
  const int claiming = ::open("replays/replay_9.rep", O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(writing, LOCK_EX), 0);
  ASSERT_EQ(::flock(claiming, LOCK_EX), 0);
  save(*level.replay);
  ::close(writing);
  ::close(claiming);
  EXPECT_EQ(folder(), (std::vector<std::string>{"notes.rep", "notes.rep.tmp",
                                                "replay_10.rep", "replay_1767225600000.rep",
                                                "replay_3.rep.tmp", "replay_4.rep.tmp",
                                                "replay_5.rep", "replay_5.txt.tmp", "replay_8.rep",
                                                "replay_9.rep"}));
}

TEST_F(ReplaySave, FolderListingSkipsWhatIsNotAReplay) {
  fs::create_directory(Replay::PATH);
  std::ofstream("replays/replay_2.rep") << "second\n1\n2\nnormal/stage1\n3\n2\n1\n1\n0\n  0";
  std::ofstream("replays/replay_1.rep") << "first";
  std::ofstream("replays/replay_3.rep.tmp") << "half written";
  std::ofstream("replays/replay_4.rep").flush();  // a name being claimed, its file not there yet
  fs::create_directory("replays/sub");
  const auto listed = Replay::readFolder();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].label, "first");
  EXPECT_EQ(listed[1].label, "second");
  EXPECT_TRUE(Replay::readFolder("missing").empty());
}

// The list reads a file's header only; the recording, up to the size cap, is read when the replay
// is chosen, and from then on stays with it.
TEST_F(ReplaySave, AHeaderIsReadAloneAndTheRecordingWhenChosen) {
  Replay& saved = *level.replay;
  saved.data.clear();
  while (saved.data.size() + 200 < Replay::MAX_FILE_BYTES) saved.addTick(64);
  const std::string path = save(saved);
  std::string crlf;
  for (char ch : saved.fileText()) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  std::ofstream("replays/windows.rep", std::ios::binary) << crlf.substr(0, crlf.size() - 3);

  for (const std::string& file : {path, std::string("replays/windows.rep")}) {
    SCOPED_TRACE(file);
    Replay r = Replay::readHeader(file);
    EXPECT_EQ(r.label, saved.label);
    expectSavedHeader(r);
    EXPECT_EQ(r.data, "");
    EXPECT_FALSE(r.inputRead);
    EXPECT_EQ(r.playProblem(), "no recorded input");

    EXPECT_EQ(r.readInput(), std::nullopt);
    EXPECT_TRUE(r.inputRead);
    EXPECT_EQ(r.label, saved.label);
    EXPECT_EQ(r.data.size(), saved.data.size() - (file == path ? 0 : 3));
    EXPECT_EQ(r.playProblem(), std::nullopt);
    // Read once: the file may go now.
    fs::remove(file);
    EXPECT_EQ(r.readInput(), std::nullopt);
    EXPECT_EQ(r.data.substr(0, 6), " 64 64");
  }
}

TEST_F(ReplaySave, ThePageListingHoldsHeadersAndTheFullListingWholeReplays) {
  save(*level.replay);
  ASSERT_EQ(Replay::readFolderNewestFirst().size(), 1u);
  EXPECT_EQ(Replay::readFolderNewestFirst()[0].data, "");
  EXPECT_EQ(Replay::readFolderNewestFirst()[0].file, "replays/replay_1767225600000.rep");
  EXPECT_EQ(Replay::readFolder()[0].data, level.replay->data);
}
