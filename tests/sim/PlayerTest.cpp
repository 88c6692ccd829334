// The player's frame: which input takes effect and is recorded, movement with and without focus,
// the edges of the field, the magnet, the hit-box dot, the timers, stopped frames and playback.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/HelperElf.h"
#include "engine/Joyz.h"
#include "sim/PlayerFixture.h"
#include "stage/Level.h"
#include "stage/Replay.h"

namespace {

using player_test::PlayerFixture;
// The sums below are compared whole with currentTick.val, so one extra or missing bit fails a
// test.
constexpr int UP = Tick::MOVE_UP, DOWN = Tick::MOVE_DOWN, RIGHT = Tick::MOVE_RIGHT,
              LEFT = Tick::MOVE_LEFT, FOCUS = Tick::FOCUS, MAGNET = Tick::MAGNET,
              SHOOT = Tick::SHOOT;

class PlayerTest : public PlayerFixture {};

// The pose the legs should show. A diagonal shows Up or Down, never Left or Right, because the
// vertical direction wins.
enum class Legs { Normal, Up, Down, Left, Right };

// Gives the tile expected for a pose. Any character other than CHAR_ONE gets the second one's
// tiles. The comparison means something only because the fixture numbers all these tiles
// differently; with equal ids a wrong pose would pass.
int legsTile(int character, Legs l) {
  const bool one = character == Player::CHAR_ONE;
  switch (l) {
    case Legs::Up: return one ? TileIndices::CHAR1_LEGS_UP : TileIndices::CHAR2_LEGS_UP;
    case Legs::Down: return one ? TileIndices::CHAR1_LEGS_DOWN : TileIndices::CHAR2_LEGS_DOWN;
    case Legs::Left: return one ? TileIndices::CHAR1_LEGS_LEFT : TileIndices::CHAR2_LEGS_LEFT;
    case Legs::Right: return one ? TileIndices::CHAR1_LEGS_RIGHT : TileIndices::CHAR2_LEGS_RIGHT;
    default: return one ? TileIndices::CHAR1_LEGS_NORMAL : TileIndices::CHAR2_LEGS_NORMAL;
  }
}

TEST_F(PlayerTest, MovesByTheFirstMatchingRowWithAndWithoutFocus) {
  struct Row {
    const char* name;
    int keys;
    int kx, ky;  // step direction
    bool diag;
    Legs legs;
  };
  // Opposite keys are not symmetric. Left and right held together drop out and leave a vertical
  // key in force, but up and down together still yield up as soon as a single sideways key joins
  // them. With all four held the ship stands still.
  const Row rows[] = {
      {"up-right", UP | RIGHT, 1, -1, true, Legs::Up},
      {"up-left", UP | LEFT, -1, -1, true, Legs::Up},
      {"down-right", DOWN | RIGHT, 1, 1, true, Legs::Down},
      {"down-left", DOWN | LEFT, -1, 1, true, Legs::Down},
      {"up", UP, 0, -1, false, Legs::Up},
      {"down", DOWN, 0, 1, false, Legs::Down},
      {"right", RIGHT, 1, 0, false, Legs::Right},
      {"left", LEFT, -1, 0, false, Legs::Left},
      {"up and down cancel", UP | DOWN, 0, 0, false, Legs::Normal},
      {"left and right cancel", LEFT | RIGHT, 0, 0, false, Legs::Normal},
      {"up, down and right: up-right", UP | DOWN | RIGHT, 1, -1, true, Legs::Up},
      {"up, down and left: up-left", UP | DOWN | LEFT, -1, -1, true, Legs::Up},
      {"left, right and up: straight up", LEFT | RIGHT | UP, 0, -1, false, Legs::Up},
      {"left, right and down: straight down", LEFT | RIGHT | DOWN, 0, 1, false, Legs::Down},
      {"all four", UP | DOWN | LEFT | RIGHT, 0, 0, false, Legs::Normal},
      {"nothing", 0, 0, 0, false, Legs::Normal},
  };
  for (int character : {Player::CHAR_ONE, Player::CHAR_TWO}) {
    for (bool focus : {false, true}) {
      for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.name << " focus " << focus << " char " << character);
        // Each row starts anew in mid-field, so steps do not add up from row to row and no edge
        // cuts one short.
        start(character, 280, 300);
        const int keys = r.keys | (focus ? FOCUS : 0);
        frame(keys);
        // The diagonal figures are the straight speeds divided by the square root of two, cut to
        // three decimals: 8 gives 5.656 and 3 gives 2.121. The ship is thus about as fast
        // diagonally as straight. They are compared exactly, so the literals must match the
        // player's own digit for digit.
        const double d = focus ? 2.121 : 5.656, n = focus ? 3.0 : 8.0;
        const double step = r.diag ? d : n;
        const double sx = r.kx * step, sy = r.ky * step;
        EXPECT_EQ(player->lastMoveX, sx);
        EXPECT_EQ(player->lastMoveY, sy);
        EXPECT_EQ(player->x, 280 + sx);
        EXPECT_EQ(player->y, 300 + sy);
        EXPECT_EQ(player->legsGraphic->tile, legsTile(character, r.legs));
        // Every held key is recorded, also those that cancel out.
        EXPECT_EQ(player->currentTick.val, keys);
      }
    }
  }
}

TEST_F(PlayerTest, ClampsAtTheEdgesButKeepsTheFullStep) {
  struct Case {
    double x, y;
    int keys;
    double wantX, wantY, moveX, moveY;
    Legs legs;
  };
  // The position is held to 20..540 across and 20..680 down, while lastMoveX and lastMoveY keep
  // the step as asked. From x 22 a step of -8 would reach 14; the ship stops at 20, yet lastMoveX
  // stays -8. The last two cases start on the limit and do not move at all.
  const Case cases[] = {
      {22, 300, LEFT, 20, 300, -8, 0, Legs::Left},
      {538, 21, UP | RIGHT, 540, 20, 5.656, -5.656, Legs::Up},
      {280, 679, DOWN, 280, 680, 0, 8, Legs::Down},
      {20, 680, DOWN | LEFT | FOCUS, 20, 680, -2.121, 2.121, Legs::Down},
      {540, 20, RIGHT | FOCUS, 540, 20, 3, 0, Legs::Right},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " keys " << c.keys);
    start(Player::CHAR_ONE, c.x, c.y);
    frame(c.keys);
    EXPECT_EQ(player->x, c.wantX);
    EXPECT_EQ(player->y, c.wantY);
    EXPECT_EQ(player->lastMoveX, c.moveX);
    EXPECT_EQ(player->lastMoveY, c.moveY);
    EXPECT_EQ(player->legsGraphic->tile, legsTile(Player::CHAR_ONE, c.legs));
  }
}

TEST_F(PlayerTest, RecordsOnlyTheInputThatTookEffect) {
  struct Case {
    const char* name;
    bool moveable, canShoot;
    int keys, recorded;
  };
  // The recorded value is what a replay feeds back, so it must hold the input that acted on the
  // ship, not the raw keys. The magnet outranks direction, focus and shot; without moveable the
  // magnet itself drops out, which lets the shot through again.
  const Case cases[] = {
      {"everything but the magnet", true, true, UP | LEFT | FOCUS | SHOOT, UP | LEFT | FOCUS | SHOOT},
      {"the magnet hides direction, focus and shot", true, true, MAGNET | UP | FOCUS | SHOOT,
       MAGNET},
      {"not moveable: no magnet, direction or focus", false, true, MAGNET | UP | FOCUS | SHOOT,
       SHOOT},
      {"cannot shoot", true, false, RIGHT | SHOOT, RIGHT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(Player::CHAR_ONE, 280, 300);
    // The field outlives the loop, and shots of an earlier case would spoil the check for an empty
    // list below.
    field->particles.clear();
    player->moveable = c.moveable;
    player->canShoot = c.canShoot;
    frame(c.keys);
    EXPECT_EQ(player->currentTick.val, c.recorded);
    if (!c.moveable) {
      EXPECT_EQ(player->x, 280);
    }
    if (!c.canShoot) {
      EXPECT_TRUE(field->particles.empty());
    }
  }
}

// The accept press that chose Continue (or a key held through the fade) may be the shot's or a
// special's too: held as the stage starts, they wait for their release; movement goes at once.
TEST_F(PlayerTest, ActionsHeldAsTheStageStartsWaitForTheirRelease) {
  // The keys must be down before initLevel, since only keys already held at that moment have to
  // wait for their release.
  hold(SHOOT | Tick::SPECIAL_ATTACK | MAGNET | UP);
  field->initLevel(nullptr, Player::CHAR_ONE);
  // Gives the special attack some power to spend, so that an unchanged value shows it was held
  // back.
  run.power = 2;
  frames(SHOOT | Tick::SPECIAL_ATTACK | MAGNET | UP, 3);
  EXPECT_EQ(player->currentTick.val, UP);
  EXPECT_EQ(run.power, 2) << "no special launched";
  // This frame releases everything but UP. Without it SHOOT would still count as held from the
  // start and the next frame would record nothing.
  frame(UP);
  frame(SHOOT);
  EXPECT_EQ(player->currentTick.val, SHOOT) << "a fresh press counts";
}

TEST_F(PlayerTest, GamepadDirectionsAndButtonsCountAsKeys) {
  Joyz::movingUp = true;
  Joyz::held.assign(40, false);
  // The button is looked up by its configured number, so the list made above has to be longer than
  // that number.
  Joyz::held[static_cast<size_t>(KeyConfig::joyAttack)] = true;
  // No key is down, so whatever is recorded comes from the gamepad. One unfocused step up takes y
  // from 600 to 592.
  frame(0);
  EXPECT_EQ(player->currentTick.val, UP | SHOOT);
  EXPECT_EQ(player->y, 592);
}

TEST_F(PlayerTest, MagnetHoldsTheShipAndPullsEveryThirdFrame) {
  for (int i = 0; i < 5; ++i) field->collectibles.push(Collectible());
  // Counts the items flagged so far. The flag stays set, so the number grows by one with each
  // pull.
  auto pulled = [&] {
    int n = 0;
    for (const auto& c : field->collectibles.items) n += c.magnetToPlayer ? 1 : 0;
    return n;
  };
  // Direction and shot are held as well, to show that the magnet suppresses both for as long as it
  // is on.
  const int held = MAGNET | RIGHT | SHOOT;
  // The count goes 1, 2 and then back to 0 in the frame that pulls, so one item is flagged in
  // frame 3 and a second in frame 6.
  const int expectTicks[] = {1, 2, 0, 1, 2, 0};
  const int expectPulled[] = {0, 0, 1, 1, 1, 2};
  for (int i = 0; i < 6; ++i) {
    frame(held);
    EXPECT_EQ(player->magnet_tick, expectTicks[i]) << "frame " << i + 1;
    EXPECT_EQ(pulled(), expectPulled[i]) << "frame " << i + 1;
    EXPECT_EQ(player->currentTick.val, MAGNET);
  }
  EXPECT_EQ(player->x, 280);
  EXPECT_TRUE(field->particles.empty());
  // One frame without the magnet restarts the count.
  frame(held);
  frame(0);
  EXPECT_EQ(player->magnet_tick, 0);
  // These two frames count 1 and 2 and pull nothing. Had the count survived the release, the
  // second of them would have been the third and pulled.
  frames(held, 2);
  EXPECT_EQ(pulled(), 2);
  frame(held);
  EXPECT_EQ(pulled(), 3);
}

TEST_F(PlayerTest, HitBoxDotFollowsTheDisplayMode) {
  struct Case {
    int mode, keys;
    bool visible;
  };
  // Mode 0 never shows the dot and mode 2 always does. Mode 1 shows it with focus, but the magnet
  // hides it even when focus is held too, as the magnet cancels focus.
  const Case cases[] = {
      {0, 0, false}, {0, FOCUS, false}, {0, MAGNET, false},
      {1, 0, false}, {1, FOCUS, true},  {1, MAGNET, false}, {1, MAGNET | FOCUS, false},
      {2, 0, true},  {2, FOCUS, true},  {2, MAGNET, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " keys " << c.keys);
    Settings::hitDisplayMode = c.mode;
    start(Player::CHAR_ONE);
    frame(FOCUS);  // leaves the dot shown in modes 1 and 2
    frame(c.keys);
    EXPECT_EQ(player->dotGraphic->visible, c.visible);
  }
}

TEST_F(PlayerTest, AuraRunsOneTo360AndWraps) {
  // The count is 0 only until the first frame. After 360 it goes back to 1, not 0, so the cycle is
  // exactly 360 frames long.
  frames(0, 360);
  EXPECT_EQ(player->aura_tick, 360);
  frame(0);
  EXPECT_EQ(player->aura_tick, 1);
}

TEST_F(PlayerTest, InvulnerableFramesCountDownThenTheShipIsHitAgain) {
  player->death_tick = 2;
  player->isVulnerable = false;
  const struct {
    bool vulnerable;
    double alpha;
    int deathTick;
  } want[] = {{false, 0.5, 1}, {false, 0.5, 0}, {true, 1.0, 0}};
  for (const auto& w : want) {
    frame(0);
    EXPECT_EQ(player->isVulnerable, w.vulnerable);
    EXPECT_EQ(player->alpha, w.alpha);
    EXPECT_EQ(player->death_tick, w.deathTick);
  }
}

TEST_F(PlayerTest, PausedAndLostFramesMoveNothingAndCountNoTimer) {
  for (int stop = 0; stop < 2; ++stop) {
    SCOPED_TRACE(stop == 0 ? "paused" : "game over");
    start(Player::CHAR_ONE, 280, 300);
    // Just one of the two flags is set in each pass, so each must stop the frame by itself.
    field->paused = stop == 0;
    field->isDead = stop == 1;
    frame(0);  // nothing counted
    player->death_tick = 5;
    run.power = 3;
    // Taken as a baseline, so the check is for no new effects rather than for an empty list.
    const size_t effects = field->effects_background.size();
    const int bodyTick = player->spriteGraphic->currentTick;
    frames(RIGHT | SHOOT | Tick::SPECIAL_ATTACK, 3);
    EXPECT_EQ(player->x, 280);
    EXPECT_EQ(player->currentTick.val, 0);
    EXPECT_TRUE(player->isRight);  // the flags are read all the same
    EXPECT_EQ(player->death_tick, 5);
    EXPECT_EQ(player->aura_tick, 0);
    EXPECT_EQ(player->spriteGraphic->currentTick, bodyTick);
    EXPECT_EQ(field->effects_background.size(), effects);
    EXPECT_TRUE(field->particles.empty());
    EXPECT_EQ(run.power, 3);
    field->paused = field->isDead = false;
  }
}

TEST_F(PlayerTest, PlaybackReadsTheReplayAtTheLevelsTickCount) {
  auto level = std::make_shared<Level>();
  // Three characters stand for one tick. Tick 0 reads the first entry and gives RIGHT, tick 1
  // reads the middle one and gives SHOOT, and tick 3 lies past the last.
  level->replay->data = "  2 64  1";
  field->currentLevel = level;
  field->playingReplay = true;
  // Updating the player does not advance the level, so the test sets the count itself. Going from
  // 1 back to 0 shows that the entry is found by the count and not by reading on in sequence.
  level->totalTicks = 1;
  frame(LEFT);  // live keys are ignored in playback
  EXPECT_EQ(player->currentTick.val, SHOOT);
  EXPECT_EQ(player->x, 280);
  EXPECT_EQ(field->particles.size(), 2u);
  level->totalTicks = 0;
  frame(LEFT);
  EXPECT_EQ(player->currentTick.val, RIGHT);
  EXPECT_EQ(player->x, 288);
  level->totalTicks = 3;  // past the end: no input
  frame(LEFT);
  EXPECT_EQ(player->currentTick.val, 0);
  EXPECT_EQ(player->x, 288);

  // Without a recording or a level the ship idles.
  level->replay.reset();
  // Playback is still on, so the missing recording must not let the live LEFT key through.
  frame(LEFT);
  EXPECT_EQ(player->currentTick.val, 0);
  field->currentLevel.reset();
  frame(LEFT);
  EXPECT_EQ(player->currentTick.val, 0);
  EXPECT_EQ(player->x, 288);
}

TEST_F(PlayerTest, TrailPairEveryFrameAtThePositionBeforeTheMove) {
  frame(RIGHT);
  ASSERT_EQ(field->effects_background.size(), 2u);
  const auto& l = field->effects_background[0];
  const auto& r = field->effects_background[1];
  // The pair sits 25 to either side of x 280 and 12 above y 600. Spawned after the move to 288, it
  // would be at 263 and 313.
  EXPECT_EQ(l.x, 255);
  EXPECT_EQ(r.x, 305);
  EXPECT_EQ(l.y, 588);
  EXPECT_EQ(l.type, TileIndices::TRAIL_PINK);
  EXPECT_EQ(l.tickLength, 20);
  // Over the 20 ticks of its life this takes off 1.0 in all, a full fade.
  EXPECT_FLOAT_EQ(l.alphaVel, -0.05);
  start(Player::CHAR_TWO);
  frame(0);
  // The first pair is still alive, so the second frame's pair is at 2 and 3.
  EXPECT_EQ(field->effects_background[3].type, TileIndices::TRAIL_PURPLE);
}

TEST_F(PlayerTest, RingOfParticlesFliesOutAndSlows) {
  player->spawnParticlesCircle(TileIndices::RED_PLUS);
  // One particle every 10 degrees, which puts 90 degrees at index 9.
  ASSERT_EQ(field->effects_background.size(), 36u);
  const auto& first = field->effects_background[0];
  EXPECT_EQ(first.type, TileIndices::RED_PLUS);
  EXPECT_EQ(first.vel_x, 5);
  EXPECT_EQ(first.vel_y, 0);
  // Over 100 ticks this takes 5 off the speed of 5, so the particle comes to rest just as its life
  // ends and its alpha has dropped by 1.0.
  EXPECT_FLOAT_EQ(first.acc_x, -0.05);
  EXPECT_EQ(first.tickLength, 100);
  EXPECT_FLOAT_EQ(first.alphaVel, -0.01);
  const auto& quarter = field->effects_background[9];  // 90 degrees: straight down
  // 90 times that factor falls slightly short of a right angle and leaves about 0.00013 of
  // sideways speed, so an exact zero would fail.
  EXPECT_NEAR(quarter.vel_x, 0, 1e-3);  // the degree factor is 0.017453
  EXPECT_NEAR(quarter.vel_y, 5, 1e-3);
}

TEST_F(PlayerTest, SetCharBuildsTheCharactersPartsInDrawingOrder) {
  for (int character : {Player::CHAR_ONE, Player::CHAR_TWO}) {
    player->setChar(character);
    // The fixture has already set a character, so a count of 3 also shows that setChar replaces
    // the old parts instead of adding to them.
    ASSERT_EQ(player->graphics.size(), 3u);
    // The list holds plain pointers to parts owned elsewhere in the player, so it has to be
    // rebuilt whenever those parts are.
    EXPECT_EQ(player->graphics[0], player->legsGraphic.get());
    EXPECT_EQ(player->graphics[1], player->spriteGraphic.get());
    EXPECT_EQ(player->graphics[2], player->dotGraphic.get());
    const bool one = character == Player::CHAR_ONE;
    EXPECT_EQ(player->spriteGraphic->tiles,
              (std::vector<int>{one ? TileIndices::CHAR1_FLYING1 : TileIndices::CHAR2_FLYING1,
                                one ? TileIndices::CHAR1_FLYING2 : TileIndices::CHAR2_FLYING2,
                                one ? TileIndices::CHAR1_FLYING3 : TileIndices::CHAR2_FLYING3}));
    EXPECT_EQ(player->spriteGraphic->tickDelay, Player::CHAR_ANIM_DELAY);
    EXPECT_EQ(player->legsGraphic->tile, legsTile(character, Legs::Normal));
    EXPECT_EQ(player->dotGraphic->tile, TileIndices::PLAYER_DOT);
    EXPECT_FALSE(player->dotGraphic->visible);
  }
}

TEST_F(PlayerTest, UnknownCharacterBuildsNothingAndStillFlies) {
  // A second player on the same field, apart from the one the field owns. It has no legs, body or
  // dot, so its frames must cope without them.
  Player stranger(3, *field);
  stranger.setChar(3);
  EXPECT_TRUE(stranger.graphics.empty());
  run.power = 3;
  stranger.x = 280, stranger.y = 300;
  hold(UP | SHOOT | MAGNET | Tick::SPECIAL_ATTACK);
  stranger.update();
  // Letting go of the magnet frees the movement, and the other special is tried now, so both have
  // been asked for by the time power is checked.
  hold(UP | SHOOT | Tick::SPECIAL_DEFENSE);
  stranger.update();
  EXPECT_EQ(run.power, 3);
  // It flies: the magnet held it still in the first frame, the second moved it up.
  EXPECT_EQ(stranger.x, 280);
  EXPECT_EQ(stranger.y, 292);
}

}  // namespace
