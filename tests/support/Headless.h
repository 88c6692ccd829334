#pragma once
// Headless test support: a fresh process state, a clock the test moves by hand, and frame steps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/Main.h"
#include "frontend/IntroScene.h"
#include "kit/Clock.h"
#include "kit/Error.h"
#include "kit/Stage.h"
#include "kit/Tween.h"
#include "support/ManualClock.h"

namespace testing_support {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test runs in a folder of its own: the game writes its files into the working directory.
    oldDir_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("lvx_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    Main::resetAll();
    // The program opens on the intro scene; a test may set another first scene before startApp.
    Main::firstScene = [] { return std::make_shared<IntroScene>(); };
    clock.install();
    kit::setFatalHandler([this](const std::string& m) { fatalMessages.push_back(m); });
  }
  void TearDown() override {
    // An error that escapes a frame ends the real game (an "Error" box, exit code -1); here the
    // handler only collects it, so a test that expects none must not end with one. A test that
    // provokes one checks it and clears the list.
    EXPECT_TRUE(fatalMessages.empty()) << "an error escaped the game: " << fatalMessages.front();
    Main::resetAll();
    ManualClock::uninstall();
    kit::setFatalHandler(nullptr);
    std::filesystem::current_path(oldDir_);
    std::filesystem::remove_all(dir_);
  }
  // Advances the clock by dt seconds and runs one frame.
  void step(double dt = 1.0 / 60) {
    clock.now += dt;
    kit::Stage::get().frame();
  }
  void steps(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) step(dt);
  }
  // Runs frames until `seconds` of clock time have passed.
  void runFor(double seconds, double dt = 1.0 / 60) {
    const double end = clock.now + seconds - 1e-9;
    while (clock.now < end) step(dt);
  }
  // Starts the application root the way the platform does: Main.main, then one "resize".
  void startApp() {
    Main::main();
    auto& s = kit::Stage::get();
    s.resize(s.stageWidth, s.stageHeight, true);
  }
  ManualClock clock;
  std::vector<std::string> fatalMessages;

 private:
  std::filesystem::path oldDir_, dir_;
  static inline int counter_ = 0;
};

}  // namespace testing_support
