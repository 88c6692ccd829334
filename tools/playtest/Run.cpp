/*
 * Flies one stage with a bot and boils the flight down to figures. In runStage a loop asks the bot
 * for key bits, holds them, runs one frame and stores a TickRecord; the measures are then worked
 * out from the records of the last attempt. A perfect bot's hit throws the attempt away and
 * replays its keys up to shortly before the hit, while a game over restarts the stage in the same
 * field. The keys and the collect sound are global state, so start resets the first and notes the
 * count of the second. encode and decode must list the same fields in the same order.
 */
#include "Run.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "Bots.h"
#include "CountingRun.h"
#include "engine/Keyz.h"
#include "engine/SoundMeister.h"
#include "sim/PlayField.h"
#include "sim/Player.h"
#include "sim/RunState.h"
#include "stage/Boss.h"
#include "stage/EnemyType.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/SequenceItem_AddBoss.h"
#include "stage/Tick.h"
#include "support/StageRun.h"

namespace playtest {

namespace {

constexpr int MAX_ATTEMPT_TICKS = 40000;  // a stage that runs longer is cut short
constexpr int MAX_REWINDS = 600;          // the perfect bot's search gives up after this many
constexpr int WINDOW = 600;               // ticks in a 10 s window

// What each tick of an attempt looked like.
struct TickRecord {
  int bullets = 0;
  bool quiet = false;
  int phase = -1;  // boss phase being fought, or -1
};

// True while any part of the enemy's box overlaps the field. The comparisons are strict, so with a
// half width of 10 an enemy at x = -10 is still outside and one at x = -9 is on the field.
bool onField(const Enemy& e) {
  const double w = e.boxWidthHalf, h = e.boxHeightHalf;
  return e.x > -w && e.x < PlayField::original_width + w && e.y > -h &&
         e.y < PlayField::original_height + h;
}

int dropsOf(const Enemy& e) {
  int n = 0;
  if (e.drops)
    for (const auto& d : *e.drops) n += d.count;
  return n;
}

// One go at the stage from its start: the field, its run state and the level.
struct Attempt {
  // The field keeps working with the run it is given here, so run has to be declared first:
  // members are built in this order and destroyed in reverse, field before run.
  std::unique_ptr<CountingRun> run = std::make_unique<CountingRun>();
  std::unique_ptr<PlayField> field = std::make_unique<PlayField>(run.get());
  std::shared_ptr<Level> level;
  std::vector<TickRecord> ticks;
  int dropped = 0;
  int collectedAtStart = 0;
};

}  // namespace

RunResult runStage(const RunSpec& spec) {
  RunResult out;
  out.spec = spec;
  // The pick-up sound counts the crystals collected.
  auto collect = std::make_shared<testing_support::CountingSound>();
  // Set before the first attempt starts. One counter serves all attempts and keeps counting across
  // them, which is why each attempt notes its own starting count.
  SoundMeister::COLLECT = collect;

  std::unique_ptr<Bot> bot;
  // A second, non-owning pointer to the bot. It stays null for the other kinds and so also decides
  // whether a hit leads to a rewind.
  DodgeBot* dodger = nullptr;
  switch (spec.bot) {
    case BotKind::Shooting:
      bot = std::make_unique<ShootingBot>();
      break;
    case BotKind::Human:
      // The count is raised to at least 1 before the cast, since a negative int would turn into a
      // huge size_t.
      bot = std::make_unique<HumanBot>(spec.seed, spec.reactionTicks,
                                       static_cast<size_t>(std::max(1, spec.tracked)),
                                       spec.misjudge);
      break;
    case BotKind::Perfect: {
      auto d = std::make_unique<DodgeBot>(spec.seed);
      dodger = d.get();
      bot = std::move(d);
      break;
    }
  }

  auto start = [&](Attempt& a) {
    Keyz::reset();
    a.level = testing_support::loadStage(spec.difficulty, spec.stage);
    if (a.level) a.field->initLevel(a.level, spec.pilot);
    a.ticks.clear();
    a.dropped = 0;
    a.collectedAtStart = static_cast<int>(collect->count());
  };

  auto attempt = std::make_unique<Attempt>();
  start(*attempt);
  // With no level the result goes back with its spec filled in, finished false and nothing
  // measured.
  if (!attempt->level) return out;

  std::vector<int> inputs;       // this attempt's keys, tick by tick
  std::vector<int> forced;       // keys replayed from an earlier attempt before the bot takes over
  int lostBefore = 0;            // health lost in attempts ended by a Continue
  // Starting at -1000 puts the first hit more than 90 ticks after lastHit, so it counts as a new
  // spot.
  int lastHit = -1000, triesHere = 0;

  while (true) {
    Attempt& a = *attempt;
    PlayField& field = *a.field;
    Level& level = *a.level;
    // One record is stored per tick, so the number of records is the index of the tick about to
    // run, and forced[t] is the key state for exactly that tick.
    const int t = static_cast<int>(a.ticks.size());
    const bool replaying = t < static_cast<int>(forced.size());
    const int bits = replaying ? forced[static_cast<size_t>(t)] : bot->input(t, field);
    // Replayed keys are stored as well, so that a later rewind can cut its prefix from a complete
    // list.
    inputs.push_back(bits);
    testing_support::holdKeys(bits);
    // Copied before the frame runs, because an enemy shot down is found below by its having left
    // the field's list with no health. One that leaves with health remaining drops nothing.
    const EnemyList before = field.enemies;
    const int lostBeforeFrame = a.run->lost;
    field.runFrame();
    ++out.totalTicks;

    // The enemies shot down this tick leave their crystals.
    for (const auto& e : before)
      if (e->health <= 0 && std::find(field.enemies.begin(), field.enemies.end(), e) ==
                                field.enemies.end())
        a.dropped += dropsOf(*e);
    TickRecord rec;
    for (const auto& b : field.particles.items)
      if (!b.removed && b.antiPlayer) ++rec.bullets;
    bool busy = rec.bullets > 0;
    for (const auto& e : field.enemies) busy = busy || (!e->isEmitter && onField(*e));
    rec.quiet = !busy;
    if (stage_run::bossFight(level)) {
      // The cast holds only because bossFight has just said that a boss step is running. A step
      // whose boss is still null counts as phase 0.
      const auto& step = static_cast<const SequenceItem_AddBoss&>(
          *level.sequence[static_cast<size_t>(stage_run::bossStep(level))]);
      rec.phase = step.boss ? step.boss->currentStage : 0;
    }
    a.ticks.push_back(rec);
    if (a.run->lost > lostBeforeFrame) out.hitTicks.push_back(t);

    // The perfect bot never takes a hit: it goes back a little and flies another line.
    if (dodger && a.run->lost > lostBeforeFrame && !replaying && out.rewinds < MAX_REWINDS) {
      // A hit less than 90 ticks past the remembered one, or before it, is another failure at the
      // same spot. lastHit then stays put and the rewind reaches further back.
      if (t - lastHit < 90) {
        ++triesHere;
      } else {
        triesHere = 0;
        lastHit = t;
      }
      // The first try goes back 20 ticks, the second 50 and the one with triesHere at 10 goes back
      // 320. At 11 the extra term makes it 20 + 330 + 660 = 1010, which is capped at 900.
      const int back = std::min(900, 20 + 30 * triesHere + (triesHere > 10 ? 60 * triesHere : 0));
      const int keep = std::max(0, lastHit - back);
      // The prefix has to be copied before inputs is cleared. With lastHit 500 and a step back of
      // 110, ticks 0 to 389 are replayed and the bot decides again from 390.
      forced.assign(inputs.begin(), inputs.begin() + keep);
      inputs.clear();
      ++out.rewinds;
      out.hitTicks.clear();
      // The rewind count goes into the number, so successive retries from the same keys are given
      // different values.
      dodger->vary(static_cast<uint64_t>(out.rewinds) * 7919 + spec.seed);
      attempt = std::make_unique<Attempt>();
      start(*attempt);
      // The references a, field and level still point into the attempt just replaced; only a new
      // pass of the loop binds them again.
      continue;
    }

    if (a.run->gameOver) {
      // As the game-over overlay's Continue: the run starts again, the stage from its start.
      ++out.continues;
      // The loss moves into lostBefore and the run's own count goes to zero, so the final sum does
      // not count it twice, even when the loop breaks just below.
      lostBefore += a.run->lost;
      a.run->lost = 0;
      a.run->gameOver = false;
      // With a limit of 25 the 26th game over ends the run, and continues then reads 26.
      if (out.continues > spec.maxContinues) break;
      a.run->resetRun();
      Keyz::reset();
      a.level = GameDataMeister::getCurrentLevel();
      if (!a.level) break;
      field.initLevel(a.level, spec.pilot);
      a.ticks.clear();
      a.dropped = 0;
      a.collectedAtStart = static_cast<int>(collect->count());
      // The tick index starts at 0 again, so the old keys no longer match it.
      inputs.clear();
      forced.clear();
      bot->restart();
      continue;
    }
    if (level.finished || t + 1 >= MAX_ATTEMPT_TICKS) {
      out.finished = level.finished;
      break;
    }
  }
  Keyz::reset();

  // The measures, on the attempt that reached the end.
  const Attempt& a = *attempt;
  const auto& rec = a.ticks;
  out.ticks = static_cast<int>(rec.size());
  out.livesLost = lostBefore + a.run->lost;
  out.score = a.run->score;
  out.crystalsDropped = a.dropped;
  out.crystalsCollected = static_cast<int>(collect->count()) - a.collectedAtStart;
  double sum = 0, wavesSum = 0;
  int waves = 0, quiet = 0;
  std::vector<double> phaseSum;
  std::vector<int> phaseTicks;
  for (size_t i = 0; i < rec.size(); ++i) {
    const TickRecord& r = rec[i];
    sum += r.bullets;
    if (r.phase >= 0) {
      ++out.bossTicks;
      if (out.bossStartTick < 0) out.bossStartTick = static_cast<int>(i);
      const auto p = static_cast<size_t>(r.phase);
      // A phase that was jumped over leaves a zero entry, whose mean is given as 0 below.
      if (phaseSum.size() <= p) phaseSum.resize(p + 1), phaseTicks.resize(p + 1);
      phaseSum[p] += r.bullets;
      ++phaseTicks[p];
    } else if (out.bossStartTick < 0) {
      // Ticks without a boss after the fight has begun belong to neither the waves nor a phase,
      // but they do count in the overall mean.
      wavesSum += r.bullets;
      ++waves;
    }
    quiet = r.quiet ? quiet + 1 : 0;
    if (quiet > out.longestQuiet) {
      out.longestQuiet = quiet;
      // If the 40th quiet tick is i = 99, the stretch began at 99 + 1 - 40 = 60. An equally long
      // later stretch does not replace the first.
      out.quietStart = static_cast<int>(i) + 1 - quiet;
    }
  }
  if (!rec.empty()) out.bulletsMean = sum / static_cast<double>(rec.size());
  if (waves > 0) out.wavesBulletsMean = wavesSum / waves;
  for (size_t p = 0; p < phaseSum.size(); ++p)
    out.phaseMeans.push_back(phaseTicks[p] ? phaseSum[p] / phaseTicks[p] : 0);
  // Windows of 10 s, sliding by a second.
  for (size_t s = 0; s + WINDOW <= rec.size() || (s == 0 && !rec.empty()); s += 60) {
    // A stage under 600 ticks gets one window over what there is. One of 700 ticks gets two, 0 to
    // 599 and 60 to 659.
    const size_t e = std::min(rec.size(), s + WINDOW);
    double w = 0;
    for (size_t i = s; i < e; ++i) w += rec[i].bullets;
    out.bulletsPeak10s = std::max(out.bulletsPeak10s, w / static_cast<double>(e - s));
  }
  for (size_t s = 0; s < rec.size(); s += 60) {
    // The last second may be short and is divided by its own length: 130 ticks give means over 60,
    // 60 and 10.
    const size_t e = std::min(rec.size(), s + 60);
    double w = 0;
    for (size_t i = s; i < e; ++i) w += rec[i].bullets;
    out.bulletsPerSecond.push_back(w / static_cast<double>(e - s));
  }
  return out;
}

// ---- passing results between processes ----

std::string encode(const RunResult& r) {
  std::ostringstream o;
  // 17 significant digits are enough for a double to come back from text unchanged.
  o.precision(17);
  const RunSpec& s = r.spec;
  o << static_cast<int>(s.bot) << ' ' << s.stage << ' ' << static_cast<int>(s.difficulty) << ' '
    << s.pilot << ' ' << s.seed << ' ' << s.reactionTicks << ' ' << s.tracked << ' ' << s.misjudge
    << ' ' << s.maxContinues << '\n';
  o << r.finished << ' ' << r.ticks << ' ' << r.totalTicks << ' ' << r.livesLost << ' '
    << r.continues << ' ' << r.rewinds << ' ' << r.score << ' ' << r.bossTicks << ' '
    << r.bossStartTick << ' ' << r.bulletsMean << ' ' << r.wavesBulletsMean << ' '
    << r.bulletsPeak10s << ' ' << r.longestQuiet << ' ' << r.quietStart << ' '
    << r.crystalsDropped << ' ' << r.crystalsCollected << '\n';
  // Each list is preceded by its length, so decode knows how many values to read.
  o << r.phaseMeans.size();
  for (double v : r.phaseMeans) o << ' ' << v;
  o << '\n' << r.bulletsPerSecond.size();
  for (double v : r.bulletsPerSecond) o << ' ' << v;
  o << '\n' << r.hitTicks.size();
  for (int v : r.hitTicks) o << ' ' << v;
  o << '\n';
  return o.str();
}

RunResult decode(const std::string& text) {
  std::istringstream in(text);
  RunResult r;
  RunSpec& s = r.spec;
  int bot = 0, diff = 0;
  in >> bot >> s.stage >> diff >> s.pilot >> s.seed >> s.reactionTicks >> s.tracked >> s.misjudge >>
      s.maxContinues;
  s.bot = static_cast<BotKind>(bot);
  s.difficulty = static_cast<GameDifficulty>(diff);
  in >> r.finished >> r.ticks >> r.totalTicks >> r.livesLost >> r.continues >> r.rewinds >>
      r.score >> r.bossTicks >> r.bossStartTick >> r.bulletsMean >> r.wavesBulletsMean >>
      r.bulletsPeak10s >> r.longestQuiet >> r.quietStart >> r.crystalsDropped >>
      r.crystalsCollected;
  size_t n = 0;
  in >> n;
  r.phaseMeans.resize(n);
  for (double& v : r.phaseMeans) in >> v;
  in >> n;
  r.bulletsPerSecond.resize(n);
  for (double& v : r.bulletsPerSecond) in >> v;
  in >> n;
  r.hitTicks.resize(n);
  for (int& v : r.hitTicks) in >> v;
  // Text that is cut off or malformed leaves the stream failed, and such a run is not reported as
  // finished.
  if (!in) r.finished = false;
  return r;
}

}  // namespace playtest
