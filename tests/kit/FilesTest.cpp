// File access: safe replacement and clear failures.
#include "kit/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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
  EXPECT_FALSE(kit::Files::exists(p("a.txt.tmp")));
  auto names = kit::Files::readDirectory(dir.string());
  EXPECT_EQ(names, std::vector<std::string>{"a.txt"});
}

TEST_F(FilesTest, FailuresThrowFileErrorAndKeepTheOldFile) {
  EXPECT_THROW(kit::Files::readText(p("missing")), kit::FileError);
  EXPECT_THROW(kit::Files::readText(dir.string()), kit::FileError);
  kit::Files::createDirectory(p("sub"));
  EXPECT_TRUE(kit::Files::isDirectory(p("sub")));
  EXPECT_THROW(kit::Files::writeText(p("sub"), "x"), kit::FileError);
  // A folder standing where the temporary file must go makes the write fail; the old file stays.
  kit::Files::writeText(p("b.txt"), "keep me");
  kit::Files::createDirectory(p("b.txt.tmp"));
  EXPECT_THROW(kit::Files::writeText(p("b.txt"), "new"), kit::FileError);
  EXPECT_EQ(kit::Files::readText(p("b.txt")), "keep me");
  // Parent is a regular file.
  EXPECT_THROW(kit::Files::writeText(p("b.txt/c"), "x"), kit::FileError);
  EXPECT_THROW(kit::Files::readDirectory(p("nope")), kit::FileError);
}

TEST_F(FilesTest, StaleTemporaryLinkIsNotFollowed) {
  kit::Files::writeText(p("victim.txt"), "untouched");
  std::filesystem::create_symlink(p("victim.txt"), p("c.txt.tmp"));
  kit::Files::writeText(p("c.txt"), "saved");
  EXPECT_EQ(kit::Files::readText(p("c.txt")), "saved");
  EXPECT_EQ(kit::Files::readText(p("victim.txt")), "untouched");
}
