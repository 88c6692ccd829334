// The main weapons: their cadence against the held attack key and the magnet, the bullets they
// make (order, position, fields, trail) and one shot sound per volley.
#include <gtest/gtest.h>

#include <string>

#include "engine/HelperElf.h"
#include "sim/PlayerFixture.h"

namespace {

using player_test::PlayerFixture;

class WeaponsTest : public PlayerFixture {};

TEST_F(WeaponsTest, CadenceFollowsTheCooldownWhetherTheKeyIsHeldOrNot) {
  struct Case {
    int character;
    const char* input;  // per frame: x attack held, . nothing, m magnet and attack held
    const char* fires;  // per frame: x a volley left
  };
  const Case cases[] = {
      {Player::CHAR_ONE, "xxxxxxxxxx", "x..x..x..x"},
      {Player::CHAR_TWO, "xxxxxxxxxx", "x.x.x.x.x."},
      // The cooldown runs down while the key is up: the next press fires at once.
      {Player::CHAR_ONE, "x..x.x", "x..x.."},
      {Player::CHAR_TWO, "x.x..x", "x.x..x"},
      // The magnet freezes it.
      {Player::CHAR_ONE, "xmmmmxxx", "x......x"},
      {Player::CHAR_TWO, "xmmxx", "x...x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "char " << c.character << " input " << c.input);
    start(c.character);
    field->particles.clear();
    shoot->plays.clear();
    const size_t perVolley = c.character == Player::CHAR_ONE ? 2 : 1;
    std::string fired;
    size_t sounds = 0;
    for (const char* p = c.input; *p; ++p) {
      const size_t before = field->particles.size();
      const int keys = *p == 'x' ? Tick::SHOOT : *p == 'm' ? Tick::SHOOT | Tick::MAGNET : 0;
      frame(keys);
      const size_t made = field->particles.size() - before;
      EXPECT_TRUE(made == 0 || made == perVolley);
      fired += made ? 'x' : '.';
      sounds += made ? 1 : 0;
      // SHOOT is recorded whenever the key is held without the magnet, fired or not.
      EXPECT_EQ(player->currentTick.contains(Tick::SHOOT), *p == 'x');
    }
    EXPECT_EQ(fired, c.fires);
    EXPECT_EQ(shoot->count(), sounds);
  }
}

TEST_F(WeaponsTest, BulletsOfBothWeapons) {
  struct Want {
    int character;
    std::vector<double> xs;  // in append order, relative to the player
    double velY, boxHeight, boxHeightHalf;
    int damage;
    int* tile;
    EmitterKind trail;
  };
  const Want wants[] = {
      {Player::CHAR_ONE, {11, -11}, -30, 30, 15, 2, &TileIndices::PLAYER_BULLET_ONE,
       EmitterKind::SingleShot},
      {Player::CHAR_TWO, {0}, -35, 35, 17.5, 3, &TileIndices::PLAYER_BULLET_TWO,
       EmitterKind::StrongShot},
  };
  for (const auto& w : wants) {
    SCOPED_TRACE(testing::Message() << "char " << w.character);
    start(w.character, 100, 500);
    field->particles.clear();
    shoot->plays.clear();
    frame(Tick::SHOOT);
    ASSERT_EQ(field->particles.size(), w.xs.size());
    for (size_t i = 0; i < w.xs.size(); ++i) {
      const Particle& b = field->particles[i];
      EXPECT_EQ(b.x, 100 + w.xs[i]);
      EXPECT_EQ(b.y, 460);
      EXPECT_EQ(b.vel_x, 0);
      EXPECT_EQ(b.vel_y, w.velY);
      EXPECT_EQ(b.acc_x, 0);
      EXPECT_EQ(b.acc_y, 0);
      EXPECT_EQ(b.damage, w.damage);
      EXPECT_EQ(b.boxWidth, 14);
      EXPECT_EQ(b.boxWidthHalf, 7);
      EXPECT_EQ(b.boxHeight, w.boxHeight);
      EXPECT_EQ(b.boxHeightHalf, w.boxHeightHalf);
      EXPECT_EQ(b.type, *w.tile);
      EXPECT_TRUE(b.antiEnemy);
      EXPECT_FALSE(b.antiPlayer);
      EXPECT_EQ(b.emitter.kind, w.trail);
      EXPECT_EQ(b.emitter.effects, &field->effects_background);
    }
    ASSERT_EQ(shoot->count(), 1u);
    EXPECT_EQ(shoot->plays[0].pan, HelperElf::getPanFromPosition(100));
    EXPECT_EQ(shoot->plays[0].volume, 1.0);
  }
}

TEST_F(WeaponsTest, ANewCharacterGetsAReadyWeapon) {
  frame(Tick::SHOOT);
  EXPECT_EQ(player->shootingMode->ticks, 3);
  start(Player::CHAR_ONE);
  field->particles.clear();
  frame(Tick::SHOOT);
  EXPECT_EQ(field->particles.size(), 2u);
}

}  // namespace
