#pragma once
// Runs each test in a fresh empty folder with the settings, bindings and scores at their start-up
// values, and the on-screen log catching what is shown.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/OakLog.h"
#include "engine/SettingsHooks.h"
#include "kit/Clock.h"
#include "kit/Stage.h"
#include "settings/KeyConfig.h"
#include "settings/Score.h"
#include "settings/Settings.h"

namespace settings_test {
namespace fs = std::filesystem;

// What a first start writes.
inline const std::string DEFAULT_SETTINGS =
    R"({"bitmapSmoothing":true,"fullscreen":true,"fpsDisplay":true,"soundVolume":100,)"
    R"("musicVolume":100,"bgBrightness":100,"resolution":"Auto","hitDisplayMode":1,)"
    R"("moveForward":38,"moveBackward":40,"moveLeft":37,"moveRight":39,"attack":65,"focus":17,)"
    R"("magnet":83,"accept":65,"specialOffensive":68,"specialDefensive":70,"pause":27,)"
    R"("joyAttack":32,"joyFocus":2,"joyMagnet":3,"joyAccept":0,"joySpecialOffensive":0,)"
    R"("joySpecialDefensive":1,"joyPause":4})";
inline const std::string DEFAULT_SCORE =
    R"({"char1_highscore_easy":0,"char1_highscore_normal":0,"char1_highscore_hard":0,)"
    R"("char2_highscore_easy":0,"char2_highscore_normal":0,"char2_highscore_hard":0,)"
    R"("char1_stage_unlock":1,"char2_stage_unlock":1})";

inline void resetStores() {
  KeyConfig::resetDefaults();
  Settings::resetDefaults();
  Score::resetDefaults();
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// What saves of the file `name` left in the working folder: entries named "<name>.tmp...".
inline std::vector<std::string> temporariesOf(const std::string& name) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().filename().string().rfind(name + ".tmp", 0) == 0)
      out.push_back(e.path().filename().string());
  return out;
}

// Makes every file write past `bytes` fail, as a full disk would (the signal is ignored so the
// write reports the error instead of ending the process).
struct FileSizeLimit {
  rlimit old{};
  void (*oldHandler)(int);
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small{bytes, old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
  }
};

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    oldCwd_ = fs::current_path();
    char name[] = "/tmp/lumavex-settings-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    fs::current_path(dir_);
    resetStores();
    kit::Stage::reset();
    // As the engine's start-up does: loads go on screen and report on the log.
    SettingsHooks::install();
    log_ = std::make_shared<OakLog>();
  }
  void TearDown() override {
    log_.reset();
    fs::current_path(oldCwd_);
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
    resetStores();
    kit::Stage::reset();
    kit::Clock::setSecondsSource(nullptr);  // a test that moved the clock by hand
  }

  // Lines the on-screen log shows, oldest first.
  std::vector<std::string> shown() const { return log_->texts(); }
  const std::vector<LogMessage>& lines() const { return log_->logs; }
  bool showsLineStartingWith(const std::string& prefix) const {
    for (auto& t : shown())
      if (t.rfind(prefix, 0) == 0) return true;
    return false;
  }

  // A folder the game cannot create files in. Tests run as root, which ignores permission bits:
  // when a read-only folder still takes a new file, the "folder" becomes a regular file instead,
  // so that every create inside it fails just as it would in a read-only folder.
  std::string unwritableFolder() {
    const std::string ro = "readonly";
    fs::create_directory(ro);
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string probe = ro + "/probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) {
      ::close(fd);
      fs::permissions(ro, fs::perms::owner_all);
      fs::remove_all(ro);
      writeFile(ro, "not a folder");
    }
    return ro;
  }

 private:
  fs::path oldCwd_, dir_;
  std::shared_ptr<OakLog> log_;
};

}  // namespace settings_test
