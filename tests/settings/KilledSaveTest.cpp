// A save killed at any moment leaves the old file or the new one, never neither, and never blocks
// the next save. Two copies of the game saving one file at once never cut each other's save.
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "kit/Files.h"
#include "settings/TempFolder.h"
#include "support/ForkedChild.h"
#include "support/TwoCopies.h"

namespace {
using namespace settings_test;

// Each version differs in content and length, so a torn write could not pass for a whole one.
std::string version(long i) {
  return "{\"char1_highscore_easy\":" + std::to_string(i) + ",\"pad\":\"" +
         std::string(static_cast<size_t>(i % 977), 'x') + "\"}";
}

class KilledSave : public TempFolder {};

bool isScoreFile(const std::string& name) { return name == "score.dat"; }

// The temporaries in the folder, by the writer (pid) whose name they carry.
std::map<std::string, int> temporariesByWriter() {
  std::map<std::string, int> out;
  const std::string head = "score.dat.tmp.";
  for (const auto& name : kit::Files::readDirectory("."))
    if (name != "score.dat") {
      EXPECT_EQ(name.rfind(head, 0), 0u) << name;
      ++out[name.substr(head.size(), name.find('.', head.size()) - head.size())];
    }
  return out;
}

TEST_F(KilledSave, EveryKillLeavesAWholeFileAndTheNextSaveWorks) {
  std::mt19937 gen(12345);  // fixed: the kill moments vary, but the same way on every run
  kit::Files::writeText("score.dat", version(0));
  long saved = 0;  // the last version known to be complete on disk
  std::set<std::string> killed;
  for (int kill = 0; kill < 120; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Saves versions saved+1, saved+2, ... until killed; reports each finished one.
    testing_support::ForkedChild child([&] {
      ::close(ready[0]);
      for (long i = saved + 1;; ++i) {
        kit::Files::writeText("score.dat", version(i));
        (void)!::write(ready[1], &i, sizeof i);
      }
    });
    killed.insert(std::to_string(child.pid()));
    ::close(ready[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<int>(0, 3000)(gen)));
    ASSERT_EQ(child.kill(), "") << "kill " << kill;
    long done = saved, got = 0;
    while (::read(ready[0], &got, sizeof got) == sizeof got) done = got;
    ::close(ready[0]);
    // The one after the last reported may have landed just before the kill.
    const std::string text = kit::Files::readText("score.dat");
    ASSERT_TRUE(text == version(done) || text == version(done + 1))
        << "kill " << kill << ": torn or lost file after version " << done;
    saved = text == version(done) ? done : done + 1;
    kit::Files::writeText("score.dat", version(++saved));
    ASSERT_EQ(kit::Files::readText("score.dat"), version(saved));
    // At most one temporary a killed writer, named for it; the saves since left none.
    for (const auto& [writer, count] : temporariesByWriter()) {
      EXPECT_TRUE(killed.count(writer)) << "kill " << kill << ": a temporary of " << writer;
      ASSERT_EQ(count, 1) << "kill " << kill << ": temporaries of " << writer;
    }
  }
  // Once they are stale (their writers are gone, so no lock holds them), a save clears them all.
  for (const auto& name : kit::Files::readDirectory("."))
    fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  kit::Files::writeText("score.dat", version(++saved));
  EXPECT_TRUE(temporariesByWriter().empty());
  EXPECT_EQ(kit::Files::readText("score.dat"), version(saved));
}

// A save killed mid-write leaves its temporary. Clearing keeps it while its writer lives (the
// writer holds its lock however old the file looks) and removes it once the writer is gone.
TEST_F(KilledSave, ATemporaryIsClearedOnlyOnceItsWriterIsGone) {
  testing_support::ForkedChild writer([] {
    for (const std::string big(16 << 20, 'x');;) kit::Files::writeText("score.dat", big);
  });
  const pid_t child = writer.pid();
  // Stop the writer at a moment its temporary is there and locked (rarely, it is caught just
  // before the lock or just after it lets go: then it goes on and is caught again).
  bool caught = false;
  std::string temporary;
  for (int tries = 0; tries < 2000 && !caught; ++tries) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    ::kill(child, SIGSTOP);
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    temporary.clear();
    for (const auto& name : kit::Files::readDirectory("."))
      if (name.rfind("score.dat.tmp.", 0) == 0) temporary = name;
    const int fd = temporary.empty() ? -1 : ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      caught = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
      ::close(fd);
    }
    if (!caught) ::kill(child, SIGCONT);
  }
  EXPECT_TRUE(caught) << "the writer never held its temporary's lock";
  if (caught) {
    fs::last_write_time(temporary, fs::file_time_type::clock::now() - std::chrono::hours(1));
    kit::Files::removeStaleTemporaries(".", isScoreFile);
    EXPECT_TRUE(fs::exists(temporary)) << "cut from under a save in progress";
    // Nor does a save of the same file by another copy of the game cut it.
    kit::Files::writeText("score.dat", "{}");
    EXPECT_TRUE(fs::exists(temporary)) << "cut from under a save in progress";
  }
  ASSERT_EQ(writer.kill(), "");
  if (!caught) return;
  kit::Files::removeStaleTemporaries(".", isScoreFile);
  EXPECT_FALSE(fs::exists(temporary));
}

// Two copies of the game replacing one file at once: no write fails, nothing is left beside it, and
// the file ends as one copy's last whole write. That is all a plain write promises (settings.cfg is
// last save wins); the score merges the copies' records on top of it (ScoreFileTest).
TEST_F(KilledSave, TwoCopiesWritingOneFileNeitherFails) {
  constexpr int WRITES = 300;
  const auto copies = testing_support::runTwoCopies(WRITES, [](int copy, int i) {
    kit::Files::writeText("score.dat", version(copy * 1000 + i));
    return std::string("score.dat");
  });
  for (int c = 0; c < 2; ++c) {
    ASSERT_EQ(copies[c].size(), static_cast<size_t>(WRITES)) << "copy " << c << " ended early";
    for (int i = 0; i < WRITES; ++i)
      ASSERT_EQ(copies[c][i].error, "") << "copy " << c << " write " << i;
  }
  const std::string last = kit::Files::readText("score.dat");
  EXPECT_TRUE(last == version(WRITES - 1) || last == version(1000 + WRITES - 1));
  EXPECT_EQ(kit::Files::readDirectory("."), std::vector<std::string>{"score.dat"});
}

}  // namespace
