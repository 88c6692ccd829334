// A save must reach the disk in the right order: the file's bytes, then, after the rename, the
// folder entry that names it. Without the second sync a power cut right after a save could leave
// neither the old file nor the new one. fsync is caught here for the whole test program and
// passed on unchanged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/Files.h"

namespace {
// What each fsync synced, in call order: a folder's path ends in "/".
std::vector<std::string> g_synced;
bool g_recording = false;

std::string pathOf(int fd) {
  char buf[PATH_MAX] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}
}  // namespace

extern "C" int fsync(int fd) {
  if (g_recording) {
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    g_synced.push_back(pathOf(fd) + (folder ? "/" : ""));
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

TEST(FileSync, TheFolderIsSyncedAfterTheRename) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("lvx_sync_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string folder = std::filesystem::canonical(dir).string();
  g_synced.clear();
  g_recording = true;
  kit::Files::writeText(folder + "/score.dat", "{}");
  g_recording = false;
  ASSERT_EQ(g_synced.size(), 2u);
  EXPECT_EQ(g_synced[0].rfind(folder + "/score.dat.tmp." + std::to_string(::getpid()) + ".", 0), 0u)
      << g_synced[0] << ": the bytes first, under the save's own temporary name";
  EXPECT_EQ(g_synced[1], folder + "/") << "then the folder, once the new name is in it";
  std::filesystem::remove_all(dir);
}
