// The animated sprite part: each tile stays for tickDelay calls, the cycle wraps, and odd lists
// (empty, one tile) never index out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/TileGraphic.h"

namespace {

struct AnimCase {
  const char* name;
  std::vector<int> tiles;
  int tickDelay;
  std::vector<int> expected;  // the tile after construction, then after each call of tick()
};

TEST(AnimatedTileGraphic, CyclesThroughItsTiles) {
  const AnimCase cases[] = {
      {"empty list", {}, 2, {0, 0, 0, 0, 0}},
      {"one tile", {7}, 1, {7, 7, 7, 7}},
      {"delay 1 changes every call", {1, 2, 3}, 1, {1, 2, 3, 1, 2}},
      // The body: the first tile stays until the seventh call, then each for seven calls.
      {"body", {4, 5, 6}, 7,
       {4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnimatedTileGraphic g(3, -4, c.tiles, c.tickDelay, 0.5, true);
    EXPECT_EQ(g.x, 3);
    EXPECT_EQ(g.y, -4);
    EXPECT_EQ(g.rotation, 0.5);
    std::vector<int> seen{g.tile};
    for (size_t i = 1; i < c.expected.size(); ++i) {
      g.tick();
      seen.push_back(g.tile);
      EXPECT_GE(g.currentIndex, 0);
      EXPECT_LT(g.currentIndex, std::max<int>(1, static_cast<int>(c.tiles.size())));
    }
    EXPECT_EQ(seen, c.expected);
  }
}

}  // namespace
