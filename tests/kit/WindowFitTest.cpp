// The room a desktop leaves a window, the least size a window is held at within it, and fitting a
// window to the usable desktop: its shape kept, its frame inside, moved only when needed (centred,
// or, going back to a place, only as far as it runs off).
#include "kit/WindowFit.h"

#include <gtest/gtest.h>

namespace {

const kit::PixelRect DESK{0, 0, 1280, 1024};
const kit::FrameBorders FRAME{20, 1, 1, 1};  // room inside: 1278 x 1003

struct PlaceCase {
  const char* name;
  int w, h, x, y;
  kit::PixelRect usable;
  kit::FrameBorders borders;
  kit::WindowPlace expected;
};

// Where `place` (fitWindow or keepOnArea) puts each case's window.
template <class Place>
void expectPlaces(Place place, std::initializer_list<PlaceCase> cases) {
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const kit::WindowPlace p = place(c.w, c.h, c.x, c.y, c.usable, c.borders);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
  }
}

TEST(WindowFit, ShrinksToTheUsableAreaAndCentresWhatWouldRunOff) {
  const kit::FrameBorders none{};
  expectPlaces(kit::fitWindow, {
      {"too wide: shrunk on both axes alike, then centred", 1920, 1080, 100, 100, DESK, FRAME,
       {1, 162, 1278, 718}},
      {"too tall for the frame: the height decides", 1280, 1024, 0, 0, DESK, FRAME,
       {13, 20, 1253, 1003}},
      {"fits where it is: untouched", 940, 720, 170, 152, DESK, FRAME, {170, 152, 940, 720}},
      {"exactly the room, frame on the edges: untouched", 1278, 1003, 1, 20, DESK, FRAME,
       {1, 20, 1278, 1003}},
      {"fits but its frame runs past the right edge: centred", 940, 720, 600, 400, DESK, FRAME,
       {170, 161, 940, 720}},
      {"frame above the area's top (a panel there): centred below it", 1024, 768, 0, 0,
       {0, 30, 1280, 994}, none, {128, 143, 1024, 768}},
      {"a second screen to the right: fitted and centred on it", 1920, 1200, 1400, 100,
       {1280, 0, 1920, 1080}, none, {1376, 0, 1728, 1080}},
      {"a very long shape keeps at least one pixel", 100000, 10, 0, 0, DESK, FRAME,
       {1, 521, 1278, 1}},
      {"no usable area known: the request as it is", 1920, 1080, 5, 6, {0, 0, 0, 0}, FRAME,
       {5, 6, 1920, 1080}},
      {"borders larger than the area: the request as it is", 800, 600, 5, 6, {0, 0, 30, 30},
       {20, 20, 20, 20}, {5, 6, 800, 600}},
  });
}

// A window going back to its place after full screen: moved only as far as its frame runs off.
TEST(WindowFit, KeepOnAreaMovesAWindowOnlyAsFarAsItsFrameRunsOff) {
  expectPlaces(kit::keepOnArea, {
      {"fits where it is: untouched", 940, 720, 170, 152, DESK, FRAME, {170, 152, 940, 720}},
      {"frame 30 px below the bottom: up by 30, x kept", 940, 720, 170, 333, DESK, FRAME,
       {170, 303, 940, 720}},
      {"title bar 3 px above the top: down by 3", 1024, 740, 100, 17, DESK, FRAME,
       {100, 20, 1024, 740}},
      {"frame 61 px past the right edge: left by 61", 940, 720, 400, 100, DESK, FRAME,
       {339, 100, 940, 720}},
      {"past the left edge", 940, 720, -50, 100, DESK, FRAME, {1, 100, 940, 720}},
      {"off the corner of a second screen to the right: in to its edges", 900, 700, 2400, 500,
       {1280, 0, 1920, 1080}, {}, {2300, 380, 900, 700}},
      {"larger than the room: shrunk as fitWindow does, then kept where it was", 1920, 1080, 1,
       100, DESK, FRAME, {1, 100, 1278, 718}},
      {"no usable area known: the request as it is", 1920, 1080, 5, 6, {0, 0, 0, 0}, FRAME,
       {5, 6, 1920, 1080}},
  });
}

// A laptop's 1366 x 768 less a panel, and an 800 x 600 screen, each with a 25-pixel title bar.
TEST(WindowFit, HeldSizeGrowsToTheDesignedSizeOnlyAsFarAsTheRoomAllows) {
  const kit::FrameBorders frame{25, 1, 1, 1};
  const kit::PixelSize laptop = kit::windowRoom({0, 0, 1366, 728}, frame);
  const kit::PixelSize small = kit::windowRoom({0, 0, 800, 600}, frame);
  EXPECT_EQ(laptop.width, 1364);
  EXPECT_EQ(laptop.height, 702);
  EXPECT_EQ(small.width, 798);
  EXPECT_EQ(small.height, 574);
  EXPECT_FALSE(kit::windowRoom({0, 0, 20, 20}, {20, 20, 20, 20}).known());
  EXPECT_FALSE(kit::windowRoom({}, frame).known());

  const kit::PixelSize designed{940, 720};
  struct Case {
    const char* name;
    kit::PixelSize current, room, held;
  };
  const Case cases[] = {
      {"room for the designed size: held at it", {800, 600}, {1918, 1054}, {940, 720}},
      {"larger than the designed size: left alone", {1600, 900}, {1918, 1054}, {1600, 900}},
      {"short screen: as tall as the room, as wide as designed", {700, 500}, laptop, {940, 702}},
      {"small screen: the whole room", {600, 400}, small, {798, 574}},
      {"already filling the small room: left alone", {798, 574}, small, {798, 574}},
      {"wide enough, too short: only the height grows", {798, 300}, small, {798, 574}},
      {"too short and wider than the room: cut to it, never shrunk by shape",
       {1200, 300}, small, {798, 574}},
      {"larger than the room (maximised) and high enough: left alone", {800, 580}, small,
       {800, 580}},
      {"no room known: the designed size as it is", {1, 575}, {}, {940, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kit::PixelSize h = kit::heldSize(c.current, designed, c.room);
    EXPECT_EQ(h.width, c.held.width);
    EXPECT_EQ(h.height, c.held.height);
  }
  // The start of the automatic mode after a fixed resolution.
  const kit::PixelSize start = kit::heldMinimum(designed, small);
  EXPECT_EQ(start.width, 798);
  EXPECT_EQ(start.height, 574);
}

}  // namespace
