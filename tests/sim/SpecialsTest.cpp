// The specials: what a launch costs and records, the refusal latch, re-launching while held, the
// volley timelines of rain and missiles across two launches, and the shields' circle and ring.
#include <gtest/gtest.h>

#include <vector>

#include "sim/PlayerFixture.h"

namespace {

using player_test::PlayerFixture;
// The same bits serve as held keys for frame() and as the value expected in currentTick when a
// launch is recorded.
constexpr int ATTACK = Tick::SPECIAL_ATTACK, DEFENSE = Tick::SPECIAL_DEFENSE;

class SpecialsTest : public PlayerFixture {
 protected:
  // Runs frames with `keys` held and returns, per frame, how many bullets it made.
  std::vector<size_t> bulletsPerFrame(int keys, int n) {
    std::vector<size_t> made;
    for (int i = 0; i < n; ++i) {
      // The difference is unsigned and counts right only while older bullets stay in the list
      // during the frame, so callers clear the list between runs, not within one.
      const size_t before = field->particles.size();
      frame(keys);
      made.push_back(field->particles.size() - before);
    }
    return made;
  }
  // Turns the counts into frame numbers starting at 1, so {0, 0, 6} gives {3}. Frame 1 is the
  // first one after the launch when the launch itself was made with frame().
  static std::vector<int> framesWithBullets(const std::vector<size_t>& made) {
    std::vector<int> f;
    for (size_t i = 0; i < made.size(); ++i)
      if (made[i]) f.push_back(static_cast<int>(i) + 1);
    return f;
  }
};

// Launches each special from 3 power and looks at two frames: the launch, which pays, sets the
// cooldown and records the key, and the one after it, which starts the countdown. With both keys
// held only the attack bit is recorded.
TEST_F(SpecialsTest, LaunchCostsOnePowerAndRecordsItsKey) {
  struct Case {
    const char* name;
    int character, keys;
    int cooldown, bit;
    bool defensive;
  };
  const Case cases[] = {
      {"rain", Player::CHAR_ONE, ATTACK, 210, ATTACK, false},
      {"shield", Player::CHAR_ONE, DEFENSE, 300, DEFENSE, true},
      {"missiles", Player::CHAR_TWO, ATTACK, 90, ATTACK, false},
      {"static shield", Player::CHAR_TWO, DEFENSE, 420, DEFENSE, true},
      {"both keys: the offensive one", Player::CHAR_ONE, ATTACK | DEFENSE, 210, ATTACK, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.character);
    run.power = 3;
    // Emptied so that anything found after the launch frame was made by it.
    field->particles.clear();
    field->effects_foreground.clear();
    shieldOn->plays.clear();
    frame(c.keys);
    EXPECT_EQ(run.power, 2);
    EXPECT_EQ(player->specialCooldown, c.cooldown);
    EXPECT_EQ(player->currentTick.val, c.bit);
    EXPECT_EQ(player->currentSpecial,
              c.defensive ? player->specialDefense.get() : player->specialAttack.get());
    EXPECT_EQ(player->shieldOn, c.defensive);
    EXPECT_EQ(shieldOn->count(), c.defensive ? 1u : 0u);
    // The launch frame runs nothing of the special.
    EXPECT_TRUE(field->particles.empty());
    EXPECT_TRUE(field->effects_foreground.empty());
    frame(c.keys);  // held on: running, not recorded again
    EXPECT_EQ(player->currentTick.val, 0);
    EXPECT_EQ(player->specialCooldown, c.cooldown - 1);
    EXPECT_EQ(noSpecial->count(), 0u);
  }
}

// One latch serves both special keys: it goes up with a refusal or a launch and comes down in a
// frame with neither key held. That is why the frame(0) calls decide which presses may sound
// again.
TEST_F(SpecialsTest, RefusalSoundsOncePerPress) {
  run.power = 0;
  frames(ATTACK, 3);
  EXPECT_EQ(noSpecial->count(), 1u);
  EXPECT_EQ(noSpecial->plays[0].volume, 0.3);
  EXPECT_EQ(player->currentTick.val, 0);
  frame(DEFENSE);  // still a key held: the latch stays up
  EXPECT_EQ(noSpecial->count(), 1u);
  frame(0);
  frame(DEFENSE);
  EXPECT_EQ(noSpecial->count(), 2u);
  EXPECT_EQ(player->specialCooldown, 0);

  // While a special runs: refused, and the power stays.
  run.power = 2;
  frame(0);
  frame(DEFENSE);
  ASSERT_EQ(player->specialCooldown, 300);
  frame(ATTACK | DEFENSE);  // the key that launched is still held: no sound
  EXPECT_EQ(noSpecial->count(), 2u);
  frame(0);
  frame(ATTACK);
  // The shield still runs, so this fresh press is refused with a sound; the one power left after
  // the shield's launch is not spent.
  EXPECT_EQ(noSpecial->count(), 3u);
  EXPECT_EQ(run.power, 1);
  EXPECT_EQ(player->currentSpecial, player->specialDefense.get());
}

TEST_F(SpecialsTest, HeldKeyRelaunchesAsSoonAsTheSpecialEndsWhilePowerLasts) {
  run.power = 2;
  std::vector<int> launches;
  // The launch in frame 1 sets 210, frames 2 to 211 count it down to 0, and frame 212 launches
  // again. A third launch would fall in frame 423, so 430 frames also show that the held key stays
  // silent once the power is gone.
  for (int f = 1; f <= 430; ++f) {
    frame(ATTACK);
    if (player->currentTick.contains(ATTACK)) launches.push_back(f);
  }
  EXPECT_EQ(launches, (std::vector<int>{1, 212}));
  EXPECT_EQ(run.power, 0);
  EXPECT_EQ(noSpecial->count(), 0u);
}

TEST_F(SpecialsTest, ShieldEndsWithItsSoundInTheFrameAfterTheLast) {
  run.power = 1;
  frame(DEFENSE);
  // These 300 frames bring the cooldown to 0 but leave the shield up; ending it takes one more
  // frame.
  frames(0, 300);
  EXPECT_EQ(player->specialCooldown, 0);
  EXPECT_TRUE(player->shieldOn);
  EXPECT_EQ(shieldOff->count(), 0u);
  frame(0);
  EXPECT_FALSE(player->shieldOn);
  EXPECT_EQ(shieldOff->count(), 1u);
  EXPECT_EQ(shieldOff->plays[0].volume, 1.0);
}

// Volleys come every fourth step, in steps 1, 5 and so on to 209, which makes 53 volleys of six
// bullets, 318 in all. Wide and narrow volleys take turns, and both the step count and the turn
// survive into the next launch.
TEST_F(SpecialsTest, RainFiresFiftyThreeVolleysAndTheNextRunGoesOnWhereItLeft) {
  run.power = 2;
  player->x = 200;
  frame(ATTACK);
  const auto made = bulletsPerFrame(0, 210);
  size_t total = 0;
  for (size_t m : made) {
    EXPECT_TRUE(m == 0 || m == 6);
    total += m;
  }
  EXPECT_EQ(total, 318u);
  const auto volleys = framesWithBullets(made);
  ASSERT_EQ(volleys.size(), 53u);
  EXPECT_EQ(volleys.front(), 1);
  EXPECT_EQ(volleys[1], 5);
  EXPECT_EQ(shoot->count(), 53u);

  // One factor sets a bullet's sideways offset, speed and acceleration. The acceleration has the
  // opposite sign, so it works against the spread: 1.9 starts 9.5 to the right at speed 13.3.
  const double wide[6] = {1.9, -1.9, 1.0, -1.0, 0.3, -0.3};
  for (size_t i = 0; i < 6; ++i) {
    const Particle& b = field->particles[i];
    EXPECT_EQ(b.x, 200 + 5 * wide[i]);
    EXPECT_EQ(b.y, 560);
    EXPECT_EQ(b.vel_x, 7 * wide[i]);
    EXPECT_EQ(b.vel_y, -30);
    EXPECT_EQ(b.acc_x, -0.3 * wide[i]);
    EXPECT_EQ(b.damage, 1);
    EXPECT_EQ(b.boxHeight, 30);
    EXPECT_EQ(b.type, TileIndices::PLAYER_BULLET_ONE);
    EXPECT_EQ(b.emitter.kind, EmitterKind::SingleShot);
  }
  EXPECT_EQ(field->particles[6].vel_x, 7 * 1.5);  // the second volley is the narrow one

  auto* rain = static_cast<RainSpecial*>(player->specialAttack.get());
  // 210 steps are 52 full cycles of four and 2 more. The next volley is due in step 213, the third
  // of the second run, and after 53 volleys it is a narrow one.
  EXPECT_EQ(rain->tick, 2);
  EXPECT_TRUE(rain->alternate);
  field->particles.clear();
  frame(0);
  frame(ATTACK);
  const auto second = bulletsPerFrame(0, 3);
  EXPECT_EQ(second, (std::vector<size_t>{0, 0, 6}));
  EXPECT_EQ(field->particles[0].vel_x, 7 * 1.5);
}

TEST_F(SpecialsTest, MissilesLeaveInPairsEverySixteenthFrame) {
  start(Player::CHAR_TWO, 300, 400);
  run.power = 2;
  frame(ATTACK);
  const auto made = bulletsPerFrame(0, 90);
  EXPECT_EQ(framesWithBullets(made), (std::vector<int>{1, 17, 33, 49, 65, 81}));
  EXPECT_EQ(field->particles.size(), 12u);
  EXPECT_EQ(missile->count(), 6u);
  const Particle& first = field->particles[0];
  EXPECT_EQ(first.x, 315);
  EXPECT_EQ(field->particles[1].x, 285);
  EXPECT_EQ(first.y, 360);
  EXPECT_EQ(first.vel_y, -15);
  EXPECT_EQ(first.damage, 30);
  EXPECT_EQ(first.boxHeightHalf, 15);
  EXPECT_EQ(first.type, TileIndices::PLAYER_BULLET_ONE);
  EXPECT_EQ(first.emitter.kind, EmitterKind::MissileShot);

  // The last pair left in step 81, so the next is due in step 97, the seventh after the second
  // launch. The one after that would come in step 23 of that run, beyond the 20 watched.
  EXPECT_EQ(static_cast<MissileSpecial*>(player->specialAttack.get())->tick, 6);
  frame(0);
  frame(ATTACK);
  EXPECT_EQ(framesWithBullets(bulletsPerFrame(0, 20)), (std::vector<int>{7}));
}

TEST_F(SpecialsTest, ShieldRadiusGrowsToItsMaximumInTheThirtiethFrame) {
  run.power = 1;
  player->x = 200;
  frame(DEFENSE);
  for (int f = 1; f <= 31; ++f) {
    field->effects_foreground.clear();
    frame(0);
    ASSERT_EQ(field->effects_foreground.size(), 36u);
    // The radius grows by 2 before the ring is drawn, so the first step shows 42 and the 29th 98.
    // From the 30th on it stays at 100. Marker 0 lies straight to the right of the centre, so its
    // x gives the radius.
    const double radius = f < 30 ? 40 + 2 * f : 100;
    EXPECT_EQ(field->effects_foreground[0].x, 200 + radius) << "frame " << f;
  }
}

// Marker i counts as spent while i is at most 36 times the share of time gone. At 150 of 300 that
// limit is 18, so markers 0 to 18 are spent and 19 is the first left; at 299 the limit is 0.12 and
// only marker 0 is spent.
TEST_F(SpecialsTest, RingShowsTheTimeLeft) {
  struct Case {
    int maxCooldown, cooldown;
    int firstTrail2;  // markers from here to 35 show time still to run; 36 = none
  };
  const Case cases[] = {{300, 299, 1}, {300, 150, 19}, {300, 1, 36}, {300, 0, 36},
                        {420, 419, 1}, {420, 210, 19}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cooldown << " of " << c.maxCooldown);
    field->effects_foreground.clear();
    player->specialCooldown = c.cooldown;
    double radius = 50;
    // Called directly, so the cooldown set above is used as it stands. The radius is passed by
    // reference and grows from 50 to 52 before drawing, which puts marker 0 at 10 + 52 = 62.
    shieldStep(*field, *player, radius, 100, c.maxCooldown, 10, 20);
    EXPECT_EQ(radius, 52);
    ASSERT_EQ(field->effects_foreground.size(), 36u);
    for (int i = 0; i < 36; ++i) {
      const EffectParticle& m = field->effects_foreground[static_cast<size_t>(i)];
      const bool left = i >= c.firstTrail2;
      EXPECT_EQ(m.type, left ? TileIndices::TRAIL_2 : TileIndices::TRAIL_3) << i;
      EXPECT_EQ(m.emitter.kind, left ? EmitterKind::Shield : EmitterKind::ShieldOut) << i;
      EXPECT_EQ(m.emitter.effects, &field->effects_background);
      EXPECT_EQ(m.tickLength, 2);
      EXPECT_EQ(m.scaleVel, -0.5);
    }
    EXPECT_EQ(field->effects_foreground[0].x, 62);
    EXPECT_EQ(field->effects_foreground[0].y, 20);
  }
}

// The bullets at 280 and 360 are 80 apart, more than the radius of 62 plus their own 5, so the
// shield can reach only the one at its centre. Which of them is gone tells where that centre is.
TEST_F(SpecialsTest, StaticShieldStaysWhereItWasLaunchedAndTheOtherFollows) {
  for (int character : {Player::CHAR_ONE, Player::CHAR_TWO}) {
    SCOPED_TRACE(testing::Message() << "char " << character);
    start(character, 280, 600);
    run.power = 1;
    frame(DEFENSE);
    frames(Tick::MOVE_RIGHT, 10);  // 80 pixels on; the radius is 60 now
    const double centreX = character == Player::CHAR_TWO ? 280 : 360;
    // An enemy bullet at the launch point, one at the ship, one far away.
    Particle enemyBullet;
    enemyBullet.antiPlayer = true;
    enemyBullet.radius = 5;
    enemyBullet.x = 280, enemyBullet.y = 600;
    field->particles.clear();
    field->particles.push(enemyBullet);
    enemyBullet.x = 360;
    field->particles.push(enemyBullet);
    enemyBullet.x = 500;
    field->particles.push(enemyBullet);
    field->effects_foreground.clear();
    frame(0);
    // Wiped bullets are only marked; the list is short enough for compact() to drop them at once,
    // so the size and indexes below count live ones.
    field->particles.compact();
    ASSERT_GE(field->effects_foreground.size(), 36u);
    // The wiped bullet adds an effect of its own, so the ring is found as the last 36 entries, not
    // from the front.
    EXPECT_EQ(field->effects_foreground[field->effects_foreground.size() - 36].x,
              centreX + 62);
    ASSERT_EQ(field->particles.size(), 2u);
    EXPECT_EQ(field->particles[0].x, character == Player::CHAR_TWO ? 360 : 280);
    EXPECT_EQ(field->particles[1].x, 500);
  }
}

TEST_F(SpecialsTest, ResetLeavesNothingRunning) {
  // One power pays for the shield, the other for the launch after the reset.
  run.power = 2;
  frame(DEFENSE);
  frames(Tick::MAGNET, 2);
  player->resetSpecials();
  EXPECT_EQ(player->specialCooldown, 0);
  EXPECT_EQ(player->currentSpecial, nullptr);
  EXPECT_FALSE(player->shieldOn);
  EXPECT_FALSE(player->specialAttempt);
  EXPECT_EQ(player->magnet_tick, 0);
  EXPECT_EQ(player->aura_tick, 0);
  frame(ATTACK);  // no end sound of the dropped shield; a new special launches at once
  EXPECT_EQ(shieldOff->count(), 0u);
  EXPECT_EQ(player->currentTick.val, ATTACK);
}

// Changing the character while a special runs must leave currentSpecial on the object now held in
// the same slot, attack or defense, and the next frame must run that object.
TEST_F(SpecialsTest, NewCharacterKeepsTheRunningSpecialPointingAtALiveObject) {
  run.power = 3;
  frame(DEFENSE);
  player->setChar(Player::CHAR_ONE);
  EXPECT_EQ(player->currentSpecial, player->specialDefense.get());
  field->effects_foreground.clear();
  frame(0);
  EXPECT_EQ(field->effects_foreground.size(), 36u);

  // Drops the running shield, as a special still in progress would refuse the attack.
  player->resetSpecials();
  frame(0);
  frame(ATTACK);
  player->setChar(Player::CHAR_TWO);
  EXPECT_EQ(player->currentSpecial, player->specialAttack.get());
  frame(0);
  // The launch frame made no bullets, so the only two are the first missile pair and no rain is
  // mixed in.
  EXPECT_EQ(field->particles.size(), 2u);  // the new character's missiles
  EXPECT_EQ(field->particles[0].emitter.kind, EmitterKind::MissileShot);
}

}  // namespace
