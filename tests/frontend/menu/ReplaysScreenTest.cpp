// The replays page: ten replays to a screen with Previous and Next, newest first, junk in the
// folder left out without harm, and only playable replays started.
#include "frontend/menu/ReplaysScreen.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Dorodiruv.h"
#include "engine/Main.h"
#include "engine/OakLog.h"
#include "engine/TransitionMeister.h"
#include "frontend/menu/PageFixture.h"
#include "game/GameScene.h"
#include "kit/Files.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "text/ZovadaTextField.h"
#include "ui/menu/MenuNavigator.h"
#include "ui/menu/PictureButton.h"

using testing_support::HeadlessTest;
namespace fs = std::filesystem;

namespace {

// A header the game scene accepts: Rosa, Normal, stage 1, the start run state, three ticks.
std::string replayText(const std::string& label, const std::string& character = "1") {
  return label + "\n" + character + "\n2\nnormal/stage1\n3\n2\n5000\n3000\n0\n  0  0  0";
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string caption(const FocusableMenuItem& item) {
  auto* button = dynamic_cast<const PictureButton*>(&item);
  return button ? button->zovadaTxt->getText().value_or("") : "";
}

class ReplaysScreenTest : public menu_test::PageFixture<ReplaysScreen> {
 protected:
  // What the menu scene does on every visit.
  void visit() {
    page->loadReplays();
    page->added();
  }
  // n replays saved one second apart; replay k (1 = oldest) is labelled "run k".
  void saveReplays(int n) {
    fs::create_directory(Replay::PATH);
    for (int k = 1; k <= n; ++k)
      writeFile("replays/replay_" + std::to_string(1767225600000 + 1000LL * k) + ".rep",
                replayText("run " + std::to_string(k)));
  }
  MenuGrid& grid() { return *page->rows.buttons; }
  std::vector<std::string> listLabels() {
    std::vector<std::string> out;
    for (auto& row : grid())
      if (dynamic_cast<ListButton*>(row[0].get())) out.push_back(caption(*row[0]));
    return out;
  }
  // Captions of the Previous/Next row, or nothing when the screen has none.
  std::vector<std::string> navRow() {
    std::vector<std::string> out;
    if (auto* t = dynamic_cast<TinyButton*>(grid()[0][0].get()); t)
      for (auto& it : grid()[0]) out.push_back(caption(*it));
    return out;
  }
  TinyButton& tiny(size_t col) { return dynamic_cast<TinyButton&>(*grid()[0].at(col)); }
  ListButton& listRow(size_t k) {
    const size_t first = navRow().empty() ? 0 : 1;
    return dynamic_cast<ListButton&>(*grid().at(first + k)[0]);
  }
  std::vector<std::string> logTexts() { return Main::i->oakLog->texts(); }
  // Chooses the row and expects no fade, and a last log line that refuses it for `why`.
  void expectRefused(size_t row, const std::string& why) {
    runFor(5.1);  // an earlier refusal's line runs out first
    listRow(row).onPress();
    EXPECT_TRUE(TransitionMeister::allowInteraction) << "no fade";
    // One such line, renewed on every refusal.
    const auto log = logTexts();
    const auto line = std::find_if(log.begin(), log.end(), [](const std::string& t) {
      return t.rfind("Replay cannot be played: ", 0) == 0;
    });
    ASSERT_NE(line, log.end()) << ::testing::PrintToString(log);
    EXPECT_NE(line->find(why), std::string::npos) << *line;
    EXPECT_TRUE(fatalMessages.empty());
  }
};

std::vector<std::string> noData(int n) { return std::vector<std::string>(n, "No data"); }

// Every screen of a folder of n replays, walked with Next to the end and back with Previous.
TEST_F(ReplaysScreenTest, PagesTenToAScreen) {
  struct Screen {
    std::vector<std::string> nav;
    int firstRun;  // label number of the top row (newest first); 0: no replay on the screen
    int runs;      // replay rows; the rest say "No data"
  };
  struct Case {
    int files;
    std::vector<Screen> screens;
  };
  const std::string P = Dorodiruv::PREVIOUS, N = Dorodiruv::NEXT;
  const Case cases[] = {
      {0, {{{}, 0, 0}}},
      {10, {{{}, 10, 10}}},
      {11, {{{N}, 11, 10}, {{P}, 1, 1}}},
      {25, {{{N}, 25, 10}, {{P, N}, 15, 10}, {{P}, 5, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("files " + std::to_string(c.files));
    fs::remove_all(Replay::PATH);
    saveReplays(c.files);
    visit();
    ASSERT_EQ(page->replays.size(), static_cast<size_t>(c.files));
    for (size_t s = 0; s < c.screens.size(); ++s) {
      SCOPED_TRACE("screen " + std::to_string(s));
      const Screen& want = c.screens[s];
      EXPECT_EQ(page->currentOffset, static_cast<int>(s) * 10);
      EXPECT_EQ(navRow(), want.nav);
      std::vector<std::string> labels;
      for (int k = 0; k < want.runs; ++k)
        labels.push_back("run " + std::to_string(want.firstRun - k));
      for (auto& l : noData(10 - want.runs)) labels.push_back(l);
      EXPECT_EQ(listLabels(), labels);
      // Grid: the Previous/Next row when there is one, ten list rows, Back; rows numbered in order.
      const size_t navRows = want.nav.empty() ? 0 : 1;
      ASSERT_EQ(grid().size(), navRows + 11);
      for (size_t r = 0; r < grid().size(); ++r)
        for (auto& it : grid()[r]) EXPECT_EQ(it->getTabIndex(), static_cast<int>(r));
      EXPECT_EQ(caption(*grid().back()[0]), Dorodiruv::BACK);
      EXPECT_EQ(dynamic_cast<MenuButton&>(*grid().back()[0]).y, 475);
      EXPECT_EQ(listRow(0).y, 65);
      EXPECT_EQ(listRow(9).y, 425);
      // Spawn order: Previous, Next, the ten rows, Back.
      EXPECT_EQ(page->rows.spawnables.size(), want.nav.size() + 11);
      if (navRows) {
        for (size_t col = 0; col < want.nav.size(); ++col) {
          EXPECT_EQ(tiny(col).hind, static_cast<int>(col));
          EXPECT_EQ(tiny(col).x, want.nav[col] == N ? 240 : 0);
          EXPECT_EQ(tiny(col).y, 0);
        }
      }
      if (s + 1 < c.screens.size()) tiny(want.nav.size() - 1).onPress();
    }
    // Back to the first screen with Previous.
    for (size_t s = c.screens.size() - 1; s > 0; --s) tiny(0).onPress();
    EXPECT_EQ(page->currentOffset, 0);
    EXPECT_EQ(listLabels()[0], c.files ? "run " + std::to_string(c.files) : "No data");
  }
}

TEST_F(ReplaysScreenTest, EveryVisitRereadsTheFolderAndStartsAtTheFirstScreen) {
  saveReplays(11);
  visit();
  tiny(0).onPress();
  EXPECT_EQ(page->currentOffset, 10);
  page->removed();
  EXPECT_EQ(container->numChildren(), 0u);

  // A replay saved during the last game shows on the next visit, at the top.
  writeFile("replays/replay_1767229999000.rep", replayText("latest"));
  visit();
  EXPECT_EQ(page->currentOffset, 0);
  EXPECT_EQ(page->replays.size(), 12u);
  EXPECT_EQ(listLabels()[0], "latest");
  EXPECT_EQ(navRow(), std::vector<std::string>{Dorodiruv::NEXT});
  // Rebuilt, not added to: Previous/Next, ten rows and Back.
  EXPECT_EQ(container->numChildren(), 12u);

  dynamic_cast<MenuButton&>(*grid().back()[0]).onPress();
  EXPECT_EQ(backs, 1);
}

// Newest first: by the save time in the name (numerically, not by spelling), else by the file's
// modification time; equal times in name order.
TEST_F(ReplaysScreenTest, NewestFirstByNameTimeElseModificationTime) {
  fs::create_directory(Replay::PATH);
  const auto at = [](const std::string& name, const std::string& label, int64_t seconds) {
    const std::string path = "replays/" + name;
    writeFile(path, replayText(label));
    fs::last_write_time(path, fs::file_time_type::clock::now() -
                                  std::chrono::seconds(1'000'000'000) +
                                  std::chrono::seconds(seconds));
  };
  // Modification times say nothing for saved names: they were copied over in one go.
  at("replay_999000.rep", "saved 999000", 100);
  at("replay_1000000.rep", "saved 1000000", 100);
  at("replay_1767225600000.rep", "saved 2026", 100);
  // Renamed files are placed by their modification time (seconds since the epoch here).
  const int64_t base = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::file_clock::to_sys(fs::file_time_type::clock::now() -
                                                           std::chrono::seconds(1'000'000'000))
                               .time_since_epoch())
                           .count();
  const int64_t in2027 = 1798761600 - base;  // 2027-01-01
  at("best run.rep", "renamed 2027", in2027);
  at("b.rep", "renamed b, 1970s", 10);
  at("a.rep", "renamed a, 1970s", 10);
  visit();
  EXPECT_EQ(listLabels(), (std::vector<std::string>{
                              "renamed 2027", "saved 2026", "renamed a, 1970s", "renamed b, 1970s",
                              "saved 1000000", "saved 999000", "No data", "No data", "No data",
                              "No data"}));
  // The same on every listing.
  visit();
  EXPECT_EQ(listLabels()[2], "renamed a, 1970s");
}

// Whatever lies in the folder, the page lists the readable replay files, logs what it cannot
// read, and never ends the game.
TEST_F(ReplaysScreenTest, JunkInTheFolderIsLeftOut) {
  saveReplays(2);
  fs::create_directory("replays/old");
  fs::create_directory("replays/folder.rep");
  ASSERT_EQ(::mkfifo("replays/pipe.rep", 0644), 0);
  fs::create_symlink("nowhere.rep", "replays/dangling.rep");
  writeFile("replays/notes.txt", replayText("notes"));
  writeFile("replays/replay_1767225700000.rep.tmp", replayText("half written"));
  writeFile("replays/.hidden.rep", replayText("hidden"));
  {
    std::ofstream big("replays/replay_1767225800000.rep", std::ios::binary);
    big << replayText("huge");
    big << std::string(Replay::MAX_FILE_BYTES, ' ');
  }
  // Unreadable for anyone but the superuser, who reads it like any other.
  writeFile("replays/locked.rep", replayText("locked"));
  fs::permissions("replays/locked.rep", fs::perms::none);
  const bool lockedReadable = ::geteuid() == 0;
  // Damaged headers are replays all the same: listed, and one with no label to show is listed
  // under its file's name rather than as a blank row. An empty file is no replay yet (a save's
  // claim on the name, or what a killed save left): no row, and not told as damage.
  writeFile("replays/empty.rep", "");
  writeFile("replays/replay_1767225900000.rep", "");
  writeFile("replays/blank.rep", "  \n1\n2\nnormal/stage1\n3\n2\n5000\n3000\n0\n  0");
  writeFile("replays/broken.rep", replayText("broken", "7"));

  visit();
  EXPECT_TRUE(fatalMessages.empty());
  std::vector<std::string> labels;
  for (auto& r : page->replays) labels.push_back(r->label);
  std::sort(labels.begin(), labels.end());
  std::vector<std::string> want = {"blank.rep", "broken", "run 1", "run 2"};
  if (lockedReadable) want.push_back("locked");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(labels, want);
  // The files that looked like replays but could not be read share one line on the log, which
  // names them, however often the page is opened.
  visit();
  const auto log = logTexts();
  const std::string unread = lockedReadable ? "4" : "5";  // folder, pipe, link, oversized, (locked)
  ASSERT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& t) {
                            return t.find("not listed") != std::string::npos;
                          }),
            1)
      << ::testing::PrintToString(log);
  const std::string& line = *std::find_if(log.begin(), log.end(), [](const std::string& t) {
    return t.find("not listed") != std::string::npos;
  });
  EXPECT_EQ(line.rfind(unread + " replays not listed: ", 0), 0u) << line;
  for (const char* name : {"folder.rep", "pipe.rep", "dangling.rep", "replay_1767225800000.rep"})
    EXPECT_NE(line.find(name), std::string::npos) << name;

  // A replay path that is a file, not a folder: an empty list.
  fs::remove_all(Replay::PATH);
  writeFile(Replay::PATH, "not a folder");
  visit();
  EXPECT_TRUE(page->replays.empty());
  EXPECT_EQ(listLabels(), noData(10));
}

// One unreadable file says why; a folder of many is one line that counts them and names as many
// as fit, not a line each over the whole menu.
TEST_F(ReplaysScreenTest, UnreadableFilesShareOneLine) {
  auto notListed = [this] {
    std::vector<std::string> out;
    for (const auto& t : logTexts())
      if (t.find("not listed") != std::string::npos) out.push_back(t);
    return out;
  };
  saveReplays(1);
  fs::create_directory("replays/replay_1700000000000.rep");
  visit();
  EXPECT_EQ(notListed(), std::vector<std::string>{
                             "Replay not listed: cannot read replays/replay_1700000000000.rep: "
                             "Is a directory"});
  for (int i = 1; i < 40; ++i)
    fs::create_directory("replays/replay_17000000000" + std::to_string(10 + i) + ".rep");
  visit();
  const auto lines = notListed();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(logTexts());
  EXPECT_EQ(lines[0].rfind("40 replays not listed: replay_1700000000000.rep, ", 0), 0u) << lines[0];
  EXPECT_LE(lines[0].size(), 115u) << "the line fits across the screen";
  EXPECT_EQ(lines[0].substr(lines[0].size() - 5), ", ...");
  EXPECT_EQ(listLabels()[0], "run 1");
  EXPECT_EQ(page->replays.size(), 1u);
}

// A damaged header or a file with nothing recorded is listed but cannot start: the log says why
// and no fade begins. Empty rows start nothing, silently. A good one starts once and plays.
TEST_F(ReplaysScreenTest, OnlyPlayableReplaysStart) {
  fs::create_directory(Replay::PATH);
  writeFile("replays/replay_1767225600000.rep", replayText("good"));
  writeFile("replays/replay_1767225601000.rep", replayText("pilot seven", "7"));
  writeFile("replays/replay_1767225602000.rep",
            "unknown stage\n1\n2\nnormal/stage9\n3\n2\n5000\n3000\n0\n  0");
  writeFile("replays/replay_1767225603000.rep", "nothing recorded\n1\n2\nnormal/stage1\n3\n2");
  visit();
  ASSERT_EQ(listLabels()[0], "nothing recorded");
  const size_t logBefore = logTexts().size();

  listRow(4).onPress();  // "No data"
  EXPECT_TRUE(TransitionMeister::allowInteraction) << "no fade for an empty row";
  EXPECT_EQ(logTexts().size(), logBefore) << "silently";

  struct Broken {
    size_t row;
    const char* why;
  };
  for (const Broken& b : {Broken{0, "no recorded input"}, Broken{1, "unknown stage"},
                          Broken{2, "unknown character 7"}}) {
    listRow(b.row).onPress();
    EXPECT_TRUE(TransitionMeister::allowInteraction) << b.why;
    const auto log = logTexts();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("Replay cannot be played: ", 0), 0u) << log.back();
    EXPECT_NE(log.back().find(b.why), std::string::npos) << log.back();
  }
  listRow(2).onPress();  // pressed again: the line is renewed, not repeated
  const auto log = logTexts();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& t) { return t.rfind("Replay cannot", 0) == 0; }),
            1);
  runFor(1.5);
  EXPECT_EQ(std::dynamic_pointer_cast<GameScene>(Main::i->currentScene), nullptr);

  listRow(3).onPress();
  EXPECT_FALSE(TransitionMeister::allowInteraction) << "the fade to black runs";
  runFor(0.2);
  listRow(3).onPress();  // clicked again while the screen fades: still one start
  runFor(0.4);
  auto game = std::dynamic_pointer_cast<GameScene>(Main::i->currentScene);
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->playingReplay());
  EXPECT_EQ(game->currentLevel()->replay->getLabel(), "good");
  runFor(1.5);
  EXPECT_EQ(Main::i->currentScene, game) << "a second replay scene replaced the first";
  EXPECT_TRUE(TransitionMeister::allowInteraction);
  EXPECT_TRUE(fatalMessages.empty());
}

// The list is made from the files' headers; a replay's recording is read only when it is chosen,
// so opening the page costs the same however long the runs in the folder were.
TEST_F(ReplaysScreenTest, TheListReadsHeadersAndChoosingReadsTheRecording) {
  fs::create_directory(Replay::PATH);
  std::string ticks;
  for (int i = 0; i < 20000; ++i) ticks += i % 2 ? " 64" : "  2";
  writeFile("replays/replay_1767225600000.rep",
            "long run\n2\n3\nhard/stage2\n4\n1\n2500\n1500\n777\n" + ticks);
  writeFile("replays/replay_1767225601000.rep", replayText("short"));
  visit();
  ASSERT_EQ(listLabels()[1], "long run");
  ASSERT_EQ(page->replays.size(), 2u);
  for (const auto& r : page->replays) EXPECT_TRUE(r->data.empty()) << r->label << ": listed whole";
  const Replay& listed = *page->replays[1];
  EXPECT_EQ(listed.character, 2);
  EXPECT_EQ(listed.difficulty, "3");
  EXPECT_EQ(listed.stage, "hard/stage2");
  EXPECT_EQ(listed.lives, 4);
  EXPECT_EQ(listed.power, 1);
  EXPECT_EQ(listed.livesScore, 2500);
  EXPECT_EQ(listed.powerScore, 1500);
  EXPECT_EQ(listed.score, 777);

  listRow(1).onPress();
  EXPECT_FALSE(TransitionMeister::allowInteraction) << "the fade to black runs";
  EXPECT_TRUE(page->replays[1]->data == ticks) << "the chosen replay is read whole";
  EXPECT_TRUE(page->replays[0]->data.empty()) << "only the chosen replay is read";
  runFor(0.6);
  auto game = std::dynamic_pointer_cast<GameScene>(Main::i->currentScene);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->currentLevel()->replay->getLabel(), "long run");
  EXPECT_TRUE(game->currentLevel()->replay->data == ticks);
  EXPECT_TRUE(fatalMessages.empty());
}

// A listed file without a recording is refused with a line when chosen, whatever its shape.
TEST_F(ReplaysScreenTest, ChoosingAFileWithNothingRecordedSaysWhy) {
  const std::string header = "header only\n1\n2\nnormal/stage1\n3\n2\n5000\n3000\n0";
  std::string crOnly = replayText("carriage returns");
  std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"one line", "only a label"},
      {"nine lines", header},
      {"empty tenth line", header + "\n"},
      {"bare CR line ends", crOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Replay::PATH);
    fs::create_directory(Replay::PATH);
    writeFile("replays/replay_1767225600000.rep", c.text);
    visit();
    ASSERT_EQ(page->replays.size(), 1u);
    expectRefused(0, "no recorded input");
  }
}

// Between listing and choosing, the file may be deleted or rewritten by hand, or the memory may
// run short: choosing then says why on the log and starts nothing; opening the page again lists
// the file as it is now.
TEST_F(ReplaysScreenTest, AFileGoneOrChangedSinceListingIsRefusedWithALine) {
  const std::string path = "replays/replay_1767225600000.rep";
  const std::string good = replayText("good");
  struct SeamBack {
    ~SeamBack() { Replay::readWholeFile = &kit::Files::readText; }
  } seamBack;
  const struct {
    const char* what;
    std::function<void()> change;
    const char* why;
  } cases[] = {
      {"deleted", [&] { fs::remove(path); }, "replays/replay_1767225600000.rep is no longer there"},
      {"a folder now",
       [&] {
         fs::remove(path);
         fs::create_directory(path);
       },
       "cannot read"},
      {"longer now", [&] { writeFile(path, good + "  0  0"); }, "changed after the list was made"},
      {"rewritten, same size",
       [&] {
         writeFile(path, replayText("evil"));
         fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
       },
       "changed after the list was made"},
      {"over the size cap",
       [&] { writeFile(path, good + std::string(Replay::MAX_FILE_BYTES, ' ')); },
       "file too large"},
      {"out of memory",
       [] {
         Replay::readWholeFile = [](const std::string&, size_t,
                                    kit::Files::FileStamp*) -> std::string {
           throw std::bad_alloc();
         };
       },
       "not enough memory to read replays/replay_1767225600000.rep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Replay::PATH);
    fs::create_directory(Replay::PATH);
    writeFile(path, good);
    visit();
    c.change();
    expectRefused(0, c.why);
    Replay::readWholeFile = &kit::Files::readText;
  }
  // Listed again, a rewritten file plays as it is now.
  writeFile(path, replayText("rewritten"));
  visit();
  listRow(0).onPress();
  runFor(0.6);
  auto game = std::dynamic_pointer_cast<GameScene>(Main::i->currentScene);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->currentLevel()->replay->getLabel(), "rewritten");
}

}  // namespace
