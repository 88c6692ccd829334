// Start-up order, frame order, input routing and scene switching of the application root.
#include "engine/Main.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/FPS_Mem.h"
#include "engine/Joyz.h"
#include "engine/Keyz.h"
#include "engine/OakLog.h"
#include "engine/Scene.h"
#include "engine/SoundMeister.h"
#include "engine/TileIndices.h"
#include "engine/TilesheetMeister.h"
#include "engine/TransitionMeister.h"
#include "frontend/IntroScene.h"
#include "frontend/MenuScene.h"
#include "kit/Error.h"
#include "kit/GameInput.h"
#include "kit/Files.h"
#include "kit/MainThread.h"
#include "settings/KeyConfig.h"
#include "settings/Score.h"
#include "settings/Settings.h"
#include "stage/GameDataMeister.h"
#include "support/Headless.h"
#include "ui/menu/MenuNavigator.h"

using testing_support::HeadlessTest;

namespace {
// Each test begins with the application already started and the intro as its current scene, so a
// test that needs its own scene replaces the intro through setScene.
class App : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
  }
};

// A scene that writes its life-cycle calls into a log shared with other recorders, so one vector
// shows the order across scenes. The base class's removed and update run before the entry is
// written.
struct Recorder : Scene {
  std::vector<std::string>* log;
  std::string name;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void added() override { log->push_back(name + ".added"); }
  void removed() override {
    Scene::removed();
    log->push_back(name + ".removed");
  }
  void update() override {
    Scene::update();
    log->push_back(name + ".update");
  }
};
}  // namespace

TEST_F(App, StartUpBuildsLayersInOrderAndStartsIntro) {
  Main* m = Main::i;
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->numChildren(), 3u);
  EXPECT_EQ(m->getChildAt(0), m->screen2D);
  EXPECT_EQ(m->getChildAt(1), m->debugLayer2D);
  EXPECT_EQ(m->getChildAt(2), m->transitionLayer);
  // The transition layer exists from the start but is fully transparent, so it does not hide the
  // intro.
  EXPECT_DOUBLE_EQ(m->transitionLayer->alpha, 0.0);
  EXPECT_NE(dynamic_cast<IntroScene*>(m->currentScene.get()), nullptr);
  EXPECT_FALSE(TransitionMeister::allowInteraction);
  EXPECT_TRUE(m->debugLayer2D->contains(m->oakLog.get()));
}

TEST_F(App, IntroFadesToMenuAndAllowsInteraction) {
  runFor(10);
  EXPECT_NE(dynamic_cast<MenuScene*>(Main::i->currentScene.get()), nullptr);
  EXPECT_TRUE(TransitionMeister::allowInteraction);
  EXPECT_TRUE(fatalMessages.empty());
}

TEST_F(App, SetSceneRemovesOldThenAddsNew) {
  std::vector<std::string> log;
  auto a = std::make_shared<Recorder>(&log, "A");
  auto b = std::make_shared<Recorder>(&log, "B");
  Main::i->setScene(a);
  // setScene itself gives the scene its layer and its pointer to the root; the test never sets
  // either.
  EXPECT_EQ(a->screen2D, Main::i->screen2D);
  EXPECT_EQ(a->main, Main::i);
  Main::i->setScene(b);
  // No update entries appear because no frame is stepped between the two switches, so setScene
  // must do its work at once instead of waiting for a frame.
  EXPECT_EQ(log, (std::vector<std::string>{"A.added", "A.removed", "B.added"}));
  EXPECT_EQ(Main::i->currentScene, b);
}

TEST_F(App, FrameRunsSceneBeforeGamepadPoll) {
  // The scene reads the pad state of the previous frame's poll.
  auto pad = std::make_shared<kit::FakeGameInputDevice>("Pad");
  // The pad arrives through the kit's device event, not through Joyz::connect, so the root's own
  // listener is exercised too.
  kit::GameInput::deviceAdded(pad);
  std::vector<bool> seen;
  struct Reader : Scene {
    std::vector<bool>* seen;
    void update() override { seen->push_back(Joyz::isHeld(0)); }
  };
  auto r = std::make_shared<Reader>();
  r->seen = &seen;
  Main::i->setScene(r);
  pad->values[6] = 1;  // button A down
  step();
  step();
  // In the first step the scene looks before the poll has seen the button, hence false. That
  // step's poll then stores the press, and the second step's update reads it.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(App, LogAndFpsAgeAtTheFrameStartBeforeTheScene) {
  // A one-frame line logged during an update stays on screen through that frame's drawing and
  // goes at the next frame's start; the counter has already counted the frame the scene runs in.
  struct Logger : Scene {
    std::vector<size_t> counted;
    int updates = 0;
    void update() override {
      counted.push_back(Main::i->fps->times.size());
      // Logged on the first update only, with a life of one frame; logging on each update would
      // keep the line visible and hide whether it ever expires.
      if (++updates == 1) OakLog::log("one frame", 1, "", nullptr, true);
    }
  };
  auto s = std::make_shared<Logger>();
  Main::i->setScene(s);
  // Taken just before the first step, so the two frames can be counted from here whatever number
  // of stamps start-up left behind.
  const size_t before = Main::i->fps->times.size();
  auto shown = [] {
    auto t = Main::i->oakLog->texts();
    return std::find(t.begin(), t.end(), "one frame") != t.end();
  };
  step();
  EXPECT_TRUE(shown());
  step();
  EXPECT_FALSE(shown());
  // The counter adds its stamp before the scene's update, so the first update already sees before
  // + 1. A counter running after the scene would give before and before + 1.
  EXPECT_EQ(s->counted, (std::vector<size_t>{before + 1, before + 2}));
}

TEST_F(App, KeyRepeatReachesHookOnceAndBadCodesAreDropped) {
  std::vector<int> got;
  KeySelector::keyHandler = [&](int c) { got.push_back(c); };
  auto& s = kit::Stage::get();
  s.keyDown(65);
  // The first press used up the one-shot hook, so it is installed again to show that the repeat
  // leaves it in place.
  KeySelector::keyHandler = [&](int c) { got.push_back(c); };
  s.keyDown(65);  // auto-repeat: held already, the hook keeps waiting
  EXPECT_EQ(got, std::vector<int>{65});
  // Codes above and below the key range must neither reach the hook nor use it up; the same hook
  // is still waiting when 200 is pressed further down.
  s.keyDown(300);
  s.keyDown(-4);
  EXPECT_EQ(got, std::vector<int>{65});
  EXPECT_FALSE(Keyz::isHeld(300));
  s.keyUp(65);
  EXPECT_FALSE(Keyz::isHeld(65));
  s.keyDown(200);
  EXPECT_EQ(got, (std::vector<int>{65, 200}));
  // The table grows on demand to the highest code pressed, so code 200 needs 201 entries. The
  // entries filled in on the way, such as 199, read as released.
  EXPECT_EQ(Keyz::held.size(), 201u);
  EXPECT_FALSE(Keyz::isHeld(199));
}

// Plugging and unplugging rewrite one log line; every pad plugged in is polled, and the one
// removed reads released while the other goes on.
TEST_F(App, GamepadHotPlugLogsAndRemovedPadReadsReleased) {
  auto first = std::make_shared<kit::FakeGameInputDevice>("First");
  auto second = std::make_shared<kit::FakeGameInputDevice>("Se\xc3\xb1or \xe2\x84\xa2");
  const size_t before = Main::i->oakLog->logs.size();  // the intro's own lines
  kit::GameInput::deviceAdded(first);
  kit::GameInput::deviceAdded(second);
  EXPECT_EQ(Joyz::devices, (std::vector<std::shared_ptr<kit::GameInputDevice>>{first, second}));
  EXPECT_TRUE(first->enabled);
  auto texts = Main::i->oakLog->texts();
  // Two pads were added but only one line is new, since the second message overwrites the first.
  ASSERT_EQ(texts.size(), before + 1);
  EXPECT_EQ(texts.back(), "Gamepad device detected:  Se?or ?") << "one ? per character";
  EXPECT_EQ(Main::i->oakLog->logs.back().delay, 200);

  // The second pad holds D-pad up and pushes its stick the other way, while the first holds button
  // 0. After the removal, each reading can be traced to one pad.
  second->values[6 + Joyz::DPAD_UP] = 1;
  second->values[1] = 0.9;
  first->values[6 + 0] = 1;
  step();
  EXPECT_TRUE(Joyz::movingUp);
  EXPECT_TRUE(Joyz::isHeld(0));
  kit::GameInput::deviceRemoved(second);
  EXPECT_EQ(Main::i->oakLog->texts().back(), "Gamepad device removed.");
  EXPECT_EQ(Main::i->oakLog->texts().size(), before + 1);
  step();
  EXPECT_FALSE(Joyz::movingUp);
  // Neither the D-pad nor the stick value of the removed pad may linger, because either one would
  // keep isMoving true.
  EXPECT_FALSE(Joyz::isMoving);
  EXPECT_FALSE(Joyz::isHeld(Joyz::DPAD_UP));
  EXPECT_TRUE(Joyz::isHeld(0)) << "the first pad is still in the player's hands";
  kit::GameInput::deviceRemoved(first);
  step();
  EXPECT_FALSE(Joyz::isHeld(0));
  EXPECT_FALSE(Joyz::connected());
}

TEST_F(App, SceneSwitchFromTweenCallbackHappensOutsideSceneUpdate) {
  std::vector<std::string> log;
  auto a = std::make_shared<Recorder>(&log, "A");
  auto b = std::make_shared<Recorder>(&log, "B");
  Main::i->setScene(a);
  kit::Tweens::timer(0.01).onComplete([&] { Main::i->setScene(b); });
  // Drops the "A.added" entry from setScene, so the log covers just the one frame below.
  log.clear();
  step();
  // The tween kit runs before the scene's update: A is removed before any update this frame.
  EXPECT_EQ(log, (std::vector<std::string>{"A.removed", "B.added", "B.update"}));
}

TEST_F(App, ErrorEscapingAFrameReachesFatalHandler) {
  struct Thrower : Scene {
    // The exception leaves the scene's update uncaught; the frame has to catch it and hand its
    // text to the fatal handler, or it would end the test here.
    void update() override { throw std::runtime_error("boom"); }
  };
  Main::i->setScene(std::make_shared<Thrower>());
  step();
  ASSERT_EQ(fatalMessages.size(), 1u);
  EXPECT_EQ(fatalMessages[0], "boom");
  fatalMessages.clear();  // provoked
}

TEST_F(App, ErrorsInCallbacksAndCompletionsAreCaught) {
  kit::Tweens::timer(0).onComplete([] { throw std::runtime_error("timer"); });
  kit::MainThread::post([] { throw std::runtime_error("load"); });
  KeySelector::keyHandler = [](int) { throw std::runtime_error("hook"); };
  kit::Stage::get().keyDown(66);
  step();
  // The order is when each callback runs, not when it was set up. The key hook throws inside
  // keyDown, before the frame; within the step, posted work runs ahead of the tweens. Each error
  // is caught by itself, so the earlier ones do not stop the later ones.
  EXPECT_EQ(fatalMessages, (std::vector<std::string>{"hook", "load", "timer"}));
  fatalMessages.clear();  // provoked
}

TEST_F(App, QuitRequestsAnOrderlyExitWithZero) {
  // quitGame runs from the transition's callback, so frames must pass before it is called. It only
  // records a request and an exit code, which is why the test can go on to read both.
  TransitionMeister::startTransition([] { Main::i->quitGame(); });
  runFor(0.5);
  EXPECT_TRUE(kit::Stage::get().exitRequested());
  EXPECT_EQ(kit::Stage::get().exitCode(), 0);
}

TEST_F(App, ResizeLaysOutDebugAndTransitionLayers) {
  kit::Stage::get().resize(1600, 900);
  EXPECT_DOUBLE_EQ(Main::i->oakLog->y, 900);
  // Still a single shape after the resize: the cover is redrawn at the new size, not added on top
  // of the old rectangle.
  ASSERT_EQ(Main::i->transitionLayer->graphics.shapes().size(), 1u);
  EXPECT_DOUBLE_EQ(Main::i->transitionLayer->graphics.shapes()[0].w, 1600);
  EXPECT_DOUBLE_EQ(Main::i->transitionLayer->graphics.shapes()[0].h, 900);
}

// Every store of every layer comes back to its start-up state, although the root names none of
// them: each must have registered its reset from a file that is linked whenever its state is.
TEST_F(App, ResetAllReturnsEveryStoreToItsStartUpState) {
  // One row for each store: dirty moves it away from its start-up state, and atStart tells whether
  // it is back there. A new store with state to reset needs a row here to be covered.
  struct Store {
    const char* name;
    std::function<void()> dirty;
    std::function<bool()> atStart;
  };
  const std::vector<Store> stores = {
      {"Keyz", [] { Keyz::set(65, true); }, [] { return Keyz::held.empty(); }},
      {"Mouze", [] { Mouze::x = 5, Mouze::middleDown = true; },
       [] { return Mouze::x == 0 && !Mouze::middleDown; }},
      {"KeySelector", [] { KeySelector::keyHandler = [](int) {}; },
       [] { return !KeySelector::keyHandler; }},
      {"Joyz", [] { Joyz::axis[1] = 0.9, Joyz::movingUp = true; },
       [] { return Joyz::axis[1] == 0 && !Joyz::movingUp; }},
      {"TransitionMeister", [] { TransitionMeister::allowInteraction = true; },
       [] { return !TransitionMeister::allowInteraction; }},
      {"KeyConfig", [] { KeyConfig::attack = 1; }, [] { return KeyConfig::attack == 65; }},
      {"Settings", [] { Settings::soundVolume = 7, Settings::PATH = "elsewhere.cfg"; },
       [] { return Settings::soundVolume == 100 && Settings::PATH == "settings.cfg"; }},
      {"Score", [] { Score::char1_highscore_easy = 9; },
       [] { return Score::char1_highscore_easy == 0; }},
      {"SoundMeister", [] { SoundMeister::lastSong = "stage1"; },
       [] { return !SoundMeister::lastSong; }},
      {"TilesheetMeister",
       [] { TilesheetMeister::particleAtlas = std::make_shared<Atlas>("x", "{}"); },
       [] { return !TilesheetMeister::particleAtlas; }},
      {"TileIndices", [] { TileIndices::SHOT_CIRCLE = 3, TileIndices::BG_CLOUD = 4; },
       [] { return TileIndices::SHOT_CIRCLE == 0 && TileIndices::BG_CLOUD == 0; }},
      {"GameDataMeister", [] { GameDataMeister::character = 2, GameDataMeister::reports = {"x"}; },
       [] { return GameDataMeister::character == 0 && GameDataMeister::reports.empty(); }},
      {"MenuNavigator", [] { MenuNavigator::enabled = false, MenuNavigator::acceptMove = false; },
       [] { return MenuNavigator::enabled && MenuNavigator::acceptMove; }},
  };
  // All stores are changed before the single resetAll, so one call has to restore them together.
  for (const auto& s : stores) s.dirty();
  // Guards the test itself: if dirty had no effect, or atStart were true regardless, the check
  // after the reset would pass without proving anything.
  for (const auto& s : stores) EXPECT_FALSE(s.atStart()) << s.name << " was not changed";
  Main::resetAll();
  for (const auto& s : stores) EXPECT_TRUE(s.atStart()) << s.name << " kept its state";
}

// Does not use the App fixture, because the settings file and the window have to be in place
// before Main::main runs.
TEST(AppStartUp, ResizeDuringStartUpIsQueuedUntilTheTransitionLayerExists) {
  // A window layer that resizes at once, so the stored resolution's request arrives in the
  // middle of start-up, before the transition layer is made.
  struct EagerWindow : kit::Window {
    void requestSize(int w, int h) override {
      // Resizes inside the request itself, with no frame in between, which is what puts the event
      // in the middle of start-up. Sizes of zero or less are ignored.
      if (w > 0 && h > 0) kit::Stage::get().resize(w, h);
    }
    void setFullscreen(bool) override {}
    void showCursor(bool) override {}
  };
  auto dir = std::filesystem::temp_directory_path() / "lvx_eager_resize";
  // Clears anything an earlier, interrupted run left behind, so the only settings read are those
  // written below.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto old = std::filesystem::current_path();
  // The settings path is relative, so the working directory decides which settings.cfg start-up
  // finds.
  std::filesystem::current_path(dir);
  Main::resetAll();
  kit::Files::writeText("settings.cfg",
                        R"({"fullscreen":false,"fpsDisplay":true,"resolution":"1280x720"})");
  kit::Stage::get().setWindow(std::make_shared<EagerWindow>());
  Main::main();
  ASSERT_NE(Main::i->transitionLayer, nullptr);
  const auto& shapes = Main::i->transitionLayer->graphics.shapes();
  // One rectangle of 1280 by 720 shows that the early resize was kept and applied once the layer
  // existed, not lost.
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_DOUBLE_EQ(shapes[0].w, 1280);
  EXPECT_DOUBLE_EQ(shapes[0].h, 720);
  Main::resetAll();
  // Leaves the temporary directory before deleting it, since some platforms refuse to remove the
  // current directory.
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}
