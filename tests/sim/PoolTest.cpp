// The sprite lists: when marked elements leave a list, that the rest keep their order meanwhile,
// and that nothing which decides a run ever sees a marked element.
#include <gtest/gtest.h>

#include <vector>

#include "sim/FieldFixture.h"
#include "sim/Particle.h"
#include "sim/Renderer.h"

using field_test::FieldFixture;

namespace {

struct Item {
  int id = 0;
  bool removed = false;
};

std::vector<int> idsOf(const Pool<Item>& pool) {
  std::vector<int> ids;
  for (const Item& v : pool.items)
    if (!v.removed) ids.push_back(v.id);
  return ids;
}

// The effects the walk visits, by tile, as readers of `items` see them.
std::vector<int> tilesOf(const EffectList& list) {
  std::vector<int> tiles;
  for (const EffectParticle& e : list.items)
    if (!e.removed) tiles.push_back(e.type);
  return tiles;
}

}  // namespace

TEST(PoolTest, ShortListsCompactAtOnceLongOnesOnceAQuarterIsMarked) {
  struct Case {
    int length, marked;
    bool compacted;
  } cases[] = {{1, 1, true}, {10, 1, true}, {256, 1, true}, {257, 1, false},
               {1000, 249, false}, {1000, 250, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " long, " << c.marked << " marked");
    Pool<Item> pool;
    for (int i = 0; i < c.length; ++i) pool.push(Item{i});
    std::vector<int> live;
    // Every fourth first, then the rest from the back: scattered marks.
    std::vector<int> marks;
    for (int i = 0; i < c.length && static_cast<int>(marks.size()) < c.marked; i += 4) marks.push_back(i);
    for (int i = c.length - 1; static_cast<int>(marks.size()) < c.marked; --i)
      if (i % 4 != 0) marks.push_back(i);
    for (int i : marks) {
      pool.remove(static_cast<size_t>(i));
      pool.remove(static_cast<size_t>(i));  // twice counts once
    }
    for (int i = 0; i < c.length; ++i)
      if (!pool[static_cast<size_t>(i)].removed) live.push_back(i);

    pool.compact();
    EXPECT_EQ(pool.size(), c.compacted ? live.size() : static_cast<size_t>(c.length));
    EXPECT_EQ(pool.liveCount(), live.size());
    EXPECT_EQ(pool.empty(), live.empty());
    EXPECT_EQ(idsOf(pool), live);

    pool.compactNow();
    ASSERT_EQ(pool.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(pool[i].id, live[i]);
  }
}

// A long trail list over many passes: pieces of mixed lives die in the middle and at the front,
// new ones arrive at the back, the dropped front is given back now and then. The list must stay
// in order, draw back to front, and not grow beyond its live part by more than the front it may
// hold.
TEST(PoolTest, EffectWalkKeepsALongListInOrderWhileDroppingItsFront) {
  EffectList list;
  struct Piece {
    int tile, left;  // draws left before it dies
  };
  std::vector<Piece> model;
  int next = 0;
  auto add = [&](int count) {
    for (int i = 0; i < count; ++i, ++next) {
      EffectParticle e;
      e.x = 100;
      e.y = 100;
      e.type = next;
      e.tickLength = static_cast<int16_t>(5 + (next * 7) % 45);
      list.push(e);
      model.push_back({next, e.tickLength - 1});
    }
  };
  add(3000);
  std::vector<float> tiles;
  for (int pass = 0; pass < 120; ++pass) {
    SCOPED_TRACE(pass);
    tiles.clear();
    Renderer::effects(tiles, list);
    std::vector<int> drawn, expect;
    for (size_t s = 0; s < tiles.size(); s += 6) drawn.push_back(static_cast<int>(tiles[s + 2]));
    // Drawn while it has draws left; the pass after its last draw drops it.
    std::vector<Piece> kept;
    for (size_t i = model.size(); i-- > 0;)
      if (model[i].left > 0) expect.push_back(model[i].tile);
    for (const Piece& p : model)
      if (p.left > 0) kept.push_back({p.tile, p.left - 1});
    model = kept;
    ASSERT_EQ(drawn, expect);

    std::vector<int> order;
    for (const Piece& p : model) order.push_back(p.tile);
    ASSERT_EQ(tilesOf(list), order);
    ASSERT_EQ(list.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) ASSERT_EQ(list[i].type, order[i]);
    EXPECT_LE(list.items.size() * 3, list.size() * 4 + 3);
    add(80);
  }
}

// Bullets marked in a long list stay there until a quarter of it is marked; the state hash, the
// magnet and the bullet clearing look past them.
TEST_F(FieldFixture, MarkedElementsLeftInALongListChangeNothing) {
  for (int i = 0; i < 400; ++i) {
    Particle b;
    b.x = 10 + i;
    b.y = 300;
    b.radius = 5;
    b.antiPlayer = true;
    field->particles.push(b);
  }
  for (int i = 0; i < 5; ++i) field->collectibles.push(Collectible());
  const uint64_t before = field->stateHash();
  for (size_t i : {3u, 50u, 399u}) field->particles.remove(i);
  field->particles.compact();
  ASSERT_EQ(field->particles.size(), 400u) << "too few marks to move the list";
  const uint64_t marked = field->stateHash();
  EXPECT_NE(marked, before);
  field->particles.compactNow();
  EXPECT_EQ(field->stateHash(), marked);

  for (size_t i = 0; i < field->particles.size(); i += 2) field->particles.remove(i);
  field->collectibles.remove(1);
  field->magnetAll();
  EXPECT_FALSE(field->collectibles[1].magnetToPlayer);
  EXPECT_TRUE(field->collectibles[2].magnetToPlayer);
  const size_t flying = field->particles.liveCount();
  const size_t sparks = field->effects_foreground.size();
  field->removeBulletsInCircle(200, 300, 1000);
  EXPECT_TRUE(field->particles.empty());
  EXPECT_EQ(field->effects_foreground.size() - sparks, flying) << "one spark per bullet flying";
}
