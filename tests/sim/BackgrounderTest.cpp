// The scrolling city: district layouts, the first step's pieces, the spawn rhythm and the pause.
#include "sim/Backgrounder.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/Particle.h"
#include "sim/PlayField.h"
#include "sim/RunState.h"
#include "sim/ScriptedRandom.h"

namespace {

// Checks how the scrolling background spawns its pieces, using scripted random numbers so that
// each pick and position can be worked out in advance. setLevel chooses a district's pieces and
// spacing, tick runs three separate countdowns for rows, ground and dust, and update does the same
// unless the field is paused. The run, the field and the background are declared in the order they
// depend on each other, since members are built in that order. District changes leave the
// countdowns running, so tests that need a fresh rhythm set them to 0 themselves.
class BackgrounderTest : public scripted_random::Fixture {
 protected:
  RunState run;
  PlayField field{&run};
  Backgrounder bg{field.background_tiles, field.background_objects, field.background_effects,
                  field};
};

// The step numbers (0 = first tick) at which a list grew, over `steps` ticks.
struct Arrivals {
  // A step appears once in a list however many pieces arrived in it: a row of five is one entry.
  std::vector<int> rows, dust, ground;
};

// Detects arrivals by comparing list sizes before and after each tick. This relies on tick() not
// removing pieces, as a removal would be counted as an arrival or hide one.
Arrivals arrivalsOver(Backgrounder& bg, int steps) {
  Arrivals a;
  for (int s = 0; s < steps; ++s) {
    const size_t o = bg.background_objects.size(), d = bg.background_effects.size(),
                 g = bg.background_tiles.size();
    bg.tick();
    if (bg.background_objects.size() != o) a.rows.push_back(s);
    if (bg.background_effects.size() != d) a.dust.push_back(s);
    if (bg.background_tiles.size() != g) a.ground.push_back(s);
  }
  return a;
}

// The expected arrivals for a period, starting with step 0: every(21, 80) gives 0, 21, 42 and 63.
std::vector<int> every(int period, int steps) {
  std::vector<int> v;
  for (int s = 0; s < steps; s += period) v.push_back(s);
  return v;
}

// Meant for pieces just spawned: y must still be the starting height, before any movement is
// applied.
void expectScrolling(const EffectParticle& p, double y) {
  EXPECT_EQ(p.y, y);
  EXPECT_EQ(p.vel_x, 0);
  EXPECT_FLOAT_EQ(p.vel_y, 6.2);
  EXPECT_EQ(p.scale, 4.0);
  EXPECT_EQ(p.alpha, 1);
  EXPECT_EQ(p.tickLength, 242);
  EXPECT_EQ(p.boxWidth, 300);
  EXPECT_EQ(p.boxHeight, 800);
  EXPECT_EQ(p.rotation, 0);
  EXPECT_EQ(p.alphaVel, 0);
  EXPECT_EQ(p.scaleVel, 0);
}

}  // namespace

TEST_F(BackgrounderTest, DistrictLayouts) {
  struct Case {
    int level;
    std::vector<int> objects;
    size_t overlays;
    int objectInterval, inRowCount, interval, verticalInterval, ground;
  };
  const std::vector<int> buildings{TileIndices::BUILDING_1, TileIndices::BUILDING_2,
                                   TileIndices::BUILDING_3, TileIndices::BUILDING_4};
  // Levels outside 1 to 5 get the layout of level 1, tried here with 0, 6 and -2.
  const Case cases[] = {
      {1, buildings, 8, 20, 5, 200, 75, TileIndices::GRASS},
      {0, buildings, 8, 20, 5, 200, 75, TileIndices::GRASS},
      {6, buildings, 8, 20, 5, 200, 75, TileIndices::GRASS},
      {-2, buildings, 8, 20, 5, 200, 75, TileIndices::GRASS},
      {2,
       {TileIndices::INDUSTRY_1, TileIndices::INDUSTRY_2, TileIndices::INDUSTRY_3,
        TileIndices::INDUSTRY_4, TileIndices::INDUSTRY_5, TileIndices::INDUSTRY_6,
        TileIndices::INDUSTRY_7},
       0, 16, 4, 210, 60, TileIndices::BROWNISH_ASPHALT},
      {3,
       {TileIndices::GARDENS_1, TileIndices::GARDENS_2, TileIndices::GARDENS_3,
        TileIndices::GARDENS_4, TileIndices::GARDENS_5, TileIndices::GARDENS_6},
       0, 16, 7, 150, 50, TileIndices::GRASS},
      {4,
       {TileIndices::RESIDENT_1, TileIndices::RESIDENT_2, TileIndices::RESIDENT_3,
        TileIndices::RESIDENT_4, TileIndices::RESIDENT_5},
       0, 24, 4, 200, 100, TileIndices::GRASS},
      {5,
       {TileIndices::DOWNTOWN_1, TileIndices::DOWNTOWN_2, TileIndices::DOWNTOWN_3,
        TileIndices::DOWNTOWN_4, TileIndices::DOWNTOWN_5},
       0, 24, 4, 200, 100, TileIndices::GRASS},
  };
  EXPECT_EQ(bg.commonTickLength, 242);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // All cases use the same object, so a layout must replace the previous one; lists that were
    // added to would fail the comparison.
    bg.setLevel(c.level);
    EXPECT_EQ(bg.foregroundObjects, c.objects);
    EXPECT_EQ(bg.foregroundEffects.size(), c.overlays);
    EXPECT_EQ(bg.objectInterval, c.objectInterval);
    EXPECT_EQ(bg.groundInterval, 23);
    EXPECT_EQ(bg.effectInterval, 2);
    EXPECT_EQ(bg.inRowCount, c.inRowCount);
    EXPECT_EQ(bg.interval, c.interval);
    EXPECT_EQ(bg.verticalInterval, c.verticalInterval);
    EXPECT_EQ(bg.ground, c.ground);
  }
  // Choosing districts neither starts a countdown nor flips the row phase, and it uses up no
  // random numbers.
  EXPECT_EQ(bg.objectTick, 0);
  EXPECT_FALSE(bg.foregroundAlternate);
  EXPECT_EQ(scripted_random::draws, 0);
}

TEST_F(BackgrounderTest, FirstTickPlacesARowADustCloudAndAGroundStrip) {
  bg.setLevel(1);
  // Per slot: overlay chance (< 0.3 places one, then its pick), then the piece's pick.
  scripted_random::play({0.1, 0.5, 0.0,   // overlay 5 before building 1
                         0.3, 0.99,       // 0.3 is no overlay; building 4
                         0.29, 0.999, 0.25,  // overlay 8 before building 2
                         0.9, 0.5,        // building 3
                         0.5, 0.74,       // building 3
                         0.5, 0.25, 0.5, 0.5});  // dust: x, speed, size, alpha
  bg.tick();
  // The five slots use 3, 2, 3, 2 and 2 numbers and the dust cloud 4, which makes 16. A pick is
  // the number times the count of choices, cut to an integer: 0.999 * 8 gives index 7, the eighth
  // overlay.
  EXPECT_EQ(scripted_random::draws, 16);

  struct Piece {
    double x;
    int tile;
  };
  // Five slots 200 apart. An overlay shares the x of its building and comes just before it in the
  // list.
  const Piece row[] = {
      {0, TileIndices::BUILDING_EFFECT_5}, {0, TileIndices::BUILDING_1},
      {200, TileIndices::BUILDING_4},      {400, TileIndices::BUILDING_EFFECT_8},
      {400, TileIndices::BUILDING_2},      {600, TileIndices::BUILDING_3},
      {800, TileIndices::BUILDING_3},
  };
  ASSERT_EQ(bg.background_objects.size(), std::size(row));
  for (size_t i = 0; i < std::size(row); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bg.background_objects[i].x, row[i].x);
    EXPECT_EQ(bg.background_objects[i].type, row[i].tile);
    expectScrolling(bg.background_objects[i], -380);
  }

  ASSERT_EQ(bg.background_tiles.size(), 3u);
  const double groundX[] = {0, 275, 550};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(bg.background_tiles[i].x, groundX[i]);
    EXPECT_EQ(bg.background_tiles[i].type, TileIndices::GRASS);
    expectScrolling(bg.background_tiles[i], 0);
  }

  ASSERT_EQ(bg.background_effects.size(), 1u);
  const EffectParticle& dust = bg.background_effects[0];
  EXPECT_EQ(dust.type, TileIndices::DUST_CLOUD);
  // With the scripted 0.5 this is 130; the range runs from -300 up to 560.
  EXPECT_EQ(dust.x, 0.5 * 860 - 300);
  EXPECT_EQ(dust.y, -400);
  EXPECT_EQ(dust.vel_x, 0);
  EXPECT_FLOAT_EQ(dust.vel_y, 16.2 + 0.25 * 20);
  EXPECT_EQ(dust.scale, 12);
  EXPECT_EQ(dust.alpha, 0.75);
  EXPECT_EQ(dust.tickLength, 242);
  EXPECT_EQ(dust.boxWidth, 300);
  EXPECT_EQ(dust.boxHeight, 800);
}

TEST_F(BackgrounderTest, RowsGroundAndDustComeAtTheirDistrictsRhythm) {
  struct Case {
    int level;
    // Each period is one more than the district's interval. The spawning tick sets the countdown
    // to 20, twenty ticks bring it to 0, and the next one spawns again, so rows come 21 ticks
    // apart.
    int rowPeriod, rowSize, shift;
  };
  const Case cases[] = {{1, 21, 5, 75}, {2, 17, 4, 60}, {3, 17, 7, 50}, {4, 25, 4, 100},
                        {5, 25, 4, 100}};
  constexpr int kSteps = 80;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    bg.background_objects.clear();
    bg.background_tiles.clear();
    bg.background_effects.clear();
    // setLevel would carry the countdowns and the row phase over from the previous district, so
    // they are put back to their starting state by hand.
    bg.objectTick = bg.groundTick = bg.effectTick = 0;
    bg.foregroundAlternate = false;
    bg.setLevel(c.level);
    // With no overlays a row takes up exactly rowSize entries, so index rowSize is the first piece
    // of the second row.
    scripted_random::play({}, 0.5);  // 0.5 never places an overlay
    const Arrivals a = arrivalsOver(bg, kSteps);
    EXPECT_EQ(a.rows, every(c.rowPeriod, kSteps));
    EXPECT_EQ(a.ground, every(24, kSteps));
    EXPECT_EQ(a.dust, every(3, kSteps));
    // Every second row is shifted left.
    ASSERT_GE(bg.background_objects.size(), 2u * c.rowSize);
    EXPECT_EQ(bg.background_objects[0].x, 0);
    EXPECT_EQ(bg.background_objects[c.rowSize].x, -c.shift);
    EXPECT_EQ(bg.background_objects[c.rowSize - 1].x, (c.rowSize - 1) * bg.interval);
  }
}

TEST_F(BackgrounderTest, NoOverlayDrawsWhereTheDistrictHasNone) {
  bg.setLevel(2);
  scripted_random::play({}, 0.1);  // would place an overlay in every slot if one were drawn
  bg.tick();
  EXPECT_EQ(scripted_random::draws, 4 + 4);  // four pieces, then the dust cloud
  EXPECT_EQ(bg.background_objects.size(), 4u);
}

TEST_F(BackgrounderTest, ADistrictChangeKeepsTheRunningCountdownsAndPhase) {
  bg.setLevel(1);
  scripted_random::play({}, 0.5);
  bg.tick();
  bg.setLevel(2);
  // The countdown still holds the 20 of district 1, not the 16 of district 2.
  EXPECT_EQ(bg.objectTick, 20);
  EXPECT_TRUE(bg.foregroundAlternate);
  const Arrivals a = arrivalsOver(bg, 40);
  // The old countdown of 20 has to run out first, so the next row comes at step 20; from then on
  // the new period of 17 applies, giving 37.
  EXPECT_EQ(a.rows, (std::vector<int>{20, 37}));
  // The first industrial row is the shifted one.
  EXPECT_EQ(bg.background_objects[5].x, -60);
  // Indices 0 to 4 belong to the row of district 1. The pick of 0.5 among seven pieces gives index
  // 3, the fourth.
  EXPECT_EQ(bg.background_objects[5].type, TileIndices::INDUSTRY_4);
}

TEST_F(BackgrounderTest, PauseStopsTheBackgroundWhereItIs) {
  bg.setLevel(1);
  scripted_random::play({}, 0.5);
  bg.update();
  const size_t objects = bg.background_objects.size();
  EXPECT_EQ(bg.effectTick, 2);
  field.paused = true;
  // Ten updates are more than the dust period of 3, so an ignored pause would show in the
  // countdowns.
  for (int i = 0; i < 10; ++i) bg.update();
  EXPECT_EQ(bg.background_objects.size(), objects);
  EXPECT_EQ(bg.effectTick, 2);
  EXPECT_EQ(bg.objectTick, 20);
  EXPECT_EQ(bg.groundTick, 23);
  field.paused = false;
  bg.update();
  // The countdown goes on from 2 where it stopped, neither restarted nor catching up on the ten
  // paused updates.
  EXPECT_EQ(bg.effectTick, 1);
  EXPECT_EQ(bg.objectTick, 19);
}
