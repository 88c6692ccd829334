// High scores and unlocks: lookups, the score file's bytes, damaged files, failed writes, and two
// copies of the game saving records into one folder.
#include <algorithm>
#include <climits>

#include "TempFolder.h"
#include "kit/Files.h"
#include "settings/SaveFile.h"
#include "settings/Score.h"
#include "support/ManualClock.h"
#include "support/OtherCopysTurn.h"
#include "support/TwoCopies.h"
#include "text/ZovadaFonts.h"

using namespace settings_test;
using testing_support::OtherCopysTurn;

namespace {
class ScoreFile : public TempFolder {};

const std::string RECORDS =
    R"({"char1_highscore_easy":1200,"char1_highscore_normal":34567,"char1_highscore_hard":3,)"
    R"("char2_highscore_easy":2147483647,"char2_highscore_normal":12345,"char2_highscore_hard":9,)"
    R"("char1_stage_unlock":6,"char2_stage_unlock":3})";

// What a copy of the game does as it quits: a save that waits for the other copy gets its last
// chance. One that still cannot land fails the copy's work.
void landWaitingSave() {
  if (!Score::finishWaitingScore()) throw kit::FileError("the last save never found its turn");
}

void expectScoreDefaults() {
  for (int ch : {1, 2})
    for (auto d : {GameDifficulty::Easy, GameDifficulty::Normal, GameDifficulty::Hard})
      EXPECT_EQ(Score::getScore(d, ch), 0);
  EXPECT_EQ(Score::char1_stage_unlock, 1);
  EXPECT_EQ(Score::char2_stage_unlock, 1);
}

}  // namespace

TEST_F(ScoreFile, FirstStartWritesTheDefaults) {
  Score::loadScore();
  EXPECT_EQ(readFile("score.dat"), DEFAULT_SCORE);
  EXPECT_TRUE(shown().empty());
  expectScoreDefaults();
  EXPECT_TRUE(Score::isStageUnlocked(1, 1));
  EXPECT_FALSE(Score::isStageUnlocked(1, 2));
  EXPECT_FALSE(Score::isStageUnlocked(2, 2));
}

TEST_F(ScoreFile, LoadThenSaveGivesTheSameBytes) {
  for (const std::string& text : {DEFAULT_SCORE, RECORDS}) {
    writeFile("score.dat", text);
    Score::loadScore();
    EXPECT_EQ(readFile("score.dat"), text);
    Score::saveScore();
    EXPECT_EQ(readFile("score.dat"), text);
  }
  EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 1), 34567);
  EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 2), INT_MAX);
  EXPECT_EQ(Score::getScore(GameDifficulty::Hard, 1), 3);
}

TEST_F(ScoreFile, LookupsByDifficultyAndCharacter) {
  writeFile("score.dat", RECORDS);
  Score::loadScore();
  EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 1), 1200);
  EXPECT_EQ(Score::getScore(GameDifficulty::Hard, 2), 9);
  EXPECT_EQ(Score::getScore(GameDifficulty::Hard, 3), 9);  // any other character is the second
  EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 0), 12345);
  EXPECT_EQ(Score::getScore(std::nullopt, 1), 0);

  Score::setScore(GameDifficulty::Normal, 2, 55555);
  EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 2), 55555);
  EXPECT_NE(readFile("score.dat").find(R"("char2_highscore_normal":55555)"), std::string::npos);

  Score::setScore(std::nullopt, 1, 777);  // stores nothing, still saves
  EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 1), 1200);

  // Unlocks: 6 after the last stage opens all five; huge or negative values stay in range.
  for (int stage = 1; stage <= 5; ++stage) EXPECT_TRUE(Score::isStageUnlocked(1, stage));
  EXPECT_FALSE(Score::isStageUnlocked(1, 6));
  EXPECT_FALSE(Score::isStageUnlocked(1, 0));
  EXPECT_TRUE(Score::isStageUnlocked(2, 3));
  EXPECT_FALSE(Score::isStageUnlocked(2, 4));
  Score::char2_stage_unlock = INT_MIN;
  EXPECT_FALSE(Score::isStageUnlocked(2, 1));
  Score::char2_stage_unlock = INT_MAX;
  EXPECT_TRUE(Score::isStageUnlocked(2, 5));
}

// No run scores below 0 and the first stage is always open: a missing unlock, an unlock below 1
// and a negative score are brought back to those bounds, with one red line; the file itself is
// left as it is until the next save.
TEST_F(ScoreFile, ValuesPastTheirBoundsAreCorrectedAndTheFileStays) {
  const std::string text = R"({"char1_highscore_easy":5,"char1_highscore_hard":-500,)"
                           R"("char2_highscore_easy":-99999999999,"char2_stage_unlock":-1})";
  writeFile("score.dat", text);
  Score::loadScore();
  EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 1), 5);
  EXPECT_EQ(Score::getScore(GameDifficulty::Hard, 1), 0);
  EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 2), 0);
  EXPECT_EQ(Score::char1_stage_unlock, 1);
  EXPECT_EQ(Score::char2_stage_unlock, 1);
  EXPECT_TRUE(Score::isStageUnlocked(1, 1));
  EXPECT_TRUE(Score::isStageUnlocked(2, 1));
  EXPECT_EQ(shown(),
            std::vector<std::string>{"score.dat: 4 values were out of range and are corrected"});
  EXPECT_EQ(readFile("score.dat"), text);
}

TEST_F(ScoreFile, OddValuesLoadWithoutWrapping) {
  writeFile("score.dat",
            R"({"char1_highscore_easy":"900","char1_highscore_normal":1e30,)"
            R"("char1_highscore_hard":3000000000,"char2_highscore_easy":37.9,)"
            R"("char2_highscore_normal":5,"char2_highscore_hard":true,)"
            R"("char1_stage_unlock":[3],"char2_stage_unlock":4,"char2_stage_unlock":2})");
  Score::loadScore();
  EXPECT_EQ(Score::char1_highscore_easy, 0);
  EXPECT_EQ(Score::char1_highscore_normal, INT_MAX);
  EXPECT_EQ(Score::char1_highscore_hard, INT_MAX);
  EXPECT_EQ(Score::char2_highscore_easy, 37);
  EXPECT_EQ(Score::char2_highscore_normal, 5);
  EXPECT_EQ(Score::char2_highscore_hard, 0);
  EXPECT_EQ(Score::char1_stage_unlock, 1);  // a list is no number: 0, brought up to 1
  EXPECT_EQ(Score::char2_stage_unlock, 2);
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(ScoreFile, DamagedFileIsKeptAsideThenRewritten) {
  const std::string half = RECORDS.substr(0, RECORDS.size() / 2);
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"empty", ""},
      {"truncated", half},
      {"null", "null"},
      {"list", "[1,2]"},
      {"number", "42"},
      {"invalid UTF-8", "{\"char1_highscore_easy\":\xff}"},
      {"binary junk", std::string("\0\x01\x02score", 8)},
  };
  for (auto& [name, text] : damaged) {
    SCOPED_TRACE(name);
    resetStores();
    const size_t before = shown().size();
    writeFile("score.dat", text);
    Score::loadScore();
    ASSERT_EQ(shown().size(), before + 2);
    EXPECT_EQ(shown()[before].rfind("Error loading score: ", 0), 0u) << shown()[before];
    EXPECT_EQ(shown().back(), "The damaged file is kept as score.dat.bad; a new one is written");
    EXPECT_EQ(readFile("score.dat.bad"), text);
    EXPECT_EQ(readFile("score.dat"), DEFAULT_SCORE);
    expectScoreDefaults();
  }
}

TEST_F(ScoreFile, ByteOrderMarkIsRead) {
  writeFile("score.dat", "\xEF\xBB\xBF" + RECORDS);
  Score::loadScore();
  EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 1), 34567);
  EXPECT_TRUE(shown().empty());
  EXPECT_FALSE(fs::exists("score.dat.bad"));
}

TEST_F(ScoreFile, FullDiskLeavesTheOldFileWhole) {
  writeFile("score.dat", RECORDS);
  Score::loadScore();
  {
    FileSizeLimit limit(32);
    Score::setScore(GameDifficulty::Hard, 1, 99999);
  }
  EXPECT_EQ(Score::getScore(GameDifficulty::Hard, 1), 99999);  // kept in memory
  EXPECT_TRUE(showsLineStartingWith("Error saving score: "));
  EXPECT_EQ(readFile("score.dat"), RECORDS);
  EXPECT_EQ(temporariesOf("score.dat"), std::vector<std::string>{});

  Score::saveScore();  // room again: the record reaches the file
  EXPECT_NE(readFile("score.dat").find(R"("char1_highscore_hard":99999)"), std::string::npos);
}

TEST_F(ScoreFile, FullDiskWhileReplacingADamagedFileClaimsNoNewFile) {
  struct Store {
    std::string path;
    void (*load)();
    const char* saveError;
  };
  for (const Store& store : {Store{"score.dat", Score::loadScore, "Error saving score: "},
                             Store{"settings.cfg", Settings::loadSettings,
                                   "Error saving settings: "}}) {
    SCOPED_TRACE(store.path);
    writeFile(store.path, "{damaged");
    const size_t before = shown().size();
    {
      FileSizeLimit limit(32);
      store.load();
    }
    const auto all = shown();
    const std::vector<std::string> lines(all.begin() + before, all.end());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind(store.saveError, 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "The damaged file is kept as " + store.path +
                            ".bad; no new one could be written");
    EXPECT_EQ(readFile(store.path + ".bad"), "{damaged");
    EXPECT_FALSE(fs::exists(store.path));
    EXPECT_EQ(temporariesOf(store.path), std::vector<std::string>{});
  }
}

TEST_F(ScoreFile, FolderAtThePathAndReadOnlyFolderNeverStopTheGame) {
  fs::create_directory("score.dat");
  Score::loadScore();
  EXPECT_EQ(shown(), std::vector<std::string>{"Error loading score file."});
  expectScoreDefaults();
  Score::setScore(GameDifficulty::Easy, 1, 10);
  EXPECT_TRUE(showsLineStartingWith("Error saving score: "));
  EXPECT_TRUE(fs::is_directory("score.dat"));

  resetStores();
  Score::PATH = unwritableFolder() + "/score.dat";
  Score::loadScore();
  EXPECT_TRUE(showsLineStartingWith("Error saving score: "));
  expectScoreDefaults();
}

TEST_F(ScoreFile, DamagedFileThatCannotBeKeptAsideIsNotOverwritten) {
  writeFile("score.dat", "{\"char1_highscore_easy\":4");
  fs::create_directory("score.dat.bad");
  Score::loadScore();
  EXPECT_TRUE(showsLineStartingWith("Error loading score file."));
  EXPECT_EQ(readFile("score.dat"), "{\"char1_highscore_easy\":4");
  // A stage won later does not write over it either.
  Score::setScore(GameDifficulty::Easy, 1, 900);
  EXPECT_TRUE(showsLineStartingWith("Error saving score: cannot keep score.dat aside"));
  EXPECT_EQ(readFile("score.dat"), "{\"char1_highscore_easy\":4");
  // Once it can be kept aside it is, and the new file holds what is in memory, nothing of it.
  fs::remove("score.dat.bad");
  Score::setScore(GameDifficulty::Easy, 2, 7);
  EXPECT_TRUE(showsLineStartingWith("The old score.dat is kept as score.dat.bad"));
  EXPECT_EQ(readFile("score.dat.bad"), "{\"char1_highscore_easy\":4");
  Score::resetDefaults();
  Score::loadScore();
  EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 1), 900);
  EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 2), 7);
}

TEST_F(ScoreFile, HugeFileIsMovedAsideWithoutBeingReadOrCopied) {
  // Sparse, so the test itself stays small; reading or copying it would take gigabytes.
  writeFile("score.dat", "{");
  fs::resize_file("score.dat", 2ull << 30);
  struct stat before {};
  ASSERT_EQ(::stat("score.dat", &before), 0);
  Score::loadScore();
  EXPECT_TRUE(showsLineStartingWith("Error loading score: file too large (2147483648 bytes)"));
  struct stat after {};
  ASSERT_EQ(::stat("score.dat.bad", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "moved by rename, not copied";
  EXPECT_EQ(readFile("score.dat"), DEFAULT_SCORE);
}

TEST_F(ScoreFile, OlderDamagedCopiesAreKeptUpToTen) {
  for (int i = 1; i <= 12; ++i) {
    writeFile("score.dat", "damaged " + std::to_string(i));
    Score::loadScore();
  }
  // Newest first: .bad holds the 12th, .bad.2 the 11th ... .bad.10 the 3rd; 1 and 2 are gone.
  EXPECT_EQ(readFile("score.dat.bad"), "damaged 12");
  for (int k = 2; k <= 10; ++k)
    EXPECT_EQ(readFile("score.dat.bad." + std::to_string(k)), "damaged " + std::to_string(13 - k));
  EXPECT_FALSE(fs::exists("score.dat.bad.11"));
  EXPECT_EQ(readFile("score.dat"), DEFAULT_SCORE);
}

// Another copy of the game in the folder saved a record and an unlock after this copy loaded: this
// copy's next save keeps them beside its own record, and its pages show them. The other copy's
// file is read as a load reads it: a fraction is dropped, a missing key or a text adds nothing, and
// a value lower than this copy's never lowers it.
TEST_F(ScoreFile, ARecordAnotherCopySavedSurvivesThisCopysSave) {
  writeFile("score.dat", RECORDS);
  Score::loadScore();
  writeFile("score.dat",
            R"({"char1_highscore_normal":40000.9,"char1_highscore_hard":1,)"
            R"("char2_highscore_easy":"3000000000","char2_stage_unlock":5,)"
            R"("char1_stage_unlock":2})");
  Score::setScore(GameDifficulty::Hard, 2, 500);
  EXPECT_EQ(readFile("score.dat"),
            R"({"char1_highscore_easy":1200,"char1_highscore_normal":40000,)"
            R"("char1_highscore_hard":3,"char2_highscore_easy":2147483647,)"
            R"("char2_highscore_normal":12345,)"
            R"("char2_highscore_hard":500,"char1_stage_unlock":6,"char2_stage_unlock":5})");
  EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 1), 40000);
  EXPECT_EQ(Score::getScore(GameDifficulty::Hard, 2), 500);
  EXPECT_TRUE(Score::isStageUnlocked(2, 5));
  EXPECT_TRUE(shown().empty());
}

// A file damaged on disk after the load (another program, a disk fault) is found at the next save:
// it is kept aside whole as a damaged file found at start-up is, with the same lines, and the new
// file holds what this copy holds, nothing of the damaged one.
TEST_F(ScoreFile, DamagedFileAtSaveTimeIsKeptAside) {
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"truncated", R"({"char1_highscore_easy":999999,"char1_high)"},
      {"list", "[999999]"},
      {"null", "null"},
      {"over the size limit",
       R"({"char1_highscore_easy":999999,"pad":")" + std::string(SaveFile::MAX_BYTES, 'x') + "\"}"},
  };
  std::string expected = RECORDS;
  const std::string hard = R"("char1_highscore_hard":)";
  expected.replace(expected.find(hard + "3,"), hard.size() + 1, hard + "50");
  for (auto& [name, text] : damaged) {
    SCOPED_TRACE(name);
    resetStores();
    writeFile("score.dat", RECORDS);
    Score::loadScore();
    writeFile("score.dat", text);
    const size_t before = shown().size();
    Score::setScore(GameDifficulty::Hard, 1, 50);
    EXPECT_EQ(readFile("score.dat"), expected);
    EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 1), 1200);
    EXPECT_EQ(readFile("score.dat.bad"), text);
    const auto all = shown();
    ASSERT_EQ(all.size(), before + 2);
    EXPECT_EQ(all[before].rfind("Error loading score: ", 0), 0u) << all[before];
    EXPECT_EQ(all.back(), "The damaged file is kept as score.dat.bad; a new one is written");
    std::filesystem::remove("score.dat.bad");
  }
}

// Every line a damaged file puts on the log fits the log's width at the narrowest window, and
// still says where the damage is and what it is, with none of the damaged bytes.
TEST_F(ScoreFile, DamagedFileLinesFitTheLog) {
  const std::string full = RECORDS.substr(0, RECORDS.size() - 6);  // cut inside the last key
  const std::string cases[] = {full, "{\"a\":\"abc\ndef\"}", full.substr(0, 150) + ",xxxxx",
                               "\xff\xfe junk"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    resetStores();
    writeFile("score.dat", text);
    const size_t before = shown().size();
    Score::loadScore();
    const auto all = shown();
    ASSERT_EQ(all.size(), before + 2);
    for (size_t i = before; i < all.size(); ++i) {
      EXPECT_LE(all[i].size(), DEBUG_LINE_CHARS) << all[i];
      EXPECT_EQ(all[i].find("last read"), std::string::npos) << all[i];
    }
    EXPECT_EQ(all[before].rfind("Error loading score: parse error at line ", 0), 0u) << all[before];
    std::filesystem::remove("score.dat.bad");
  }
}

// Two copies started from one score.dat each clear a stage: Rosa's record and her next stage in
// one, Violet's in the other, a few seconds apart or at the same moment. The file keeps both
// results, whichever copy saved last.
TEST_F(ScoreFile, TwoCopiesStartedTogetherEachKeepTheOthersResult) {
  const struct {
    const char* name;
    testing_support::Release release;
  } cases[] = {{"one after the other", testing_support::Release::OneAfterTheOther},
               {"at the same moment", testing_support::Release::Together}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetStores();
    std::filesystem::remove("score.dat");
    Score::loadScore();  // both copies start from this load
    const auto copies = testing_support::runTwoCopies(
        1,
        [](int copy, int) {
          const int pilot = copy + 1;
          Score::keepRecord(GameDifficulty::Easy, pilot, pilot == 1 ? 11721 : 11878);
          Score::openStages(pilot, 2);
          Score::saveScore();
          landWaitingSave();
          return std::string("score.dat");
        },
        c.release);
    for (const auto& copy : copies) ASSERT_EQ(copy.size(), 1u);
    resetStores();
    Score::loadScore();
    EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 1), 11721);
    EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 2), 11878);
    EXPECT_TRUE(Score::isStageUnlocked(1, 2));
    EXPECT_TRUE(Score::isStageUnlocked(2, 2));
  }
  EXPECT_TRUE(shown().empty());
}

// Two copies of the game in one folder win stages side by side, both storing records for the same
// slots, and raise the unlocks as the stage-complete overlay does. Each round starts both copies
// from the file as it is, and ends with the file (read by a fresh load) holding in every slot the
// highest record either copy stored, and each unlock the highest: the copies' last saves land
// together, where a save that did not merge, or did not wait for the other's, drops a record.
TEST_F(ScoreFile, TwoCopiesKeepEachOthersRecords) {
  constexpr int ROUNDS = 20, SLOTS = 6;
  const GameDifficulty difficulties[] = {GameDifficulty::Easy, GameDifficulty::Normal,
                                         GameDifficulty::Hard};
  // Slot s is character s / 3 + 1 on difficulty s % 3. Records rise from round to round, and in
  // each slot one of the copies stores the higher.
  auto record = [](int round, int copy, int slot) {
    return round * 100 + slot * 10 + (copy == slot % 2 ? 5 : 0);
  };
  // Unlocks rise by round up to each copy's own top: the first copy opens more to Rosa, the second
  // more to Violet.
  const int topUnlock[2][2] = {{6, 3}, {4, 5}};
  auto unlock = [&](int round, int copy, int character) {
    return std::min(topUnlock[copy][character - 1], 2 + round);
  };
  Score::loadScore();
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto copies = testing_support::runTwoCopies(SLOTS, [&](int copy, int slot) {
      const int character = slot / 3 + 1;
      Score::setScore(difficulties[slot % 3], character, record(round, copy, slot));
      int& opened = character == 1 ? Score::char1_stage_unlock : Score::char2_stage_unlock;
      if (opened < unlock(round, copy, character)) {
        opened = unlock(round, copy, character);
        Score::saveScore();
      }
      Score::saveWaitingScore();  // a frame between results
      if (slot + 1 == SLOTS) landWaitingSave();
      for (const auto& line : shown())
        if (line.rfind("Error", 0) == 0) throw kit::FileError(line);
      return std::string("score.dat");
    });
    for (int c = 0; c < 2; ++c) {
      ASSERT_EQ(copies[c].size(), static_cast<size_t>(SLOTS)) << "copy " << c << " ended early";
      for (const auto& save : copies[c]) ASSERT_EQ(save.error, "") << "copy " << c;
    }
    resetStores();
    Score::loadScore();
    for (int slot = 0; slot < SLOTS; ++slot)
      ASSERT_EQ(Score::getScore(difficulties[slot % 3], slot / 3 + 1),
                std::max(record(round, 0, slot), record(round, 1, slot)))
          << "slot " << slot;
    ASSERT_EQ(Score::char1_stage_unlock, std::max(unlock(round, 0, 1), unlock(round, 1, 1)));
    ASSERT_EQ(Score::char2_stage_unlock, std::max(unlock(round, 0, 2), unlock(round, 1, 2)));
  }
  EXPECT_EQ(readFile("score.dat"),
            R"({"char1_highscore_easy":1905,"char1_highscore_normal":1915,)"
            R"("char1_highscore_hard":1925,"char2_highscore_easy":1935,)"
            R"("char2_highscore_normal":1945,"char2_highscore_hard":1955,)"
            R"("char1_stage_unlock":6,"char2_stage_unlock":5})");
  EXPECT_EQ(kit::Files::readDirectory("."), std::vector<std::string>{"score.dat"});
}

// A result recorded while the other copy has its turn at score.dat (its flush held by a slow disk)
// never waits for that turn and never writes without it: the file is the other copy's while its
// turn lasts, a line says so after two seconds (once), and the first frame after the turn lands
// this copy's result beside what the other wrote meanwhile.
TEST_F(ScoreFile, AResultWaitsForTheOtherCopysTurnAndLandsAfterIt) {
  Score::loadScore();
  testing_support::ManualClock clock;
  clock.install();
  const std::string others =
      R"({"char1_highscore_easy":0,"char1_highscore_normal":0,"char1_highscore_hard":0,)"
      R"("char2_highscore_easy":11878,"char2_highscore_normal":0,"char2_highscore_hard":0,)"
      R"("char1_stage_unlock":1,"char2_stage_unlock":2})";
  {
    OtherCopysTurn other("score.dat", [&] { kit::Files::writeText("score.dat", others); });
    Score::keepRecord(GameDifficulty::Easy, 1, 11721);
    Score::openStages(1, 2);
    Score::saveScore();
    EXPECT_EQ(readFile("score.dat"), others) << "written in the other copy's turn";
    EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 1), 11721) << "the pages show it meanwhile";
    clock.now += 1.9;
    Score::saveWaitingScore();
    EXPECT_TRUE(shown().empty());
    clock.now += 0.2;
    for (int frame = 0; frame < 3; ++frame) Score::saveWaitingScore();
    EXPECT_EQ(shown(), std::vector<std::string>{"Score not saved yet: another copy of the game is "
                                                "saving. It is saved once that one is done."});
    EXPECT_EQ(readFile("score.dat"), others);
    other.end();
  }
  Score::saveWaitingScore();  // the first frame after
  EXPECT_EQ(readFile("score.dat"),
            R"({"char1_highscore_easy":11721,"char1_highscore_normal":0,"char1_highscore_hard":0,)"
            R"("char2_highscore_easy":11878,"char2_highscore_normal":0,"char2_highscore_hard":0,)"
            R"("char1_stage_unlock":2,"char2_stage_unlock":2})");
  EXPECT_EQ(Score::getScore(GameDifficulty::Easy, 2), 11878);
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_TRUE(Score::finishWaitingScore(0)) << "nothing waits any more";
}

// A copy that quits while its result waits gives it a last chance: it lands if the other copy's
// turn ends within it, and otherwise the exit is told it could not (the file is left whole).
TEST_F(ScoreFile, AtExitAWaitingResultGetsABoundedLastChance) {
  Score::loadScore();
  {
    OtherCopysTurn forGood("score.dat");
    Score::setScore(GameDifficulty::Hard, 2, 640);
    EXPECT_FALSE(Score::finishWaitingScore(50));
    EXPECT_EQ(readFile("score.dat"), DEFAULT_SCORE);
  }
  {
    OtherCopysTurn briefly("score.dat", {}, 200);
    Score::setScore(GameDifficulty::Hard, 1, 320);
    EXPECT_TRUE(Score::finishWaitingScore());
  }
  EXPECT_NE(readFile("score.dat").find(R"("char1_highscore_hard":320,)"), std::string::npos);
  EXPECT_NE(readFile("score.dat").find(R"("char2_highscore_hard":640,)"), std::string::npos);
}

// A copy that starts while the other copy has its turn reads a whole file at once (saves replace
// it in one rename); nothing there, or a damaged file, waits for the turn to end: nothing is moved
// or written meanwhile, then the file is made, or the damaged one kept aside once, whole.
TEST_F(ScoreFile, AStartInTheOtherCopysTurnMovesNothingUntilItEnds) {
  testing_support::ManualClock clock;
  clock.install();
  const std::string damaged = RECORDS.substr(0, 100);
  const struct {
    const char* name;
    std::string text;  // empty: no file
  } cases[] = {{"whole file", RECORDS}, {"damaged file", damaged}, {"no file", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetStores();
    for (const char* f : {"score.dat", "score.dat.bad"}) std::filesystem::remove(f);
    if (!c.text.empty()) writeFile("score.dat", c.text);
    const size_t before = shown().size();
    {
      OtherCopysTurn other("score.dat");
      Score::loadScore();
      EXPECT_EQ(Score::getScore(GameDifficulty::Normal, 1), c.text == RECORDS ? 34567 : 0);
      EXPECT_EQ(fs::exists("score.dat"), !c.text.empty());
      if (!c.text.empty()) {
        EXPECT_EQ(readFile("score.dat"), c.text);
      }
      EXPECT_FALSE(fs::exists("score.dat.bad"));
      EXPECT_EQ(shown().size(), before);
      if (c.text != RECORDS) {  // the pages show the start-up values: a line says why, once
        clock.now += 2.1;
        Score::saveWaitingScore();
        Score::saveWaitingScore();
        EXPECT_EQ(shown().size(), before + 1);
        EXPECT_EQ(shown().back(), "Scores not read yet: another copy of the game is saving. They "
                                  "are read once that one is done.");
        EXPECT_TRUE(Score::finishWaitingScore(0)) << "quitting now loses nothing";
      }
    }
    Score::saveWaitingScore();
    EXPECT_EQ(readFile("score.dat"), c.text == RECORDS ? RECORDS : DEFAULT_SCORE);
    EXPECT_EQ(fs::exists("score.dat.bad"), c.text == damaged);
    if (c.text == damaged) {
      EXPECT_EQ(readFile("score.dat.bad"), damaged);
      EXPECT_EQ(shown().size(), before + 3);
      EXPECT_EQ(shown().back(), "The damaged file is kept as score.dat.bad; a new one is written");
    }
  }
}

// Two copies started at the same moment on a damaged score.dat: exactly one keeps it aside, whole,
// and says so; the other reads the new file and says nothing. Twenty starts, so the copies meet in
// every order.
TEST_F(ScoreFile, TwoCopiesStartingOnADamagedFileKeepItAsideOnce) {
  const std::string damaged = RECORDS.substr(0, 100);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
    writeFile("score.dat", damaged);
    // Each copy's lines, in place of a path.
    const auto copies = testing_support::runTwoCopies(1, [this](int, int) {
      Score::loadScore();
      landWaitingSave();
      std::string lines;
      for (const auto& line : shown()) lines += line + "|";
      return lines;
    });
    std::vector<std::string> lines;
    for (const auto& copy : copies) {
      ASSERT_EQ(copy.size(), 1u);
      lines.push_back(copy[0].path);
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1].rfind("Error loading score: parse error", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("|The damaged file is kept as score.dat.bad; a new one is written|"),
              std::string::npos)
        << lines[1];
    EXPECT_EQ(readFile("score.dat.bad"), damaged);
    EXPECT_EQ(readFile("score.dat"), DEFAULT_SCORE);
    auto names = kit::Files::readDirectory(".");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"score.dat", "score.dat.bad"}));
  }
}
