/*
 * Fires the player's bullets and runs the timed specials. A main weapon shoots only while `ticks`
 * is 0 and then sets it again, so ShootingMode::tick has to run between shots. A special starts
 * with launch, which sets `player.specialCooldown`; each shoot call after that does one frame of
 * its work. The specials do not lower that cooldown themselves, so the countdown belongs to the
 * caller. Bullets go through playerBullet into `scene.particles`, while both shields hand their
 * own `radius` to shieldStep by reference.
 */
#include "sim/Shooting.h"

#include <cmath>

#include "engine/HelperElf.h"
#include "engine/SoundMeister.h"
#include "engine/TileIndices.h"
#include "sim/PlayField.h"
#include "sim/Player.h"

namespace {

// A player bullet flying straight up from 40 pixels above the shooter, its trail drawn behind
// the field.
Particle playerBullet(PlayField& scene, double x, double y, double velY, int damage,
                      double boxHeight, int tile, EmitterKind trail) {
  Particle p;
  p.x = x;
  p.y = y - 40;
  p.vel_x = 0;
  p.vel_y = velY;
  p.damage = damage;
  p.boxWidth = 14;
  p.boxHeight = boxHeight;
  // The halves are stored next to the full sizes, so a change of width or height must change both.
  p.boxWidthHalf = 7;
  p.boxHeightHalf = boxHeight / 2;
  p.type = tile;
  p.antiEnemy = true;
  p.emitter = Emitter(trail, &scene.effects_background);
  return p;
}

void shootSound(const SoundMeister::SoundPtr& sound, const Player& player) {
  SoundMeister::playSound(sound, HelperElf::getPanFromPosition(player.x));
}

}  // namespace

void DoubleShooting::shoot() {
  // A shot sets `ticks` to 3; with one tick call per frame, the third frame after it is the next
  // to find 0.
  if (ticks != 0) return;
  ticks = 3;
  shootBullet(player.x + 11, player.y);
  shootBullet(player.x - 11, player.y);
  shootSound(SoundMeister::SHOOT, player);
}

void DoubleShooting::shootBullet(double x, double y) {
  scene.particles.push(playerBullet(scene, x, y, -30, 2, 30, TileIndices::PLAYER_BULLET_ONE,
                                    EmitterKind::SingleShot));
}

void StrongShooting::shoot() {
  if (ticks != 0) return;
  ticks = 2;
  shootBullet(player.x, player.y);
  shootSound(SoundMeister::SHOOT, player);
}

void StrongShooting::shootBullet(double x, double y) {
  scene.particles.push(playerBullet(scene, x, y, -35, 3, 35, TileIndices::PLAYER_BULLET_TWO,
                                    EmitterKind::StrongShot));
}

void shieldStep(PlayField& scene, const Player& player, double& radius, double radiusMax,
                int maxCooldown, double cx, double cy) {
  // The radius grows before the clearing, so a launch at 40 clears 42 pixels on its first call and
  // reaches 100 on the thirtieth.
  if (radiusMax > radius) radius += 2;
  scene.removeBulletsInCircle(cx, cy, radius);

  // The ring shows the time left: markers past `limit` are still to run out.
  const int k = static_cast<int>(
      std::ceil(static_cast<double>(player.specialCooldown) / maxCooldown * 36));
  // With 150 of 300 frames left, `k` and `limit` are both 18: markers 0 to 18 get the ShieldOut
  // look, 19 to 35 the Shield look.
  const int limit = 36 - k;
  for (int i = 0; i < 36; ++i) {
    const double a = i * 10 * HelperElf::DEG_TO_RAD;
    EffectParticle e;
    e.x = cx + radius * std::cos(a);
    e.y = cy + radius * std::sin(a);
    e.tickLength = 2;
    e.scaleVel = -0.5;
    if (i > limit) {
      e.type = TileIndices::TRAIL_2;
      e.emitter = Emitter(EmitterKind::Shield, &scene.effects_background);
    } else {
      e.type = TileIndices::TRAIL_3;
      e.emitter = Emitter(EmitterKind::ShieldOut, &scene.effects_background);
    }
    scene.effects_foreground.push(e);
  }
}

void ShieldSpecial::launch() {
  player.specialCooldown = maxCooldown;
  // The last use left the radius grown, so each launch has to shrink it again.
  radius = radiusStart;
}

void ShieldSpecial::shoot() {
  shieldStep(scene, player, radius, radiusMax, maxCooldown, player.x, player.y);
}

void StaticShieldSpecial::launch() {
  player.specialCooldown = maxCooldown;
  radius = radiusStart;
  // The centre is copied once here; later moves of the player do not shift the circle.
  posX = player.x;
  posY = player.y;
}

void StaticShieldSpecial::shoot() {
  shieldStep(scene, player, radius, radiusMax, maxCooldown, posX, posY);
}

// The volley rhythm carries over from one launch to the next within a stage.
void RainSpecial::launch() { player.specialCooldown = 210; }

void RainSpecial::shoot() {
  if (tick != 0) {
    tick -= 1;
    return;
  }
  // Three calls count this down and the fourth fires. `alternate` starts false, so the very first
  // volley is a wide one.
  tick = 3;
  static constexpr double narrow[6] = {1.5, -1.5, 0.6, -0.6, 0.1, -0.1};
  static constexpr double wide[6] = {1.9, -1.9, 1.0, -1.0, 0.3, -0.3};
  const double* spread = alternate ? narrow : wide;
  for (int i = 0; i < 6; ++i) shootBullet(player.x, player.y, spread[i]);
  alternate = !alternate;
  shootSound(SoundMeister::SHOOT, player);
}

void RainSpecial::shootBullet(double x, double y, double v) {
  Particle p = playerBullet(scene, x + 5 * v, y, -30, 1, 30, TileIndices::PLAYER_BULLET_ONE,
                            EmitterKind::SingleShot);
  // The sideways push is opposed by its own acceleration, both scaled by `v`. For 1.9 the shot
  // starts 9.5 pixels aside with `vel_x` 13.3 and `acc_x` -0.57.
  p.vel_x = 7 * v;
  p.acc_x = -0.3 * v;
  scene.particles.push(p);
}

void MissileSpecial::launch() { player.specialCooldown = 90; }

void MissileSpecial::shoot() {
  if (tick != 0) {
    tick -= 1;
    return;
  }
  // Starting from 0, shoot fires on calls 1, 17, 33, 49, 65 and 81, which makes six pairs in 90
  // frames.
  tick = 15;
  shootBullet(player.x + 15, player.y);
  shootBullet(player.x - 15, player.y);
  shootSound(SoundMeister::MISSILE_LAUNCH, player);
}

void MissileSpecial::shootBullet(double x, double y) {
  scene.particles.push(playerBullet(scene, x, y, -15, 30, 30, TileIndices::PLAYER_BULLET_ONE,
                                    EmitterKind::MissileShot));
}
