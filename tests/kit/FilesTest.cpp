// File access: safe replacement and clear failures.
#include "kit/Files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "support/ForkedChild.h"

namespace {
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("lvx_files_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string p(const std::string& n) { return (dir / n).string(); }
  std::filesystem::path dir;
};
}  // namespace

TEST_F(FilesTest, WriteReplacesWholeAndLeavesNoTemporary) {
  kit::Files::writeText(p("a.txt"), "first version, long");
  kit::Files::writeText(p("a.txt"), "second");
  EXPECT_EQ(kit::Files::readText(p("a.txt")), "second");
  auto names = kit::Files::readDirectory(dir.string());
  EXPECT_EQ(names, std::vector<std::string>{"a.txt"});
}

TEST_F(FilesTest, FailuresThrowFileErrorAndKeepTheOldFile) {
  EXPECT_THROW(kit::Files::readText(p("missing")), kit::FileError);
  EXPECT_THROW(kit::Files::readText(dir.string()), kit::FileError);
  kit::Files::createDirectory(p("sub"));
  EXPECT_TRUE(kit::Files::isDirectory(p("sub")));
  kit::Files::writeText(p("sub/kept.txt"), "kept");
  EXPECT_THROW(kit::Files::writeText(p("sub"), "x"), kit::FileError);
  EXPECT_TRUE(kit::Files::isDirectory(p("sub")));
  EXPECT_EQ(kit::Files::readText(p("sub/kept.txt")), "kept");
  // Parent is a regular file.
  kit::Files::writeText(p("b.txt"), "old");
  EXPECT_THROW(kit::Files::writeText(p("b.txt/c"), "x"), kit::FileError);
  EXPECT_EQ(kit::Files::readText(p("b.txt")), "old");
  // A folder that cannot be made says what is in its way, or else why.
  const std::string inTheWay = ": a file named " + p("b.txt") + " is in the way";
  const struct {
    std::string folder, why;
  } cases[] = {{p("b.txt"), inTheWay},
               {p("b.txt/c/d"), inTheWay},
               {p(std::string(300, 'x')), ": File name too long"}};
  for (const auto& c : cases) {
    try {
      kit::Files::createDirectory(c.folder);
      ADD_FAILURE() << c.folder << " made";
    } catch (const kit::FileError& e) {
      EXPECT_EQ(e.what(), "cannot create directory " + c.folder + c.why);
    }
  }
  EXPECT_EQ(kit::Files::readText(p("b.txt")), "old");
  EXPECT_THROW(kit::Files::readDirectory(p("nope")), kit::FileError);
  // Nothing but what was there before is left.
  auto names = kit::Files::readDirectory(dir.string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "sub"}));
}

// A link named like a temporary a save of c.txt left, the link and the file it names both as old
// as a stale temporary: the save's clearing of stale temporaries neither removes the link nor
// follows it to the file.
TEST_F(FilesTest, StaleTemporaryLinkIsNotFollowed) {
  kit::Files::writeText(p("victim.txt"), "untouched");
  std::filesystem::last_write_time(
      p("victim.txt"), std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  const std::string link = p("c.txt.tmp.4242.7");
  std::filesystem::create_symlink(p("victim.txt"), link);
  const timespec old{::time(nullptr) - 300, 0}, times[2] = {old, old};
  ASSERT_EQ(::utimensat(AT_FDCWD, link.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  kit::Files::writeText(p("c.txt"), "saved");
  EXPECT_EQ(kit::Files::readText(p("c.txt")), "saved");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), p("victim.txt"));
  EXPECT_EQ(kit::Files::readText(p("victim.txt")), "untouched");
}

// What the player set up around a file stays as it was: a link still points at the file it names,
// which gets the new text; the file's permissions carry over; a read-only file is not replaced.
TEST_F(FilesTest, ReplacingKeepsLinksPermissionsAndReadOnlyFiles) {
  kit::Files::writeText(p("real.cfg"), "old");
  std::filesystem::create_symlink(p("real.cfg"), p("link.cfg"));
  kit::Files::writeText(p("link.cfg"), "through the link");
  EXPECT_TRUE(std::filesystem::is_symlink(p("link.cfg")));
  EXPECT_EQ(kit::Files::readText(p("real.cfg")), "through the link");

  ::chmod(p("real.cfg").c_str(), 0600);
  kit::Files::writeText(p("real.cfg"), "private");
  struct stat st;
  ASSERT_EQ(::stat(p("real.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ::chmod(p("real.cfg").c_str(), 0444);
  EXPECT_THROW(kit::Files::writeText(p("real.cfg"), "lost"), kit::FileError);
  EXPECT_EQ(kit::Files::readText(p("real.cfg")), "private");
  EXPECT_THROW(kit::Files::writeText(p("link.cfg"), "lost"), kit::FileError);
  EXPECT_TRUE(std::filesystem::is_symlink(p("link.cfg")));
}

TEST_F(FilesTest, NothingAtTheTemporaryNameBlocksASave) {
  // A folder at the temporary name older versions used (with something in it, so it cannot
  // simply go).
  kit::Files::writeText(p("b.txt"), "old");
  kit::Files::createDirectory(p("b.txt.tmp/inside"));
  for (int i = 0; i < 3; ++i) {
    kit::Files::writeText(p("b.txt"), "new " + std::to_string(i));
    EXPECT_EQ(kit::Files::readText(p("b.txt")), "new " + std::to_string(i));
  }
  EXPECT_TRUE(kit::Files::isDirectory(p("b.txt.tmp/inside"))) << "not ours to remove";
  auto names = kit::Files::readDirectory(dir.string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "b.txt.tmp"}));
}

// A save clears what saves of the same file cut short left: temporaries of every form, once they
// are stale (not changed lately, nobody holding their lock). Anything else stays.
TEST_F(FilesTest, ASaveClearsOnlyItsFilesStaleTemporaries) {
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
  const struct {
    const char* name;
    bool stale, gone;
  } cases[] = {
      {"s.dat.tmp", true, true},          {"s.dat.tmp.a1B2c3", true, true},
      {"s.dat.tmp.4242.7", true, true},   {"s.dat.tmp.4243.0", false, false},  // just written
      {"s.dat.tmp.4244.1", true, false},  // its writer holds the lock
      {"s.dat.tmp.x.1", true, false},     {"t.dat.tmp.4242.7", true, false},
      {"s.dat.bad", true, false},         {"s.dat.tmp.4245.", true, false},
  };
  for (const auto& c : cases) {
    kit::Files::writeText(p(c.name), "cut short");
    if (c.stale) std::filesystem::last_write_time(p(c.name), old);
  }
  const int writing = ::open(p("s.dat.tmp.4244.1").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(writing, LOCK_EX), 0);
  // A link is never removed, nor what it names.
  std::filesystem::create_symlink(p("t.dat.tmp.4242.7"), p("s.dat.tmp.4246.2"));
  kit::Files::writeText(p("s.dat"), "saved");
  ::close(writing);
  for (const auto& c : cases)
    EXPECT_EQ(std::filesystem::exists(p(c.name)), !c.gone) << c.name;
  EXPECT_TRUE(std::filesystem::is_symlink(p("s.dat.tmp.4246.2")));
  EXPECT_EQ(kit::Files::readText(p("s.dat")), "saved");
}

// A folder's lock has one holder at a time, another process or the same one; a holder killed while
// holding it blocks nobody; one that never lets go is waited for only so long, and told as busy;
// a folder that cannot be locked is neither held nor busy; the lock makes nothing in the folder.
TEST_F(FilesTest, AFolderLockHasOneHolderAndGoesWithIt) {
  const std::string file = p("s.dat");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  testing_support::ForkedChild holder([&] {
    const kit::Files::FolderLock lock(file);
    (void)!::write(ready[1], "x", 1);
    for (;;) ::pause();
  });
  ::close(ready[1]);  // a holder that ends before it is ready ends the read
  char got = 0;
  EXPECT_EQ(::read(ready[0], &got, 1), 1);
  ::close(ready[0]);
  {
    const kit::Files::FolderLock waited(file, 20);
    EXPECT_FALSE(waited.held()) << "held by the other process";
    EXPECT_TRUE(waited.busy());
  }
  ASSERT_EQ(holder.kill(), "");
  {
    const kit::Files::FolderLock lock(file, 0);
    EXPECT_TRUE(lock.held()) << "left behind by a killed holder";
    EXPECT_FALSE(lock.busy());
    EXPECT_TRUE(kit::Files::FolderLock(file, 20).busy()) << "held within this process";
  }
  EXPECT_TRUE(kit::Files::FolderLock(file, 0).held());
  const kit::Files::FolderLock nowhere(p("gone/s.dat"));
  EXPECT_FALSE(nowhere.held());
  EXPECT_FALSE(nowhere.busy());
  EXPECT_TRUE(kit::Files::readDirectory(dir.string()).empty());
}

// A numbered file takes the first free number and never replaces anything there, whatever it is.
TEST_F(FilesTest, ANumberedFileTakesTheFirstFreeNumber) {
  kit::Files::writeText(p("r_7.rep"), "someone's");
  kit::Files::createDirectory(p("r_8.rep"));
  std::filesystem::create_symlink(p("elsewhere"), p("r_9.rep"));
  EXPECT_EQ(kit::Files::writeNumbered(p("r_"), 7, ".rep", "mine"), p("r_10.rep"));
  EXPECT_EQ(kit::Files::writeNumbered(p("r_"), 7, ".rep", "next"), p("r_11.rep"));
  EXPECT_EQ(kit::Files::readText(p("r_7.rep")), "someone's");
  EXPECT_FALSE(std::filesystem::exists(p("elsewhere"))) << "a link is never written through";
  EXPECT_EQ(kit::Files::readText(p("r_10.rep")), "mine");
  EXPECT_EQ(kit::Files::readText(p("r_11.rep")), "next");
  struct stat st;
  ASSERT_EQ(::stat(p("r_10.rep").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(kit::Files::readDirectory(dir.string()).size(), 5u) << "no temporary left";
  EXPECT_THROW(kit::Files::writeNumbered(p("none/r_"), 1, ".rep", "x"), kit::FileError);
}

TEST_F(FilesTest, OversizedFileIsRefusedBeforeReading) {
  // A sparse 2 GB file: reading it would take seconds and gigabytes.
  {
    std::ofstream(p("huge")).put('x');
  }
  std::filesystem::resize_file(p("huge"), 2ull << 30);
  try {
    kit::Files::readText(p("huge"), 1 << 20);
    FAIL() << "read a file over the limit";
  } catch (const kit::FileTooLarge& e) {
    EXPECT_EQ(e.bytes, 2ull << 30);
  }
  kit::Files::writeText(p("small"), "12345");
  EXPECT_EQ(kit::Files::readText(p("small"), 5), "12345");
  EXPECT_THROW(kit::Files::readText(p("small"), 4), kit::FileTooLarge);
}

namespace {
// What this process has read so far, as the kernel counts it (every read's bytes); -1 without
// the count.
long long bytesRead() {
  std::ifstream in("/proc/self/io");
  std::string key;
  long long n = 0;
  while (in >> key >> n)
    if (key == "rchar:") return n;
  return -1;
}
}  // namespace

// The start of a file, for a look at a big one: no more than asked is read, with the same
// refusals as a whole read, and a stamp that tells a rewritten file from the one that was read.
TEST_F(FilesTest, HeadReadsTheStartOnlyAndStampsTheFile) {
  kit::Files::writeText(p("f"), "0123456789");
  const struct {
    size_t head, max;
    const char* text;  // nullptr: refused as too large
  } cases[] = {{4, SIZE_MAX, "0123"}, {0, SIZE_MAX, ""}, {10, 10, "0123456789"},
               {64, SIZE_MAX, "0123456789"}, {4, 9, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.head) + " of at most " + std::to_string(c.max));
    if (!c.text) {
      EXPECT_THROW(kit::Files::readHead(p("f"), c.head, c.max), kit::FileTooLarge);
      continue;
    }
    kit::Files::FileStamp stamp;
    EXPECT_EQ(kit::Files::readHead(p("f"), c.head, c.max, &stamp), c.text);
    EXPECT_EQ(stamp.bytes, 10u);
  }
  EXPECT_THROW(kit::Files::readHead(p("missing"), 4), kit::FileError);
  EXPECT_THROW(kit::Files::readHead(dir.string(), 4), kit::FileError);
  ASSERT_EQ(::mkfifo(p("pipe").c_str(), 0644), 0);
  EXPECT_THROW(kit::Files::readHead(p("pipe"), 4), kit::FileError) << "never waits for a writer";

  kit::Files::FileStamp head, whole;
  kit::Files::readHead(p("f"), 2, SIZE_MAX, &head);
  kit::Files::readText(p("f"), SIZE_MAX, &whole);
  EXPECT_EQ(head, whole);
  // Rewritten with as many bytes: the modification time tells.
  kit::Files::writeText(p("f"), "9876543210");
  std::filesystem::last_write_time(p("f"),
                                   std::filesystem::last_write_time(p("f")) + std::chrono::seconds(3));
  kit::Files::readText(p("f"), SIZE_MAX, &whole);
  EXPECT_NE(head, whole);
  EXPECT_EQ(whole.bytes, 10u);

  // A look at the start of a 64 MB file reads the start, not the file.
  {
    std::ofstream(p("big")) << "start of a big file";
  }
  std::filesystem::resize_file(p("big"), 64u << 20);
  const long long before = bytesRead();
  EXPECT_EQ(kit::Files::readHead(p("big"), 5), "start");
  const long long read = bytesRead() - before;
  if (before < 0) GTEST_SKIP() << "no count of bytes read in /proc/self/io";
  EXPECT_LT(read, 1 << 20) << "bytes read for the first 5";
}
