// Two copies of the game saving numbered files into one folder at once: every save that reports
// success holds its own bytes under a name no other save took, none fails, and none is seen half
// written. Also where the file system refuses the one-step claims (a rename that will not
// replace, a hard link): those are caught here for the whole test program, counted, and passed on
// unless a test refuses them. A rename over an empty file (the file that claims a name when both
// are refused) is caught too, to see that the file is locked then, or to kill the writer there.
// And the forked copies themselves: however a copy's work ends, it ends there and the test hears
// why.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <string>

#include "kit/Files.h"
#include "support/ForkedChild.h"
#include "support/TwoCopies.h"

namespace {
enum class Refused { Nothing, RenameNoReplace, AlsoLinks };
void PrintTo(Refused r, std::ostream* out) {
  static const char* const what[] = {"nothing refused", "rename without replacing refused",
                                     "rename without replacing and hard links refused"};
  *out << what[static_cast<int>(r)];
}
Refused g_refused = Refused::Nothing;
// How the saves claimed their names, counted across the forked copies (in memory they share).
struct Claims {
  std::atomic<int> byRename{0}, linkTries{0}, byLink{0};
  // Renames over an empty file whose lock was held, and free.
  std::atomic<int> overLocked{0}, overUnlocked{0};
};
Claims* g_claims = nullptr;
// The writer dies as it is about to rename over an empty file.
bool g_killAtEmptyFile = false;
}  // namespace

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to,
                         unsigned flags) noexcept {
  if (g_refused != Refused::Nothing && flags != 0) {
    errno = EINVAL;  // as a file system without the flag answers
    return -1;
  }
  const int done = static_cast<int>(::syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
  if (done == 0 && flags != 0 && g_claims) ++g_claims->byRename;
  return done;
}

extern "C" int link(const char* from, const char* to) noexcept {
  if (g_claims) ++g_claims->linkTries;
  if (g_refused == Refused::AlsoLinks) {
    errno = EPERM;  // as a file system without hard links answers
    return -1;
  }
  const int done = static_cast<int>(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
  if (done == 0 && g_claims) ++g_claims->byLink;
  return done;
}

extern "C" int rename(const char* from, const char* to) noexcept {
  const int fd = ::open(to, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
    if (g_killAtEmptyFile) ::raise(SIGKILL);
    if (g_claims && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ++g_claims->overUnlocked;
    else if (g_claims) ++g_claims->overLocked;
  }
  if (fd >= 0) ::close(fd);
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

namespace {
namespace fs = std::filesystem;

class TwoCopies : public ::testing::TestWithParam<Refused> {
 protected:
  void SetUp() override {
    char name[] = "/tmp/lumavex-twocopies-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir = name;
    g_refused = GetParam();
    void* shared = ::mmap(nullptr, sizeof(Claims), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    g_claims = new (shared) Claims;
  }
  void TearDown() override {
    g_refused = Refused::Nothing;
    if (g_claims) ::munmap(g_claims, sizeof(Claims));
    g_claims = nullptr;
    fs::remove_all(dir);
  }
  std::string dir;
};

std::string text(int copy, int i) {
  // Lengths differ too, so that a torn file could not pass for a whole one.
  return "copy " + std::to_string(copy) + " save " + std::to_string(i) +
         std::string(static_cast<size_t>(i * 37 % 4000), copy ? 'b' : 'a');
}

TEST_P(TwoCopies, EverySaveHoldsItsOwnBytesUnderItsOwnName) {
  constexpr int SAVES = 100;
  // Names taken before: a file and a folder are passed over and left as they are.
  kit::Files::writeText(dir + "/r_1000.rep", "older");
  fs::create_directory(dir + "/r_1001.rep");
  // Every save starts from the same number, as saves within one second do.
  const auto copies = testing_support::runTwoCopies(SAVES, [this](int copy, int i) {
    return kit::Files::writeNumbered(dir + "/r_", 1000, ".rep", text(copy, i));
  });
  std::set<std::string> taken;
  for (int c = 0; c < 2; ++c) {
    ASSERT_EQ(copies[c].size(), static_cast<size_t>(SAVES)) << "copy " << c << " ended early";
    for (int i = 0; i < SAVES; ++i) {
      const auto& s = copies[c][i];
      ASSERT_FALSE(s.path.empty()) << "copy " << c << " save " << i << ": " << s.error;
      EXPECT_TRUE(taken.insert(s.path).second) << s.path << " taken twice";
      EXPECT_EQ(kit::Files::readText(s.path), text(c, i)) << s.path;
    }
  }
  EXPECT_EQ(kit::Files::readText(dir + "/r_1000.rep"), "older");
  // Nothing else is left: the 200 saves and the two names that were taken before.
  EXPECT_EQ(kit::Files::readDirectory(dir).size(), 2u * SAVES + 2);
  // Every save took the first way left open: the rename, else a hard link, else (both refused,
  // each save having tried a link) the empty file.
  const bool renames = GetParam() == Refused::Nothing;
  const bool links = GetParam() == Refused::RenameNoReplace;
  EXPECT_EQ(g_claims->byRename, renames ? 2 * SAVES : 0);
  EXPECT_EQ(g_claims->byLink, links ? 2 * SAVES : 0);
  if (renames) {
    EXPECT_EQ(g_claims->linkTries, 0);
  } else {
    EXPECT_GE(g_claims->linkTries, 2 * SAVES);
  }
  // The empty file that claims a name is locked until the save's rename over it is done, so that
  // clearing never takes it for one a killed save left.
  EXPECT_EQ(g_claims->overLocked, renames || links ? 0 : 2 * SAVES);
  EXPECT_EQ(g_claims->overUnlocked, 0);
}

// A save killed between claiming its name with an empty file and renaming its bytes over it
// leaves the empty file and the temporary, both unlocked. Once stale, both go where saved files
// are numbered; where they are saved whole (writeText) an empty file is no leftover and stays.
TEST(KilledClaim, TheEmptyFileGoesWithTheTemporary) {
  char name[] = "/tmp/lumavex-killedclaim-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const std::string dir = name;
  testing_support::ForkedChild writer([&] {
    g_refused = Refused::AlsoLinks;
    g_killAtEmptyFile = true;
    kit::Files::writeNumbered(dir + "/r_", 1, ".rep", "whole");
  });
  EXPECT_EQ(writer.wait(), "ended by signal 9")
      << "the writer never reached the rename over its empty file";
  const auto left = kit::Files::readDirectory(dir);
  EXPECT_EQ(left.size(), 2u);
  EXPECT_EQ(kit::Files::readText(dir + "/r_1.rep"), "");
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const auto& n : left) fs::last_write_time(dir + "/" + n, old);
  auto isSaved = [](const std::string& n) { return n == "r_1.rep"; };
  kit::Files::removeStaleTemporaries(dir, isSaved, kit::Files::SavedBy::WriteText);
  EXPECT_EQ(kit::Files::readDirectory(dir), std::vector<std::string>{"r_1.rep"});
  kit::Files::removeStaleTemporaries(dir, isSaved, kit::Files::SavedBy::WriteNumbered);
  EXPECT_TRUE(kit::Files::readDirectory(dir).empty());
  fs::remove_all(dir);
}

std::string claimName(const ::testing::TestParamInfo<Refused>& info) {
  static const char* const names[] = {"RenameNoReplace", "HardLink", "EmptyFileFirst"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Claims, TwoCopies,
                         ::testing::Values(Refused::Nothing, Refused::RenameNoReplace,
                                           Refused::AlsoLinks),
                         claimName);

// A forked child never returns into the test program, however its work ends (returned into, it
// would run the tests after this one as a second test program), and says how it ended.
TEST(ForkedChild, EveryWayOutEndsTheChildAndSaysWhy) {
  const pid_t parent = ::getpid();
  const struct {
    std::function<void()> body;
    const char* reason;  // a piece of what wait() says; empty: says nothing
  } cases[] = {
      {[] {}, ""},
      {[] { throw std::runtime_error("disk on fire"); }, "threw: disk on fire"},
      {[] { throw 7; }, "threw an unknown exception"},
      {[] {
         std::freopen("/dev/null", "w", stdout);  // the parent reports it
         EXPECT_EQ(2 + 2, 5) << "sums in the child";
       },
       "sums in the child"},
      {[] { std::_Exit(3); }, "exited with 3"},
  };
  for (const auto& c : cases) {
    testing_support::ForkedChild child(c.body);
    if (::getpid() != parent) std::_Exit(99);  // a child that ran on past its work
    const std::string why = child.wait();
    if (*c.reason) {
      EXPECT_THAT(why, ::testing::HasSubstr(c.reason));
    } else {
      EXPECT_EQ(why, "");
    }
  }
}

// A copy whose save throws anything but the kit's own error ends there, and the test fails with
// what it threw.
TEST(ForkedChild, ACopyThatThrowsFailsTheTestWithWhatItThrew) {
  const auto save = [](int copy, int i) -> std::string {
    if (copy == 1 && i == 1) throw std::runtime_error("disk on fire");
    return "saved";
  };
  std::array<std::vector<testing_support::CopySave>, 2> copies;
  EXPECT_NONFATAL_FAILURE(copies = testing_support::runTwoCopies(3, save),
                          "copy 1 threw: disk on fire");
  EXPECT_EQ(copies[0].size(), 3u);
  EXPECT_TRUE(copies[1].empty());
}

}  // namespace
