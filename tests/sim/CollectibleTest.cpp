// Crystals: the animation, the fly-out, the magnet's claim, pick-up and sinking away.
#include "settings/Consts.h"
#include "sim/Collectible.h"
#include "sim/PassFixture.h"
#include "stage/CollectibleDrop.h"

using namespace pass_test;

namespace {

// Both ids differ from 0, the tile an item without a tile list reports.
constexpr int TILE_A = 61, TILE_B = 62;

class CollectibleTest : public PassFixture {
 protected:
  // The tests use the returned reference only before the next push or pass and index the list
  // again afterwards.
  Collectible& addItem(double x, double y, double goX, double goY) {
    return field->collectibles.push(Collectible(x, y, goX, goY, tilesAB, Collectible::SCORE));
  }
  // An item at distance d to the right of the player, already at its drop point.
  Collectible& itemAtDistance(double d) {
    // The offset is purely horizontal, so d is the exact distance to the player, and start and
    // goal coincide, so no fly-out blurs the range checks.
    const double x = player->x + d, y = player->y;
    return addItem(x, y, x, y);
  }
  std::shared_ptr<const std::vector<int>> tilesAB =
      std::make_shared<const std::vector<int>>(std::vector<int>{TILE_A, TILE_B});
};

}  // namespace

// The first picture lasts one tick less than the later ones: calls 1 to 3 show A, 4 to 7 B, 8 to
// 11 A, and call 12 is B again.
TEST_F(CollectibleTest, AnimationChangesAfterThreeThenEveryFourTicks) {
  Collectible c(0, 0, 0, 0, tilesAB, Collectible::SCORE);
  std::vector<int> shown;
  // getTile advances the animation itself, so each call stands for one tick and an extra call
  // would shift the rhythm.
  for (int t = 0; t < 12; ++t) shown.push_back(c.getTile());
  EXPECT_EQ(shown, (std::vector<int>{TILE_A, TILE_A, TILE_A, TILE_B, TILE_B, TILE_B, TILE_B,
                                     TILE_A, TILE_A, TILE_A, TILE_A, TILE_B}));
  // An item without a tile list must answer 0 on every call instead of reading through the null
  // pointer.
  Collectible bare(0, 0, 0, 0, nullptr, Collectible::SCORE);
  for (int t = 0; t < 6; ++t) EXPECT_EQ(bare.getTile(), 0);
}

// Each pass closes an eighth of the gap to the goal: from 200 towards 230 the first step is 30 / 8
// = 3.75. Once less than a pixel is left, the item starts to fall.
TEST_F(CollectibleTest, FliesOutThenSinks) {
  addItem(200, 100, 230, 100);
  collectiblePass();
  EXPECT_EQ(field->collectibles[0].x, 203.75);
  // The sprite still shows x 200 although the item now stands at 203.75, so a pass draws before it
  // moves.
  EXPECT_EQ(sprite(0), (std::vector<float>{200, 100, TILE_A, 0.5f, 0, 1}));
  // Starts at 1 because the pass above already counts; the limit of 100 ends the loop if the item
  // never falls.
  int sinksAt = 1;
  while (!field->collectibles[0].falling && sinksAt < 100) {
    collectiblePass();
    ++sinksAt;
  }
  // 30 * (7/8)^26 is the first gap below one pixel.
  EXPECT_EQ(sinksAt, 26);
  const double y = field->collectibles[0].y;
  collectiblePass();
  EXPECT_EQ(field->collectibles[0].y, y + 1);
}

// The first eight items take one direction each, 30 pixels from the enemy along each axis they
// use: left, right, down, up, then the diagonals. Items beyond the eighth keep the enemy's own
// position as their goal.
TEST_F(CollectibleTest, KillsDropOnePerDirection) {
  struct Case {
    int count;
    std::vector<std::pair<double, double>> goals;
  } cases[] = {
      {3, {{170, 100}, {230, 100}, {200, 130}}},
      {10,
       {{170, 100}, {230, 100}, {200, 130}, {200, 70}, {170, 70}, {230, 130}, {170, 130},
        {230, 70}, {200, 100}, {200, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    field->collectibles.clear();
    auto e = addEnemy(200, 100, {}, nullptr, 1);
    // The drops are set on this enemy after it is built, so both counts can use the same addEnemy
    // call.
    e->drops = std::make_shared<const std::vector<CollectibleDrop>>(std::vector<CollectibleDrop>{
        CollectibleDrop(Collectible::SCORE, c.count, {TILE_A, TILE_B})});
    Particle bullet;
    bullet.damage = 5;
    field->enemyHit(*e, bullet);
    // Has to be an assertion that stops the test, since the loop below indexes one item per goal.
    ASSERT_EQ(field->collectibles.size(), c.goals.size());
    for (size_t k = 0; k < c.goals.size(); ++k) {
      EXPECT_EQ(field->collectibles[k].goX, c.goals[k].first) << k;
      EXPECT_EQ(field->collectibles[k].goY, c.goals[k].second) << k;
    }
    // Items without a direction are already there: they sink after one tick.
    collectiblePass();
    // After one pass the first eight still have most of their gap to go, so only indexes 8 and 9
    // fall; with a count of 3 none does.
    for (size_t k = 0; k < c.goals.size(); ++k)
      EXPECT_EQ(field->collectibles[k].falling, k >= 8) << k;
  }
}

// Both limits include their own value: 20 is picked and 20.01 is only claimed, 60 is claimed and
// 60.01 is left alone. An item within 20 is claimed and picked in the same pass.
TEST_F(CollectibleTest, MagnetClaimsWithinSixtyAndPicksWithinTwenty) {
  struct Case {
    double d;
    bool claimed, picked;
  } cases[] = {
      {0, true, true},      {20, true, true},     {20.01, true, false},
      {60, true, false},    {60.01, false, false}, {61, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    // Items, sparks and score would otherwise add up from case to case and spoil the exact counts
    // below.
    field->collectibles.clear();
    field->effects_background.clear();
    run.score = 0;
    itemAtDistance(c.d);
    collectiblePass();
    EXPECT_EQ(field->collectibles.size(), c.picked ? 0u : 1u);
    EXPECT_EQ(run.score, c.picked ? Consts::SCORE_PER_CRYSTAL : 0);
    // One spark for the claim.
    EXPECT_EQ(field->effects_background.size(), c.claimed ? 1u : 0u);
    // A picked item has left the list, so its flags can be checked only when it survives.
    if (!c.picked) {
      const Collectible& item = field->collectibles[0];
      EXPECT_EQ(item.magnetToPlayer, c.claimed);
      EXPECT_EQ(item.magneted, c.claimed);
    }
  }
}

// A claimed item closes a fifth of its gap and also gets the ship's last move in full: 310 - 6 + 8
// = 312.
TEST_F(CollectibleTest, PulledItemKeepsUpWithTheShip) {
  Collectible& item = itemAtDistance(30);
  item.magnetToPlayer = true;  // claimed by the magnet key
  player->lastMoveX = 8;
  collectiblePass();
  ASSERT_EQ(field->collectibles.size(), 1u);
  EXPECT_EQ(field->collectibles[0].x, 310 - 30 / 5.0 + 8);
  // The goal was 310 at the start; the pull moves it to the player's x.
  EXPECT_EQ(field->collectibles[0].goX, 280);
  // Claimed already: no second spark.
  EXPECT_TRUE(field->effects_background.empty());
}

// A falling item sinks by 1 per pass before the check: 719 ends on 720 and stays, 719.5 ends on
// 720.5 and is removed.
TEST_F(CollectibleTest, SinksOutBelowTheFieldWithoutScore) {
  struct Case {
    double y;
    bool stays;
  } cases[] = {{718.5, true}, {719, true}, {719.5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    field->collectibles.clear();
    // At x 0 the item is too far from the player to be claimed or picked, so leaving the field is
    // the one way it can go.
    addItem(0, c.y, 0, c.y).falling = true;
    collectiblePass();
    EXPECT_EQ(field->collectibles.size(), c.stays ? 1u : 0u);
    EXPECT_EQ(run.score, 0);
  }
}

// The item at distance 10 would be claimed and picked by a living player. The second one, claimed
// before the death, moves an eighth of its gap instead of a fifth: 400 - 120 / 8 = 385.
TEST_F(CollectibleTest, DeadPlayerPullsAndPicksNothing) {
  field->isDead = true;
  itemAtDistance(10);
  // A pulled item eases towards the player's last position by the fly-out rule.
  Collectible& pulled = addItem(400, 500, 280, 600);
  pulled.magnetToPlayer = pulled.magneted = true;
  collectiblePass();
  ASSERT_EQ(field->collectibles.size(), 2u);
  EXPECT_FALSE(field->collectibles[0].magnetToPlayer);
  EXPECT_EQ(field->collectibles[1].x, 400 + (280 - 400) / 8.0);
  EXPECT_TRUE(field->effects_background.empty());
  EXPECT_EQ(run.score, 0);
  EXPECT_EQ(spriteCount(), 2u);  // still drawn
}
