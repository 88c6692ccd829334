/*
 * Turns the state of the field into one tick's key bits. The dodging bots share a chain: list the
 * enemy bullets, pick the keys that line the ship up with a target, then let chooseMove replace
 * those keys if they lead too near a bullet. chooseMove judges a move by having clearance play it
 * forward over the look-ahead. HumanBot puts a queue of old, distorted bullet lists in front of
 * that chain, so its input counts on one call per tick and on restart between attempts. DodgeBot
 * passes the current list unchanged and varies its settings, aim and random moves instead.
 */
#include "Bots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sim/PlayField.h"
#include "sim/Player.h"
#include "stage/Tick.h"

namespace playtest {

namespace {

constexpr double HALF_SHIP = Player::width / 2.0;
constexpr double TOP_Y = 420, BOTTOM_Y = 650;  // the band the bots keep to
constexpr int MISJUDGE_TICKS = 180;             // how long a misjudged speed is held

struct Move {
  int bits;
  double dx, dy;  // unit direction
};

// Staying put must come first, because chooseMove falls back on MOVES[0]. DodgeBot::input draws an
// index from 0 to 8, so that range has to change with the number of entries.
constexpr Move MOVES[] = {
    {0, 0, 0},
    {Tick::MOVE_LEFT, -1, 0},
    {Tick::MOVE_RIGHT, 1, 0},
    {Tick::MOVE_UP, 0, -1},
    {Tick::MOVE_DOWN, 0, 1},
    {Tick::MOVE_UP | Tick::MOVE_LEFT, -1, -1},
    {Tick::MOVE_UP | Tick::MOVE_RIGHT, 1, -1},
    {Tick::MOVE_DOWN | Tick::MOVE_LEFT, -1, 1},
    {Tick::MOVE_DOWN | Tick::MOVE_RIGHT, 1, 1},
};

constexpr int MOVE_BITS = Tick::MOVE_UP | Tick::MOVE_DOWN | Tick::MOVE_LEFT | Tick::MOVE_RIGHT;

// The ship's step per tick for a move, as Player::move takes it.
void stepOf(const Move& m, bool focus, double& sx, double& sy) {
  const double n = focus ? Player::MOVEMENT_FOCUS_NORMAL : Player::MOVEMENT_NORMAL;
  const double d = focus ? Player::MOVEMENT_FOCUS_DIAG : Player::MOVEMENT_DIAG;
  const double s = (m.dx != 0 && m.dy != 0) ? d : n;
  sx = m.dx * s;
  sy = m.dy * s;
}

// A well-mixed number from a few, for choices that must not depend on addresses.
uint64_t mix(uint64_t h) {
  // Each step is reversible, so different inputs give different outputs; 0 stays 0.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

// Holds one move for the whole look-ahead and returns the smallest edge-to-edge gap to a bullet,
// adjusted for time and for where the ship ends up. With no bullets the result stays near the
// largest double and passes any margin.
double clearance(const PlayField& field, const std::vector<SeenBullet>& bullets,
                 const DodgeSettings& s, const Move& m, bool focus) {
  const Player& p = *field.player;
  double sx, sy;
  stepOf(m, focus, sx, sy);
  double least = std::numeric_limits<double>::max();
  double shipX = p.x, shipY = p.y;
  for (const SeenBullet& b0 : bullets) {
    SeenBullet b = b0;
    double x = p.x, y = p.y;
    for (int k = 1; k <= s.lookAhead; ++k) {
      x = std::clamp(x + sx, HALF_SHIP, PlayField::original_width - HALF_SHIP);
      y = std::clamp(y + sy, HALF_SHIP, PlayField::original_height - HALF_SHIP);
      // The position moves on the old velocity first, so acceleration shows from the second tick
      // on.
      b.x += b.vx;
      b.y += b.vy;
      if (s.followAcceleration) {
        b.vx += b.ax;
        b.vy += b.ay;
        if (b.limits) {
          // The upper bound is raised to at least the lower one, because std::clamp is undefined
          // for crossed bounds.
          b.vx = std::clamp(b.vx, b.minVx, std::max(b.minVx, b.maxVx));
          b.vy = std::clamp(b.vy, b.minVy, std::max(b.minVy, b.maxVy));
        }
      }
      const double dx = b.x - x, dy = b.y - y;
      // Nearer ticks weigh more: a bullet far ahead in time can still be dodged later.
      const double c = std::sqrt(dx * dx + dy * dy) - b.radius - p.radius + 0.15 * (k - 1);
      // A raw gap of 5 counts as 5 on tick 1 but as 6.65 on tick 12 (0.15 * 11 more).
      least = std::min(least, c);
    }
    shipX = x, shipY = y;
  }
  // Hugging the field's edges leaves no room to dodge: a little less clear there.
  if (shipX <= HALF_SHIP + 1 || shipX >= PlayField::original_width - HALF_SHIP - 1) least -= 4;
  // Both penalties can apply, 10 in all. They count against the margin: a gap of 9 at a side edge
  // becomes 5 and fails a margin of 6.
  if (shipY < TOP_Y - 80) least -= 6;
  return least;
}

}  // namespace

std::vector<SeenBullet> enemyBullets(const PlayField& field) {
  std::vector<SeenBullet> out;
  for (const auto& b : field.particles.items) {
    if (b.removed || !b.antiPlayer) continue;
    out.push_back({b.x, b.y, b.vel_x, b.vel_y, b.acc_x, b.acc_y, b.radius, b.hasLimits,
                   b.minVelX, b.maxVelX, b.minVelY, b.maxVelY});
  }
  return out;
}

int lineUp(const PlayField& field, double aimOffset) {
  const Player& p = *field.player;
  const Enemy* target = nullptr;
  for (const auto& e : field.enemies) {
    if (e->isEmitter || e->y < 0 || e->y > p.y || e->x < 0 ||
        e->x > PlayField::original_width)
      continue;
    // Only horizontal distance counts, and a tie keeps the earlier enemy.
    if (!target || std::abs(e->x - p.x) < std::abs(target->x - p.x)) target = e.get();
  }
  int want = 0;
  // Without a target the ship heads for x = 280, still shifted by the offset.
  const double goal = target ? std::clamp(target->x + aimOffset, 30.0, 530.0) : 280 + aimOffset;
  // The dead zone of 6 either side stops the ship from swinging around its goal: at x = 300, a
  // goal of 305 gives no key and 310 gives right.
  if (goal < p.x - 6) want |= Tick::MOVE_LEFT;
  if (goal > p.x + 6) want |= Tick::MOVE_RIGHT;
  if (p.y < TOP_Y) want |= Tick::MOVE_DOWN;
  if (p.y > BOTTOM_Y) want |= Tick::MOVE_UP;
  return want;
}

int chooseMove(const PlayField& field, const std::vector<SeenBullet>& all,
               const DodgeSettings& s, int want, bool focus, double* clearanceOut) {
  const Player& p = *field.player;
  std::vector<SeenBullet> bullets;
  for (const SeenBullet& b : all) {
    const double dx = b.x - p.x, dy = b.y - p.y;
    if (dx * dx + dy * dy < s.lookRadius * s.lookRadius) bullets.push_back(b);
  }
  // Only the nearest maxTracked bullets need to be in order, since the rest are cut off.
  if (bullets.size() > s.maxTracked) {
    std::partial_sort(bullets.begin(), bullets.begin() + static_cast<long>(s.maxTracked),
                      bullets.end(), [&](const SeenBullet& a, const SeenBullet& b) {
                        return std::hypot(a.x - p.x, a.y - p.y) < std::hypot(b.x - p.x, b.y - p.y);
                      });
    bullets.resize(s.maxTracked);
  }
  // A want with opposite keys, such as left and right together, matches no entry and counts as
  // staying put.
  const Move* wanted = &MOVES[0];
  for (const Move& m : MOVES)
    if (m.bits == (want & MOVE_BITS)) wanted = &m;
  const double wantClear = clearance(field, bullets, s, *wanted, focus);
  if (wantClear >= s.margin) {
    if (clearanceOut) *clearanceOut = wantClear;
    return wanted->bits | (focus ? Tick::FOCUS : 0);
  }
  // The safe option nearest in direction to the wanted one, else the clearest.
  int bestSafe = -1, bestAny = wanted->bits | (focus ? Tick::FOCUS : 0);
  double bestSafeScore = -1e9, bestClear = wantClear;
  for (int f = 0; f < 2; ++f) {
    // The preferred focus is tried first, and the strict comparisons below let it win ties.
    const bool foc = (f == 0) ? focus : !focus;
    for (const Move& m : MOVES) {
      const double c = clearance(field, bullets, s, m, foc);
      const int bits = m.bits | (foc ? Tick::FOCUS : 0);
      if (c > bestClear) bestClear = c, bestAny = bits;
      if (c >= s.margin) {
        // The direction part is a whole number and the clearance part at most 0.4, so clearance
        // only decides between equally good directions. If right is wanted, up-right with
        // clearance 10 scores 1.1, while staying put with 40 scores 0.4.
        const double score = m.dx * wanted->dx + m.dy * wanted->dy + 0.01 * std::min(c, 40.0);
        if (score > bestSafeScore) bestSafeScore = score, bestSafe = bits;
      }
    }
  }
  // For a safe move this reports the margin, a lower bound, and not the move's own clearance.
  if (clearanceOut) *clearanceOut = bestSafe >= 0 ? s.margin : bestClear;
  return bestSafe >= 0 ? bestSafe : bestAny;
}

// ---- shooting bot ----

int ShootingBot::input(int tick, const PlayField&) {
  // The shot held as a stage starts waits for its release, as it does for a player.
  return tick == 0 ? 0 : Tick::SHOOT;
}

// ---- human-like bot ----

HumanBot::HumanBot(uint64_t seed, int reactionTicks, size_t maxTracked, double misjudge)
    : seed_(seed), reaction_(std::max(0, reactionTicks)), misjudge_(misjudge), rng_(seed) {
  dodge_.maxTracked = maxTracked;
  dodge_.lookAhead = 12;
  dodge_.margin = 6;
}

void HumanBot::restart() {
  // Bullets left from the last attempt would otherwise be acted on in the new one. The generator
  // runs on, so the aim offsets differ between attempts.
  seen_.clear();
  aimUntil_ = 0;
}

int HumanBot::input(int tick, const PlayField& field) {
  const Player& p = *field.player;
  // What the eyes take in now: the nearest bullets, each speed misjudged alike for alike-moving
  // bullets (a stream is misread as a whole), and misjudged afresh every few seconds.
  std::vector<SeenBullet> now = enemyBullets(field);
  std::sort(now.begin(), now.end(), [&](const SeenBullet& a, const SeenBullet& b) {
    return std::hypot(a.x - p.x, a.y - p.y) < std::hypot(b.x - p.x, b.y - p.y);
  });
  if (now.size() > dodge_.maxTracked) now.resize(dodge_.maxTracked);
  for (SeenBullet& b : now) {
    // Rounding to quarter units gives nearly equal speeds one shared error: 2.0 and 2.1 both
    // become 8.
    const auto qx = static_cast<int64_t>(std::llround(b.vx * 4));
    const auto qy = static_cast<int64_t>(std::llround(b.vy * 4));
    const auto spell = static_cast<uint64_t>(tick / MISJUDGE_TICKS);
    const uint64_t h = mix(seed_ * 0x9e3779b97f4a7c15ull ^
                           mix(static_cast<uint64_t>(qx) * 31 + static_cast<uint64_t>(qy)) ^
                           mix(spell + 0x51ed27));
    // The top 53 bits divided by 2^53 fit a double exactly and stay below 1.
    const double u = static_cast<double>(h >> 11) / 9007199254740992.0;  // 0..1
    // With misjudge_ at 0.2, u = 0.75 gives a factor of 1.1. Both components share it, so the
    // direction stays true.
    const double f = 1 + misjudge_ * (2 * u - 1);
    b.vx *= f;
    b.vy *= f;
    b.ax = b.ay = 0;
  }
  seen_.push_back(std::move(now));
  while (static_cast<int>(seen_.size()) > reaction_ + 1) seen_.pop_front();

  // Acting on what was seen `reaction_` ticks ago, carried on to now at the judged speed.
  const int late = static_cast<int>(seen_.size()) - 1;
  // The front is the oldest view. Until the queue has filled, that is the first one of the
  // attempt, and `late` is smaller to match.
  std::vector<SeenBullet> seen = seen_.front();
  for (SeenBullet& b : seen) {
    b.x += b.vx * late;
    b.y += b.vy * late;
  }
  if (tick >= aimUntil_) {
    aimOffset_ = std::uniform_real_distribution<double>(-30, 30)(rng_);
    aimUntil_ = tick + std::uniform_int_distribution<int>(60, 180)(rng_);
  }
  int near = 0;
  for (const SeenBullet& b : seen) near += std::hypot(b.x - p.x, b.y - p.y) < 110;
  const bool focus = near >= 4;
  int bits = tick == 0 ? 0 : Tick::SHOOT;
  if (!field.collectibles.empty() && tick % 240 < 60) {
    bool clear = true;
    for (const SeenBullet& b : seen) clear = clear && std::hypot(b.x - p.x, b.y - p.y) > 160;
    // The magnet is returned alone, without shot or move, and only in the first 60 of every 240
    // ticks.
    if (clear) return Tick::MAGNET;
  }
  return bits | chooseMove(field, seen, dodge_, lineUp(field, aimOffset_), focus);
}

// ---- perfect-dodge reference ----

DodgeBot::DodgeBot(uint64_t seed) : rng_(seed) {
  dodge_.lookAhead = 24;
  dodge_.margin = 4;
  dodge_.lookRadius = 320;
  dodge_.followAcceleration = true;
}

void DodgeBot::vary(uint64_t attempt) {
  // Seeding from the attempt number alone makes a given attempt repeat the same draws; changing
  // their order would change every line flown.
  rng_.seed(mix(attempt + 1));
  dodge_.margin = std::uniform_real_distribution<double>(2, 14)(rng_);
  dodge_.lookAhead = std::uniform_int_distribution<int>(14, 36)(rng_);
  aimOffset_ = std::uniform_real_distribution<double>(-90, 90)(rng_);
  wanderChance_ = std::uniform_real_distribution<double>(0, 0.3)(rng_);
}

int DodgeBot::input(int tick, const PlayField& field) {
  int want = lineUp(field, aimOffset_);
  // Until vary is called the chance is 0, and the generator is not touched here.
  if (wanderChance_ > 0 && std::uniform_real_distribution<double>(0, 1)(rng_) < wanderChance_)
    want = MOVES[std::uniform_int_distribution<int>(0, 8)(rng_)].bits;
  int bits = tick == 0 ? 0 : Tick::SHOOT;
  // Unfocused flight is only the preference; chooseMove may still add focus to find a safe move.
  return bits | chooseMove(field, enemyBullets(field), dodge_, want, false);
}

}  // namespace playtest
