/*
 * Runs a stage tick by tick and turns it into tile data. initLevel empties the lists, hands their
 * addresses to the level and re-arms the player; from then on step() lets the level act and sends
 * the lists through the Renderer passes in drawing order. Hits and pick-ups change health, score
 * and lists while a pass may still hold an enemy, so killed ones wait in killed_ until step()
 * ends. The player has to be updated before step(), as the level can ask for that tick's input.
 * endLevel raises levelEnded, which shuts off scoring and player hits until the next initLevel.
 */
#include "sim/PlayField.h"

#include <algorithm>
#include <cmath>

#include "engine/HelperElf.h"
#include "engine/OakLog.h"
#include "engine/SoundMeister.h"
#include "engine/TileIndices.h"
#include "settings/Consts.h"
#include "settings/Settings.h"
#include "sim/Backgrounder.h"
#include "sim/EnemyEffects.h"
#include "sim/Player.h"
#include "sim/Renderer.h"
#include "sim/RunState.h"
#include "stage/EnemyType.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"

namespace {

constexpr double START_X = PlayField::original_width * 0.5;
constexpr double START_Y = PlayField::original_height - 100;

double rnd() { return HelperElf::random(); }

double panOf(double x) { return HelperElf::getPanFromPosition(x); }

// Fields not set here keep their defaults: full alpha, scale 1, no motion and no trail. The tick
// length is stored in 16 bits, so it must not exceed 32,767.
EffectParticle effectAt(double x, double y, int tile, int tickLength) {
  EffectParticle p;
  p.x = x;
  p.y = y;
  p.type = tile;
  p.tickLength = tickLength;
  return p;
}

// The gold and blue clouds of an explosion, drifting slowly apart.
void addClouds(EffectList& list, double x, double y, int gold, int blue) {
  for (int i = 0; i < gold + blue; ++i) {
    EffectParticle p =
        effectAt(x, y, i < gold ? TileIndices::EFFECT_GOLD_CLOUD : TileIndices::EFFECT_BLUE_CLOUD, 50);
    // Losing 0.01 a step for 50 steps takes 0.5 down to 0, so the cloud has faded out just as its
    // life ends.
    p.alpha = 0.5;
    p.alphaVel = -0.01;
    p.vel_x = 2 * rnd() - 1;
    p.vel_y = 2 * rnd() - 1;
    list.push(p);
  }
}

// An empty list gives tile 0. The index is capped at the last element, so a random value of
// exactly 1 cannot read past the end.
int randomTile(const std::vector<int>& tiles) {
  if (tiles.empty()) return 0;
  auto i = static_cast<size_t>(std::floor(rnd() * static_cast<double>(tiles.size())));
  return tiles[std::min(i, tiles.size() - 1)];
}

// 64-bit FNV-1a: each byte is xored in first and the result multiplied by the prime. The outcome
// depends on the order of the add calls.
struct Fnv {
  uint64_t h = 14695981039346656037ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  // Hashes the raw bytes, not the value, so 0.0 and -0.0 give different hashes although they
  // compare equal.
  void add(double v) { bytes(&v, sizeof v); }
  void add(int v) { bytes(&v, sizeof v); }
  void add(bool v) {
    const unsigned char c = v ? 1 : 0;
    bytes(&c, 1);
  }
};

}  // namespace

// The run state is settled first, so hud is never null once the field is built. ownRun_ stays
// empty when the caller supplies one.
PlayField::PlayField(RunState* run) : hud(run) {
  if (!hud) {
    ownRun_ = std::make_unique<RunState>();
    hud = ownRun_.get();
  }
  fireworkParticles = {TileIndices::TRAIL_PINK,  TileIndices::TRAIL_PURPLE, TileIndices::YELLOW_TRAIL,
                       TileIndices::PINK_TRAIL,  TileIndices::TEAL_TRAIL,   TileIndices::BLUE_TRAIL};
  confettiParticles = {TileIndices::CONFETTI_GREEN, TileIndices::CONFETTI_PURPLE,
                       TileIndices::CONFETTI_TEAL, TileIndices::CONFETTI_WHITE,
                       TileIndices::CONFETTI_YELLOW};
  // The player gets no graphics, weapon or specials here; setChar builds them when initLevel calls
  // it.
  player = std::make_shared<Player>(Player::CHAR_ONE, *this);
  player->x = START_X;
  player->y = START_Y;
  backgrounder = std::make_shared<Backgrounder>(background_tiles, background_objects,
                                                background_effects, *this);
}

// Defined here and not in the header, where RunState is only declared: destroying ownRun_ needs
// the complete type.
PlayField::~PlayField() = default;

// ---- level lifecycle ----

void PlayField::initLevel(const std::shared_ptr<Level>& level, int character) {
  fireworksActivated = false;
  clearLevel();
  levelEnded = false;
  currentLevel = level;
  if (level) {
    // The level works directly on this field's lists, so the field has to outlive the level's use
    // of them.
    level->particles = &particles;
    level->enemies = &enemies;
    level->hud = hud;
    level->scene = this;
  }
  prerenderBackground();
  paused = false;
  player->visible = true;
  player->isVulnerable = true;
  player->death_tick = 0;
  player->x = START_X;
  player->y = START_Y;
  // setChar carries a running special over to the newly built object, so resetSpecials has to come
  // after it to drop that special.
  player->setChar(character);
  // A stage takes over no running special, shield or magnet from the one before, so a stage
  // started live and its replay start alike.
  player->resetSpecials();
  player->holdBackActionsHeldNow();
  if (level && level->replay) {
    Replay& r = *level->replay;
    r.lives = hud->lives;
    r.power = hud->power;
    r.livesScore = hud->scoreUntilLife;
    r.powerScore = hud->scoreUntilPower;
    // The score is a double, and converting one beyond the int range is undefined, so it is
    // clamped first: 3,000,000,000 is stored as 2,147,483,647.
    r.score = static_cast<int>(std::clamp(hud->score, -2147483648.0, 2147483647.0));
  }
}

// The recording goes to the level that is current now, so call this after initLevel has set it.
// The flag outlives later initLevel calls, and with no level the player simply gets empty input.
void PlayField::playReplay(const std::shared_ptr<Replay>& replay) {
  playingReplay = true;
  if (currentLevel) currentLevel->replay = replay;
}

// Dropping enemies and killed_ can free an enemy that a pass still holds, so this must not run
// inside a pass. The player, the run state and the firework timers are left alone.
void PlayField::clearLevel() {
  enemies.clear();
  particles.clear();
  collectibles.clear();
  effects_background.clear();
  effects_foreground.clear();
  background_tiles.clear();
  background_objects.clear();
  background_effects.clear();
  killed_.clear();
}

void PlayField::prerenderBackground() {
  // The district comes from the global level index, which must therefore be set before initLevel
  // is called.
  backgrounder->setLevel(GameDataMeister::currentLevelIndex);
  // Enough scrolling for the first frame to show a filled city.
  for (int i = 0; i < original_height; ++i) {
    backgrounder->tick();
    Renderer::effects(tileData, background_tiles);
    Renderer::effects(tileData, background_objects);
    Renderer::effects(tileData, background_effects);
    // These passes are run for their movement. Their tiles are thrown away each round, or 700
    // rounds of them would pile up.
    tileData.clear();
  }
}

void PlayField::endLevel() {
  // Once only, and never on top of the game-over overlay.
  if (levelEnded || isDead) return;
  // Raised before the callback: a callback that starts the next stage lowers the flag in
  // initLevel, and raising it afterwards would leave the new stage marked as ended.
  levelEnded = true;
  if (onEndLevel) onEndLevel();
}

// ---- the frame ----

int PlayField::step() {
  if (fireworksActivated) doFireworks();
  // Held here: a stage end that starts the next stage at once must not free the running level.
  if (const std::shared_ptr<Level> level = currentLevel) level->update();
  // Emptied after the level's update and before the first pass, so the buffer holds this tick's
  // tiles alone.
  tileData.clear();
  int n = 0;
  n += Renderer::effects(tileData, background_tiles);
  n += Renderer::effects(tileData, background_objects);
  n += Renderer::effects(tileData, background_effects);
  drawBgBlacker();
  n += Renderer::effects(tileData, effects_background);
  n += Renderer::enemies(tileData, enemies, particles, *player, effects_background);
  if (!isDead) n += Renderer::player(tileData, *player);
  n += Renderer::effects(tileData, effects_foreground);
  n += Renderer::collectibles(tileData, collectibles, effects_background, *player, *this);
  // Bullets come last and so lie over the rest. An effect pushed during this pass shows from the
  // next tick, since both effect passes are already done.
  n += Renderer::bullets(tileData, particles, *player, enemies, *this);
  // The passes are over, so no reference to a killed enemy is needed any more and the last owners
  // can let go.
  killed_.clear();
  lastPassCount = n;
  return n;
}

// The player goes first so that currentInput() gives the level this frame's actions. It is updated
// during a pause too, but then it does no more than read its input.
void PlayField::runFrame() {
  player->update();
  backgrounder->update();
  if (!paused) step();
}

void PlayField::drawBgBlacker() {
  // Brightness is a percentage: 70 lays black with alpha 0.3 over the scenery, 100 leaves it
  // untouched.
  const double alpha = 1 - Settings::effectiveBgBrightness() / 100.0;
  Renderer::appendTile(tileData, -10, -10, TileIndices::BLACK_UNDERLAY, 10, 0, alpha);
}

// ---- hits and pick-ups ----

void PlayField::playerHit() {
  // Nothing hurts once the stage is over: the tally has been taken.
  if (!player->isVulnerable || levelEnded) return;
  // Cleared at once, so a second bullet in the same tick costs no second life. Player::update
  // keeps it false while death_tick counts down.
  player->isVulnerable = false;
  SoundMeister::playSound(SoundMeister::EXPLOSION_BASS, panOf(player->x));
  player->death_tick = Consts::DEATH_TICKS;
  hud->minusLife();

  const double x = player->x, y = player->y;
  // Two waves from one point: the faint one grows from scale 0.3 to 5.3 in 50 steps, the bright
  // one to 1.55 in 25. Both reach alpha 0 at the end of their life.
  EffectParticle wave = effectAt(x, y, TileIndices::EFFECT_SHOCKWAVE, 50);
  wave.alpha = 0.5;
  wave.alphaVel = -0.01;
  wave.scale = 0.3;
  wave.scaleVel = 0.1;
  effects_background.push(wave);
  EffectParticle wave2 = effectAt(x, y, TileIndices::EFFECT_SHOCKWAVE, 25);
  wave2.alphaVel = -0.04;
  wave2.scale = 0.3;
  wave2.scaleVel = 0.05;
  effects_background.push(wave2);
  addClouds(effects_background, x, y, 5, 2);
}

// Takes the damage, scores it and, when health is used up, runs the death: sounds, debris,
// crystals and removal from the list. The enemy must still be alive on entry, or the death part
// would run again. The bullet stays in its list; taking it out is left to the caller.
void PlayField::enemyHit(Enemy& enemy, Particle& bullet) {
  const int damage = bullet.damage;
  enemy.health -= damage;

  effects_foreground.push(effectAt(bullet.x, bullet.y,
                                   player->char_ == Player::CHAR_ONE
                                       ? TileIndices::EFFECT_HIT_BULLET
                                       : TileIndices::EFFECT_HIT_BULLET_2,
                                   3));

  // A hit scores the health it took: damage beyond the last point scores nothing.
  const int points = enemy.health > 0 ? damage * Consts::SCORE_PER_HIT
                                      : enemy.health + damage * Consts::SCORE_PER_HIT;
  // Nothing scores once the stage is over or the ship is lost: shots still flying at game over
  // would otherwise buy health back on the game-over screen.
  if (!levelEnded && !isDead) hud->addScore(points);

  EnemyEffects::doHitEffect(enemy, effects_foreground);
  const double pan = panOf(enemy.x);
  SoundMeister::playSound(SoundMeister::HIT, pan);

  // The type is tested before its health is read. The strict comparison means that exactly half
  // health, where the volume would be 0, starts no sound.
  if (hud->bossShown() && enemy.type && enemy.health < enemy.type->health * 0.5)
    SoundMeister::playSound(SoundMeister::BOSS_HIT, pan,
                            bossHitVolume(enemy.health, enemy.type->health));

  if (enemy.health > 0) return;

  SoundMeister::playSound(SoundMeister::EXPLOSION_BASS, pan, 0.6);
  SoundMeister::playRandomSound(SoundMeister::SPLAT_SOUNDS, pan, SoundMeister::SPLAT_VOLUME);
  SoundMeister::playRandomSound(SoundMeister::SPLAT_SOUNDS_LOW, pan, SoundMeister::SPLAT_VOLUME);

  EffectParticle wave = effectAt(enemy.x, enemy.y, TileIndices::EFFECT_SHOCKWAVE, 25);
  wave.alphaVel = -0.04;
  wave.scale = 0.3;
  wave.scaleVel = 0.05;
  effects_background.push(wave);
  addClouds(effects_background, enemy.x, enemy.y, 3, 2);
  // Three pink and three blue sparks, each at a random spot in the enemy's box, which is centred
  // on its position.
  for (int i = 0; i < 6; ++i) {
    EffectParticle p;
    p.type = i < 3 ? TileIndices::PINK_SPARK : TileIndices::BLUE_SPARK;
    p.x = enemy.x + rnd() * enemy.boxWidth - enemy.boxWidthHalf;
    p.y = enemy.y + rnd() * enemy.boxHeight - enemy.boxHeightHalf;
    p.alphaVel = -0.01;
    p.vel_x = rnd() - 0.5;
    p.vel_y = rnd() - 0.5;
    p.tickLength = 100;
    effects_background.push(p);
  }

  if (enemy.drops) {
    constexpr auto& dirs = CollectibleDrop::DROP_DIRECTIONS;
    // The pointer made here refers to this drop's tiles but shares ownership of the whole drop
    // list, so the tiles stay valid for crystals that outlast the enemy.
    for (const CollectibleDrop& d : *enemy.drops) {
      // The crystals share the kind's tile list.
      std::shared_ptr<const std::vector<int>> tiles(enemy.drops, &d.tiles);
      for (int k = 0; k < d.count; ++k) {
        // The directions are a flat row of x, y pairs: crystal 3 takes entries 6 and 7. Crystals
        // beyond the end of the table get offset 0 and stay where the enemy died.
        const size_t i = static_cast<size_t>(2 * k);
        const double dx = i + 1 < dirs.size() ? dirs[i] : 0;
        const double dy = i + 1 < dirs.size() ? dirs[i + 1] : 0;
        collectibles.push(Collectible(enemy.x, enemy.y, enemy.x + dx, enemy.y + dy, tiles, d.type));
      }
    }
  }

  EnemyEffects::doDeathEffect(enemy, effects_background);

  // Out of the list at once, alive until the passes are done with it.
  auto it = std::find_if(enemies.begin(), enemies.end(),
                         [&](const std::shared_ptr<Enemy>& e) { return e.get() == &enemy; });
  // The move leaves an empty slot that the erase removes straight away. Later enemies shift down
  // by one, which a walk over the list has to allow for. An enemy not in the list is passed over.
  if (it != enemies.end()) {
    killed_.push_back(std::move(*it));
    enemies.erase(it);
  }
}

double PlayField::bossHitVolume(int health, int kindHealth) {
  const double half = kindHealth * 0.5;
  // A kind without health (a hand-made boss) plays it full rather than dividing by zero.
  const double volume = half > 0 ? 1 - health / half : 1.0;
  // With a kind of 100 health, 50 left gives 0, 20 left gives 0.6 and none left gives 1. Overkill
  // at -30 would give 1.6 and is cut to 1.
  return std::clamp(volume, 0.0, 1.0);
}

void PlayField::collectibleHit(size_t index) {
  // A crystal already picked up in this walk is still in the list as a marked one; skipping it
  // keeps it from scoring twice.
  if (index >= collectibles.size() || collectibles[index].removed) return;
  SoundMeister::playSound(SoundMeister::COLLECT, panOf(collectibles[index].x));
  if (!levelEnded) hud->addScore(Consts::SCORE_PER_CRYSTAL);
  collectibles.remove(index);
}

// ---- magnet and focus ----

void PlayField::magnetOne() {
  // Takes the first crystal in list order that is not yet attracted, so repeated calls work
  // through the list one by one. With none left, nothing happens.
  for (size_t i = 0; i < collectibles.size(); ++i) {
    Collectible& c = collectibles[i];
    if (c.removed || c.magnetToPlayer) continue;
    c.magnetToPlayer = true;
    EffectParticle p = effectAt(c.x, c.y, TileIndices::BLUE_SPARK, 50);
    p.alphaVel = -0.02;
    p.vel_y = -0.1;
    effects_background.push(p);
    return;
  }
}

namespace {
// The aura at the player and two sparks orbiting it at `turn` times the aura's angle.
void auraStep(PlayField& field, int auraTile, int sparkTile, double turn) {
  const Player& pl = *field.player;
  const double a = pl.aura_tick * HelperElf::DEG_TO_RAD;
  // Lives for just 2 steps because a new one is pushed on each tick the mode is held; it
  // disappears soon after release.
  EffectParticle aura = effectAt(pl.x, pl.y, auraTile, 2);
  aura.rotation = a;
  field.effects_background.push(aura);
  // At aura tick 30 and turn 3 the sparks stand at 90 and 270 degrees. A whole number for turn
  // keeps the orbit smooth when aura_tick wraps from 360 to 1.
  const double b = turn * a;
  const double ox = std::cos(b) * Player::AURA_DISTANCE;
  const double oy = std::sin(b) * Player::AURA_DISTANCE;
  EffectParticle s1 = effectAt(pl.x + ox, pl.y + oy, sparkTile, 20);
  s1.scaleVel = -0.05;
  field.effects_background.push(s1);
  EffectParticle s2 = effectAt(pl.x - ox, pl.y - oy, sparkTile, 20);
  s2.scaleVel = -0.05;
  field.effects_background.push(s2);
}
}  // namespace

void PlayField::magnetMode() {
  auraStep(*this, TileIndices::EFFECT_MAGNET_AURA, TileIndices::TRAIL_2, 3);
}

void PlayField::focusMode() {
  // The negative turn sends these sparks round the opposite way to the magnet's.
  auraStep(*this, TileIndices::EFFECT_FOCUS_AURA, TileIndices::TRAIL_1, -3);
}

void PlayField::magnetAll() {
  // Walks items itself, which can include elements already dropped from the front, so the removed
  // test is needed.
  for (auto& c : collectibles.items)
    if (!c.removed) c.magnetToPlayer = true;
}

// ---- bullet clearing ----

void PlayField::removeBossBullets() {
  for (size_t i = particles.size(); i-- > 0;)
    if (particles[i].antiPlayer) particles.remove(i);
  // Compacting can move bullets to other indices, so this must not be called inside a bullet walk.
  particles.compact();
}

void PlayField::removeBulletsInCircle(double x, double y, double radius) {
  for (size_t i = particles.size(); i-- > 0;) {
    const Particle& b = particles[i];
    if (!b.antiPlayer || b.removed) continue;
    const double r = b.radius + radius;
    const double dx = x - b.x;
    const double dy = y - b.y;
    // The circles touch when the distance is at most the sum of the radii. The axis tests spare
    // most distant bullets the square root: for a sum of 59, offsets 60 and 0 fail at once, while
    // 42 and 42 need the root, 59.4, to be ruled out.
    if (std::abs(dx) > r || std::abs(dy) > r || std::sqrt(dx * dx + dy * dy) > r) continue;
    EffectParticle p = effectAt(b.x, b.y, TileIndices::BLUE_SPARK, 50);
    p.alphaVel = -0.02;
    p.scale = 2;
    p.vel_y = -0.1;
    const double pan = panOf(b.x);
    particles.remove(i);
    effects_foreground.push(p);
    SoundMeister::playSound(SoundMeister::SHIELD_BULLET, pan, 1);
  }
  particles.compact();
}

// The bullet starts at the top left corner, flies right and down, and falls faster each step, as
// it has neither a script nor speed limits.
void PlayField::addParticle() {
  Particle p;
  p.vel_x = 2 * rnd();
  p.vel_y = 5 * rnd();
  p.acc_y = 0.5;
  p.type = TileIndices::SHOT_CIRCLE;
  p.radius = 9;
  p.antiPlayer = true;
  particles.push(p);
}

// ---- fireworks ----

void PlayField::doFireworks() {
  // A timer at 0 fires and is then refilled, so a wait of n means one burst every n + 1 ticks.
  // Fireworks wait 5 to 40 ticks; confetti, with a delay of 3, comes every fourth tick.
  if (fireworksTick > 0) {
    --fireworksTick;
  } else {
    spawnFireworks();
    fireworksTick = minFireworksTick +
                    static_cast<int>(std::floor(rnd() * (maxFireworksTick - minFireworksTick + 1)));
  }
  if (confettiTick > 0) {
    --confettiTick;
  } else {
    spawnConfetti();
    confettiTick = CONFETTI_DELAY;
  }
}

void PlayField::spawnConfetti() {
  for (int i = 0; i < CONFETTI_COUNT; ++i) {
    EffectParticle p;
    p.type = randomTile(confettiParticles);
    // One piece per 28-wide column: 20 columns cover the field's 560, and the random part spreads
    // the piece within its own column.
    p.x = i * CONFETTI_INTERVAL + rnd() * CONFETTI_INTERVAL;
    p.y = 0;
    p.vel_x = 0.6 * rnd() - 0.1;
    p.vel_y = CONFETTI_MIN_SPEED + rnd() * (CONFETTI_MAX_SPEED - CONFETTI_MIN_SPEED);
    // At the lowest speed of 5, 145 steps cover 725, enough to cross the field's height of 700.
    p.tickLength = CONFETTI_LENGTH;
    p.scale = 0.5 * rnd() + 0.5;
    effects_background.push(p);
  }
}

void PlayField::spawnFireworks() {
  const double cx = rnd() * original_width;
  const double cy = rnd() * original_height;
  SoundMeister::playSound(SoundMeister::EXPLOSION_BASS, panOf(cx), 0.4 * rnd() + 0.1);
  const int tile = randomTile(fireworkParticles);
  const double speed = 4.5 * rnd() + 2.5;
  const double gravity = 0.2 * rnd();
  const int trailLength = static_cast<int>(std::floor(rnd() * 81)) + 20;
  const int n = static_cast<int>(std::floor(rnd() * 55)) + 18;
  const double angleStep = 360.0 / n;
  for (int i = 0; i < n; ++i) {
    // The random factor of 0.8 to 1.2 scales the angle itself, so the ring grows more uneven along
    // the way: spark 0 stays at 0 degrees, while one due at 180 lands between 144 and 216.
    const double a = (i * angleStep) * (0.4 * rnd() + 0.8) * HelperElf::DEG_TO_RAD;
    EffectParticle p;
    p.type = tile;
    // The trail goes into the same list that holds the spark, so that list has to stay at its
    // address while sparks live.
    p.emitter = Emitter(EmitterKind::Fireworks, &effects_background, tile, trailLength);
    p.x = cx + 10 * std::cos(a);
    p.y = cy + 10 * std::sin(a);
    p.vel_x = speed * std::cos(a);
    p.vel_y = speed * std::sin(a);
    // Brakes the sideways speed. At most 0.05 over 50 steps takes off 2.5, no more than the lowest
    // launch speed, so a spark slows down without turning back.
    p.acc_x = -std::cos(a) * (0.03 * rnd() + 0.02);
    p.acc_y = gravity;
    p.tickLength = 50;
    p.alphaVel = -0.02;
    effects_background.push(p);
  }
  for (int i = 0; i < 3; ++i) {
    EffectParticle p;
    p.type = TileIndices::DUST_CLOUD;
    p.tickLength = 100;
    const double s = (1.5 * rnd() + 0.5) * 4;
    p.scale = s;
    p.alphaVel = -0.01;
    p.x = cx - 80 * s;
    p.y = cy - 80 * s;
    effects_background.push(p);
  }
}

// ---- what the level asks of the scene ----

int PlayField::currentInput() const { return player->currentTick.val; }

int PlayField::playerCharacter() const { return player->char_; }

void PlayField::changeMusic(const std::string& musicName, bool loop) {
  OakLog::log("Changing BGM: " + musicName);
  SoundMeister::playBGM(musicName, loop);
}

// Unlike initLevel, this does no prerendering.
void PlayField::setBackground(int district) { backgrounder->setLevel(district); }

void PlayField::addBossEmitter(Enemy& body, int tile) {
  // Replaces an emitter the body already had; its trail is drawn in the background effect layer.
  body.emitter = std::make_shared<Emitter>(EmitterKind::Boss, &effects_background, tile);
}

// Values go in by a fixed order, and enemies, bullets and crystals in list order, so the same
// objects in another order hash differently. Effects are left out because they do not influence
// the run.
uint64_t PlayField::stateHash() const {
  Fnv f;
  f.add(player->x);
  f.add(player->y);
  f.add(player->death_tick);
  f.add(player->isVulnerable);
  f.add(player->specialCooldown);
  f.add(hud->score);
  f.add(hud->lives);
  f.add(hud->power);
  f.add(hud->scoreUntilLife);
  f.add(hud->scoreUntilPower);
  f.add(hud->penalty);
  for (const auto& e : enemies) {
    f.add(e->x);
    f.add(e->y);
    f.add(e->health);
  }
  for (const auto& b : particles.items) {
    // Marked bullets may linger until a later compaction; they no longer count, so they must not
    // affect the hash.
    if (b.removed) continue;
    f.add(b.x);
    f.add(b.y);
  }
  for (const auto& c : collectibles.items) {
    if (c.removed) continue;
    f.add(c.x);
    f.add(c.y);
  }
  return f.h;
}
