// Trail emitters: the rhythm of every kind, what one emission looks like, and emitting into the
// list that holds the emitter's own parent.
#include "sim/Emitter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sim/Particle.h"
#include "sim/ScriptedRandom.h"
#include "stage/BulletType.h"

namespace {

// In order x, y, scale and alpha, as the last-but-one test fills them in from a particle. All four
// differ, so a mixed-up field shows in the results.
constexpr EmitterParent kParent{100, 200, 2, 0.8};

struct Cadence {
  EmitterKind kind;
  // The number of quiet ticks between two emissions, so the full period is one longer.
  int maxTicks;
  size_t perEmission;
};

// MissileShot is the one entry that adds several particles at once; the others add a single one.
const Cadence kCadences[] = {
    {EmitterKind::Yellow, 2, 1},     {EmitterKind::Teal, 5, 1},       {EmitterKind::StrongShot, 1, 1},
    {EmitterKind::SingleShot, 1, 1}, {EmitterKind::ShieldOut, 10, 1}, {EmitterKind::Shield, 10, 1},
    {EmitterKind::Purple, 5, 1},     {EmitterKind::Pink, 5, 1},       {EmitterKind::MissileShot, 1, 9},
    {EmitterKind::Fireworks, 1, 1},  {EmitterKind::Boss, 3, 1},       {EmitterKind::Blue, 4, 1},
    {EmitterKind::Blood, 3, 1},
};

// What one emission of a kind looks like with the draws 0.1, 0.2, 0.3, 0.4 and the parent above.
struct Look {
  EmitterKind kind;
  // Points at the tile id so that it is read when the particle is compared, not when the table is
  // built. Null means the particle takes the tile given to the emitter.
  int* tile;
  int tickLength;
  double scale, rotation, vel_x, vel_y, y, alpha, alphaVel, scaleVel;
  // How many random numbers one emission uses up; the test checks this as strictly as the look
  // itself.
  int draws;
};

using scripted_random::Fixture;
using EmitterTest = Fixture;

}  // namespace

// A new emitter has ticks at 0 and therefore emits at once. Yellow with maxTicks 2 then emits on
// steps 0, 3, 6 and 9.
TEST_F(EmitterTest, EveryKindEmitsOnItsFirstTickThenOncePerPeriod) {
  for (const Cadence& c : kCadences) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EffectList list;
    Emitter e(c.kind, &list, 1, 20);
    EXPECT_EQ(e.maxTicks, c.maxTicks);
    EXPECT_EQ(e.ticks, 0);
    const int period = c.maxTicks + 1;
    // Four whole periods show that the countdown is reloaded with the same value after every
    // emission, not just after the first.
    for (int step = 0; step < 4 * period; ++step) {
      const size_t before = list.size();
      e.tick(kParent);
      // Measured per step, because the list keeps everything emitted so far.
      const size_t added = list.size() - before;
      EXPECT_EQ(added, step % period == 0 ? c.perEmission : 0u) << "step " << step;
    }
  }
}

// The scripted draws are all different, so each expected value also tells which draw it came from.
// The two shot kinds use the first for the y offset, the second for rotation and the last two for
// drift; the shields start with rotation, and Boss uses its two for drift alone. MissileShot and
// Fireworks have tests of their own.
TEST_F(EmitterTest, OneEmissionPerKindMatchesItsLookAndDrawOrder) {
  // y offset floor(0.1 * 61) = 6; drifts from r * 2 - 1.
  const Look looks[] = {
      {EmitterKind::Yellow, &TileIndices::YELLOW_TRAIL, 50, 2, 0.1, 0, 0, 200, 0.5, -0.01, -0.02, 1},
      {EmitterKind::Teal, &TileIndices::TEAL_TRAIL, 25, 2, 0.1, 0, 0, 200, 1, -0.04, 0.02, 1},
      {EmitterKind::StrongShot, &TileIndices::TRAIL_PURPLE, 25, 3, 0.2, 0.3 * 2 - 1, 0.4 * 2 - 1, 206,
       0.5, -0.02, 0.06, 4},
      {EmitterKind::SingleShot, &TileIndices::TRAIL_PINK, 25, 3, 0.2, 0.3 * 2 - 1, 0.4 * 2 - 1, 206,
       0.5, -0.02, 0.06, 4},
      {EmitterKind::ShieldOut, &TileIndices::PINK_TRAIL, 5, 0.5, 0.1, 0.2 * 2 - 1, 0.3 * 2 - 1, 200,
       0.5, -0.1, 0.2, 3},
      {EmitterKind::Shield, &TileIndices::YELLOW_TRAIL, 5, 0.5, 0.1, 0.2 * 2 - 1, 0.3 * 2 - 1, 200,
       0.5, -0.1, 0.2, 3},
      {EmitterKind::Purple, &TileIndices::PURPLE_TRAIL, 25, 2.5, 0.1, 0, 0, 200, 1, -0.04, -0.04, 1},
      {EmitterKind::Pink, &TileIndices::PINK_TRAIL, 25, 2, 0.1, 0, 0, 200, 1, -0.04, 0.04, 1},
      {EmitterKind::Boss, nullptr, 25, 2, 0, 0.1 * 2 - 1, 0.2 * 2 - 1, 200, 1, -0.04, 0, 2},
      {EmitterKind::Blue, &TileIndices::BLUE_TRAIL, 25, 2, 0.1, 0, 0, 200, 1, -0.04, 0.04, 1},
      {EmitterKind::Blood, &TileIndices::BLOOD_TRAIL, 50, 2, 0.1, 0, 0, 200, 1, -0.02, 0.02, 1},
  };
  for (const Look& l : looks) {
    SCOPED_TRACE(static_cast<int>(l.kind));
    // Restarting the script for each kind makes its first draw 0.1 again and lets the draw count
    // below start from zero.
    scripted_random::play({0.1, 0.2, 0.3, 0.4});
    EffectList list;
    // 777 is a marker: it may turn up only where the table has no tile of its own, which is the
    // Boss row.
    Emitter e(l.kind, &list, 777);
    e.tick(kParent);
    ASSERT_EQ(list.size(), 1u);
    const EffectParticle& p = list[0];
    EXPECT_EQ(p.type, l.tile ? *l.tile : 777);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, l.y);
    EXPECT_EQ(p.tickLength, l.tickLength);
    EXPECT_EQ(p.tick, 0);
    EXPECT_EQ(p.scale, l.scale);
    // The particle's value is compared as a float, since 0.1 and its like have no exact binary
    // form; values such as 0.5 or 2 can be compared exactly.
    EXPECT_FLOAT_EQ(p.rotation, l.rotation);
    EXPECT_FLOAT_EQ(p.vel_x, l.vel_x);
    EXPECT_FLOAT_EQ(p.vel_y, l.vel_y);
    EXPECT_EQ(p.acc_x, 0);
    EXPECT_EQ(p.acc_y, 0);
    EXPECT_EQ(p.alpha, l.alpha);
    EXPECT_FLOAT_EQ(p.alphaVel, l.alphaVel);
    EXPECT_FLOAT_EQ(p.scaleVel, l.scaleVel);
    // An emitted particle carries no emitter, otherwise trails would grow trails of their own
    // without end.
    EXPECT_FALSE(p.emitter);
    // One draw too many or too few would shift every random value that is drawn afterwards.
    EXPECT_EQ(scripted_random::draws, l.draws);
  }
}

// Nine particles with four draws each use 36 numbers, taken particle by particle: all four for the
// first, then all four for the second.
TEST_F(EmitterTest, MissileEmissionIsACloudOfNineEachWithItsOwnDraws) {
  std::vector<double> script;
  // Steps of 0.137 wrapped at 1 give 36 different values, so a particle that reused another's
  // draws would be noticed.
  for (int i = 0; i < 36; ++i) script.push_back(std::fmod(0.05 + i * 0.137, 1.0));
  scripted_random::play(script);
  EffectList list;
  Emitter(EmitterKind::MissileShot, &list).tick(kParent);
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(scripted_random::draws, 36);
  for (size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const EffectParticle& p = list[i];
    // Particle i owns the draws from 4 * i on; particle 2, for example, has draws 8 to 11.
    const double* r = &script[4 * i];
    // Multiplying by 61 and rounding down gives whole pixels from 0 to 60, because a draw stays
    // below 1. The first draw, 0.05, gives 3.05 and so 3.
    const int offset = static_cast<int>(std::floor(r[0] * 61));
    EXPECT_GE(offset, 0);
    EXPECT_LE(offset, 60);
    EXPECT_EQ(p.y, 200 + offset);
    EXPECT_FLOAT_EQ(p.rotation, r[1]);
    EXPECT_FLOAT_EQ(p.vel_x, r[2] * 2 - 1);
    EXPECT_FLOAT_EQ(p.vel_y, r[3] * 2 - 1);
    EXPECT_EQ(p.type, TileIndices::TRAIL_PURPLE);
    EXPECT_EQ(p.tickLength, 25);
    EXPECT_EQ(p.alpha, 0.5);
    EXPECT_FLOAT_EQ(p.alphaVel, -0.05);
    EXPECT_FLOAT_EQ(p.scaleVel, 0.6);
  }
  // The extremes of the band: 0 and 60 pixels behind the missile.
  scripted_random::play({0, 0.5, 0.5, 0.5, 0.9999999, 0.5, 0.5, 0.5});
  // Without clearing, indexes 0 and 1 would still be the particles of the first cloud.
  list.clear();
  Emitter(EmitterKind::MissileShot, &list).tick(kParent);
  // The script spells out the draws of two particles, so just these two are checked: 0 gives no
  // offset, and 0.9999999 * 61 is just under 61 and gives 60.
  EXPECT_EQ(list[0].y, 200);
  EXPECT_EQ(list[1].y, 260);
}

// The tail takes its alpha of 0.8 from the parent, while the fade per tick depends on the length
// alone: 20 gives -0.05 and 100 gives -0.01.
TEST_F(EmitterTest, FireworksTailFadesOverItsLengthFromTheSparksAlpha) {
  for (int length : {20, 40, 100}) {
    SCOPED_TRACE(length);
    EffectList list;
    Emitter e(EmitterKind::Fireworks, &list, 55, length);
    e.tick(kParent);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].type, 55);
    EXPECT_EQ(list[0].tickLength, length);
    EXPECT_EQ(list[0].scale, 1.0);  // half the spark's 2
    EXPECT_FLOAT_EQ(list[0].alpha, 0.8);
    EXPECT_FLOAT_EQ(list[0].alphaVel, -1.0 / length);
    EXPECT_FLOAT_EQ(list[0].scaleVel, -1.0 / length);
    EXPECT_EQ(list[0].rotation, 0);
  }
  // Checked after the loop, so it covers all three lengths: this kind takes no random numbers.
  EXPECT_EQ(scripted_random::draws, 0);
}

// Ids 1 to 6 each select a kind; ids on either side of that range fall back to Blood instead of
// failing.
TEST_F(EmitterTest, EnemyBulletTrailFollowsItsKindAndUnknownIdsBleed) {
  const std::pair<int, EmitterKind> cases[] = {
      {1, EmitterKind::Blood},  {2, EmitterKind::Pink},   {3, EmitterKind::Teal},
      {4, EmitterKind::Yellow}, {5, EmitterKind::Purple}, {6, EmitterKind::Blue},
      {0, EmitterKind::Blood},  {7, EmitterKind::Blood},  {-1, EmitterKind::Blood},
  };
  EffectList list;
  for (const auto& [id, kind] : cases) {
    SCOPED_TRACE(id);
    const Emitter e = Emitter::newEmitter(BulletType(3, 5, id), &list);
    EXPECT_EQ(e.kind, kind);
    EXPECT_EQ(e.effects, &list);
    EXPECT_EQ(e.ticks, 0);
    // Compared with an emitter built directly, so the rhythm has to be right in just one place,
    // the table at the top.
    EXPECT_EQ(e.maxTicks, Emitter(kind, &list).maxTicks);
  }
}

TEST_F(EmitterTest, EmittingIntoTheParentsOwnListKeepsTheParentsRhythm) {
  // The appends move the parent to new storage; the emitter's countdown must survive the move.
  for (EmitterKind kind : {EmitterKind::Blood, EmitterKind::MissileShot}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EffectList list;
    // Room for exactly one item, so the first append has to move the list to new memory.
    list.items.reserve(1);
    EffectParticle gib;
    gib.x = 40;
    gib.y = 50;
    gib.emitter = Emitter(kind, &list);
    list.push(gib);
    // If the list had spare room, nothing would move and the test would pass without testing
    // anything.
    ASSERT_EQ(list.items.capacity(), 1u);
    // The emitter that runs here lives inside the list it appends to. Once the list grows, its old
    // address is dead, so the countdown has to be stored before the append. The parent's values
    // are passed as a copy and are not affected.
    list[0].emitter.tick({list[0].x, list[0].y, list[0].scale, list[0].alpha});
    ASSERT_GT(list.size(), 1u);
    // A full countdown at the new address shows that the reload was carried over with the move.
    EXPECT_EQ(list[0].emitter.ticks, list[0].emitter.maxTicks);
    for (size_t i = 1; i < list.size(); ++i) {
      EXPECT_EQ(list[i].x, 40);
      EXPECT_FALSE(list[i].emitter);
    }
  }
}

// Two ways to be empty: an emitter built without arguments, and one with a real list but the kind
// None. Both must be harmless to tick, so a particle without a trail needs no special care.
TEST_F(EmitterTest, AnEmptyEmitterEmitsNothing) {
  EffectList list;
  Emitter none;
  EXPECT_FALSE(none);
  for (int i = 0; i < 5; ++i) none.tick(kParent);
  Emitter(EmitterKind::None, &list).tick(kParent);
  EXPECT_TRUE(list.empty());
}
