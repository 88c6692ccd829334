// Fitting a window to the usable desktop: its shape kept, its frame inside, moved only when needed.
#include "kit/WindowFit.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFit, ShrinksToTheUsableAreaAndCentresWhatWouldRunOff) {
  const kit::PixelRect desk{0, 0, 1280, 1024};
  const kit::FrameBorders frame{20, 1, 1, 1};  // room inside: 1278 x 1003
  const kit::FrameBorders none{};
  struct Case {
    const char* name;
    int w, h, x, y;
    kit::PixelRect usable;
    kit::FrameBorders borders;
    kit::WindowPlace expected;
  };
  const Case cases[] = {
      {"too wide: shrunk on both axes alike, then centred", 1920, 1080, 100, 100, desk, frame,
       {1, 162, 1278, 718}},
      {"too tall for the frame: the height decides", 1280, 1024, 0, 0, desk, frame,
       {13, 20, 1253, 1003}},
      {"fits where it is: untouched", 940, 720, 170, 152, desk, frame, {170, 152, 940, 720}},
      {"exactly the room, frame on the edges: untouched", 1278, 1003, 1, 20, desk, frame,
       {1, 20, 1278, 1003}},
      {"fits but its frame runs past the right edge: centred", 940, 720, 600, 400, desk, frame,
       {170, 161, 940, 720}},
      {"frame above the area's top (a panel there): centred below it", 1024, 768, 0, 0,
       {0, 30, 1280, 994}, none, {128, 143, 1024, 768}},
      {"a second screen to the right: fitted and centred on it", 1920, 1200, 1400, 100,
       {1280, 0, 1920, 1080}, none, {1376, 0, 1728, 1080}},
      {"a very long shape keeps at least one pixel", 100000, 10, 0, 0, desk, frame,
       {1, 521, 1278, 1}},
      {"no usable area known: the request as it is", 1920, 1080, 5, 6, {0, 0, 0, 0}, frame,
       {5, 6, 1920, 1080}},
      {"borders larger than the area: the request as it is", 800, 600, 5, 6, {0, 0, 30, 30},
       {20, 20, 20, 20}, {5, 6, 800, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kit::WindowPlace p = kit::fitWindow(c.w, c.h, c.x, c.y, c.usable, c.borders);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
  }
}

}  // namespace
