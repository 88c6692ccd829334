/*
 * Turns keys, joypad or a recording into one tick of the player's actions. update() reads the
 * input, counts the timers, then either holds the ship for the magnet or moves and shoots, and
 * finally runs the specials. Actions taken in live play are noted as bits in currentTick, which
 * PlayField hands to the level; in a replay the same bits are the input. setChar has to run before
 * the ship can shoot, launch or be drawn, since it builds the weapon, the specials and the
 * graphics.
 */
#include "sim/Player.h"

#include <cmath>

#include "engine/HelperElf.h"
#include "engine/Joyz.h"
#include "engine/Keyz.h"
#include "engine/SoundMeister.h"
#include "engine/TileIndices.h"
#include "settings/KeyConfig.h"
#include "settings/Settings.h"
#include "sim/PlayField.h"
#include "sim/RunState.h"
#include "stage/Level.h"
#include "stage/Replay.h"

// Graphics, weapon and specials stay null until setChar, which is why update() and its helpers
// test them.
Player::Player(int c, PlayField& field_) : char_(c), field(field_) {}

void Player::readInput() {
  if (field.playingReplay) {
    // A missing level or recording plays as no input.
    const Level* level = field.currentLevel.get();
    // The level's own tick counter picks the entry, so playback stays in step with the level and
    // not with the frames drawn.
    currentTick = (level && level->replay) ? level->replay->getTick(level->totalTicks) : Tick();
    isUp = currentTick.contains(Tick::MOVE_UP);
    isDown = currentTick.contains(Tick::MOVE_DOWN);
    isRight = currentTick.contains(Tick::MOVE_RIGHT);
    isLeft = currentTick.contains(Tick::MOVE_LEFT);
    isMagnet = currentTick.contains(Tick::MAGNET);
    isFocus = currentTick.contains(Tick::FOCUS);
    isShooting = currentTick.contains(Tick::SHOOT);
    isSpecialAttack = currentTick.contains(Tick::SPECIAL_ATTACK);
    isSpecialDefense = currentTick.contains(Tick::SPECIAL_DEFENSE);
    return;
  }
  // Live input starts from an empty tick. Bits are added later, where an action is carried out, so
  // a refused special or a shot blocked by the magnet is not noted.
  currentTick.val = 0;
  isUp = Keyz::isHeld(KeyConfig::moveForward) || Joyz::movingUp;
  isDown = Keyz::isHeld(KeyConfig::moveBackward) || Joyz::movingDown;
  isRight = Keyz::isHeld(KeyConfig::moveRight) || Joyz::movingRight;
  isLeft = Keyz::isHeld(KeyConfig::moveLeft) || Joyz::movingLeft;
  isMagnet = Keyz::isHeld(KeyConfig::magnet) || Joyz::checkJoy(Joyz::MAGNET);
  isFocus = Keyz::isHeld(KeyConfig::focus) || Joyz::checkJoy(Joyz::FOCUS);
  isShooting = Keyz::isHeld(KeyConfig::attack) || Joyz::checkJoy(Joyz::ATTACK);
  isSpecialAttack =
      Keyz::isHeld(KeyConfig::specialOffensive) || Joyz::checkJoy(Joyz::SPECIAL_OFFENSIVE);
  isSpecialDefense =
      Keyz::isHeld(KeyConfig::specialDefensive) || Joyz::checkJoy(Joyz::SPECIAL_DEFENSIVE);
  // Applies to these four actions; movement and focus respond at once, even when held from before
  // the stage. The replay branch has returned already, so recorded actions are never held back.
  heldBack(isShooting, Tick::SHOOT);
  heldBack(isMagnet, Tick::MAGNET);
  heldBack(isSpecialAttack, Tick::SPECIAL_ATTACK);
  heldBack(isSpecialDefense, Tick::SPECIAL_DEFENSE);
}

// A key held at the stage start is ignored until it is seen released once. That release clears its
// bit, and the next press counts as usual.
void Player::heldBack(bool& input, int bit) {
  if (!(heldBack_ & bit)) return;
  if (input) input = false;
  else heldBack_ &= ~bit;
}

void Player::holdBackActionsHeldNow() {
  // Cleared before the read, or keys still held back from earlier would read as released and be
  // missed below.
  heldBack_ = 0;
  if (field.playingReplay) return;
  readInput();
  heldBack_ = (isShooting ? Tick::SHOOT : 0) | (isMagnet ? Tick::MAGNET : 0) |
              (isSpecialAttack ? Tick::SPECIAL_ATTACK : 0) |
              (isSpecialDefense ? Tick::SPECIAL_DEFENSE : 0);
}

void Player::update() {
  // Read even when paused, so that a release during the pause ends a hold-back and no old bits
  // remain in currentTick.
  readInput();
  // A paused or lost game stands still: nothing moves and no timer counts.
  if (field.isDead || field.paused) return;

  if (spriteGraphic) spriteGraphic->tick();
  addTrail();

  lastMoveX = lastMoveY = 0;
  // Runs from 1 to 360: after 360 comes 361, which wraps to 1. PlayField uses it as an angle in
  // degrees.
  aura_tick += 1;
  if (aura_tick > 360) aura_tick -= 360;

  // Vulnerability is set anew each tick, so a change made elsewhere lasts only until the next
  // update. With death_tick at 2, two updates stay protected and half transparent and the third
  // ends it.
  if (death_tick > 0) {
    isVulnerable = false;
    death_tick -= 1;
    alpha = 0.5;
  } else {
    isVulnerable = true;
    alpha = 1.0;
  }

  if (moveable && isMagnet) {
    // The magnet holds the ship in place and the weapon's cooldown with it.
    currentTick.add(Tick::MAGNET);
    if (dotGraphic) dotGraphic->visible = false;
    // The first crystal is pulled after MAGNET_DELAY ticks of holding. Letting go resets the
    // count, so short taps do not add up.
    magnet_tick += 1;
    field.magnetMode();
    if (magnet_tick >= MAGNET_DELAY) {
      magnet_tick = 0;
      field.magnetOne();
    }
  } else {
    magnet_tick = 0;
    if (moveable) move();
    if (canShoot && shootingMode) {
      // Ticks whether or not the player shoots, so the weapon's timing goes on between shots.
      shootingMode->tick();
      if (isShooting) {
        currentTick.add(Tick::SHOOT);
        shootingMode->shoot();
      }
    }
  }

  // Comes after the move, so a special acts from the ship's new position. It also runs while the
  // magnet holds the ship.
  runSpecials();

  // Mode 2 shows the dot at all times, so this undoes the hiding done above.
  if (Settings::hitDisplayMode == 2 && dotGraphic) dotGraphic->visible = true;
}

void Player::move() {
  // Every held direction is recorded, also when opposite keys cancel out.
  if (isUp) currentTick.add(Tick::MOVE_UP);
  if (isDown) currentTick.add(Tick::MOVE_DOWN);
  if (isRight) currentTick.add(Tick::MOVE_RIGHT);
  if (isLeft) currentTick.add(Tick::MOVE_LEFT);

  // Focus is noted here and not while the magnet is held, since move() is skipped then.
  if (isFocus) {
    currentTick.add(Tick::FOCUS);
    mNormal = MOVEMENT_FOCUS_NORMAL;
    mDiag = MOVEMENT_FOCUS_DIAG;
    if (Settings::hitDisplayMode == 1 && dotGraphic) dotGraphic->visible = true;
    field.focusMode();
  } else {
    mNormal = MOVEMENT_NORMAL;
    mDiag = MOVEMENT_DIAG;
    if (dotGraphic) dotGraphic->visible = false;
  }

  const bool one = char_ == CHAR_ONE;
  int legs = one ? TileIndices::CHAR1_LEGS_NORMAL : TileIndices::CHAR2_LEGS_NORMAL;
  const int legsUp = one ? TileIndices::CHAR1_LEGS_UP : TileIndices::CHAR2_LEGS_UP;
  const int legsDown = one ? TileIndices::CHAR1_LEGS_DOWN : TileIndices::CHAR2_LEGS_DOWN;
  const int legsRight = one ? TileIndices::CHAR1_LEGS_RIGHT : TileIndices::CHAR2_LEGS_RIGHT;
  const int legsLeft = one ? TileIndices::CHAR1_LEGS_LEFT : TileIndices::CHAR2_LEGS_LEFT;

  // The first matching row wins; the diagonal rows do not look at the opposite vertical key.
  const double d = mDiag, n = mNormal;
  double sx = 0, sy = 0;
  bool moved = true;
  // Up, down and right together go up and right, as this row ignores the down key. Up, left and
  // right fail the diagonal rows and go straight up. Up and down alone match no row.
  if (isUp && isRight && !isLeft) {
    sx = d, sy = -d, legs = legsUp;
  } else if (isUp && isLeft && !isRight) {
    sx = -d, sy = -d, legs = legsUp;
  } else if (isDown && isRight && !isLeft) {
    sx = d, sy = d, legs = legsDown;
  } else if (isDown && isLeft && !isRight) {
    sx = -d, sy = d, legs = legsDown;
  } else if (isUp && !isDown) {
    sy = -n, legs = legsUp;
  } else if (isDown && !isUp) {
    sy = n, legs = legsDown;
  } else if (isRight && !isLeft) {
    sx = n, legs = legsRight;
  } else if (isLeft && !isRight) {
    sx = -n, legs = legsLeft;
  } else {
    moved = false;
  }
  if (moved) {
    x += sx;
    y += sy;
    // The step before clamping: a ship pushing against the edge still reports its full step. When
    // nothing moved, the zeros set by update() remain.
    lastMoveX = sx;
    lastMoveY = sy;
  }
  if (legsGraphic) legsGraphic->tile = legs;

  // The position is the ship's centre, so half its size is kept clear at each edge.
  const double minX = width / 2, maxX = PlayField::original_width - width / 2;
  const double minY = height / 2, maxY = PlayField::original_height - height / 2;
  if (x < minX) x = minX;
  if (x > maxX) x = maxX;
  if (y < minY) y = minY;
  if (y > maxY) y = maxY;
}

void Player::runSpecials() {
  const bool anyKey = isSpecialAttack || isSpecialDefense;
  // A missing run state counts as no power, which keeps launch() from using a null hud.
  const int power = field.hud ? field.hud->power : 0;

  // The refusal sounds once per press: the latch falls only when both keys are up.
  if (anyKey && !specialAttempt && (specialCooldown != 0 || power == 0)) {
    specialAttempt = true;
    SoundMeister::playSound(SoundMeister::NO_SPECIAL, HelperElf::getPanFromPosition(x), 0.3);
  }
  if (!anyKey) specialAttempt = false;

  // Runs before the launch below, so a defence key still held ends the old shield and raises a new
  // one in the same tick.
  if (shieldOn && specialCooldown == 0) {
    shieldOn = false;
    SoundMeister::playSound(SoundMeister::SHIELD_OFF, HelperElf::getPanFromPosition(x), 1.0);
  }

  if (specialCooldown != 0) {
    // The cooldown is also the special's running time: while it counts, the current special acts
    // once a tick and no other can start.
    specialCooldown -= 1;
    if (currentSpecial) currentSpecial->shoot();
    return;
  }
  // A held key launches again as soon as the last special ends, latch or not.
  if (power > 0) {
    // Attack wins when both keys are held.
    if (isSpecialAttack && specialAttack) {
      launch(*specialAttack, Tick::SPECIAL_ATTACK);
    } else if (isSpecialDefense && !isSpecialAttack && specialDefense) {
      launch(*specialDefense, Tick::SPECIAL_DEFENSE);
      shieldOn = true;
      SoundMeister::playSound(SoundMeister::SHIELD_ON, HelperElf::getPanFromPosition(x), 1.0);
    }
  }
}

void Player::launch(SpecialMode& special, int bit) {
  // Raises the latch so that the key that launched the special, still held during the cooldown,
  // does not sound a refusal.
  specialAttempt = true;
  special.launch();
  currentSpecial = &special;
  field.hud->power -= 1;
  field.hud->updatePower();
  // Noted on the launch tick alone, so playback starts the special at the same moment.
  currentTick.add(bit);
}

void Player::setChar(int c) {
  char_ = c;
  // The list holds plain pointers to the graphics replaced below, so it is emptied before they are
  // freed.
  graphics.clear();
  int f1, f2, f3, legs;
  if (c == CHAR_ONE) {
    f1 = TileIndices::CHAR1_FLYING1, f2 = TileIndices::CHAR1_FLYING2,
    f3 = TileIndices::CHAR1_FLYING3, legs = TileIndices::CHAR1_LEGS_NORMAL;
  } else if (c == CHAR_TWO) {
    f1 = TileIndices::CHAR2_FLYING1, f2 = TileIndices::CHAR2_FLYING2,
    f3 = TileIndices::CHAR2_FLYING3, legs = TileIndices::CHAR2_LEGS_NORMAL;
  } else {
    return;  // no such character: nothing is built or drawn
  }
  spriteGraphic = std::make_unique<AnimatedTileGraphic>(0, 0, std::vector<int>{f1, f2, f3},
                                                        CHAR_ANIM_DELAY, 0, true);
  legsGraphic = std::make_unique<TileGraphic>(0, 0, legs, 0, true);
  dotGraphic = std::make_unique<TileGraphic>(0, 0, TileIndices::PLAYER_DOT, 0, false);
  graphics.push_back(legsGraphic.get());
  graphics.push_back(spriteGraphic.get());
  graphics.push_back(dotGraphic.get());

  // The running special (if any) must not point at the specials replaced here: it follows its
  // role to the new object.
  const bool wasDefense = currentSpecial && currentSpecial == specialDefense.get();
  // Both roles are worked out before the assignments below free the old objects. The null test
  // matters: without it, no special running would equal a special not yet built.
  const bool wasAttack = currentSpecial && currentSpecial == specialAttack.get();
  if (c == CHAR_ONE) {
    shootingMode = std::make_unique<DoubleShooting>(field, *this);
    specialAttack = std::make_unique<RainSpecial>(field, *this);
    specialDefense = std::make_unique<ShieldSpecial>(field, *this);
  } else {
    shootingMode = std::make_unique<StrongShooting>(field, *this);
    specialAttack = std::make_unique<MissileSpecial>(field, *this);
    specialDefense = std::make_unique<StaticShieldSpecial>(field, *this);
  }
  // The cooldown is untouched, so the new object carries on for the ticks that remain, without a
  // launch of its own.
  currentSpecial = wasDefense ? specialDefense.get() : wasAttack ? specialAttack.get() : nullptr;
}

// Ends a running special silently, without the shield-off sound. Power, the death timer and
// held-back keys are left as they are.
void Player::resetSpecials() {
  specialCooldown = 0;
  currentSpecial = nullptr;
  shieldOn = false;
  specialAttempt = false;
  magnet_tick = 0;
  aura_tick = 0;
}

void Player::addTrail() {
  const int tile = char_ == CHAR_ONE ? TileIndices::TRAIL_PINK : TileIndices::TRAIL_PURPLE;
  // Two pieces a tick, 25 to either side and 12 above the centre, placed before the ship moves.
  for (double dx : {-25.0, 25.0}) {
    EffectParticle e;
    e.type = tile;
    e.x = x + dx;
    e.y = y - 12;
    e.tickLength = CHAR_TRAIL_DELAY;
    e.alphaVel = CHAR_TRAIL_ALPHA_VEL;
    field.effects_background.push(e);
  }
}

// A ring of 36 sprites, 10 degrees apart. Speed 5 with a braking of 0.05 reaches zero after 100
// steps, just as the alpha does, so each sprite comes to rest about 250 away and fades out there.
void Player::spawnParticlesCircle(int tile) {
  for (int i = 0; i < 36; ++i) {
    const double a = i * 10 * HelperElf::DEG_TO_RAD;
    EffectParticle e;
    e.type = tile;
    e.x = x;
    e.y = y;
    e.tickLength = 100;
    e.alphaVel = -0.01;
    e.vel_x = 5 * std::cos(a);
    e.vel_y = 5 * std::sin(a);
    e.acc_x = -0.05 * std::cos(a);
    e.acc_y = -0.05 * std::sin(a);
    field.effects_background.push(e);
  }
}
