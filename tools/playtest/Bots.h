#pragma once
// The bots that fly a stage for the playtest. Each one only turns what it sees of the field into
// the keys a player would hold this tick (a Tick word); the randomness is each bot's own seeded
// generator, never the game's.
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

class PlayField;

namespace playtest {

// A bullet as a bot sees it: where it is, how it moves, how big it is.
struct SeenBullet {
  double x, y, vx, vy, ax, ay, radius;
  bool limits;
  double minVx, maxVx, minVy, maxVy;
};

// How the bot picks its keys; shared by the human-like and the perfect bot.
struct DodgeSettings {
  int lookAhead = 12;          // ticks ahead the bullets are followed
  double margin = 6;           // clearance the ship wants around each bullet
  double lookRadius = 220;     // bullets farther than this are not looked at
  size_t maxTracked = 1000;    // only this many of the nearest bullets are looked at
  bool followAcceleration = false;  // bullets carried on with their acceleration and limits
};

class Bot {
 public:
  virtual ~Bot() = default;
  // The keys for the tick about to run, `tick` counted from the start of the attempt.
  virtual int input(int tick, const PlayField& field) = 0;
  // A fresh attempt at the stage (a Continue, or the rewind search's replay) starts.
  virtual void restart() {}
  virtual std::string name() const = 0;
};

// Only shoots, from where the ship starts.
class ShootingBot : public Bot {
 public:
  int input(int tick, const PlayField& field) override;
  std::string name() const override { return "shooting"; }
};

// Flies like a modest human: sees the field `reactionTicks` late, follows only the
// `maxTracked` nearest bullets, and misjudges each bullet's speed by up to `misjudge` (a fraction).
// It shoots all the time, lines up under the nearest enemy, focuses in thick fire and pulls
// crystals in with the magnet while nothing is near.
class HumanBot : public Bot {
 public:
  HumanBot(uint64_t seed, int reactionTicks, size_t maxTracked, double misjudge);
  int input(int tick, const PlayField& field) override;
  void restart() override;
  std::string name() const override { return "human"; }

 private:
  uint64_t seed_;
  int reaction_;
  double misjudge_;
  DodgeSettings dodge_;
  std::mt19937_64 rng_;
  // What the eyes took in on each of the last ticks, oldest first.
  std::deque<std::vector<SeenBullet>> seen_;
  double aimOffset_ = 0;
  int aimUntil_ = 0;
};

// The perfect-dodge reference's move chooser: sees every bullet now, exactly (speed,
// acceleration and limits), with a long look-ahead. `vary` makes it take other lines on a retry.
class DodgeBot : public Bot {
 public:
  explicit DodgeBot(uint64_t seed);
  int input(int tick, const PlayField& field) override;
  std::string name() const override { return "perfect"; }
  // Another line for the retry number `attempt` from here on.
  void vary(uint64_t attempt);

 private:
  DodgeSettings dodge_;
  std::mt19937_64 rng_;
  double aimOffset_ = 0;
  double wanderChance_ = 0;
};

// The keys (moves and focus) a bot with `settings` holds: `want` when it stays `margin` clear of
// the predicted bullets, else the safe move closest to it, else the clearest one. `focus` is the
// focus the bot would rather fly with.
int chooseMove(const PlayField& field, const std::vector<SeenBullet>& bullets,
               const DodgeSettings& settings, int want, bool focus, double* clearanceOut = nullptr);

// Every live enemy bullet on the field.
std::vector<SeenBullet> enemyBullets(const PlayField& field);

// The keys that take the ship under the nearest enemy (x offset `aimOffset`) inside its band.
int lineUp(const PlayField& field, double aimOffset);

}  // namespace playtest
