// Logical size, zoom and stretch, and the window requests of both resolution modes.
#include "engine/ScreenMeister.h"

#include "engine/Main.h"
#include "engine/Scene.h"
#include "settings/Settings.h"
#include "support/Headless.h"

using testing_support::HeadlessTest;

namespace {
class Screen : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
    // The first start writes the defaults (full screen on); these tests start from a window.
    Settings::fullscreen = false;
    kit::Stage::get().displayState = kit::DisplayState::NORMAL;
    resizes = std::make_shared<Counter>();
    Main::i->setScene(resizes);
    win()->requests = 0;
  }
  struct Counter : Scene {
    int n = 0;
    void resized() override { ++n; }
  };
  kit::NullWindow* win() { return kit::Stage::get().nullWindow(); }
  void stageSize(int w, int h) { kit::Stage::get().resize(w, h); }
  std::shared_ptr<Counter> resizes;
};

ScreenRes fixed(int w, int h) { return ScreenRes(w, h); }
}  // namespace

TEST(ScreenZoom, RoundsTheSmallerRatioHalfUp) {
  Main::resetAll();
  Settings::resolution = ScreenRes(0, 0, true);
  struct Case {
    int w, h;
    double zoom;
  } cases[] = {{940, 720, 1.0},   {1024, 768, 1.07}, {1600, 900, 1.25},
               {1920, 1080, 1.5}, {800, 600, 0.83},  {1880, 720, 1.0}};
  for (auto c : cases) {
    kit::Stage::get().stageWidth = c.w;
    kit::Stage::get().stageHeight = c.h;
    EXPECT_DOUBLE_EQ(ScreenMeister::getZoom(), c.zoom) << c.w << "x" << c.h;
  }
  // A fixed resolution is measured by itself, not by the window.
  Settings::resolution = fixed(1280, 720);
  EXPECT_DOUBLE_EQ(ScreenMeister::getZoom(), 1.0);
  Main::resetAll();
}

TEST_F(Screen, AutomaticModeFollowsTheWindowUnscaled) {
  stageSize(1600, 900);
  EXPECT_EQ(ScreenMeister::getWidth(), 1600);
  EXPECT_EQ(ScreenMeister::getHeight(), 900);
  EXPECT_DOUBLE_EQ(Main::i->screen2D->scaleX, 1);
  EXPECT_EQ(win()->requests, 0);
}

TEST_F(Screen, AutomaticModeHoldsTheWindowAtLeast940x720) {
  stageSize(800, 600);
  // Both axes in one request.
  EXPECT_EQ(win()->requests, 1);
  EXPECT_EQ(win()->lastWidth, 940);
  EXPECT_EQ(win()->lastHeight, 720);
  EXPECT_EQ(resizes->n, 2);  // once for the request, once by Main.resize
  steps(3);                  // the window manager carries the request out
  EXPECT_EQ(kit::Stage::get().stageWidth, 940);
  EXPECT_EQ(kit::Stage::get().stageHeight, 720);
}

// An 800 x 600 screen whose window manager draws a 25-pixel title bar and 1-pixel edges: the
// room for the window's inside is 798 x 574, less than the designed 940 x 720.
class SmallDesktop : public Screen {
 protected:
  void SetUp() override {
    Screen::SetUp();
    win()->usable = {0, 0, 800, 600};
    win()->borders = {25, 1, 1, 1};
    win()->x = 1, win()->y = 25;
    win()->fullscreen = false;
  }
  // Runs frames until the window has made no request for ten of them.
  void settle() {
    for (int quiet = 0, i = 0; quiet < 10 && i < 200; ++i) {
      const int before = win()->requests;
      step();
      quiet = win()->requests == before ? quiet + 1 : 0;
    }
  }
  void expectWholeInTheRoom() {
    auto& s = kit::Stage::get();
    EXPECT_EQ(s.stageWidth, 798);
    EXPECT_EQ(s.stageHeight, 574);
    EXPECT_GE(win()->x - 1, 0);
    EXPECT_GE(win()->y - 25, 0);  // the title bar on the screen
    EXPECT_LE(win()->x + s.stageWidth + 1, 800);
    EXPECT_LE(win()->y + s.stageHeight + 1, 600);
    EXPECT_EQ(ScreenMeister::getWidth(), 798);
    EXPECT_DOUBLE_EQ(ScreenMeister::getZoom(), 0.8);
    EXPECT_DOUBLE_EQ(Main::i->screen2D->scaleX, 1);
    // Stable: the window asks for nothing more.
    const int before = win()->requests;
    steps(5);
    ScreenMeister::onWindowResize();
    EXPECT_EQ(win()->requests, before);
  }
};

TEST_F(SmallDesktop, AutomaticModeFillsTheRoomAndTheLayoutZoomsBelowOne) {
  stageSize(600, 400);  // dragged smaller than the screen
  settle();
  expectWholeInTheRoom();
}

TEST_F(SmallDesktop, AFixedResolutionThenAutoGivesTheWholeRoomBack) {
  ScreenMeister::setResolution(fixed(1280, 800));
  settle();
  // Fitted to the room with its shape kept, stretched to the window.
  EXPECT_EQ(kit::Stage::get().stageWidth, 798);
  EXPECT_EQ(kit::Stage::get().stageHeight, 498);
  EXPECT_DOUBLE_EQ(Main::i->screen2D->scaleX, 798.0 / 1280.0);

  ScreenMeister::setResolution(Settings::allResolutions[0]);
  settle();
  expectWholeInTheRoom();
  // And again from the window Auto left.
  ScreenMeister::setResolution(fixed(1024, 768));
  settle();
  ScreenMeister::setResolution(Settings::allResolutions[0]);
  settle();
  expectWholeInTheRoom();
}

TEST_F(Screen, FixedResolutionStretchesEachAxis) {
  kit::Stage::get().displayState = kit::DisplayState::FULL_SCREEN_INTERACTIVE;
  Settings::fullscreen = true;
  win()->applyRequests = false;
  stageSize(1920, 1080);
  int before = resizes->n;
  ScreenMeister::setResolution(fixed(1024, 768));
  EXPECT_EQ(win()->lastWidth, 1024);
  EXPECT_EQ(resizes->n, before + 1);
  EXPECT_DOUBLE_EQ(Main::i->screen2D->scaleX, 1.875);
  EXPECT_DOUBLE_EQ(Main::i->screen2D->scaleY, 1.40625);
  EXPECT_DOUBLE_EQ(Main::i->debugLayer2D->scaleX, 1.875);
  EXPECT_DOUBLE_EQ(Main::i->transitionLayer->scaleX, 1.0);
  EXPECT_EQ(ScreenMeister::getWidth(), 1024);
  // So the fades cover the whole screen, not the logical size in its corner.
  stageSize(2560, 1440);
  const auto& fade = Main::i->transitionLayer->graphics.shapes();
  ASSERT_EQ(fade.size(), 1u);
  EXPECT_DOUBLE_EQ(fade[0].w, 2560);
  EXPECT_DOUBLE_EQ(fade[0].h, 1440);
}

TEST_F(Screen, FixedResolutionMatchingTheWindowSendsNothing) {
  stageSize(1280, 720);
  win()->requests = 0;
  int before = resizes->n;
  ScreenMeister::setResolution(fixed(1280, 720));
  EXPECT_EQ(win()->requests, 0);
  EXPECT_EQ(resizes->n, before);
  EXPECT_DOUBLE_EQ(Main::i->screen2D->scaleX, 1);
}

TEST_F(Screen, AutomaticEntryNeverResizesTheWindow) {
  ScreenMeister::setResolution(Settings::allResolutions[0]);
  EXPECT_EQ(win()->requests, 0);
  EXPECT_DOUBLE_EQ(Main::i->screen2D->scaleX, 1);
}

// The window was sized for the fixed resolution; going back to Auto gives the window a fresh start
// has, while choosing Auto again leaves a window the player sized alone.
TEST_F(Screen, AutomaticAfterAFixedResolutionReturnsToTheStartWindow) {
  ScreenMeister::setResolution(fixed(1920, 1080));
  steps(3);
  ASSERT_EQ(kit::Stage::get().stageWidth, 1920);
  ScreenMeister::setResolution(Settings::allResolutions[0]);
  EXPECT_EQ(win()->lastWidth, 940);
  EXPECT_EQ(win()->lastHeight, 720);
  steps(3);
  EXPECT_EQ(kit::Stage::get().stageWidth, 940);
  EXPECT_EQ(kit::Stage::get().stageHeight, 720);
  EXPECT_EQ(ScreenMeister::getWidth(), 940);
  EXPECT_DOUBLE_EQ(Main::i->screen2D->scaleX, 1);

  stageSize(1200, 900);
  win()->requests = 0;
  ScreenMeister::setResolution(Settings::allResolutions[0]);
  EXPECT_EQ(win()->requests, 0);
  EXPECT_EQ(ScreenMeister::getWidth(), 1200);
}

TEST_F(Screen, RefusedSizeDoesNotPingPong) {
  // The window manager will not go above 1366 x 768.
  win()->maxWidth = 1366;
  win()->maxHeight = 768;
  ScreenMeister::setResolution(fixed(1920, 1080));
  int requestsAfterFirst = win()->requests;
  steps(10);
  ScreenMeister::onWindowResize();
  ScreenMeister::onWindowResize();
  // One more request after the real change, then none while the window stays put.
  EXPECT_LE(win()->requests, requestsAfterFirst + 1);
  EXPECT_DOUBLE_EQ(Main::i->screen2D->scaleX, 1366.0 / 1920.0);
}

TEST_F(Screen, ToggleFullscreenTwiceReturnsToWindow) {
  kit::Stage::get().displayState = kit::DisplayState::NORMAL;
  ScreenMeister::toggleFullscreen();
  EXPECT_TRUE(Settings::fullscreen);
  EXPECT_TRUE(win()->fullscreen);
  ScreenMeister::toggleFullscreen();
  EXPECT_FALSE(Settings::fullscreen);
  EXPECT_FALSE(win()->fullscreen);
}

TEST_F(Screen, HitTestingFollowsTheStretchedLayer) {
  kit::Stage::get().displayState = kit::DisplayState::FULL_SCREEN_INTERACTIVE;
  Settings::fullscreen = true;
  win()->applyRequests = false;
  stageSize(1880, 720);
  ScreenMeister::setResolution(fixed(940, 720));  // x stretched 2x, y 1x
  auto button = std::make_shared<kit::Sprite>();
  button->graphics.beginFill(0xffffff);
  button->graphics.drawRect(0, 0, 100, 50);
  button->x = 400;
  button->y = 300;
  Main::i->screen2D->addChild(button);
  double lx = -1, ly = -1;
  button->addEventListener("click", [&](kit::Event& e) { lx = e.localX, ly = e.localY; });
  auto& s = kit::Stage::get();
  s.mouseButton(1, true, 410, 310);  // logical 205: left of the button
  s.mouseButton(1, false, 410, 310);
  EXPECT_EQ(lx, -1);
  s.mouseButton(1, true, 820, 310);  // logical 410, 310
  s.mouseButton(1, false, 820, 310);
  EXPECT_DOUBLE_EQ(lx, 10);
  EXPECT_DOUBLE_EQ(ly, 10);
}
