// The update-and-draw passes: what each draws, moves, removes and hits, walking back to front.
#include <algorithm>

#include "sim/PassFixture.h"
#include "sim/TileGraphic.h"

using namespace pass_test;

namespace {

// Each test puts hand-built effects, bullets, enemies or ship parts in place, runs one or more
// passes, and reads back the sprites in tiles and the lists the passes changed. Effects go in a
// list of the test's own, while bullets and enemies live on the field, where a hit can reach the
// player, the score and the crystals. A pass appends to tiles without emptying it, so a test that
// counts one pass at a time clears it first.
class PassesTest : public PassFixture {
 protected:
  EffectParticle effect(double x, double y, int tickLength, int tile = 7) {
    EffectParticle e;
    e.x = x;
    e.y = y;
    e.tickLength = tickLength;
    e.type = tile;
    return e;
  }
  int effectPass(EffectList& list) { return Renderer::effects(tiles, list); }
  EffectList list;
};

}  // namespace

// A length of n gives n - 1 drawings: 3 is seen in two passes, while 0 and 1 are never seen. Five
// passes outlast the longest case, so the list has to be empty afterwards.
TEST_F(PassesTest, EffectIsDrawnUntilItsLastTick) {
  struct Case {
    int tickLength;
    int drawn;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tickLength);
    list.clear();
    list.push(effect(100, 100, c.tickLength));
    int drawn = 0;
    for (int pass = 0; pass < 5; ++pass) {
      tiles.clear();
      effectPass(list);
      drawn += static_cast<int>(spriteCount());
    }
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_TRUE(list.empty());
  }
}

TEST_F(PassesTest, OffScreenMargins) {
  struct Case {
    double x, y;
    bool stays;
  } effects[] = {
      {620, 300, true},   {620.5, 300, false}, {-60, 300, true},  {-60.5, 300, false},
      {280, 740, true},   {280, 740.5, false}, {280, -40, true},  {280, -40.5, false},
  };
  for (const Case& c : effects) {
    SCOPED_TRACE(testing::Message() << "effect at " << c.x << ", " << c.y);
    list.clear();
    EffectParticle e = effect(c.x, c.y, 10);
    // Width and height differ so that mixing them up would fail. The limits fit a 560 x 700 field
    // widened by the box plus 20: 560 + 40 + 20 = 620 across, 700 + 20 + 20 = 740 down. A position
    // exactly on the limit stays.
    e.boxWidth = 40;
    e.boxHeight = 20;
    list.push(e);
    effectPass(list);
    EXPECT_EQ(list.size(), c.stays ? 1u : 0u);
  }
  // Bullets get 20 on each side of the field, with no box added.
  Case bullets[] = {
      {580, 300, true},   {580.5, 300, false}, {-20, 300, true}, {-20.5, 300, false},
      {280, 720, true},   {280, 720.5, false}, {280, -20, true}, {280, -20.5, false},
  };
  for (const Case& c : bullets) {
    SCOPED_TRACE(testing::Message() << "bullet at " << c.x << ", " << c.y);
    field->particles.clear();
    addBullet(c.x, c.y);
    bulletPass();
    EXPECT_EQ(field->particles.size(), c.stays ? 1u : 0u);
  }
}

TEST_F(PassesTest, EffectDrawnBeforeItMoves) {
  EffectParticle e = effect(100, 50, 10, 9);
  e.vel_x = 2;
  e.vel_y = 3;
  e.acc_x = 1;
  e.scale = 2;
  e.scaleVel = 0.2;
  e.rotation = 0.25;
  e.alpha = 0.99;
  e.alphaVel = 0.05;
  e.hasLimits = true;
  e.maxVelX = 2.5;
  e.minVelX = -1;
  e.maxVelY = 10;
  e.minVelY = -10;
  list.push(e);
  EXPECT_EQ(effectPass(list), 1);
  // The sprite holds the values from before the pass. Its fourth number is half the scale, so 2
  // gives 1.
  EXPECT_EQ(sprite(0), (std::vector<float>{100, 50, 9, 1, 0.25f, 0.99f}));
  const EffectParticle& a = list[0];
  // The move uses the old speed of 2; the acceleration counts from the next pass on.
  EXPECT_EQ(a.x, 102);
  EXPECT_EQ(a.y, 53);
  EXPECT_EQ(a.vel_x, 2.5);  // 3 held at the limit
  EXPECT_EQ(a.alpha, 1);
  // Half of scaleVel is added in a pass: 2 + 0.2 / 2.
  EXPECT_FLOAT_EQ(a.scale, 2.1);
  EXPECT_EQ(a.tick, 1);

  // Fading below nothing stops at nothing.
  list[0].alpha = 0.01;
  list[0].alphaVel = -0.5;
  effectPass(list);
  EXPECT_EQ(list[0].alpha, 0);
}

TEST_F(PassesTest, RemovalKeepsTheOrderAndWalksBackToFront) {
  // Odd tiles live for one tick and go in this pass; even ones stay.
  for (int tile : {1, 2, 3, 4}) list.push(effect(tile * 10, 100, tile % 2 ? 1 : 5, tile));
  // The result counts the effects walked, including the two that were removed.
  EXPECT_EQ(effectPass(list), 4);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].type, 2);
  EXPECT_EQ(list[1].type, 4);
  ASSERT_EQ(spriteCount(), 2u);
  // The last effect is drawn first, though the list still holds 2 before 4.
  EXPECT_EQ(sprite(0)[2], 4);
  EXPECT_EQ(sprite(1)[2], 2);
}

// Trails that drop their pieces into the very list being walked: every effect there at the start
// is advanced once, the new pieces wait for the next pass, and the emitters keep their counts
// however often the list grows.
TEST_F(PassesTest, TrailPiecesAppendedDuringTheWalk) {
  for (int i = 0; i < 64; ++i) {
    EffectParticle e = effect(100 + i, 100, 100);
    e.emitter = Emitter(EmitterKind::Blood, &list);
    list.push(e);
  }
  // Gives up spare capacity, so that the first appended piece is likely to move the storage. A
  // pass that kept a reference to an effect across the append would then read freed memory.
  list.items.shrink_to_fit();
  effectPass(list);
  ASSERT_GT(list.size(), 64u);
  for (size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(list[i].tick, 1) << i;
    EXPECT_EQ(list[i].x, 100 + static_cast<double>(i)) << i;
    // A count back at maxTicks means the emitter has fired and was wound up again in the list's
    // own entry, not in a stale copy.
    EXPECT_EQ(list[i].emitter.ticks, list[i].emitter.maxTicks) << i;
  }
  for (size_t i = 64; i < list.size(); ++i) EXPECT_EQ(list[i].tick, 0) << i;
  EXPECT_EQ(spriteCount(), 64u);
}

// The distance between the centres decides, with 14 itself still a hit; that is 5 more than the
// bullet's radius of 9. (10, 10) is within 14 on both axes but 14.1 away, so it misses, while (9,
// 9) is 12.7 away and hits.
TEST_F(PassesTest, EnemyBulletHitsTheCircle) {
  struct Case {
    double dx, dy;
    bool hit;
  } cases[] = {
      {14, 0, true}, {0, -14, true}, {14.01, 0, false}, {10, 10, false}, {9, 9, true},
      // Off the diagonals in every quadrant: 13.9 away hits, 14.2 away (both within 14) misses.
      {11, 8.5, true},  {-8.5, 11, true},  {-11, -8.5, true}, {8.5, -11, true},
      {11, 9, false},   {-9, 11, false},   {-11, -9, false},  {9, -11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    field->particles.clear();
    // A hit clears this flag, so without the reset the cases after a hit would all look like hits.
    player->isVulnerable = true;
    addBullet(player->x + c.dx, player->y + c.dy);
    bulletPass();
    EXPECT_EQ(!player->isVulnerable, c.hit);
    // A bullet that hits the player flies on.
    EXPECT_EQ(field->particles.size(), 1u);
  }
}

TEST_F(PassesTest, HitIsTestedWhereTheBulletEndsTheTick) {
  Particle& b = addBullet(player->x, player->y - 30);
  // The bullet starts 30 away, out of reach, and ends the tick 10 away.
  b.vel_y = 20;
  bulletPass();
  EXPECT_FALSE(player->isVulnerable);
  // It was drawn where it started.
  EXPECT_EQ(sprite(0)[1], 570);
}

TEST_F(PassesTest, PlayerBulletThroughTwoEnemies) {
  // The boxes span 180 to 220 and 210 to 250, so a bullet at 215 is in both. Its damage of 3 kills
  // each enemy, which shortens the enemy list during the walk.
  auto first = addEnemy(200, 300, {}, nullptr, 3);
  auto second = addEnemy(230, 300, {}, nullptr, 3);
  auto drops = [](int tile) {
    return std::make_shared<const std::vector<CollectibleDrop>>(
        std::vector<CollectibleDrop>{CollectibleDrop(1, 1, {tile})});
  };
  first->drops = drops(101);
  second->drops = drops(102);
  addBullet(400, 400, false);
  addBullet(215, 300, false);  // inside both boxes
  bulletPass();

  EXPECT_EQ(first->health, 0);
  EXPECT_EQ(second->health, 0);
  EXPECT_TRUE(field->enemies.empty());
  // The later enemy in the list is hit first: its crystal comes first.
  ASSERT_EQ(field->collectibles.size(), 2u);
  EXPECT_EQ(field->collectibles[0].tiles->front(), 102);
  EXPECT_EQ(field->collectibles[1].tiles->front(), 101);
  // The bullet went once; the other one stays.
  ASSERT_EQ(field->particles.size(), 1u);
  EXPECT_EQ(field->particles.liveCount(), 1u);
  EXPECT_EQ(field->particles[0].x, 400);
}

TEST_F(PassesTest, FiringPointsAreNeitherDrawnNorHit) {
  auto point = addEnemy(200, 300, {mv(MoveNode::LINEAR, 10, 100, 0)},
                        patternOf({fireNode(1, attackOf({directNode(50, 0, 1)}))}));
  point->isEmitter = true;
  EXPECT_EQ(enemyPass(), 2);  // walked, and one firing step
  EXPECT_EQ(spriteCount(), 0u);
  EXPECT_TRUE(field->effects_background.empty());
  // A distance of 100 over 10 ticks is 10 a tick.
  EXPECT_EQ(point->x, 210);
  EXPECT_EQ(field->particles.size(), 1u);

  addBullet(point->x, point->y, false);
  bulletPass();
  EXPECT_EQ(point->health, 10);
  EXPECT_EQ(field->particles.size(), 2u);
}

TEST_F(PassesTest, EnemyShowsItsAttackPoseForFiveDrawings) {
  // The long wait keeps a second shot out of the eight ticks, so the whole pose comes from one
  // shot.
  auto e = addEnemy(200, 300, {mv(MoveNode::STOP, 0)},
                    patternOf({fireNode(1, attackOf({directNode(50, 0, 1)})), waitNode(100)}));
  e->scale = 1.5;
  e->rotation = 0.5;
  e->alpha = 0.75;
  std::vector<float> drawnTiles;
  for (int t = 0; t < 8; ++t) {
    tiles.clear();
    enemyPass();
    ASSERT_EQ(spriteCount(), 1u);
    drawnTiles.push_back(sprite(0)[2]);
  }
  // Drawn before it fires in the first tick, then the pose.
  EXPECT_EQ(drawnTiles, (std::vector<float>{BODY_TILE, ATTACK_TILE, ATTACK_TILE, ATTACK_TILE,
                                            ATTACK_TILE, ATTACK_TILE, BODY_TILE, BODY_TILE}));
  EXPECT_EQ(sprite(0), (std::vector<float>{200, 300, BODY_TILE, 0.75f, 0.5f, 0.75f}));
}

// The script advances before the bullet moves. In the first case the bullet goes 3 right and never
// 2 down, because the second step has already taken over. A script that has ended leaves the node
// index past its last step and attackType null.
TEST_F(PassesTest, NewBulletIsDrawnAtItsSpawnPointInTheSameTick) {
  struct Case {
    const char* what;
    std::vector<AttackNode> nodes;
    int node;
    bool scripted;
    double x, y;
  } cases[] = {
      {"a 1-tick first step hands over at once",
       {directNode(1, 0, 2), directNode(10, 3, 0)}, 1, true, 103, 100},
      {"a 0-tick first step too", {directNode(0, 0, 2), directNode(10, 3, 0)}, 1, true, 103, 100},
      {"a one-step script ends and keeps its motion", {directNode(1, 0, 2)}, 1, false, 100, 102},
      {"a longer first step runs on", {directNode(5, 0, 2), directNode(10, 3, 0)}, 0, true, 100,
       102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field->enemies.clear();
    field->particles.clear();
    tiles.clear();
    addEnemy(100, 100, {mv(MoveNode::STOP, 0)},
             patternOf({fireNode(1, attackOf(c.nodes)), waitNode(100)}));
    // The enemy pass fires the bullet that the bullet pass then moves, so the order matters.
    enemyPass();
    bulletPass();
    ASSERT_EQ(field->particles.size(), 1u);
    const Particle& b = field->particles[0];
    EXPECT_EQ(b.currentAttackNode, c.node);
    EXPECT_EQ(b.attackType != nullptr, c.scripted);
    EXPECT_EQ(b.x, c.x);
    EXPECT_EQ(b.y, c.y);
    ASSERT_EQ(spriteCount(), 2u);
    EXPECT_EQ(sprite(1)[0], 100);
    EXPECT_EQ(sprite(1)[1], 100);
    EXPECT_EQ(sprite(1)[2], BULLET_TILE);
  }
}

// The bullet moves by its old speed, 100 + 5; then the speed grows to 6 and is held at 5.5.
TEST_F(PassesTest, BulletMovesThenClampsAndItsTrailRuns) {
  Particle& b = addBullet(100, 100, false);
  b.vel_x = 5;
  b.acc_x = 1;
  b.hasLimits = true;
  b.maxVelX = 5.5;
  b.minVelX = -5.5;
  b.maxVelY = b.minVelY = 0;
  b.emitter = Emitter(EmitterKind::SingleShot, &field->effects_background);
  bulletPass();
  EXPECT_EQ(field->particles[0].x, 105);
  EXPECT_EQ(field->particles[0].vel_x, 5.5);
  EXPECT_EQ(field->particles[0].emitter.ticks, field->particles[0].emitter.maxTicks);
  EXPECT_FALSE(field->effects_background.empty());
}

TEST_F(PassesTest, PlayerPartsAtTheShip) {
  TileGraphic body(1, 2, 7, 0.5), hidden(3, 4, 8, 0, false), legs(-1, 10, 9);
  player->graphics = {&body, &hidden, &legs};
  player->scale = 2;
  player->alpha = 0.5;
  // The hidden part is counted in the result but gives no sprite. Part offsets are not scaled: 280
  // + 1 is 281 even at scale 2.
  EXPECT_EQ(Renderer::player(tiles, *player), 3);
  ASSERT_EQ(spriteCount(), 2u);
  EXPECT_EQ(sprite(0), (std::vector<float>{281, 602, 7, 1, 0.5f, 0.5f}));
  EXPECT_EQ(sprite(1), (std::vector<float>{279, 610, 9, 1, 0, 0.5f}));

  tiles.clear();
  player->visible = false;
  EXPECT_EQ(Renderer::player(tiles, *player), 0);
  EXPECT_TRUE(tiles.empty());
  // The parts are locals of this test, and the player would otherwise keep pointers to them after
  // they are gone.
  player->graphics.clear();
}

TEST_F(PassesTest, BossBodyAuraFollowsTheBody) {
  // This move takes the body to 210 in the pass, so an aura at 200 shows that it was emitted
  // first.
  auto body = addEnemy(200, 300, {mv(MoveNode::LINEAR, 10, 100, 0)});
  body->scale = 1.5;
  body->emitter = std::make_shared<Emitter>(EmitterKind::Boss, &field->effects_background, 77);
  auto point = addEnemy(100, 100, {});
  point->isEmitter = true;
  point->emitter = std::make_shared<Emitter>(EmitterKind::Boss, &field->effects_background, 78);
  enemyPass();
  // Emitted where the body was drawn, before its move; the firing point's emitter stands.
  ASSERT_EQ(field->effects_background.size(), 1u);
  EXPECT_EQ(field->effects_background[0].type, 77);
  EXPECT_EQ(field->effects_background[0].x, 200);
  EXPECT_EQ(field->effects_background[0].scale, 1.5);
  EXPECT_EQ(body->emitter->ticks, body->emitter->maxTicks);
  EXPECT_EQ(point->emitter->ticks, 0);
}
